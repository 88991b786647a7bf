// The real program started headless, with a play mode on the sample map:
// stepped for a thousand steps, and its frames as the camera moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "os/audio/mixer.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "tests/program/media/music/song_render.h"
#include "tests/program/world/play/headless_play_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kSteps = 1000;

// One line per object: handle, class, instance and map.
std::string DumpObjects(const PlayMode& play) {
    std::ostringstream dump;
    const GameObjectTable& objects = *play.Tables().objects;
    const NameTable& names = *play.Tables().names;
    for (uint32_t handle = 1; handle < objects.Capacity(); ++handle) {
        if (const GameObject* record = objects.Get(handle)) {
            // Kinds without a class or instance name have none to show.
            const auto text = [&names](uint32_t name) {
                const char* found = names.TextOf(name);
                return found != nullptr ? found : "-";
            };
            dump << handle << " " << text(record->className) << " " << text(record->instanceName)
                 << " map " << record->map << "\n";
        }
    }
    return dump.str();
}

std::string DumpMaps(const PlayMode& play) {
    std::ostringstream dump;
    const MapTable& maps = *play.Tables().maps;
    for (uint32_t handle = 1; handle < maps.Capacity(); ++handle) {
        if (const MapHolder* holder = maps.Get(handle)) {
            dump << handle << " " << holder->fileName << " uses " << holder->useCount << " layers "
                 << holder->map.LayerCount() << "\n";
        }
    }
    return dump.str();
}

std::string DumpPlugins(PlayMode& play) {
    std::ostringstream dump;
    for (const PluginRefList::Ref& ref : play.Plugins().Refs()) {
        dump << ref.fileName << " " << ref.useCount << "\n";
    }
    return dump.str();
}

TEST_F(HeadlessPlayTest, APlayModeOnTheSampleMapRunsAThousandSteps) {
    ASSERT_NO_FATAL_FAILURE(ShowSampleMap());
    PlayMode* play = play_;
    const uint32_t town = town_;
    ModeManager& manager = *Program().modeManager;
    // Frames come a step apart, each 1 ms past the due time.
    os::AdvanceClock(StepClock::kStepMs + 1 + StepClock::kStepMs);
    TakeLog();

    for (int frame = 0; frame < kSteps; ++frame) {
        os::AdvanceClock(StepClock::kStepMs);
        ASSERT_TRUE(manager.Update());
    }

    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "calc 31"), kSteps);
    EXPECT_EQ(std::count(log.begin(), log.end(), "rect 31"), kSteps);
    EXPECT_EQ(Program().shownMap, town);
    EXPECT_EQ(manager.ActiveMode(), play);
    // Every object of the sample map lives after a thousand steps, with the
    // class and instance names its kind gives (chests, loot and bookcases
    // have none), from the map's last object to its first: the square's
    // sparkle, the old oak that reads like a bookcase, the warp to the
    // garden, the garden door, the bush, the dropped gold, the gold chest, the crier and the old
    // chest; then the player. Both plug-ins the map names are held.
    EXPECT_EQ(DumpObjects(*play),
              "22 AnimObject sparkle\\sparkle.npx map 31\n"
              "23 - - map 31\n"
              "24 Warp MapWarp map 31\n"
              "25 Door Door-440-64 map 31\n"
              "26 Bush Bush-200-196 map 31\n"
              "27 - - map 31\n"
              "28 - - map 31\n"
              "29 TOWNSFOLKCLASS crier map 31\n"
              "30 - - map 31\n"
              "31 PLAYERCLASS player map 0\n");
    EXPECT_EQ(DumpMaps(*play), std::to_string(town) + " town.map uses 1 layers 3\n");
    EXPECT_EQ(DumpPlugins(*play), "standard.dll 1\nTownsfolk.dll 1\n");
    ASSERT_NE(CurrentDrawLayers(), nullptr);
    EXPECT_EQ(CurrentDrawLayers()->TreeCount(), 4);
}

// The town's song, as the play mode starts it on the map, is what the mix
// holds: nothing was mixed before the map was shown, so the mix begins with
// the song's first frame.
TEST_F(HeadlessPlayTest, TheSampleTownPlaysItsSongIntoTheMix) {
    constexpr size_t kFrames = 3 * kMusicSampleRate;
    std::unique_ptr<os::Mixer> offline = os::Mixer::Open(os::MixerBackend::Offline);
    os::Mixer& mixer = *offline;
    os::InstallSharedMixer(std::move(offline));
    ASSERT_NO_FATAL_FAILURE(ShowSampleMap());
    ASSERT_NE(Program().midiPlayer, nullptr);
    EXPECT_STREQ(Program().midiPlayer->GetSongName(), "town.mid");
    Samples mixed(kFrames * 2);
    ASSERT_TRUE(mixer.Render(mixed.data(), kFrames));
    const Samples town = RenderSongAlone(
        (std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "music" / "town.mid").string(), kFrames);
    ASSERT_FALSE(Silent(mixed));
    EXPECT_GT(Correlation(mixed, 0, town), 0.9);
}

// A frame's pixels, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

