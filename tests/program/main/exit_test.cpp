// The program's exit with everything still held: run as a program of its own,
// so that the exit really happens, and read back what it wrote. In the
// sanitizer build a use of anything already destroyed during the exit shows
// on its error stream and in its exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/captured_run.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

// Runs the program to its end, its two streams caught in files.
testing::CapturedRun RunToTheEnd(const std::string& program) {
    const fs::path folder = fs::temp_directory_path() / ("exit-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
    testing::CapturedRun run = testing::RunCapturing("'" + program + "'", folder);
    fs::remove_all(folder);
    return run;
}

TEST(ProgramExitTest, LeavingMainWithManagersFontsAndAPlayModeStillHeldExitsCleanly) {
    const testing::CapturedRun finished = RunToTheEnd(EXIT_WITHOUT_RELEASE);
    EXPECT_EQ(finished.out, "modes 1, player yes, map shown yes, font yes, text box yes\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.exitCode, 0);
}

}  // namespace
}  // namespace velquin
