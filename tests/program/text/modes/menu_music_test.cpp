// The menus' music with the game's disc: its track only while CD music is on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "os/audio/mixer.h"
#include "program/core/program_state.h"
#include "program/media/cd/cd_audio.h"
#include "program/media/cd/disc_lookup.h"
#include "tests/program/media/sound/riff_bytes.h"
#include "tests/program/text/modes/menu_fixture.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

class MenuDiscMusicTest : public MenuModeTest {
  protected:
    void SetUp() override {
        MenuModeTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("velquin_menu_disc_" + std::to_string(getpid()));
        fs::create_directories(root_ / "QUESSA");
        std::ofstream(root_ / "QUESSA" / "volume.label") << "QUESSA\n";
        for (int track = 3; track <= 4; ++track) {
            std::ofstream(TrackFilePath(root_ / "QUESSA", track), std::ios::binary)
                << WaveBytes({.rate = 44100}, std::string(400, '\x10'));
        }
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        setenv("VELQUIN_CD_DIRS", (root_ / "QUESSA").c_str(), 1);
        os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
        ASSERT_TRUE(FindGameCD(true));
    }
    void TearDown() override {
        // The CD audio goes first, while the mixer is still installed, and the pointer is reset so
        // that the next test starts without one.
        delete Program().cdAudio;
        Program().cdAudio = nullptr;
        os::InstallSharedMixer(nullptr);
        unsetenv("VELQUIN_CD_DIRS");
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
        MenuModeTest::TearDown();
    }

    void OpenWithTrack(uint32_t track) {
        MenuFile file = TesterMenu();
        file.cdTrack = track;
        Open(file);
        Frame();
    }

    fs::path root_;
};

TEST_F(MenuDiscMusicTest, AMenuPlaysItsTrackFromTheDiscFound) {
    OpenWithTrack(3);
    ASSERT_NE(Program().cdAudio, nullptr) << "made on first use";
    EXPECT_EQ(Program().cdAudio->GetTrack(), 3);
    EXPECT_FALSE(Program().cdAudio->IsStopped());
}

TEST_F(MenuDiscMusicTest, WithCdMusicOffTheMenuLeavesTheDiscAlone) {
    CdAudio& cd = ProgramCdAudio();
    ASSERT_EQ(cd.PlayTrack(3, true), kCdDone);
    // Track 3 is set before the music is turned off and the menu asks for track 4, so a menu that
    // ignored the switch would show as a changed track.
    cd.SetEnabled(false);
    OpenWithTrack(4);
    EXPECT_EQ(cd.GetTrack(), 3);
}

}  // namespace
}  // namespace velquin::testing
