// The program's exit with everything still held: run as a program of its own,
// so that the exit really happens, and read back what it wrote. In the
// sanitizer build a use of anything already destroyed during the exit shows
// on its error stream and in its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velquin {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the program to its end, its two streams caught in files.
Finished RunToTheEnd(const std::string& program) {
    const fs::path folder = fs::temp_directory_path() / ("exit-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path out = folder / "out";
    const fs::path err = folder / "err";
    const std::string command =
        "'" + program + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Finished finished{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Contents(out), Contents(err)};
    fs::remove_all(folder);
    return finished;
}

TEST(ProgramExitTest, LeavingMainWithManagersFontsAndAPlayModeStillHeldExitsCleanly) {
    const Finished finished = RunToTheEnd(EXIT_WITHOUT_RELEASE);
    EXPECT_EQ(finished.out, "modes 1, player yes, map shown yes, font yes, text box yes\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitStatus, 0);
}

}  // namespace
}  // namespace velquin
