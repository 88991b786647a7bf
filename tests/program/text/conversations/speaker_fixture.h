// Speakers for the tag tests: objects of the PlayTester plug-in's status
// probe kind (any class, a zero-filled block of any size) in a world whose
// tables are current, with the game's variables and the settings table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "messages.h"
#include "os/files/game_files.h"
#include "player_data.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"
#include "tests/program/world/world_fixture.h"

namespace velquin::testing {

class SpeakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kPlayTesterLibrary));
        CurrentWorldTables().variables = &game_;
        CreateServiceTables();
    }
    void TearDown() override {
        Program().speaker = 0;
        DeleteServiceTables();
        CurrentWorldTables() = world_.world.Tables();
        world_.world.objects.Clear();
        LoadedPlugins().UnloadAll();
    }

    // An object of that class with a block of `size` bytes; 0 when none was made.
    uint32_t Make(const char* className, uint32_t size) {
        const CreateParam params[] = {TextParam(className), IntParam(static_cast<int32_t>(size)),
                                      IntParam(0)};
        const GameObject* record = world_.world.objects.Create("CreateStatusProbe", params, 0);
        EXPECT_NE(record, nullptr);
        return record != nullptr ? record->handle : 0;
    }
    // A party member whose block says it is that character.
    uint32_t MakePlayer(int32_t character) {
        const uint32_t player = Make(msg::kPlayerClass, sizeof(PlayerData));
        if (GameObject* record = world_.world.objects.Get(player)) {
            static_cast<PlayerData*>(record->privateData)->character = character;
        }
        return player;
    }
    void Destroy(uint32_t object) { GetEngineServices().DestroyObject(object); }

    static void SetSetting(const char* name, const char* value) {
        GetEngineServices().SetStringVariable(kSettingsScope, name, value);
    }
    void SetPartyNames() {
        SetSetting("ThaelName", "Thael");
        SetSetting("KoplioName", "Koplio");
        SetSetting("QuessaName", "Quessa");
        SetSetting("CassiaName", "Cassia");
    }

    WorldFixture world_;
    VariableTable game_;
};

// A caller's 255-byte buffer holding the text, followed by guard bytes that
// nothing may write.
class TaggedBuffer {
  public:
    static constexpr size_t kSize = 255;
    static constexpr size_t kGuard = 64;
    static constexpr char kGuardByte = '\x5A';

    // The text must fit the 255 bytes with its terminating 0.
    explicit TaggedBuffer(const std::string& text) {
        EXPECT_LT(text.size(), kSize);
        std::memset(bytes_, kGuardByte, sizeof bytes_);
        std::memcpy(bytes_, text.c_str(), text.size() + 1);
    }
    char* Text() { return bytes_; }
    bool GuardIntact() const {
        for (size_t index = kSize; index < sizeof bytes_; ++index) {
            if (bytes_[index] != kGuardByte) {
                return false;
            }
        }
        return true;
    }

  private:
    char bytes_[kSize + kGuard];
};

}  // namespace velquin::testing
