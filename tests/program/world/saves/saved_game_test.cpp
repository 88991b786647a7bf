#include "program/world/saves/saved_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <vector>

#include "os/input/keyboard.h"
#include "program/core/platform_state.h"
#include "program/main/service_tables.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/input/key_table.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/inventory/inventory_manager.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/maps/map_file.h"
#include "program/world/objects/message_queue.h"
#include "program/world/play/map_picture_list.h"
#include "program/world/play/screen_effects.h"
#include "program/world/play/step_clock.h"
#include "program/world/tables/name_table.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The world as a save writes it, taken in memory.
Bytes WorldBytes(PlayMode* play) {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    EXPECT_TRUE(WriteSavedGame(*play, file));
    std::fclose(file);
    Bytes bytes(data, data + size);
    std::free(data);
    return bytes;
}

// Where two saves part: the offset of the first differing byte, or of the end
// of the shorter one; -1 when they are equal.
std::ptrdiff_t Divergence(const Bytes& left, const Bytes& right) {
    if (left == right) {
        return -1;
    }
    const auto [at, unused] = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
    return at - left.begin();
}

class SavedGameTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        CreateServiceTables();
    }
    void TearDown() override {
        PlayTest::TearDown();
        DeleteServiceTables();
        std::error_code ignored;
        for (const std::string& name : saves_) {
            std::filesystem::remove(SavePath(name), ignored);
        }
    }

    // A save name of this test process.
    std::string SaveName(const std::string& stem) {
        saves_.push_back("savetest-" + std::to_string(getpid()) + "-" + stem);
        return saves_.back();
    }
    static std::filesystem::path SavePath(const std::string& name) {
        return std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "save" / (name + ".sav");
    }

    // Two maps with probes, variables of both scopes, names, a queued
    // message and the screen's tail fields.
    PlayMode* OpenFilledPlay() {
        PlayMode* play = OpenPlay();
        EXPECT_NE(play, nullptr);
        play->MakeCurrent();
        const MapObjectEntry probe =
            ProbeEntry({IntProperty("Count", 3), TextProperty("Label", "x")});
        const uint32_t meadow = services().LoadMap(WriteProbeMap("meadow", {probe, probe}).c_str());
        services().LoadMap(WriteProbeMap("cellar", {probe}).c_str());
        play->Tables().variables->AddInt("Gold", 120);
        play->Tables().variables->AddString("HeroName", "Thael");
        SettingsVariables()->AddInt("TextRed", 200);
        services().AddName("a kept name");
        services().PostObjectMessage(30, "PING", 1, 2);
        play->Effects().SetTint(true, 10, 20, 30);
        play->Effects().SetFade(kFadeToBlack, kStartTime - 50);
        play->SetCameraTarget(144, -16);
        Program().requestedMap = meadow;
        TakeLog();
        return play;
    }

    // The play mode ends and a fresh one opens.
    PlayMode* ReopenPlay() {
        manager_->DeleteAllModes();
        PlayMode* play = OpenPlay();
        TakeLog();
        return play;
    }

  private:
    std::vector<std::string> saves_;
};

TEST_F(SavedGameTest, AFreshPlayModeLoadsTheSaveBackByteForByte) {
    PlayMode* play = OpenFilledPlay();
    const std::vector<PluginRefList::Ref> plugins(play->Plugins().Refs().begin(),
                                                  play->Plugins().Refs().end());
    const std::string name = SaveName("round");
    ASSERT_TRUE(SaveGame(*play, name));
    const Bytes first = FileBytes(SavePath(name));
    EXPECT_EQ(Divergence(first, WorldBytes(play)), -1);

    for (int round = 0; round < 2; ++round) {
        play = ReopenPlay();
        ASSERT_TRUE(LoadGame(*play, name));
        ASSERT_TRUE(SaveGame(*play, name));
        EXPECT_EQ(Divergence(FileBytes(SavePath(name)), first), -1) << "round " << round;
    }
    // The map plug-ins are counted once, as before the save.
    ASSERT_EQ(play->Plugins().Refs().size(), plugins.size());
    EXPECT_EQ(play->Plugins().Refs().front().useCount, plugins.front().useCount);
    EXPECT_EQ(play->Effects().FadeMode(), kFadeToBlack);
    EXPECT_EQ(play->CameraTargetX(), 144);
    EXPECT_EQ(play->CameraTargetY(), -16);
}

// Map pictures are not saved: after a load every loaded map has its own back.
TEST_F(SavedGameTest, EveryLoadedMapGetsItsPicturesBack) {
    PlayMode* play = OpenPlay();
    ASSERT_NE(play, nullptr);
    play->MakeCurrent();
    std::vector<uint32_t> maps;
    for (const char* stem : {"orchard", "garden"}) {
        MapFile map = EmptyMap(20, 15, 3);
        map.artSet = "town";
        MapPictureEntry tree;
        tree.name = "tree.pcx";
        tree.x = 64;
        tree.y = 48;
        map.layers[0].pictures.push_back(tree);
        maps.push_back(services().LoadMap(WriteMap(stem, map).c_str()));
    }
    ASSERT_NE(maps[0], 0u);
    ASSERT_NE(maps[1], 0u);
    const std::string name = SaveName("pictures");
    ASSERT_TRUE(SaveGame(*play, name));

    play = ReopenPlay();
    ASSERT_TRUE(LoadGame(*play, name));
    ASSERT_EQ(play->Pictures().Size(), 2u);
    play->Pictures().RemoveMap(maps[0]);
    EXPECT_EQ(play->Pictures().Size(), 1u);
    play->Pictures().RemoveMap(maps[1]);
    EXPECT_EQ(play->Pictures().Size(), 0u);
}

