// The real program headless with the sample disc where "CD Path" says: the
// play mode on the sample town plays the disc's track 2 into the mixer while
// the game runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "os/audio/mixer.h"
#include "os/files/registry.h"
#include "program/core/program_state.h"
#include "program/media/cd/cd_audio.h"
#include "program/media/cd/disc_lookup.h"
#include "program/media/cd/disc_track.h"
#include "program/media/sound/wave_file.h"
#include "tests/program/world/play/headless_play_fixture.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// A game step's worth of sound: 33 ms at 44100 frames a second.
constexpr size_t kFramesPerStep = os::kMixRate * StepClock::kStepMs / 1000;

class DiscMusicTest : public HeadlessPlayTest {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velquin-disc-music-XXXXXX";
        config_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        unsetenv("VELQUIN_CD_DIRS");
        ASSERT_TRUE(os::WriteRegistryString(kDiscRegistryKey, kDiscPathValue, VELQUIN_SAMPLE_DISC));
        os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
        HeadlessPlayTest::SetUp();
    }
    void TearDown() override {
        HeadlessPlayTest::TearDown();
        os::InstallSharedMixer(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config_);
    }

    fs::path config_;
};

// The track's samples, left and right interleaved, as its file holds them.
std::vector<int16_t> TrackSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    WaveFile wave;
    const char* reason = "";
    EXPECT_EQ(ReadWave(bytes, wave, reason), kWaveOk) << file << ": " << reason;
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    std::vector<int16_t> samples(wave.data.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(wave.data[i * 2] | wave.data[i * 2 + 1] << 8);
    }
    return samples;
}

TEST_F(DiscMusicTest, TheTownPlaysTrackTwoOfTheSampleDisc) {
    const std::vector<int16_t> track = TrackSamples(TrackFilePath(VELQUIN_SAMPLE_DISC, 2));
    ASSERT_GT(track.size(), 2 * kFramesPerStep);
    ASSERT_NO_FATAL_FAILURE(ShowSampleMap());
    ASSERT_TRUE(FindGameCD(false));
    ASSERT_NE(Program().cdAudio, nullptr);
    EXPECT_EQ(Program().cdAudio->GetTrack(), 2);

    // The whole track, a step of the game after each step's worth of sound.
    std::vector<int16_t> mixed(track.size());
    size_t mismatches = 0;
    size_t firstMismatch = track.size();
    for (size_t at = 0; at < track.size(); at += kFramesPerStep * 2) {
        const size_t frames = std::min(kFramesPerStep, (track.size() - at) / 2);
        ASSERT_TRUE(os::SharedMixer().Render(mixed.data() + at, frames));
        os::AdvanceClock(StepClock::kStepMs);
        ASSERT_TRUE(Program().modeManager->Update());
    }
    for (size_t i = 0; i < track.size(); ++i) {
        if (std::abs(mixed[i] - track[i]) > 1) {
            firstMismatch = std::min(firstMismatch, i);
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0u) << "first at frame " << firstMismatch / 2;
    int16_t loudest = 0;
    for (int16_t sample : mixed) {
        loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(sample)));
    }
    EXPECT_GT(loudest, 300) << "the track sounds";
}

}  // namespace
}  // namespace velquin::testing
