/*
 * Plays generated tracks through an offline mixer and compares the rendered samples with those the
 * track files hold. The fixture writes tracks 2 to 4 into a folder named after the process and
 * then opens the device on it. Rendering a block moves the sound on and then drains the mixer's
 * events, where the end of a track shows up. The tests place pauses, stops and track ends at exact
 * frames by how many frames they render between calls.
 */
#include "program/media/cd/cd_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "os/audio/mixer.h"
#include "os/system/debug_log.h"
#include "tests/program/media/sound/riff_bytes.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;
using velquin::testing::FormatFields;
using velquin::testing::Le16;
using velquin::testing::WaveBytes;

// At 44100 Hz a track lasts about 23 ms, so a block or two plays it out.
constexpr uint32_t kTrackFrames = 1000;

// The sample of a track's frame: each track its own ramp, so that a rendered
// sample tells which track and frame it came from.
int16_t TrackSample(int track, uint32_t frame) {
    // Tracks 2 to 4 cover 10000 to 13996, 15000 to 18996 and 20000 to 23996: the ranges do not
    // overlap, and all fit in int16_t. A sample of 17400 can thus only be frame 600 of track 3.
    return static_cast<int16_t>(track * 5000 + static_cast<int>(frame) * 4);
}

class CdAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        disc_ = fs::temp_directory_path() / ("velquin_cd_" + std::to_string(getpid()));
        // A folder left behind under the same process number could hold other tracks, so it goes
        // first.
        fs::remove_all(disc_);
        fs::create_directories(disc_);
        for (int track = 2; track <= 4; ++track) {
            WriteTrack(track);
        }
        ASSERT_EQ(cd_.Open(), 0);
    }
    void TearDown() override { fs::remove_all(disc_); }

    // 44100 Hz 16-bit mono; the last track of the disc is 4.
    void WriteTrack(int track) {
        std::string data;
        for (uint32_t frame = 0; frame < kTrackFrames; ++frame) {
            data += Le16(static_cast<uint16_t>(TrackSample(track, frame)));
        }
        const FormatFields format{.tag = 1, .channels = 1, .rate = 44100, .bits = 16};
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a track is played.
        std::ofstream(TrackFilePath(disc_, track), std::ios::binary) << WaveBytes(format, data);
    }

    // The left channel of the next `frames` frames; the events are drained after.
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        EXPECT_TRUE(mixer_->Render(out.data(), frames));
        // Draining after each block makes drained_ the count for that block alone. Whatever the
        // handling of an end event sets off can be heard from the next block at the earliest.
        drained_ = mixer_->DrainEvents();
        std::vector<int16_t> left;
        for (size_t i = 0; i < frames; ++i) {
            left.push_back(out[i * 2]);
            // The fixture's tracks are mono and must come out alike on both channels, so the left
            // one can speak for both.
            EXPECT_EQ(out[i * 2], out[i * 2 + 1]);
        }
        return left;
    }

    // The samples of `track` from `first` on, then silence up to `frames`.
    static std::vector<int16_t> Expected(int track, uint32_t first, size_t frames) {
        std::vector<int16_t> expected(frames, 0);
        // With first at or past kTrackFrames nothing is filled in, so Expected(2, kTrackFrames, n)
        // is how the tests write n frames of silence.
        for (size_t i = 0; i < frames && first + i < kTrackFrames; ++i) {
            expected[i] = TrackSample(track, static_cast<uint32_t>(first + i));
        }
        return expected;
    }

    // One step of difference is allowed for rounding. A failed ASSERT leaves this helper, not the
    // test that called it.
    static void ExpectNear(const std::vector<int16_t>& got, const std::vector<int16_t>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_LE(std::abs(got[i] - expected[i]), 1) << "frame " << i;
        }
    }

    // Declared before cd_, which holds on to the mixer: members are built in this order and
    // destroyed in reverse.
    std::unique_ptr<os::Mixer> mixer_ = os::Mixer::Open(os::MixerBackend::Offline);
    fs::path disc_;
    // The path is spelled out again because disc_ is still empty when the members are built; it
    // must stay the same as the one in SetUp.
    CdAudio cd_{*mixer_, fs::temp_directory_path() / ("velquin_cd_" + std::to_string(getpid()))};
    size_t drained_ = 0;
};

TEST_F(CdAudioTest, APlayedTrackSoundsToItsEndAndNotifiesOnce) {
    EXPECT_EQ(cd_.PlayTrack(3, false), kCdDone);
    EXPECT_EQ(cd_.GetTrack(), 3);
    EXPECT_FALSE(cd_.IsStopped());
    ExpectNear(Render(600), Expected(3, 0, 600));
    EXPECT_EQ(drained_, 0u);
    // The track ends 400 frames into this block, so its one event is drained here and the third
    // block has none.
    ExpectNear(Render(600), Expected(3, 600, 600));
    EXPECT_EQ(drained_, 1u);
    ExpectNear(Render(600), Expected(3, kTrackFrames, 600));
    EXPECT_EQ(drained_, 0u);
}

TEST_F(CdAudioTest, TheLastTrackOfTheDiscPlays) {
    EXPECT_EQ(cd_.PlayTrack(4, false), kCdDone);
    ExpectNear(Render(kTrackFrames), Expected(4, 0, kTrackFrames));
}

TEST_F(CdAudioTest, ALoopingTrackStartsAgainWhenItPlaysOut) {
    cd_.PlayTrack(2, true);
    ExpectNear(Render(kTrackFrames + 10), Expected(2, 0, kTrackFrames + 10));
    EXPECT_EQ(drained_, 1u);
    // The replay starts with the next block.
    ExpectNear(Render(300), Expected(2, 0, 300));
}

