// The heroine on open ground of one material, with the keys the sample binds
// beyond the arrows, the timed notices on the screen, stand-ins that record
// the sound and music services, items whose messages the test plug-in's
// item functions log, and the logging probe kind loaded beside her.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "program/services/table/program_services.h"
#include "program/text/modes/notice_mode.h"
#include "program/world/inventory/inventory_manager.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/plugins/inventory/item_functions_log.h"
#include "tests/plugins/player/player_fixture.h"

namespace velquin::testing {

// Windows virtual-key numbers of more keys the sample binds.
namespace key {
inline constexpr uint32_t kDigit0 = 0x30;
inline constexpr uint32_t kI = 0x49;   // INVENTORY
inline constexpr uint32_t kX = 0x58;   // SPECIALATTACK
inline constexpr uint32_t kF1 = 0x70;  // HELP
inline constexpr uint32_t kF2 = 0x71;  // SOUND
inline constexpr uint32_t kF3 = 0x72;  // MUSIC
inline constexpr uint32_t kF6 = 0x75;  // AUTOSAVE
}  // namespace key

// Ground materials of the test maps.
inline constexpr int32_t kGrass = 1;
inline constexpr int32_t kLedge = 8;

// What the player asked of the sound and music services, one line a call,
// and the switches those services answer with.
struct AudioRecord {
    static inline bool sound = true;
    static inline bool music = false;
    static inline bool cdMusic = false;
    static inline std::vector<std::string> calls;
};

class PlayerInputTest : public PlayerTest {
  protected:
    static constexpr float kStartX = 100;
    static constexpr float kStartY = 50;
    static constexpr int32_t kStartLayer = 1;

    void SetUp() override {
        PlayerTest::SetUp();
        OpenPlayWithHeroine();
        PutHeroineOnGround(kGrass);
    }
    void TearDown() override {
        if (audioInstalled_) {
            GetEngineServices() = savedServices_;
        }
        PlayerTest::TearDown();
    }

    // Puts her, standing, on a 40 by 30 tile map whose middle layer is
    // walkable everywhere and all of `material`; its song and CD track are
    // those of `RecordAudio`'s checks. From then on each Step() is one world
    // step.
    uint32_t PutHeroineOnGround(int32_t material) {
        MapFile map = EmptyMap(40, 30, 3);
        map.images = {Image("ground", 0, material)};
        map.layers[kStartLayer] = FilledLayer("ground", 40, 30, 0, 0);
        map.midi = "meadow.mid";
        map.cdTrack = 4;
        const uint32_t handle = PutHeroineOn(WriteMap("ground-" + std::to_string(material), map),
                                             kStartX, kStartY, kStartLayer);
        Data().state = player_state::kStand;
        return handle;
    }

    // Presses the key in the next step, keeps it down for `steps` steps and
    // lets it go in the step after.
    void Press(uint32_t virtualKey, int steps = 1) {
        Hold(virtualKey);
        Steps(steps);
        Release(virtualKey);
        Step();
    }

    // The texts of the timed notices on the screen.
    std::vector<std::string> Notices() const {
        std::vector<std::string> texts;
        for (const GameMode* mode : manager_->Modes()) {
            if (mode->kind == kNoticeMode && mode->state != ModeState::Closed) {
                texts.emplace_back(static_cast<const NoticeMode*>(mode)->Text());
            }
        }
        return texts;
    }

    // The sound and music services answer from `AudioRecord` and write down
    // each call, until the test ends.
    void RecordAudio(bool sound, bool music, bool cdMusic) {
        EngineServices& table = GetEngineServices();
        if (!audioInstalled_) {
            savedServices_ = table;
            audioInstalled_ = true;
        }
        AudioRecord::sound = sound;
        AudioRecord::music = music;
        AudioRecord::cdMusic = cdMusic;
        AudioRecord::calls.clear();
        table.IsSoundEnabled = [] { return AudioRecord::sound; };
        table.IsMusicEnabled = [] { return AudioRecord::music; };
        table.IsCDMusicEnabled = [] { return AudioRecord::cdMusic; };
        table.SetSoundEnabled = [](int32_t on) {
            AudioRecord::sound = on != 0;
            AudioRecord::calls.push_back("sound " + std::to_string(on));
        };
        table.SetMusicEnabled = [](int32_t on) {
            AudioRecord::music = on != 0;
            AudioRecord::calls.push_back("music " + std::to_string(on));
        };
        table.SetCDMusicEnabled = [](int32_t on) {
            AudioRecord::cdMusic = on != 0;
            AudioRecord::calls.push_back("cd " + std::to_string(on));
        };
        table.PlayMusic = [](const char* file, int32_t loop) -> int32_t {
            AudioRecord::calls.push_back("play " + std::string(file) + " " + std::to_string(loop));
            return 1;
        };
        table.PlayCDTrack = [](int32_t track, int32_t loop) {
            AudioRecord::calls.push_back("track " + std::to_string(track) + " " +
                                         std::to_string(loop));
        };
        table.StopMusic = [](int32_t) { AudioRecord::calls.push_back("stop music"); };
        table.StopCDAudio = [](int32_t) -> int32_t {
            AudioRecord::calls.push_back("stop cd");
            return 0;
        };
        table.PlaySoundEffect = [](const char* path, int32_t) {
            AudioRecord::calls.push_back("effect " + std::string(path));
        };
    }

    // An item of the game's table, added `count` times and put on an object
    // of the inventory's item kind; its record is pointed at the logging
    // `useFunction` of the ItemFunctions test plug-in (held by the test as
    // well, so that its log outlives the item) and at no create function.
    uint32_t GiveItem(const char* name, int32_t count, const char* useFunction = kLoggedUse) {
        play_->MakeCurrent();
        const uint32_t inventory = Data().inventory;
        AddTestItem(inventory, name, count, useFunction);
        const uint32_t item = services().EquipInventoryItem(inventory, name, 0);
        TakeItemLog();
        return item;
    }

    // Her inventory's entry of the item; null when she has none.
    InventoryItem* HeldItem(const char* name) const {
        InventoryManager* inventory = play_->Tables().inventories->Get(Data().inventory);
        return inventory != nullptr ? inventory->FindItem(name) : nullptr;
    }

    // The lines the item functions have logged since the last call.
    static std::vector<std::string> TakeItemLog() { return TakeItemFunctionsLog(); }

    // A probe of the PlayTester plug-in on the heroine's map, of this class;
    // it logs the messages it gets.
    uint32_t Probe(const char* className) {
        if (LoadedPlugins().FindExport(kPlayTesterLog) == nullptr) {
            EXPECT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
        }
        play_->MakeCurrent();
        const CreateParam params[] = {TextParam(className), IntParam(0), IntParam(0)};
        const uint32_t probe = services().CreateObject("CreateStatusProbe", params, Data().map);
        TakeLog();
        return probe;
    }

    std::string UseLine(uint32_t item) const {
        const std::string heroine = std::to_string(Heroine());
        return "USE " + std::to_string(item) + " " + heroine + " " + heroine;
    }

  private:
    EngineServices savedServices_{};
    bool audioInstalled_ = false;
};

}  // namespace velquin::testing