// A load reverses the variables that share a bucket (names of one length), so
// the second load gives the first order back.
TEST_F(SavedGameTest, TwoRoundsGiveTheFirstSaveWithVariablesSharingABucket) {
    PlayMode* play = OpenFilledPlay();
    play->Tables().variables->AddInt("Ruby", 4);
    const std::string name = SaveName("twice");
    ASSERT_TRUE(SaveGame(*play, name));
    const Bytes first = FileBytes(SavePath(name));
    Bytes once;
    for (int round = 0; round < 2; ++round) {
        play = ReopenPlay();
        ASSERT_TRUE(LoadGame(*play, name));
        ASSERT_TRUE(SaveGame(*play, name));
        if (round == 0) {
            once = FileBytes(SavePath(name));
        }
    }
    EXPECT_NE(Divergence(once, first), -1);
    EXPECT_EQ(once.size(), first.size());
    EXPECT_EQ(Divergence(FileBytes(SavePath(name)), first), -1);
}

TEST_F(SavedGameTest, ALoadTellsEveryObjectAndShowsTheRequestedMapAfresh) {
    PlayMode* play = OpenFilledPlay();
    const std::string name = SaveName("told");
    ASSERT_TRUE(SaveGame(*play, name));
    const std::vector<std::string> saveLog = TakeLog();
    EXPECT_NE(std::find(saveLog.begin(), saveLog.end(), "message 30 SAVE 0"), saveLog.end());
    Frame(34);
    ASSERT_NE(Program().shownMap, 0u);
    TakeLog();

    ASSERT_TRUE(LoadGame(*play, name));
    const std::vector<std::string> loadLog = TakeLog();
    EXPECT_NE(std::find(loadLog.begin(), loadLog.end(), "message 29 LOAD 0"), loadLog.end());
    EXPECT_EQ(Program().shownMap, 0u);
    EXPECT_EQ(Program().requestedMap, 0u);
}

void AppendU32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void PutU32(Bytes& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The section after the tail that a save writes: the tag "CLCK" and the game
// clock.
Bytes ClockSection(uint32_t clock) {
    Bytes bytes = {'C', 'L', 'C', 'K'};
    AppendU32(bytes, clock);
    return bytes;
}

Bytes WithClock(Bytes bytes, uint32_t clock) {
    const Bytes section = ClockSection(clock);
    bytes.insert(bytes.end(), section.begin(), section.end());
    return bytes;
}

// A save written by hand in the file's layout: one plug-in reference, every
// table empty, then the tail, as files are without the game clock.
Bytes HandWrittenSave() {
    Bytes bytes;
    const std::string plugin = kPlayTesterLibrary;
    AppendU32(bytes, 1);
    AppendU32(bytes, static_cast<uint32_t>(plugin.size()));
    bytes.insert(bytes.end(), plugin.begin(), plugin.end());
    AppendU32(bytes, 1);
    AppendU32(bytes, HandleTable::kInitialCapacity);
    AppendU32(bytes, 0);
    AppendU32(bytes, 0);
    AppendU32(bytes, 0);
    for (int table = 0; table < 7; ++table) {
        AppendU32(bytes, HandleTable::kInitialCapacity);
        AppendU32(bytes, 0);
    }
    // Tint on, blue 30, green 20, red 10, the reserved byte.
    bytes.insert(bytes.end(), {1, 30, 20, 10, 0});
    AppendU32(bytes, 64);
    AppendU32(bytes, static_cast<uint32_t>(-48));
    AppendU32(bytes, kFadeToBlack);
    AppendU32(bytes, kStartTime - 50);
    return bytes;
}

TEST_F(SavedGameTest, AFileInTheSavedLayoutLoadsIntoTheWorldAndSavesBackTheSame) {
    PlayMode* play = OpenFilledPlay();
    const Bytes save = HandWrittenSave();
    ASSERT_TRUE(LoadSavedGame(*play, save));
    EXPECT_EQ(Objects(play).LiveCount(), 0u);
    EXPECT_EQ(Maps(play).LiveCount(), 0u);
    EXPECT_EQ(SettingsVariables()->Count(), 0u);
    EXPECT_TRUE(play->Effects().TintOn());
    EXPECT_EQ(play->Effects().TintRed(), 10);
    EXPECT_EQ(play->Effects().TintBlue(), 30);
    EXPECT_EQ(play->Effects().FadeMode(), kFadeToBlack);
    EXPECT_EQ(play->Effects().FadeStart(), kStartTime - 50);
    EXPECT_EQ(play->CameraTargetY(), -48);
    EXPECT_EQ(os::GetTickCount(), kStartTime) << "a save without the clock leaves it alone";
    EXPECT_EQ(Divergence(WorldBytes(play), WithClock(save, kStartTime)), -1);
}

// The tail's effect values come back within their ranges; the reserved byte
// and anything after the tail are ignored.
TEST_F(SavedGameTest, OutOfRangeEffectsAreClampedAndBytesAfterTheTailIgnored) {
    struct Case {
        uint8_t tintOn;
        uint8_t reserved;
        uint32_t fadeMode;
        Bytes after;
        int32_t loadedFade;
    };
    const Case cases[] = {
        {7, 0, kFadeToBlack, {}, kFadeToBlack},
        {255, 0xEE, 5, {}, kFadeInFromBlack},
        {1, 0, 0x7FFFFFFF, {}, kFadeInFromBlack},
        {1, 0, static_cast<uint32_t>(-1), {}, kFadeNone},
        {1, 0, static_cast<uint32_t>(INT32_MIN), {}, kFadeNone},
        {1, 0, kFadeToWhite, {0}, kFadeToWhite},
        {1, 0, kFadeInFromWhite, {'m', 'o', 'r', 'e', 0, 0, 0, 0, 9}, kFadeInFromWhite},
    };
    PlayMode* play = OpenFilledPlay();
    for (const Case& each : cases) {
        Bytes save = HandWrittenSave();
        const size_t tail = save.size() - 21;
        const size_t fade = save.size() - 8;
        Bytes expected = WithClock(save, os::GetTickCount());
        PutU32(expected, fade, static_cast<uint32_t>(each.loadedFade));
        save[tail] = each.tintOn;
        save[tail + 4] = each.reserved;
        PutU32(save, fade, each.fadeMode);
        save.insert(save.end(), each.after.begin(), each.after.end());

        ASSERT_TRUE(LoadSavedGame(*play, save)) << each.fadeMode;
        EXPECT_TRUE(play->Effects().TintOn()) << each.fadeMode;
        EXPECT_EQ(play->Effects().FadeMode(), each.loadedFade) << each.fadeMode;
        EXPECT_EQ(Divergence(WorldBytes(play), expected), -1) << each.fadeMode;
    }
}

// A saved game with every section filled and told apart, its bytes written
// from the file's layout by write_layout_save.py when the test is built.
class LayoutSaveTest : public SavedGameTest {
  protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        // Blank images are made on the memory display.
        savedMemoryDisplay_ = Platform().memoryDisplay;
        Platform().memoryDisplay = &display_;
    }
    void TearDown() override {
        SavedGameTest::TearDown();
        Platform().memoryDisplay = savedMemoryDisplay_;
    }

    template <typename Value>
    static Value VariableOf(const VariableTable& table, const char* name, int32_t type) {
        const void* value = table.GetValue(name, type);
        EXPECT_NE(value, nullptr) << name;
        return value != nullptr ? *static_cast<const Value*>(value) : Value{};
    }

    static std::vector<int32_t> BlockOf(const GameObject& record) {
        std::vector<int32_t> words(record.privateSize / 4);
        std::memcpy(words.data(), record.privateData, words.size() * 4);
        return words;
    }

  private:
    Display* savedMemoryDisplay_ = nullptr;
};

