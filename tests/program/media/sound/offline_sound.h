// A test's sound world: an offline mixer installed as the program's, and a
// game folder of its own with WAV files written from the RIFF layout.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/audio/mixer.h"
#include "os/files/game_files.h"
#include "tests/program/media/sound/riff_bytes.h"

namespace velquin::testing {

class OfflineSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
        previous_ = os::GameDirectory();
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("offline_sound_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "sounds");
        os::SetGameDirectory(folder_);
    }
    void TearDown() override {
        os::InstallSharedMixer(nullptr);
        os::SetGameDirectory(previous_);
        std::filesystem::remove_all(folder_);
    }

    // "sounds\<name>.wav": 16-bit mono at 44100 Hz, `frames` frames of `sample`.
    static std::string WriteConstant(const std::string& name, size_t frames, int16_t sample) {
        std::string data;
        for (size_t frame = 0; frame < frames; ++frame) {
            data += Le16(static_cast<uint16_t>(sample));
        }
        return WriteFile(name, WaveBytes({.channels = 1, .rate = 44100, .bits = 16}, data));
    }
    // "sounds\<name>.wav" holding `bytes`; answers the game name.
    static std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
        return "sounds\\" + name + ".wav";
    }

    // The next `frames` frames of the mix, left and right side by side.
    static std::vector<int16_t> Mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        EXPECT_TRUE(os::SharedMixer().Render(out.data(), frames));
        return out;
    }

    static inline std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// Every frame of `mix` from `first` up to `end` is (left, right), within 1.
inline void ExpectFrames(const std::vector<int16_t>& mix, size_t first, size_t end, int left,
                         int right) {
    for (size_t frame = first; frame < end; ++frame) {
        ASSERT_NEAR(mix[frame * 2], left, 1) << "left of frame " << frame;
        ASSERT_NEAR(mix[frame * 2 + 1], right, 1) << "right of frame " << frame;
    }
}

}  // namespace velquin::testing
