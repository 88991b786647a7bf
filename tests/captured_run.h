// Running a built program to its end from a test: its exit code and what it
// wrote on its two output streams, caught in files of a folder the test owns.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velquin::testing {

struct CapturedRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string FileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the shell command with no input, its streams going to "out" and "err"
// in `folder`.
inline CapturedRun RunCapturing(const std::string& command, const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / "out";
    const std::filesystem::path err = folder / "err";
    const std::string full =
        command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(full.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(out), FileContents(err)};
}

}  // namespace velquin::testing
