// Item objects of the Inventory plug-in's own items, made headless as an
// inventory makes them, and the RecordingPlayer's objects for them to act on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/create_params.h"
#include "plugins/include/item_data.h"
#include "plugins/include/player_data.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/plugins/inventory/items/recording_player_exports.h"
#include "tests/plugins/test_plugin_log.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {

inline constexpr const char* kInventoryLibrary = "inventory.dll";

// An object of the item kind whose record names the Inventory plug-in's
// functions `create` and `use`.
inline uint32_t MakeItem(const char* use, const char* create = "", const char* name = "Item") {
    const CreateParam params[] = {TextParam(name),   TextParam(kInventoryLibrary),
                                  TextParam(create), TextParam(use),
                                  IntParam(0),       IntParam(0),
                                  IntParam(10)};
    return GetEngineServices().CreateObject(kInventoryItemKind, params, 0);
}

inline int32_t SendTo(uint32_t object, const char* message, int32_t sender, MessageValue value) {
    return GetEngineServices().SendObjectMessage(object, message, sender, value);
}

// The lines the recording players have logged since the last call.
inline std::vector<std::string> TakeRecorded() {
    return TakeTestPluginLog(kRecordingPlayerLog, kRecordingPlayerClearLog);
}

// The line a recording player logs for a message.
inline std::string Recorded(uint32_t receiver, const char* message, int64_t sender, int64_t value) {
    return std::to_string(receiver) + " " + message + " " + std::to_string(sender) + " " +
           std::to_string(value);
}

// A headless play mode with the Inventory and RecordingPlayer plug-ins.
class ItemsTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_ = OpenPlay();
        play_->MakeCurrent();
        ASSERT_TRUE(services().LoadPlugin(kInventoryLibrary));
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kRecordingPlayerLibrary));
        TakeRecorded();
    }

    // A recording player of that class with a block of that size (0: a
    // whole PlayerData).
    static uint32_t MakeRecorder(const char* className = "", int32_t blockSize = 0) {
        const CreateParam params[] = {TextParam(className), IntParam(blockSize)};
        return services().CreateObject(kCreateRecordingPlayer, params, 0);
    }

    static GameObject& Record(uint32_t object) { return *services().GetGameObject(object); }
    static PlayerData& Block(uint32_t recorder) {
        return *static_cast<PlayerData*>(Record(recorder).privateData);
    }

    PlayMode* play_ = nullptr;
};

}  // namespace velquin::testing
