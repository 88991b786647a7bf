// libFuzzer target for tag substitution. The first byte chooses the speaker
// (none, a party member of one of several character indices, an object of
// another class, a player object with a short block, a handle that names
// nothing); the rest is the text, in a buffer of at least 255 bytes exactly as
// long as it needs. The substitution never writes past its 255 bytes,
// answers at most 254 characters, and leaves the text alone without a
// player as speaker. The speakers are objects of the PlayTester plug-in in a
// world made once for the whole run.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/library.h"
#include "player_data.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/tag_substitution.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace {

using velquin::CreateParam;

struct Speaker {
    uint32_t handle;
    bool isPlayer;
};

struct World {
    velquin::NameTable names;
    velquin::GameObjectTable objects;
    velquin::MessageTable messages;
    velquin::MessageQueueTable queues;
    velquin::VariableTable variables;
    std::vector<Speaker> speakers;

    uint32_t Make(const char* className, uint32_t size) {
        const CreateParam params[] = {velquin::TextParam(className),
                                      velquin::IntParam(static_cast<int32_t>(size)),
                                      velquin::IntParam(0)};
        const velquin::GameObject* record = objects.Create("CreateStatusProbe", params, 0);
        if (record == nullptr) {
            std::abort();
        }
        return record->handle;
    }
};

World& TheWorld() {
    // Never deleted: the plug-in's Destroy would run after the run's end.
    static World* world = [] {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        // Kept loaded, so that its coverage counters stay mapped.
        os::LoadLibrary(kPlayTesterLibrary);
        if (!velquin::LoadedPlugins().AddPlugin(kPlayTesterLibrary)) {
            std::abort();
        }
        auto* made = new World;
        velquin::WorldTables& tables = velquin::CurrentWorldTables();
        tables.names = &made->names;
        tables.objects = &made->objects;
        tables.messages = &made->messages;
        tables.queues = &made->queues;
        tables.variables = &made->variables;
        velquin::CreateServiceTables();
        const velquin::EngineServices& services = velquin::GetEngineServices();
        services.SetStringVariable(velquin::kSettingsScope, "ThaelName", "Thael");
        services.SetStringVariable(velquin::kSettingsScope, "QuessaName", "Quessa");
        services.SetStringVariable(velquin::kSettingsScope, "CassiaName",
                                   std::string(300, 'C').c_str());
        made->variables.AddString("TOWN", "Brookhollow");
        made->variables.AddString("ECHO", "%HESHE% %%");
        made->variables.AddString("ABCDEFGHIJKLMNO", "fifteen");
        made->variables.AddInt("COUNT", 3);
        made->speakers.push_back({0, false});
        for (int32_t character : {0, 1, 2, 3, 5, -7}) {
            const uint32_t player = made->Make("PLAYERCLASS", sizeof(velquin::PlayerData));
            static_cast<velquin::PlayerData*>(made->objects.Get(player)->privateData)->character =
                character;
            made->speakers.push_back({player, true});
        }
        made->speakers.push_back({made->Make("PROBECLASS", sizeof(velquin::PlayerData)), false});
        made->speakers.push_back(
            {made->Make("PLAYERCLASS", sizeof(velquin::PlayerData) - 1), false});
        made->speakers.push_back({made->objects.Capacity() + 5, false});
        return made;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    if (size == 0) {
        return 0;
    }
    const Speaker& speaker = world.speakers[data[0] % world.speakers.size()];
    velquin::SetSpeaker(speaker.handle);
    // The text runs to the first 0 of the input, if any.
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = strnlen(text, size - 1);
    std::vector<char> buffer(std::max(length + 1, velquin::kTaggedTextSize), '\x5A');
    std::memcpy(buffer.data(), text, length);
    buffer[length] = '\0';
    const std::vector<char> before = buffer;

    if (velquin::SubstituteTextTags(buffer.data()) != buffer.data()) {
        std::abort();
    }
    if (!speaker.isPlayer) {
        if (buffer != before) {
            std::abort();
        }
        return 0;
    }
    // Nothing past the 255 bytes changes, and the result ends within them.
    if (!std::equal(buffer.begin() + velquin::kTaggedTextSize, buffer.end(),
                    before.begin() + velquin::kTaggedTextSize) ||
        strnlen(buffer.data(), velquin::kTaggedTextSize) >= velquin::kTaggedTextSize) {
        std::abort();
    }
    // A short text without tags comes back as it was.
    if (length < velquin::kTaggedTextSize && std::memchr(text, '%', length) == nullptr &&
        std::strcmp(buffer.data(), before.data()) != 0) {
        std::abort();
    }
    return 0;
}