TEST_F(LayoutSaveTest, EverySectionLoadsInItsPlaceAndSavesBackByteForByte) {
    PlayMode* play = OpenPlay();
    ASSERT_NE(play, nullptr);
    const Bytes save = FileBytes(VELQUIN_LAYOUT_SAVE);
    ASSERT_FALSE(save.empty());
    TakeLog();
    ASSERT_TRUE(LoadSavedGame(*play, save));
    const WorldTables& tables = play->Tables();

    ASSERT_EQ(play->Plugins().Refs().size(), 1u);
    EXPECT_EQ(play->Plugins().Refs().front().fileName, kPlayTesterLibrary);
    EXPECT_EQ(play->Plugins().Refs().front().useCount, 3);

    EXPECT_EQ(Maps(play).LiveCount(), 2u);
    ASSERT_NE(Maps(play).Get(3), nullptr);
    EXPECT_EQ(Maps(play).Get(3)->fileName, "town.map");
    EXPECT_EQ(Maps(play).UseCountOf(3), 2);
    // The sample town as its file holds it: the load reads it again and
    // brings back its pictures, which the save does not hold.
    const std::optional<MapFile> town =
        ReadMapFile(FileBytes(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "maps" / "town.map"));
    ASSERT_TRUE(town);
    size_t townPictures = 0;
    for (const MapLayer& layer : town->layers) {
        townPictures += layer.pictures.size();
    }
    ASSERT_GT(townPictures, 0u);
    EXPECT_EQ(Maps(play).MapOf(3)->Width(), town->width) << "read from its file again";
    ASSERT_NE(Maps(play).Get(4), nullptr);
    EXPECT_EQ(Maps(play).Get(4)->fileName, "nowhere.map");
    EXPECT_EQ(Maps(play).UseCountOf(4), 1);
    EXPECT_EQ(play->Pictures().Size(), townPictures) << "the town's pictures";

    const VariableTable& game = *tables.variables;
    EXPECT_EQ(game.Count(), 5u);
    EXPECT_EQ(VariableOf<int32_t>(game, "Gold", kIntVariable), 120);
    EXPECT_EQ(VariableOf<float>(game, "Speed", kFloatVariable), 1.5f);
    EXPECT_EQ(VariableOf<uint8_t>(game, "MetKing", kBoolVariable), 1);
    EXPECT_STREQ(static_cast<const char*>(game.GetValue("HeroName", kTextVariable)), "Thael");
    EXPECT_STREQ(static_cast<const char*>(game.GetValue("NoText", kTextVariable)), "");
    const VariableTable& settings = *SettingsVariables();
    EXPECT_EQ(settings.Count(), 2u);
    EXPECT_EQ(VariableOf<int32_t>(settings, "TextRed", kIntVariable), 200);
    EXPECT_STREQ(static_cast<const char*>(settings.GetValue("DefaultFont", kTextVariable)),
                 "font.npx");

    const NameTable& names = *tables.names;
    EXPECT_EQ(names.LiveCount(), 8u);
    EXPECT_STREQ(names.TextOf(31), "PROBECLASS");
    EXPECT_STREQ(names.TextOf(30), "probe");
    EXPECT_STREQ(names.TextOf(29), "CalcTester");
    EXPECT_STREQ(names.TextOf(28), "DestroyTester");
    EXPECT_STREQ(names.TextOf(27), "MessageTester");
    EXPECT_STREQ(names.TextOf(26), "a kept name");
    EXPECT_EQ(names.Get(26)->GetCapacity(), 20u);
    EXPECT_STREQ(names.TextOf(25), "Inventory Item");
    EXPECT_STREQ(names.TextOf(24), "Wooden Dagger");

    ASSERT_EQ(tables.animations->LiveCount(), 1u);
    ASSERT_NE(tables.animations->Get(17), nullptr);
    EXPECT_EQ(tables.animations->Get(17)->Player().GetFileName(), "art\\sparkle\\sparkle.npx");
    EXPECT_GT(tables.animations->Get(17)->Player().GetSequenceCount(), 0);

    EXPECT_EQ(tables.images->LiveCount(), 2u);
    const ImageRecord* picture = tables.images->Get(12);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, "art\\intro.pcx");
    EXPECT_NE(picture->image, nullptr);
    const ImageRecord* blank = tables.images->Get(13);
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->name.has_value());
    ASSERT_NE(blank->image, nullptr);
    EXPECT_EQ(blank->image->width, 40);
    EXPECT_EQ(blank->image->height, 24);

    const GameObjectTable& objects = *tables.objects;
    EXPECT_EQ(objects.Capacity(), 64u);
    EXPECT_EQ(objects.LiveCount(), 2u);
    const GameObject* probe = objects.Get(30);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->className, 31u);
    EXPECT_EQ(probe->instanceName, 30u);
    EXPECT_EQ(probe->handle, 30u);
    EXPECT_EQ(probe->services, &GetEngineServices());
    EXPECT_EQ(probe->messageQueue, 22u);
    EXPECT_EQ(probe->create, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(probe->calc), LoadedPlugins().FindExport("CalcTester"));
    EXPECT_EQ(reinterpret_cast<void*>(probe->destroy), LoadedPlugins().FindExport("DestroyTester"));
    EXPECT_EQ(reinterpret_cast<void*>(probe->message), LoadedPlugins().FindExport("MessageTester"));
    EXPECT_EQ(probe->createName, 0u);
    EXPECT_EQ(probe->calcName, 29u);
    EXPECT_EQ(probe->destroyName, 28u);
    EXPECT_EQ(probe->messageName, 27u);
    EXPECT_EQ(BlockOf(*probe), (std::vector<int32_t>{240, -8, 0}));
    EXPECT_EQ(probe->fresh, 1);
    EXPECT_EQ(probe->map, 3u);
    const GameObject* item = objects.Get(29);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->className, 25u);
    EXPECT_EQ(item->instanceName, 24u);
    EXPECT_EQ(item->messageQueue, 0u);
    EXPECT_EQ(BlockOf(*item), (std::vector<int32_t>{7, 11, 0, static_cast<int32_t>(0xEFBEADDE)}));
    EXPECT_EQ(item->fresh, 0);
    EXPECT_EQ(item->map, 0u);

    EXPECT_EQ(tables.messages->LiveCount(), 2u);
    const MessageRecord* ping = tables.messages->Get(9);
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->name, "PING");
    EXPECT_EQ(ping->param1, 1);
    EXPECT_EQ(ping->param2, 2);
    const MessageRecord* unnamed = tables.messages->Get(8);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_FALSE(unnamed->name.has_value());
    EXPECT_EQ(unnamed->param1, -5);
    EXPECT_EQ(unnamed->param2, 7);

    EXPECT_EQ(tables.queues->LiveCount(), 2u);
    ASSERT_NE(tables.queues->Get(22), nullptr);
    const std::span<const uint32_t> waiting = tables.queues->Get(22)->Handles();
    EXPECT_EQ(std::vector<uint32_t>(waiting.begin(), waiting.end()), (std::vector<uint32_t>{9, 8}));
    ASSERT_NE(tables.queues->Get(21), nullptr);
    EXPECT_TRUE(tables.queues->Get(21)->Handles().empty());

    EXPECT_EQ(tables.inventories->LiveCount(), 1u);
    const InventoryManager* inventory = tables.inventories->Get(25);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->Owner(), 30u);
    ASSERT_EQ(inventory->ItemCount(), 2u);
    const InventoryItem* herb = inventory->GetItemAt(0);
    EXPECT_EQ(herb->record.name, "Herb");
    EXPECT_EQ(herb->count, 3);
    EXPECT_EQ(herb->equipped, 0);
    EXPECT_EQ(herb->object, 0u);
    const InventoryItem* dagger = inventory->GetItemAt(1);
    EXPECT_EQ(dagger->record.name, "Wooden Dagger");
    EXPECT_EQ(dagger->count, 1);
    EXPECT_EQ(dagger->equipped, 1);
    EXPECT_EQ(dagger->object, 29u);

    const ScreenEffects& effects = play->Effects();
    EXPECT_TRUE(effects.TintOn());
    EXPECT_EQ(effects.TintBlue(), 30);
    EXPECT_EQ(effects.TintGreen(), 20);
    EXPECT_EQ(effects.TintRed(), 10);
    EXPECT_EQ(play->CameraTargetX(), 144);
    EXPECT_EQ(play->CameraTargetY(), -16);
    EXPECT_EQ(os::GetTickCount(), 4000123u) << "the game clock of the save";
    EXPECT_EQ(effects.FadeMode(), kFadeToBlack);
    EXPECT_EQ(effects.FadeStart(), kStartTime - 50);

    // The fresh play mode's player goes with the world it replaces; the
    // equipped item hears "LOAD" from its inventory first, then every object
    // from the broadcast.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"destroy 31 \"PLAYERCLASS\" \"player\"",
                                                   "message 29 LOAD 0", "message 29 LOAD 0",
                                                   "message 30 LOAD 0"}));
    EXPECT_EQ(Divergence(WorldBytes(play), save), -1);
}

