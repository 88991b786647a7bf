// The MIDI player heard through the mixer: the music it renders reaches the
// mix unchanged, no sound card means no player, and a released player is
// no longer asked for music.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "os/audio/mixer.h"
#include "program/media/music/midi_player.h"
#include "tests/program/media/music/song_render.h"
#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

using testing::Samples;

// Gives each test its own game folder holding a copy of the town song, so the player can be asked
// for it by bare name. The mixer is shared by the whole program, so TearDown uninstalls it and a
// test that wants sound installs its own.
class MusicThroughTheMixer : public testing::TempGameDir {
  protected:
    void SetUp() override {
        TempGameDir::SetUp();
        std::filesystem::create_directories(root_ / "music");
        std::filesystem::copy_file(TownSong(), root_ / "music" / "town.mid");
    }
    void TearDown() override {
        os::InstallSharedMixer(nullptr);
        TempGameDir::TearDown();
    }
    static std::string TownSong() {
        return (std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "music" / "town.mid").string();
    }
    os::Mixer& InstallOffline() {
        std::unique_ptr<os::Mixer> mixer = os::Mixer::Open(os::MixerBackend::Offline);
        // The reference is taken before the move, because the pointer is empty afterwards. It
        // stays usable only while this mixer is the installed one.
        os::Mixer& installed = *mixer;
        os::InstallSharedMixer(std::move(mixer));
        return installed;
    }
    static Samples Mix(os::Mixer& mixer, size_t frames) {
        Samples out(frames * 2);
        EXPECT_TRUE(mixer.Render(out.data(), frames));
        return out;
    }
};

TEST_F(MusicThroughTheMixer, TheMixHoldsWhatThePlayerRendersAlone) {
    constexpr size_t kFrames = 2 * kMusicSampleRate;
    os::Mixer& mixer = InstallOffline();
    MidiPlayer* player = AcquireMidiPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Load("town.mid"));
    ASSERT_TRUE(player->Play(true));
    // Both renders start at the beginning of the song, loop and cover the same two seconds, so
    // they can be compared sample by sample.
    const Samples mixed = Mix(mixer, kFrames);
    const Samples alone = testing::RenderSongAlone(TownSong(), kFrames);
    ASSERT_EQ(mixed.size(), alone.size());
    // Two silent renders would match as well and prove nothing.
    ASSERT_FALSE(testing::Silent(alone));
    for (size_t i = 0; i < mixed.size(); ++i) {
        ASSERT_NEAR(mixed[i], alone[i], 1) << "at sample " << i;
    }
    ReleaseMidiPlayer();
}

TEST_F(MusicThroughTheMixer, AReleasedPlayerIsNoLongerHeard) {
    os::Mixer& mixer = InstallOffline();
    MidiPlayer* player = AcquireMidiPlayer();
    ASSERT_NE(player, nullptr);
    // The second request answers the same player and counts a second user, so it takes two
    // releases to end the music.
    ASSERT_EQ(AcquireMidiPlayer(), player);
    ASSERT_TRUE(player->Load("town.mid"));
    ASSERT_TRUE(player->Play(true));
    ASSERT_FALSE(testing::Silent(Mix(mixer, 8192)));
    // One user is left: the music plays on.
    ReleaseMidiPlayer();
    ASSERT_FALSE(testing::Silent(Mix(mixer, 8192)));
    ReleaseMidiPlayer();
    EXPECT_TRUE(testing::Silent(Mix(mixer, 8192)));
}

TEST_F(MusicThroughTheMixer, WithoutASoundCardThereIsNoPlayer) {
    os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::None));
    EXPECT_EQ(AcquireMidiPlayer(), nullptr);
    // Nobody was counted: a player made later is a new one with one user.
    os::Mixer& mixer = InstallOffline();
    MidiPlayer* player = AcquireMidiPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Load("town.mid"));
    ASSERT_TRUE(player->Play(true));
    // Had the failed request above been counted, one user would remain after this release and the
    // mix would still hold music.
    ReleaseMidiPlayer();
    EXPECT_TRUE(testing::Silent(Mix(mixer, 8192)));
}

}  // namespace
}  // namespace velquin
