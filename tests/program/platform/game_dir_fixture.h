// A throw-away game directory for tests, made current while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/files/game_files.h"

namespace velquin::testing {

class TempGameDir : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velquin-game-XXXXXX";
        root_ = mkdtemp(pattern);
        // Remembered before the switch, so that TearDown can put it back.
        previous_ = os::GameDirectory();
        os::SetGameDirectory(root_);
    }
    void TearDown() override {
        // Restored before the removal, so the game directory never names a deleted folder.
        os::SetGameDirectory(previous_);
        std::filesystem::remove_all(root_);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        std::filesystem::path path = root_ / relative;
        // Opening a file does not create its folders. Binary mode below keeps zero bytes and line
        // ends as given.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

}  // namespace velquin::testing