// The world's ticks are readings of the game clock: a game loaded in a later
// run, whose clock reads anything, gets the clock back as it was at the save,
// so that every timer keeps what it had left; the world steps on at once.
TEST_F(SavedGameTest, ALoadSetsTheGameClockToItsReadingAtTheSave) {
    PlayMode* play = OpenFilledPlay();
    const std::string name = SaveName("clock");
    ASSERT_TRUE(SaveGame(*play, name));
    for (uint32_t later : {uint32_t{100000}, kStartTime + 3600000}) {
        play = ReopenPlay();
        os::SetTickCount(later);
        ASSERT_TRUE(LoadGame(*play, name));
        EXPECT_EQ(os::GetTickCount(), kStartTime) << later;
        EXPECT_EQ(play->Effects().FadeStart(), kStartTime - 50) << later;
        TakeLog();
        Frame(StepClock::kStepMs + 1);
        EXPECT_FALSE(TakeLog().empty()) << "a step ran " << later;
    }
}

class UnsoundSaveTest : public SavedGameTest {
  protected:
    // Each unsound file in turn leaves the running game exactly as it was.
    void ExpectEachLeavesTheGame(const std::vector<Bytes>& files) {
        PlayMode* play = OpenFilledPlay();
        const Bytes before = WorldBytes(play);
        const uint32_t requested = Program().requestedMap;
        const std::string name = SaveName("unsound");
        for (size_t i = 0; i < files.size(); ++i) {
            WriteFileBytes(SavePath(name), files[i]);
            EXPECT_FALSE(LoadGame(*play, name)) << "file " << i;
            EXPECT_EQ(Divergence(WorldBytes(play), before), -1) << "file " << i;
            EXPECT_EQ(Program().requestedMap, requested) << "file " << i;
        }
    }

