// The sample town's people. The town crier stands where the map puts her, in
// the way of whoever walks there, and greets the party with her conversation
// when someone talks to her, turned towards the talker. The greeting's answers
// call the conversation functions below: one lights the lamps (a warm tint at
// once), one lets night fall by setting the game variable "TimeOfDay", which
// the crier turns into a night tint on its next step.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "create_params.h"
#include "engine_services.h"
#include "game_object.h"
#include "messages.h"
#include "object_record.h"
#include "plugin_export.h"
#include "plugin_info.h"

namespace {

using velquin::EngineServices;
using velquin::GameObject;

constexpr int32_t kGameScope = 0;
constexpr const char* kTimeOfDay = "TimeOfDay";
// Her sprite set: a sequence per facing, in the order of the facings.
constexpr const char* kSprites = "crier.npx";
constexpr int32_t kFacings = 4;
// She is drawn in a 32 by 64 frame whose bottom row holds her feet, and her
// body stands in the way on the 24 by 24 square at her feet.
constexpr int32_t kFrameWidth = 32;
constexpr int32_t kFrameHeight = 64;
constexpr int32_t kBodySize = 24;
constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kNoSplit = -1;

// Saved with the game byte for byte: fixed widths, no pointers.
struct CrierData {
    uint32_t conversation;  // name handle of the conversation to start
    int32_t startEntry;
    int32_t night;
    int32_t x;  // top-left corner of her frame, map pixels
    int32_t y;
    int32_t layer;
    int32_t facing;      // 0 down, 1 right, 2 up, 3 left
    uint32_t animation;  // handle of her animation on kSprites; 0 when it did not load
};
static_assert(sizeof(CrierData) == 32);

// A loaded record may bring a block of any size: only a whole one is read.
CrierData* Data(GameObject* object) {
    if (object->privateData == nullptr || object->privateSize < sizeof(CrierData)) {
        return nullptr;
    }
    return static_cast<CrierData*>(object->privateData);
}

template <typename Function>
Function Export(const EngineServices* services, const char* name) {
    return reinterpret_cast<Function>(services->FindPluginFunction(name));
}

void StartGreeting(const EngineServices* services, const CrierData& data) {
    services->StartConversation(services->GetName(data.conversation), data.startEntry, 0, 0);
}

// A sum that a loaded block's coordinate cannot carry past the ends of 32 bits.
int32_t Moved(int32_t coordinate, int32_t by) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{coordinate} + by,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

velquin::Rect Body(const CrierData& data) {
    const int32_t left = Moved(data.x, (kFrameWidth - kBodySize) / 2);
    const int32_t top = Moved(data.y, kFrameHeight - kBodySize);
    return {left, top, Moved(left, kBodySize), Moved(top, kBodySize)};
}

bool IsFacing(int32_t value) {
    return value >= 0 && value < kFacings;
}

// Her idle picture of the moment, queued to sort at her feet.
void Draw(const GameObject* object, const CrierData& data) {
    const EngineServices* services = object->services;
    if (data.animation == 0 || object->map != services->GetCurrentMap()) {
        return;
    }
    const uint32_t image =
        services->GetAnimationImage(data.animation, IsFacing(data.facing) ? data.facing : 0);
    if (image == 0) {
        return;
    }
    int32_t x = data.x;
    int32_t y = data.y;
    services->QueueSpritesSplit(1, &image, &x, &y, &kDrawTransparent, Moved(x, kFrameWidth / 2),
                                Moved(y, kFrameHeight), data.layer, kNoSplit, 0);
}

// One message as the crier sees it.
struct Call {
    GameObject* object;
    CrierData& data;
    int32_t sender;
};

int32_t RegisterBody(const Call& call) {
    const velquin::Rect body = Body(call.data);
    call.object->services->AddCollisionRect(call.object->handle, &body, call.data.layer,
                                            call.object->map);
    return velquin::msg::kNotHandled;
}

// She turns to face the talker and greets the party.
int32_t Talk(const Call& call) {
    const EngineServices* services = call.object->services;
    const int32_t facing =
        services->SendObjectMessage(static_cast<uint32_t>(call.sender), velquin::msg::kGetDir,
                                    static_cast<int32_t>(call.object->handle), 0);
    if (IsFacing(facing)) {
        call.data.facing = (facing + 2) % kFacings;
    }
    StartGreeting(services, call.data);
    return velquin::msg::kNotHandled;
}

using Handler = int32_t (*)(const Call& call);

struct Entry {
    const char* name;
    Handler handler;
};

const Entry kHandlers[] = {
    {velquin::msg::kGetPosX, [](const Call& c) { return c.data.x; }},
    {velquin::msg::kGetPosY, [](const Call& c) { return c.data.y; }},
    {velquin::msg::kGetWidth, [](const Call&) { return kFrameWidth; }},
    {velquin::msg::kGetHeight, [](const Call&) { return kFrameHeight; }},
    {velquin::msg::kGetLayer, [](const Call& c) { return c.data.layer; }},
    {velquin::msg::kGetDir, [](const Call& c) { return c.data.facing; }},
    {velquin::msg::kCollisionRect, RegisterBody},
    {velquin::msg::kTalk, Talk},
};

bool IsNight(const EngineServices* services) {
    const char* time = services->GetStringVariable(kGameScope, kTimeOfDay);
    return time != nullptr && std::strcmp(time, "night") == 0;
}

const char* const kCrierProperties[] = {"Conversation", "Entry", "X", "Y", "Layer"};
const uint32_t kCrierTypes[] = {velquin::kPropertyText, velquin::kPropertyInteger,
                                velquin::kPropertyInteger, velquin::kPropertyInteger,
                                velquin::kPropertyInteger};
static_assert(std::size(kCrierProperties) == std::size(kCrierTypes));
const char* const kCreateNames[] = {"CreateTownCrier"};
const velquin::KindInfo kKinds[] = {
    {static_cast<uint32_t>(std::size(kCrierProperties)), kCrierProperties, kCrierTypes}};
const char* const kNotes[] = {"the sample town's people"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreateTownCrier(GameObject* object, const velquin::CreateParam* params) {
    const EngineServices* services = object->services;
    object->className = services->AddName("TOWNSFOLKCLASS");
    object->instanceName = services->AddName("crier");
    object->calc = Export<velquin::CalcKindFunction>(services, "CalcTownCrier");
    object->destroy = Export<velquin::DestroyKindFunction>(services, "DestroyTownCrier");
    object->message = Export<velquin::MessageKindFunction>(services, "MessageTownCrier");
    object->calcName = services->AddName("CalcTownCrier");
    object->destroyName = services->AddName("DestroyTownCrier");
    object->messageName = services->AddName("MessageTownCrier");
    auto* data = static_cast<CrierData*>(std::calloc(1, sizeof(CrierData)));
    const char* conversation = velquin::ParamText(params, 0);
    data->conversation = services->AddName(conversation != nullptr ? conversation : "");
    data->startEntry = velquin::ParamInt(params, 1);
    data->x = velquin::ParamInt(params, 2);
    data->y = velquin::ParamInt(params, 3);
    data->layer = velquin::ParamInt(params, 4);
    data->animation = services->CreateAnimation(kSprites);
    object->privateSize = sizeof(CrierData);
    object->privateData = data;
}

VELQUIN_EXPORT void CalcTownCrier(GameObject* object) {
    CrierData* data = Data(object);
    if (data == nullptr) {
        return;
    }
    const EngineServices* services = object->services;
    if (data->night == 0 && IsNight(services)) {
        data->night = 1;
        services->SetScreenTint(1, 16, 24, 96);
    }
    Draw(object, *data);
}

VELQUIN_EXPORT int32_t MessageTownCrier(GameObject* object, const char* message, int32_t sender,
                                        velquin::MessageValue /*value*/) {
    CrierData* data = Data(object);
    if (data == nullptr || message == nullptr) {
        return velquin::msg::kNotHandled;
    }
    const Entry* found = std::find_if(
        std::begin(kHandlers), std::end(kHandlers),
        [message](const Entry& entry) { return std::strcmp(entry.name, message) == 0; });
    return found != std::end(kHandlers) ? found->handler(Call{object, *data, sender})
                                        : velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyTownCrier(GameObject* object) {
    const EngineServices* services = object->services;
    if (CrierData* data = Data(object)) {
        services->ReleaseName(data->conversation);
        services->ReleaseAnimation(data->animation);
    }
    velquin::ReleaseRecordNames(object);
    velquin::FreeRecordBlock(object);
}

// Conversation functions, called as the greeting's answers are shown.
VELQUIN_EXPORT void LightTheLamps(const EngineServices* services, int32_t /*unused*/) {
    services->SetScreenTint(1, 120, 72, 0);
}

VELQUIN_EXPORT void LetNightFall(const EngineServices* services, int32_t /*unused*/) {
    services->DeclareStringVariable(kGameScope, kTimeOfDay, "night");
    services->SetStringVariable(kGameScope, kTimeOfDay, "night");
}
