/*
 * Gives the kinds of this plug-in their common plumbing: binding handlers by name, tearing a
 * record down, reading parameters into handles, testing for collisions, and queueing pictures and
 * sounds. A kind's create function calls SetUpRecord first, and its destroy function ends with
 * TearDownRecord. In between, its handlers use the other helpers, which reach the engine through
 * the object's own services table and keep no state here.
 */
#include "plugins/standard/kind_record.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "plugins/include/messages.h"
#include "plugins/include/object_record.h"

namespace velquin::standard {
namespace {

// Function is deduced from the record's field, and the cast checks nothing, so an export must have
// exactly the signature of the field it is bound to.
template <typename Function>
void Bind(GameObject* object, const std::string& name, Function& handler, uint32_t& handle) {
    const EngineServices& services = Services(object);
    handler = reinterpret_cast<Function>(services.FindPluginFunction(name.c_str()));
    handle = handler != nullptr ? services.AddName(name.c_str()) : 0;
}

// Adds in 64 bits and then clamps: 2147483600 + 100 gives 2147483647 instead of overflowing.
int32_t SaturatingSum(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

uint32_t NameOrNone(const EngineServices& services, const char* text) {
    return text != nullptr ? services.AddName(text) : 0;
}

}  // namespace

// For kind "Chest" the names are CalcChest, DestroyChest and MessageChest, so the text must match
// the exports letter for letter. The handles are overwritten without being released, so call this
// once on a fresh record.
void SetUpRecord(GameObject* object, const char* kind, const char* className,
                 const char* instanceName) {
    const std::string name(kind);
    Bind(object, "Calc" + name, object->calc, object->calcName);
    Bind(object, "Destroy" + name, object->destroy, object->destroyName);
    Bind(object, "Message" + name, object->message, object->messageName);
    const EngineServices& services = Services(object);
    object->className = NameOrNone(services, className);
    object->instanceName = NameOrNone(services, instanceName);
}

// Handles kept inside the block are not released here; the kind must do that first, while the
// block still exists.
void TearDownRecord(GameObject* object) {
    ReleaseRecordNames(object);
    FreeRecordBlock(object);
}

uint32_t NameParam(const GameObject* object, const CreateParam* params, size_t index) {
    return NameOrNone(Services(object), ParamText(params, index));
}

uint32_t AnimationParam(const GameObject* object, const CreateParam* params, size_t index) {
    const char* file = ParamText(params, index);
    return file != nullptr ? Services(object).CreateAnimation(file) : 0;
}

std::string PlacedName(const char* kind, int32_t x, int32_t y) {
    return std::string(kind) + "-" + std::to_string(x) + "-" + std::to_string(y);
}

Rect RectOfSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, SaturatingSum(x, width), SaturatingSum(y, height)};
}

std::vector<uint32_t> ObjectsIn(const GameObject* object, const Rect& rect, int32_t layer) {
    const EngineServices& services = Services(object);
    uint32_t* found = services.CheckCollisions(object->handle, &rect, layer, object->map);
    std::vector<uint32_t> objects;
    // The list ends with the tester's own id; a 0 would end it too.
    for (const uint32_t* at = found; at != nullptr && *at != 0 && *at != object->handle; ++at) {
        objects.push_back(*at);
    }
    // The list belongs to the engine and goes back only after its ids are copied. A list of 7, 9
    // and the tester's own id returns 7 and 9.
    services.FreeEngineMemory(found);
    return objects;
}

// The first matching name wins. The caller has worked out every value before any name is compared,
// so the values should be cheap and free of side effects.
int32_t AnswerQuery(const char* message, std::initializer_list<QueryAnswer> answers) {
    for (const QueryAnswer& answer : answers) {
        if (IsMessage(message, answer.name)) {
            return answer.value;
        }
    }
    return msg::kNotHandled;
}

void QueueAtFeet(const GameObject* object, uint32_t image, int32_t x, int32_t y, int32_t layer,
                 int32_t kind) {
    const EngineServices& services = Services(object);
    if (image == 0) {
        return;
    }
    // A 32 by 48 image at (100, 200) sorts at (116, 248), so things standing lower on the map can
    // be ordered by their feet.
    const int32_t sortX = x + services.GetImageWidth(image) / 2;
    const int32_t sortY = y + services.GetImageHeight(image);
    services.QueueSprites(1, &image, &x, &y, sortX, sortY, layer, kind, 0);
}

PlayerData* PlayerBlockOf(const GameObject* asker, uint32_t other) {
    return LivePlayerData(Services(asker), other);
}

void PlayPickUpSound(const GameObject* object) {
    Services(object).PlaySoundEffect("sounds\\objpick.wav", 0);
}

void PlayNamedSound(const GameObject* object, uint32_t name) {
    const EngineServices& services = Services(object);
    const char* file = services.GetName(name);
    if (file != nullptr && *file != '\0') {
        services.PlaySoundEffect(file, 0);
    }
}

void GiveItems(const GameObject* giver, const PlayerData& taker, const char* item, int32_t count) {
    PlayPickUpSound(giver);
    Services(giver).AddInventoryItem(taker.inventory, item, count);
}

}  // namespace velquin::standard