    Bytes SoundSave() {
        PlayMode* play = OpenFilledPlay();
        Bytes bytes = WorldBytes(play);
        manager_->DeleteAllModes();
        return bytes;
    }
};

TEST_F(UnsoundSaveTest, TruncatedCopiesChangeNothing) {
    const Bytes sound = SoundSave();
    std::vector<Bytes> cut;
    const size_t stride = std::max<size_t>(1, sound.size() / 150);
    for (size_t length = 0; length < sound.size(); length += stride) {
        cut.emplace_back(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length));
    }
    cut.emplace_back(sound.begin(), sound.end() - 1);
    ExpectEachLeavesTheGame(cut);
}

TEST_F(UnsoundSaveTest, RandomBytesAndForeignFilesChangeNothing) {
    const Bytes sound = SoundSave();
    std::mt19937 random(12);
    std::vector<Bytes> files;
    for (size_t size : {size_t{1}, size_t{16}, size_t{400}, sound.size()}) {
        Bytes noise(size);
        for (uint8_t& byte : noise) {
            byte = static_cast<uint8_t>(random());
        }
        files.push_back(noise);
    }
    // More plug-in references than the file holds, and another kind of file.
    Bytes overcounted = sound;
    overcounted[0] = static_cast<uint8_t>(overcounted[0] + 1);
    files.push_back(overcounted);
    files.push_back(FileBytes(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "maps" /
                              WriteProbeMap("foreign", {})));
    ExpectEachLeavesTheGame(files);
}

// A kind of a plug-in that is gone by the time the game loads: its records
// name its exports and carry a private block.
constexpr const char* kVanishedLibrary = "Vanished.dll";

void FreeBlock(GameObject* object) {
    std::free(object->privateData);
    object->privateData = nullptr;
}

// Adds a record naming these handlers, with a block of `size` bytes counting
// up from 1. Until a load binds it anew, its Destroy is this test's, which
// frees the block.
uint32_t AddRecordOf(PlayMode* play, const char* calc, const char* destroy, const char* message,
                     uint32_t size) {
    const EngineServices& services = GetEngineServices();
    auto record = std::make_unique<GameObject>();
    record->className = services.AddName("GONECLASS");
    record->calcName = services.AddName(calc);
    record->destroyName = services.AddName(destroy);
    record->messageName = services.AddName(message);
    record->privateSize = size;
    auto* block = static_cast<uint8_t*>(std::malloc(size));
    for (uint32_t i = 0; i < size; ++i) {
        block[i] = static_cast<uint8_t>(i + 1);
    }
    record->privateData = block;
    record->destroy = FreeBlock;
    GameObject* added = record.get();
    const uint32_t handle = play->Tables().objects->Add(std::move(record));
    if (handle != 0) {  // a record the table refuses is destroyed at once
        added->handle = handle;
    }
    return handle;
}

