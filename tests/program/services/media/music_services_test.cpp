// The music services as a plug-in calls them, through the engine services
// table, heard in an offline mix.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "os/audio/mixer.h"
#include "program/core/program_state.h"
#include "program/media/music/midi_player.h"
#include "program/services/table/program_services.h"
#include "tests/program/media/music/song_render.h"
#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

using testing::Samples;
using testing::Silent;

// Counted in frames, as are all lengths given to Mix and Part; a stereo buffer holds twice as many
// samples.
constexpr size_t kBlock = 512;
constexpr size_t kSecond = kMusicSampleRate;

// Cuts a span out of a render, turning frames into sample positions: first frame 100 with 50
// frames copies samples 200 to 299. The bounds are not checked, so the caller must have rendered
// at least firstFrame + frames.
Samples Part(const Samples& samples, size_t firstFrame, size_t frames) {
    const auto first = samples.begin() + static_cast<std::ptrdiff_t>(firstFrame * 2);
    return Samples(first, first + static_cast<std::ptrdiff_t>(frames * 2));
}

// A mix and a render of the same sound differ by rounding alone.
::testing::AssertionResult Near(const Samples& actual, const Samples& expected) {
    // Comes before the loop, which indexes both buffers by the length of the first.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        // A difference of 1 passes and 2 fails, and the message names the first sample that is
        // off.
        if (std::abs(actual[i] - expected[i]) > 1) {
            return ::testing::AssertionFailure()
                   << "sample " << i << " is " << actual[i] << ", not " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// A synth that played before starts its reused voices' ramps where they
// ended, and one that paused renders its batches of blocks at other frames
// than a render straight through: the same music, a few steps apart.
::testing::AssertionResult Alike(const Samples& actual, const Samples& expected) {
    const double correlation = testing::Correlation(actual, 0, expected);
    if (actual.size() != expected.size() || correlation < 0.999) {
        return ::testing::AssertionFailure() << "correlation " << correlation;
    }
    return ::testing::AssertionSuccess();
}

// Gives each test a temporary game directory holding one song and an offline mixer that the
// services find as the shared one. The mix moves on only when a test asks Mix for frames, so a
// service call takes effect at an exact frame. What comes out is compared with a render of the
// same song made without the services.
class MusicServicesTest : public testing::TempGameDir {
  protected:
    void SetUp() override {
        TempGameDir::SetUp();
        // The copy below does not make missing directories, so this one has to exist first.
        std::filesystem::create_directories(root_ / "music");
        std::filesystem::copy_file(TownSong(), root_ / "music" / "town.mid");
        std::unique_ptr<os::Mixer> mixer = os::Mixer::Open(os::MixerBackend::Offline);
        // Taken before the move, which leaves the local pointer empty. The installed mixer is
        // owned elsewhere, and mixer_ only borrows it.
        mixer_ = mixer.get();
        os::InstallSharedMixer(std::move(mixer));
    }
    void TearDown() override {
        // The player exists only if a service made one. It goes before the mixer it plays into,
        // and the cleared pointer lets the next test start without a player.
        if (Program().midiPlayer != nullptr) {
            ReleaseMidiPlayer();
            Program().midiPlayer = nullptr;
        }
        os::InstallSharedMixer(nullptr);
        TempGameDir::TearDown();
    }
    static std::string TownSong() {
        return (std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "music" / "town.mid").string();
    }
    // Each call carries on where the last one ended. The buffer starts as zeros, which would pass
    // for silence, so the check on Render keeps a failed render from satisfying the Silent tests.
    // It is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    Samples Mix(size_t frames) {
        Samples out(frames * 2);
        EXPECT_TRUE(mixer_->Render(out.data(), frames));
        return out;
    }
    const EngineServices& services_ = GetEngineServices();
    os::Mixer* mixer_ = nullptr;
};

TEST_F(MusicServicesTest, PlayMusicPlaysTheSongIntoTheMix) {
    const Samples town = testing::RenderSongAlone(TownSong(), kSecond);
    // Against a silent reference, a mix without any music would pass.
    ASSERT_FALSE(Silent(town));
    EXPECT_EQ(services_.PlayMusic("town.mid", 1), 1);
    EXPECT_TRUE(Near(Mix(kSecond), town));
}

TEST_F(MusicServicesTest, ASongThatIsNotThereLeavesTheMusicPlaying) {
    // Two seconds are rendered and compared in halves, so a restart or a gap caused by the failed
    // call would show in the second half.
    const Samples town = testing::RenderSongAlone(TownSong(), 2 * kSecond);
    // The name may also carry the directory, with a backslash; other tests give the bare file
    // name.
    ASSERT_EQ(services_.PlayMusic("music\\town.mid", 1), 1);
    ASSERT_TRUE(Near(Mix(kSecond), Part(town, 0, kSecond)));
    EXPECT_EQ(services_.PlayMusic("missing.mid", 1), 0);
    EXPECT_TRUE(Near(Mix(kSecond), Part(town, kSecond, kSecond)));
}

TEST_F(MusicServicesTest, StopMusicSilencesWithinABlockAndPlayMusicStartsAgain) {
    const Samples town = testing::RenderSongAlone(TownSong(), kSecond);
    ASSERT_EQ(services_.PlayMusic("town.mid", 1), 1);
    ASSERT_FALSE(Silent(Mix(kSecond / 2)));
    services_.StopMusic(0);
    // The very first 512 frames after the stop must already be silent, with no fade left over.
    EXPECT_TRUE(Silent(Mix(kBlock)));
    EXPECT_TRUE(Silent(Mix(kSecond)));
    // The song starts again from its beginning, with nothing of the song
    // that was stopped.
    EXPECT_EQ(services_.PlayMusic("town.mid", 1), 1);
    EXPECT_TRUE(Alike(Mix(kSecond), town));
}

TEST_F(MusicServicesTest, APauseInsertsItsLengthOfSilenceAndResumeGoesOn) {
    // The rest is computed as kSecond - kBefore, so the two parts add up to the whole render even
    // if the division by three leaves a remainder.
    constexpr size_t kBefore = kSecond / 3;
    const Samples town = testing::RenderSongAlone(TownSong(), kSecond);
    ASSERT_EQ(services_.PlayMusic("town.mid", 1), 1);
    EXPECT_TRUE(Near(Mix(kBefore), Part(town, 0, kBefore)));
    services_.PauseMusic(0);
    EXPECT_TRUE(Silent(Mix(kSecond / 4)));
    services_.ResumeMusic(0);
    // The comparison goes on at kBefore and not a quarter of a second later: the song stood still
    // during the pause.
    EXPECT_TRUE(Alike(Mix(kSecond - kBefore), Part(town, kBefore, kSecond - kBefore)));
}

TEST_F(MusicServicesTest, TheVolumesScaleEachSide) {
    const Samples town = testing::RenderSongAlone(TownSong(), kSecond / 2);
    // Set before any song plays, so the test also shows that the volume is kept for the next one.
    // 255 leaves the left side at the level of the reference.
    services_.SetMusicVolumeLR(255, 0);
    ASSERT_EQ(services_.PlayMusic("town.mid", 1), 1);
    const Samples leftOnly = Mix(kSecond / 2);
    for (size_t frame = 0; frame < kSecond / 2; ++frame) {
        // Left samples have even positions and right ones odd: frame 3 is samples 6 and 7. ASSERT
        // ends the test at the first bad frame instead of reporting thousands.
        ASSERT_NEAR(leftOnly[frame * 2], town[frame * 2], 1) << frame;
        ASSERT_EQ(leftOnly[frame * 2 + 1], 0) << frame;
    }
    // Reaches the song that is already playing, and both sides at once.
    services_.SetMusicVolume(0);
    EXPECT_TRUE(Silent(Mix(kSecond / 4)));
}

// The music key's round: off stops the song, on plays the map's song again.
TEST_F(MusicServicesTest, TheSwitchKeepsMusicFromPlayingUntilItIsOnAgain) {
    EXPECT_TRUE(services_.IsMusicEnabled());
    ASSERT_EQ(services_.PlayMusic("town.mid", 1), 1);
    services_.SetMusicEnabled(0);
    services_.StopMusic(0);
    EXPECT_FALSE(services_.IsMusicEnabled());
    EXPECT_EQ(services_.PlayMusic("town.mid", 0), 0);
    EXPECT_TRUE(Silent(Mix(kSecond / 2)));
    services_.SetMusicEnabled(1);
    EXPECT_TRUE(services_.IsMusicEnabled());
    EXPECT_EQ(services_.PlayMusic("town.mid", 0), 1);
    // The reference starts at frame 0, so the refused call and the silent half second must not
    // have moved the song on.
    EXPECT_TRUE(Alike(Mix(kSecond / 2), testing::RenderSongAlone(TownSong(), kSecond / 2)));
}

TEST_F(MusicServicesTest, WithoutASoundCardTheServicesAnswerNothing) {
    // Replaces the mixer that mixer_ points to, so this test must not call Mix.
    os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::None));
    EXPECT_EQ(services_.PlayMusic("town.mid", 1), 0);
    services_.PauseMusic(0);
    services_.ResumeMusic(0);
    services_.SetMusicVolume(100);
    services_.SetMusicEnabled(1);
    services_.StopMusic(0);
    // Even after being switched on, music does not count as enabled when there is nothing to play
    // it.
    EXPECT_FALSE(services_.IsMusicEnabled());
    EXPECT_EQ(Program().midiPlayer, nullptr);
}

}  // namespace
}  // namespace velquin