Picture PictureOf(Surface& surface) {
    Picture picture{surface.width, surface.height, {}};
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            picture.pixels.push_back(surface.GetPixelChecked(x, y));
        }
    }
    return picture;
}

// What the map's layers above the ground cover of a frame whose view starts
// at that point: their tiles drawn alone, with their own parallax.
Picture UpperLayers(Map& map, const ViewRect& view, int width, int height) {
    std::unique_ptr<Surface> cover(CreateMemorySurface(width, height, 16));
    cover->Clear(0);
    for (int layer = 1; layer < map.LayerCount(); ++layer) {
        int x = view.left;
        int y = view.top;
        map.DrawLayer(cover.get(), x, y, layer, os::GetTickCount());
    }
    return PictureOf(*cover);
}

struct Point {
    int32_t x, y;
};

TEST_F(HeadlessPlayTest, TheSampleTownFillsTheFrameAndScrollsWithTheCamera) {
    // Camera centres inside the town, and a move that is no whole number of
    // tiles, so that the tiles' own pattern cannot pass for it.
    constexpr Point kFirst{600, 260};
    constexpr Point kSecond{694, 318};
    // Frames come a little more than a step apart; the water's four frames
    // of 250 ms repeat each second.
    constexpr uint32_t kFrameMs = StepClock::kStepMs + 7;
    constexpr uint32_t kWaterCycleMs = 1000;
    constexpr int kMaxFrames = 200;
    // The status bar's panel stands a couple of rows above the bottom edge.
    constexpr int kStatusBarMargin = 8;
    ASSERT_NO_FATAL_FAILURE(ShowSampleMap());
    const EngineServices& services = GetEngineServices();
    ModeManager& manager = *Program().modeManager;
    Surface* back = Platform().memoryDisplay->GetBackBuffer();
    Surface* screen = Platform().screenDisplay->GetBackBuffer();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(screen, nullptr);
    const auto frame = [&] {
        os::AdvanceClock(kFrameMs);
        manager.Update();
    };
    // The frame presented on the screen, drawn over a back buffer cleared to
    // black, so that whatever the town leaves undrawn stays black.
    const auto shot = [&] {
        back->Clear(0);
        manager.Update();
        return PictureOf(*screen);
    };
    const auto settle = [&] {
        for (int count = 0;
             count < kMaxFrames && (services.IsFading() || services.IsCameraScrolling()); ++count) {
            frame();
        }
        ASSERT_FALSE(services.IsFading());
        ASSERT_FALSE(services.IsCameraScrolling());
        // One frame more: the world step after the camera came to rest queues
        // the map pictures of the new view.
        frame();
    };

    services.SetCamera(kFirst.x, kFirst.y, town_);
    ASSERT_NO_FATAL_FAILURE(settle());
    os::AdvanceClock(kFrameMs);
    const uint32_t firstTime = os::GetTickCount();
    const Picture first = shot();
    const ViewRect firstView = play_->View();

    services.ScrollCameraTo(kSecond.x, kSecond.y, town_);
    ASSERT_NO_FATAL_FAILURE(settle());
    os::AdvanceClock(kWaterCycleMs - (os::GetTickCount() - firstTime) % kWaterCycleMs);
    const Picture second = shot();
    const ViewRect secondView = play_->View();

    const int width = first.width;
    const int height = first.height;
    ASSERT_EQ(width, Platform().config.screenWidth);
    ASSERT_EQ(height, Platform().config.screenHeight);
    for (const Picture* picture : {&first, &second}) {
        EXPECT_EQ(std::count(picture->pixels.begin(), picture->pixels.end(), 0u), 0)
            << "black pixels: the town does not fill the frame";
    }
    const int dx = secondView.left - firstView.left;
    const int dy = secondView.top - firstView.top;
    EXPECT_EQ(dx, kSecond.x - kFirst.x);
    EXPECT_EQ(dy, kSecond.y - kFirst.y);
    EXPECT_NE(first.pixels, second.pixels);

    // Where both frames show the ground, the second shows what the first
    // showed the camera's offset further on. The layers above move with their
    // own parallax, and the status bar stands still at the bottom.
    Map* town = play_->Tables().maps->MapOf(town_);
    ASSERT_NE(town, nullptr);
    const Picture firstCover = UpperLayers(*town, firstView, width, height);
    const Picture secondCover = UpperLayers(*town, secondView, width, height);
    Surface* panel = play_->Sprites()->LoadImage("status bar.pcx", false);
    ASSERT_NE(panel, nullptr);
    const int groundRows = height - panel->height - kStatusBarMargin;
    play_->Sprites()->ReleaseImage(panel);
    int compared = 0;
    int moved = 0;
    for (int y = 0; y + dy < groundRows; ++y) {
        for (int x = 0; x + dx < width; ++x) {
            if (secondCover.At(x, y) != 0 || firstCover.At(x + dx, y + dy) != 0) {
                continue;
            }
            ++compared;
            moved += second.At(x, y) == first.At(x + dx, y + dy) ? 1 : 0;
        }
    }
    EXPECT_GT(compared, (width - dx) * (groundRows - dy) / 2);
    EXPECT_EQ(moved, compared);
}

}  // namespace
}  // namespace velquin::testing