// The save with two more plug-in references at the front of its list: to a
// library that is not there, and to the tester by a name that is not plain.
Bytes WithVanishedPlugins(const Bytes& save) {
    const std::vector<std::string> added = {kVanishedLibrary,
                                            std::string("./") + kPlayTesterLibrary};
    const uint32_t count = save[0] | save[1] << 8 | save[2] << 16 | save[3] << 24;
    Bytes bytes;
    AppendU32(bytes, count + static_cast<uint32_t>(added.size()));
    for (const std::string& name : added) {
        AppendU32(bytes, static_cast<uint32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        AppendU32(bytes, 2);
    }
    bytes.insert(bytes.end(), save.begin() + 4, save.end());
    return bytes;
}

bool Logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Whether a line of the tester's log is about the object of that handle.
bool AnyLineAbout(const std::vector<std::string>& log, uint32_t handle) {
    return std::any_of(log.begin(), log.end(), [handle](const std::string& line) {
        std::istringstream words(line);
        std::string what;
        uint32_t about = 0;
        return words >> what >> about && about == handle;
    });
}

// The rest of the game loads; objects of a kind that cannot bind (its exports
// are found nowhere) are inert: never stepped, never told anything, and their
// blocks go with them (the asan build's leak check would see a block left
// behind).
TEST_F(SavedGameTest, ASaveNamingAPluginThatNoLongerLoadsLoadsWithThoseObjectsInert) {
    PlayMode* play = OpenFilledPlay();
    const uint32_t vanished =
        AddRecordOf(play, "CalcVanished", "DestroyVanished", "MessageVanished", 12);
    uint32_t* probes = services().FindObjects("PROBECLASS", nullptr);
    ASSERT_NE(probes, nullptr);
    const uint32_t probe = probes[0];
    services().FreeEngineMemory(probes);
    const std::string name = SaveName("vanished");
    WriteFileBytes(SavePath(name), WithVanishedPlugins(WorldBytes(play)));

    play = ReopenPlay();
    ASSERT_TRUE(LoadGame(*play, name));
    ASSERT_EQ(play->Plugins().Refs().size(), 1u);
    EXPECT_EQ(play->Plugins().Refs().front().fileName, kPlayTesterLibrary);
    EXPECT_NE(play->Tables().variables->GetValue("Gold", kIntVariable), nullptr);
    const GameObject* record = Objects(play).Get(vanished);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->calc, nullptr);
    EXPECT_EQ(record->destroy, nullptr);
    EXPECT_EQ(record->message, nullptr);
    ASSERT_EQ(record->privateSize, 12u);
    EXPECT_EQ(static_cast<const uint8_t*>(record->privateData)[11], 12);
    const std::vector<std::string> loadLog = TakeLog();
    EXPECT_TRUE(Logged(loadLog, "message " + std::to_string(probe) + " LOAD 0"));
    EXPECT_FALSE(AnyLineAbout(loadLog, vanished));

    Frame(34);
    EXPECT_EQ(services().SendObjectMessage(vanished, "PING", 0, 7), 0);
    const std::vector<std::string> stepLog = TakeLog();
    EXPECT_TRUE(Logged(stepLog, "calc " + std::to_string(probe)));
    EXPECT_FALSE(AnyLineAbout(stepLog, vanished));
    services().DestroyObject(vanished);
    EXPECT_FALSE(Objects(play).IsLive(vanished));
}

TEST_F(SavedGameTest, AMissingSaveChangesNothing) {
    PlayMode* play = OpenFilledPlay();
    const Bytes before = WorldBytes(play);
    const std::string name = SaveName("missing");
    int presents = 0;
    display_.onPresent = [&presents](Surface&) { ++presents; };
    EXPECT_FALSE(LoadGame(*play, name));
    EXPECT_EQ(services().LoadGame(name.c_str()), 0);
    display_.onPresent = nullptr;
    EXPECT_EQ(presents, 0) << "no loading screen";
    EXPECT_EQ(Divergence(WorldBytes(play), before), -1);
}

// Writes beyond `limit` bytes fail for the life of the scope.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

TEST_F(SavedGameTest, ASaveWhoseWritesFailLeavesThePreviousSaveLoadable) {
    PlayMode* play = OpenFilledPlay();
    const std::string name = SaveName("kept");
    ASSERT_TRUE(SaveGame(*play, name));
    const Bytes previous = FileBytes(SavePath(name));
    play->Tables().variables->AddInt("Later", 1);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{64}, rlim_t{previous.size() / 2},
                               rlim_t{previous.size() - 1}}) {
        bool saved = true;
        {
            FileSizeLimit full(limit);
            saved = SaveGame(*play, name);
        }
        EXPECT_FALSE(saved) << "limit " << limit;
        EXPECT_EQ(Divergence(FileBytes(SavePath(name)), previous), -1) << "limit " << limit;
    }
    // No temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(SavePath(name).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(name + ".sav."), std::string::npos);
    }
    EXPECT_TRUE(LoadGame(*play, name));
    EXPECT_EQ(play->Tables().variables->GetValue("Later", 0), nullptr);
}