TEST_F(CdAudioTest, AResumeGoesOnWhereThePauseLeftTheTrack) {
    cd_.PlayTrack(2, true);
    ExpectNear(Render(400), Expected(2, 0, 400));
    EXPECT_EQ(cd_.TogglePause(), kCdDone);
    EXPECT_TRUE(cd_.IsPaused());
    // A paused track gives silence and must not move on: the block after the resume begins at
    // frame 400, not 600.
    ExpectNear(Render(200), Expected(2, kTrackFrames, 200));
    EXPECT_EQ(cd_.Resume(), kCdDone);
    EXPECT_FALSE(cd_.IsPaused());
    ExpectNear(Render(300), Expected(2, 400, 300));
    // A resume stays in its track: after its end, the next track does not follow.
    cd_.Stop();
    cd_.Resume();
    // 400 + 300 frames have sounded, so 700 to 999 are left, then 100 frames of silence. A run
    // into track 3 would show as samples from 15000 up.
    ExpectNear(Render(400), Expected(2, 700, 400));
    EXPECT_EQ(cd_.GetTrack(), 2);
}

TEST_F(CdAudioTest, TogglingTwiceGoesOnFromThePause) {
    cd_.PlayTrack(3, false);
    Render(250);
    cd_.TogglePause();
    Render(100);
    cd_.TogglePause();
    ExpectNear(Render(250), Expected(3, 250, 250));
}

TEST_F(CdAudioTest, AStoppedLoopingTrackIsNotReplayed) {
    cd_.PlayTrack(2, true);
    Render(900);
    EXPECT_EQ(cd_.Stop(), kCdDone);
    EXPECT_TRUE(cd_.IsStopped());
    // The stop came 100 frames before the end, so this block spans the point where the loop would
    // have played out.
    ExpectNear(Render(300), Expected(2, kTrackFrames, 300));
    EXPECT_EQ(drained_, 0u);
}

TEST_F(CdAudioTest, AResumeAfterTheTrackPlayedOutPlaysNothing) {
    cd_.PlayTrack(2, false);
    // Five frames past the end, so the track has played out and its event is drained before the
    // resume.
    Render(kTrackFrames + 5);
    EXPECT_EQ(cd_.Resume(), kCdDone);
    ExpectNear(Render(100), Expected(2, kTrackFrames, 100));
    EXPECT_EQ(drained_, 0u);
}

TEST_F(CdAudioTest, WithCdMusicOffAResumeDoesNothing) {
    cd_.PlayTrack(2, false);
    Render(100);
    cd_.Stop();
    cd_.SetEnabled(false);
    EXPECT_EQ(cd_.Resume(), 0);
    // The track was stopped at frame 100 with 900 left; it is the switch that keeps this block
    // silent.
    ExpectNear(Render(100), Expected(2, kTrackFrames, 100));
}

TEST_F(CdAudioTest, AMissingTrackClosesTheDeviceQuietly) {
    os::DebugLogCapture log;
    EXPECT_EQ(cd_.PlayTrack(9, false), kCdNoTrack);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("track09.wav"), std::string::npos);
    EXPECT_EQ(cd_.GetTrack(), 1);
    // Track 2 is on the disc, so this refusal comes from the closed device and not from a missing
    // file.
    EXPECT_EQ(cd_.PlayTrack(2, false), kCdNotOpen);
    EXPECT_EQ(cd_.Stop(), kCdNotOpen);
    ExpectNear(Render(100), Expected(2, kTrackFrames, 100));
}

TEST_F(CdAudioTest, TrackNumbersAreTakenModulo256) {
    EXPECT_EQ(cd_.PlayTrack(256 + 3, false), kCdDone);
    EXPECT_EQ(cd_.GetTrack(), 3);
    ExpectNear(Render(100), Expected(3, 0, 100));
}

TEST_F(CdAudioTest, ATrackAtAnotherRateIsResampled) {
    std::string data;
    for (int frame = 0; frame < 500; ++frame) {
        // The left channel rises by 8 a frame and the right one falls by 8; at twice the rate that
        // is 4 for each output frame.
        data += Le16(static_cast<uint16_t>(frame * 8)) + Le16(static_cast<uint16_t>(-frame * 8));
    }
    const FormatFields format{.tag = 1, .channels = 2, .rate = 22050, .bits = 16};
    std::ofstream(TrackFilePath(disc_, 5), std::ios::binary) << WaveBytes(format, data);
    ASSERT_EQ(cd_.PlayTrack(5, false), kCdDone);
    std::vector<int16_t> out(2000 * 2);
    ASSERT_TRUE(mixer_->Render(out.data(), 2000));
    // The 500 source frames become 1000. The last one, 499, falls on output frame 998, so the ramp
    // is checked up to 997 and frame 1000 must be silent.
    for (size_t i = 0; i < 998; ++i) {
        ASSERT_LE(std::abs(out[i * 2] - static_cast<int>(i * 4)), 1) << i;
        ASSERT_LE(std::abs(out[i * 2 + 1] + static_cast<int>(i * 4)), 1) << i;
    }
    EXPECT_EQ(out[1000 * 2], 0);
}

TEST(CdAudioDevice, WithoutAMixerThatPlaysNothingOpens) {
    std::unique_ptr<os::Mixer> none = os::Mixer::Open(os::MixerBackend::None);
    CdAudio cd(*none, fs::temp_directory_path());
    EXPECT_EQ(cd.Open(), kCdNotOpen);
    EXPECT_EQ(cd.PlayTrack(2, true), kCdNotOpen);
    EXPECT_EQ(cd.TogglePause(), kCdNotOpen);
    EXPECT_EQ(cd.Resume(), kCdNotOpen);
}

}  // namespace
}  // namespace velquin
