/*
 * Common groundwork for the spell kinds: setting up and tearing down their object records,
 * checking and locating the objects they deal with, drawing, and answering questions about their
 * place. SetUpRecord takes names and a library load that TearDownSpell gives back, so the two
 * belong together over an object's life. Nothing here keeps state between calls; engine work goes
 * through the services passed in or taken from the object.
 */
#include "magic_kind.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "object_record.h"
#include "os/system/clock.h"
#include "player_data.h"

namespace velquin::magic {

// Callers subtract ticks as unsigned 32-bit numbers, so a span stays right across a wrap to 0.
uint32_t Now() {
    return os::GetTickCount();
}

bool IsLiveOfClass(const EngineServices& services, uint32_t object, const char* className) {
    if (object == 0 || services.GetGameObject(object) == nullptr) {
        return false;
    }
    const char* found = services.GetObjectClassName(object);
    return found != nullptr && std::strcmp(found, className) == 0;
}

uint32_t MapOf(const EngineServices& services, uint32_t object) {
    const GameObject* record = services.GetGameObject(object);
    if (record != nullptr && record->map != 0) {
        return record->map;
    }
    // A player whose record has map 0 is looked up in her own block; size and class are both
    // checked first, as another kind's block must not be read as PlayerData.
    if (record != nullptr && record->privateData != nullptr &&
        record->privateSize == sizeof(PlayerData) &&
        IsLiveOfClass(services, object, msg::kPlayerClass)) {
        return static_cast<const PlayerData*>(record->privateData)->map;
    }
    return services.GetCurrentMap();
}

Point CentreOf(const EngineServices& services, uint32_t object) {
    const auto half = [&](const char* position, const char* size) {
        // Summed in 64 bits so that an extreme position cannot overflow before the clamp; position
        // 100 with width 33 gives 116.
        const int64_t centre = int64_t{services.SendObjectMessage(object, position, 0, 0)} +
                               services.SendObjectMessage(object, size, 0, 0) / 2;
        return static_cast<int32_t>(std::clamp<int64_t>(centre, INT32_MIN, INT32_MAX));
    };
    return {half(msg::kGetPosX, msg::kGetWidth), half(msg::kGetPosY, msg::kGetHeight)};
}

int32_t Facing(int32_t value) {
    // Keeps the result usable as an index into a table of headings.
    return value >= msg::kDirDown && value <= msg::kDirLeft ? value : msg::kDirDown;
}

void SetUpRecord(GameObject* object, const char* kind) {
    const EngineServices& services = Services(object);
    const std::string name(kind);
    const std::string calc = "Calc" + name;
    const std::string destroy = "Destroy" + name;
    const std::string message = "Message" + name;
    object->className = services.AddName(kMagicClass);
    object->instanceName = services.AddName(kind);
    // The exports are found by spelling: "Fireball" needs CalcFireball, DestroyFireball and
    // MessageFireball.
    object->calc = reinterpret_cast<CalcKindFunction>(services.FindPluginFunction(calc.c_str()));
    object->destroy =
        reinterpret_cast<DestroyKindFunction>(services.FindPluginFunction(destroy.c_str()));
    object->message =
        reinterpret_cast<MessageKindFunction>(services.FindPluginFunction(message.c_str()));
    object->calcName = services.AddName(calc.c_str());
    object->destroyName = services.AddName(destroy.c_str());
    object->messageName = services.AddName(message.c_str());
    services.LoadPlugin(kMagicLibrary);
}

void TearDownSpell(GameObject* object) {
    const EngineServices& services = Services(object);
    ReleaseRecordNames(object);
    FreeRecordBlock(object);
    services.UnloadPlugin(kMagicLibrary);
}

void QueueImage(const GameObject* object, uint32_t image, int32_t x, int32_t y, int32_t layer) {
    const EngineServices& services = Services(object);
    if (image == 0 || object->map != services.GetCurrentMap()) {
        return;
    }
    const int32_t kind = kDrawTransparent;
    // Sorts by the middle of the bottom edge: a 16 by 16 image at (100, 50) sorts at (108, 66).
    const int32_t sortX = x + services.GetImageWidth(image) / 2;
    const int32_t sortY = y + services.GetImageHeight(image);
    services.QueueSprites(1, &image, &x, &y, sortX, sortY, layer, kind, 0);
}

int32_t AnswerPlace(const char* message, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t layer) {
    if (message == nullptr) {
        return msg::kNotHandled;
    }
    const struct {
        const char* query;
        int32_t answer;
    } answers[] = {{msg::kGetPosX, x},
                   {msg::kGetPosY, y},
                   {msg::kGetWidth, width},
                   {msg::kGetHeight, height},
                   {msg::kGetLayer, layer}};
    for (const auto& each : answers) {
        if (std::strcmp(message, each.query) == 0) {
            return each.answer;
        }
    }
    return msg::kNotHandled;
}

}  // namespace velquin::magic