// The temporaries in the save folder whose names start with the save's file
// name and a dot.
std::vector<std::filesystem::path> TemporariesOf(const std::filesystem::path& save) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = save.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(save.parent_path())) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A save killed while it writes (the kernel ends a process whose file grows
// past its size limit) leaves its temporary behind; the next save of that
// name removes it, but neither a temporary whose save is still being written
// nor any file of another name or form.
TEST_F(SavedGameTest, TheNextSaveRemovesTheTemporariesOfKilledSaves) {
    PlayMode* play = OpenFilledPlay();
    const std::string name = SaveName("killed");
    const std::filesystem::path save = SavePath(name);
    std::filesystem::create_directories(save.parent_path());
    for (int kill = 0; kill < 3; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const rlimit small{64, 64};
            setrlimit(RLIMIT_FSIZE, &small);
            SaveGame(*play, name);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    }
    // Each save has removed the temporary of the one killed before it.
    const std::vector<std::filesystem::path> stale = TemporariesOf(save);
    ASSERT_EQ(stale.size(), 1u);

    const std::string file = save.filename().string();
    std::vector<std::filesystem::path> kept;
    for (const std::string& other :
         {file + ".AbC12", file + ".AbC1234", file + ".Ab-123", file + "AbC123",
          "x" + file + ".AbC123", name + ".bak.AbC123"}) {
        kept.push_back(save.parent_path() / other);
    }
    for (const std::filesystem::path& other : kept) {
        WriteFileBytes(other, {1, 2, 3});
    }
    // A save of that name still writing holds a lock on its temporary.
    const std::filesystem::path writing = save.string() + ".Writ3n";
    WriteFileBytes(writing, {4});
    kept.push_back(writing);
    const int held = open(writing.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(SaveGame(*play, name));
    close(held);
    for (const std::filesystem::path& temporary : stale) {
        EXPECT_FALSE(std::filesystem::exists(temporary)) << temporary;
    }
    for (const std::filesystem::path& other : kept) {
        EXPECT_EQ(FileBytes(other).size(), other == writing ? 1u : 3u) << other;
        std::filesystem::remove(other);
    }
    EXPECT_TRUE(LoadGame(*play, name));
}

TEST_F(SavedGameTest, OnlyPlainNamesWithinThePathLimitAreSaved) {
    EXPECT_EQ(SaveFileName(kAutoSaveName), "save\\AutoSave.sav");
    const std::string longest(kMaxSavePath - 9, 'a');
    EXPECT_EQ(SaveFileName(longest), "save\\" + longest + ".sav");
    PlayMode* play = OpenFilledPlay();
    for (const std::string& name :
         {std::string{}, std::string("."), std::string(".."), std::string("../escape"),
          std::string("a/b"), std::string("a\\b"), longest + "a"}) {
        EXPECT_EQ(SaveFileName(name), "") << name;
        EXPECT_FALSE(SaveGame(*play, name)) << name;
        EXPECT_FALSE(LoadGame(*play, name)) << name;
    }
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "escape.sav"));
}

TEST_F(SavedGameTest, TheServicesSaveAndLoadOpeningAPlayModeFirst) {
    const std::string name = SaveName("service");
    services().SaveGame(name.c_str());
    EXPECT_FALSE(std::filesystem::exists(SavePath(name)));

    PlayMode* play = OpenFilledPlay();
    const Bytes world = WorldBytes(play);
    services().SaveGame(name.c_str());
    ASSERT_TRUE(std::filesystem::exists(SavePath(name)));
    manager_->DeleteAllModes();
    ASSERT_EQ(CurrentPlayMode(), nullptr);

    EXPECT_EQ(services().LoadGame(name.c_str()), 1);
    ASSERT_NE(CurrentPlayMode(), nullptr);
    EXPECT_EQ(Divergence(WorldBytes(CurrentPlayMode()), world), -1);
}

// The AUTOLOAD key of player 0 loads "AutoSave" while the play mode is
// active; under a menu it does nothing. A save of that name already in the
// game directory is kept aside and put back.
class AutoLoadTest : public SavedGameTest {
  protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        std::error_code missing;
        std::filesystem::rename(AutoSavePath(), KeptPath(), missing);
        kept_ = !missing;
        os::ResetKeyState();
        input_ = std::make_unique<InputManager>();
        input_->BindKey(action::kAutoLoad, KeyIndexFromName("f7"), true, 0);
        Program().inputManager = input_.get();
    }
    void TearDown() override {
        Program().inputManager = nullptr;
        input_.reset();
        os::ResetKeyState();
        SavedGameTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove(AutoSavePath(), ignored);
        if (kept_) {
            std::filesystem::rename(KeptPath(), AutoSavePath(), ignored);
        }
    }
    static std::filesystem::path AutoSavePath() { return SavePath(kAutoSaveName); }
    static std::filesystem::path KeptPath() {
        return AutoSavePath().string() + ".kept-" + std::to_string(getpid());
    }
    // F7 tapped; the next world step polls it and acts on it.
    void PressAutoLoad(PlayMode* play) {
        constexpr uint32_t kF7Key = 0x76;
        os::RecordKeyEvent(kF7Key, true);
        os::RecordKeyEvent(kF7Key, false);
        const uint32_t due = play->Clock().NextStepTime();
        for (int frame = 0; frame < 4 && play->Clock().NextStepTime() == due; ++frame) {
            Frame(StepClock::kStepMs);
        }
        ASSERT_NE(play->Clock().NextStepTime(), due) << "no step ran";
    }

    static int32_t Gold(PlayMode* play) {
        const void* value = play->Tables().variables->GetValue("Gold", kIntVariable);
        return value != nullptr ? *static_cast<const int32_t*>(value) : -1;
    }

    std::unique_ptr<InputManager> input_;
    bool kept_ = false;
};

