// A test that runs built tools in a folder of its own: their output streams
// are caught there, and the files it writes for them go there too.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/captured_run.h"

namespace velquin::testing {

class ToolRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velquin-tool-XXXXXX";
        work_ = mkdtemp(pattern);
        captured_ = work_ / "captured";
        std::filesystem::create_directory(captured_);
    }
    void TearDown() override { std::filesystem::remove_all(work_); }

    // The tool with one or two path arguments.
    CapturedRun Run(const char* tool, const std::filesystem::path& first,
                    const std::filesystem::path& second = {}) const {
        std::string command = std::string("'") + tool + "' '" + first.string() + "'";
        if (!second.empty()) {
            command += " '" + second.string() + "'";
        }
        return RunCapturing(command, captured_);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(work_ / name, std::ios::binary) << text;
        return work_ / name;
    }

    std::filesystem::path work_;
    std::filesystem::path captured_;
};

}  // namespace velquin::testing