TEST_F(AutoLoadTest, TheKeyLoadsTheAutoSaveOnlyWhileThePlayModeIsActive) {
    PlayMode* play = OpenFilledPlay();
    ASSERT_TRUE(SaveGame(*play, kAutoSaveName));
    play->Tables().variables->SetInt("Gold", 5);

    manager_->AppendMode(new StubMenu(manager_->ModeDisplay()), true);
    Frame(0);
    PressAutoLoad(play);
    EXPECT_EQ(Gold(play), 5);

    manager_->SetActiveMode(play);
    PressAutoLoad(play);
    EXPECT_EQ(Gold(play), 120);

    // One press loads once: the world steps on from the loaded game.
    play->Tables().variables->SetInt("Gold", 7);
    const uint32_t due = play->Clock().NextStepTime();
    for (int frame = 0; frame < 6; ++frame) {
        Frame(StepClock::kStepMs);
    }
    EXPECT_EQ(Gold(play), 7);
    EXPECT_NE(play->Clock().NextStepTime(), due) << "the world stopped stepping";
}

// How much of the centre row the load bar covers, as a share of the
// back buffer's width.
double CentreRowCovered(Surface& back, uint32_t background) {
    int covered = 0;
    for (int x = 0; x < back.width; ++x) {
        covered += back.GetPixelChecked(x, back.height / 2) != background ? 1 : 0;
    }
    return static_cast<double>(covered) / back.width;
}

// The screen shows the bar growing from nothing as the load goes on; a text
// box without fill or border leaves the centre row to the bar alone.
TEST_F(SavedGameTest, ALoadShowsItsProgressOnTheScreen) {
    PlayMode* play = OpenFilledPlay();
    SettingsVariables()->AddInt("TextBoxStyle", 4);
    const std::string name = SaveName("progress");
    ASSERT_TRUE(SaveGame(*play, name));
    Surface& back = *display_.GetBackBuffer();
    const uint32_t background = back.RgbToPixel(8, 16, 24);
    back.Clear(background);
    std::vector<double> shown;
    display_.onPresent = [&](Surface& presented) {
        shown.push_back(CentreRowCovered(presented, background));
    };

    ASSERT_TRUE(LoadGame(*play, name));
    display_.onPresent = nullptr;
    ASSERT_GE(shown.size(), 10u);
    EXPECT_EQ(shown.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    const double bar = shown.back();
    EXPECT_GT(bar, 0.2) << "the bar is drawn whole at the end";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [bar](double each) { return each > 0.3 * bar && each < 0.7 * bar; }));
}

// The font that a record's Destroy deletes, the text pixels of each picture
// that the loading screen shows, and how many it had shown by the deletion.
struct FontDeletion {
    uint32_t font = 0;
    std::vector<int> shown;
    size_t shownBefore = 0;
};

FontDeletion& Deletion() {
    static FontDeletion deletion;
    return deletion;
}

void DeleteTheFont(GameObject* object) {
    GetEngineServices().DeleteFont(Deletion().font);
    Deletion().shownBefore = Deletion().shown.size();
    FreeBlock(object);
}

// The pixels that are not black in the left half of the rows above the load
// bar: there only the opaque black text box and the start of its text lie.
int TextPixels(Surface& back, int barTop) {
    int lit = 0;
    for (int y = 0; y < barTop; ++y) {
        for (int x = 0; x < back.width / 2; ++x) {
            lit += back.GetPixelChecked(x, y) != 0 ? 1 : 0;
        }
    }
    return lit;
}

// A kind's Destroy deletes the default font while the load clears the world:
// the screen looks the font up at each step and shows no text from then on.
TEST_F(SavedGameTest, TheLoadingScreenShowsNoTextOnceTheDefaultFontIsDeleted) {
    PlayMode* play = OpenFilledPlay();
    SettingsVariables()->AddInt("TextBoxStyle", 0);
    SettingsVariables()->AddString("DefaultFont", "font.npx");
    const std::string name = SaveName("font");
    ASSERT_TRUE(SaveGame(*play, name));
    FontDeletion& deletion = Deletion();
    deletion = {};
    deletion.font = services().LoadFont("font.npx");
    ASSERT_NE(deletion.font, 0u);
    const uint32_t doomed = AddRecordOf(play, "CalcNone", "DestroyNone", "MessageNone", 1);
    Objects(play).Get(doomed)->destroy = DeleteTheFont;

    Surface* bar = play->Sprites()->LoadImage("load-bar.pcx", false);
    ASSERT_NE(bar, nullptr);
    Surface& back = *display_.GetBackBuffer();
    const int barTop = back.height / 2 - bar->height / 2;
    play->Sprites()->ReleaseImage(bar);
    back.Clear(0);
    display_.onPresent = [&deletion, barTop](Surface& presented) {
        deletion.shown.push_back(TextPixels(presented, barTop));
    };

    ASSERT_TRUE(LoadGame(*play, name));
    display_.onPresent = nullptr;
    ASSERT_GT(deletion.shownBefore, 0u);
    ASSERT_LT(deletion.shownBefore, deletion.shown.size());
    EXPECT_GT(deletion.shown.front(), 0) << "text while the font lives";
    for (size_t i = deletion.shownBefore; i < deletion.shown.size(); ++i) {
        EXPECT_EQ(deletion.shown[i], 0) << "picture " << i;
    }
}

TEST(MapTableRespawn, VisitsEveryMapInAscendingOrder) {
    MapTable maps(nullptr);
    const uint32_t first = maps.Load("one.map").handle;
    const uint32_t second = maps.Load("two.map").handle;
    maps.Load("one.map");
    std::vector<uint32_t> visited;
    maps.RespawnAll([&visited](uint32_t map) { visited.push_back(map); });
    EXPECT_EQ(visited, (std::vector<uint32_t>{std::min(first, second), std::max(first, second)}));
}

}  // namespace
}  // namespace velquin::testing
