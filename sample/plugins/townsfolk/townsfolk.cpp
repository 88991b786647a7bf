// The sample town's people. The town crier greets the party with its
// conversation whenever player 0 presses ATTACK1 while play is the active mode. The greeting's
// answers call the conversation functions below: one lights the lamps (a warm tint at once), one
// lets night fall by setting the game variable "TimeOfDay", which the crier turns into a night tint
// on its next step.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "create_params.h"
#include "engine_services.h"
#include "game_object.h"
#include "plugin_export.h"
#include "plugin_info.h"

namespace {

using velquin::EngineServices;
using velquin::GameObject;

constexpr int32_t kGameScope = 0;
constexpr int32_t kAttack1 = 6;
constexpr const char* kTimeOfDay = "TimeOfDay";

// Saved with the game byte for byte: fixed widths, no pointers.
struct CrierData {
    uint32_t conversation;  // name handle of the conversation to start
    int32_t startEntry;
    int32_t night;
};
static_assert(sizeof(CrierData) == 12);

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

bool IsNight(const EngineServices* services) {
    const char* time = services->GetStringVariable(kGameScope, kTimeOfDay);
    return time != nullptr && std::strcmp(time, "night") == 0;
}

const char* const kCrierProperties[] = {"Conversation", "Entry"};
const uint32_t kCrierTypes[] = {velquin::kPropertyText, velquin::kPropertyInteger};
const char* const kCreateNames[] = {"CreateTownCrier"};
const velquin::KindInfo kKinds[] = {{2, kCrierProperties, kCrierTypes}};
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
    // The world keeps stepping under the conversation: start one only over play.
    if (!services->IsPlayModeActive()) {
        return;
    }
    if (services->IsActionTriggered(kAttack1, 0)) {
        StartGreeting(services, *data);
    }
}

VELQUIN_EXPORT int32_t MessageTownCrier(GameObject* /*object*/, const char* /*message*/,
                                        int32_t /*sender*/, velquin::MessageValue /*value*/) {
    return -1;
}

VELQUIN_EXPORT void DestroyTownCrier(GameObject* object) {
    const EngineServices* services = object->services;
    if (CrierData* data = Data(object)) {
        services->ReleaseName(data->conversation);
    }
    for (uint32_t name : {object->className, object->instanceName, object->calcName,
                          object->destroyName, object->messageName}) {
        services->ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
}

// Conversation functions, called as the greeting's answers are shown.
VELQUIN_EXPORT void LightTheLamps(const EngineServices* services, int32_t /*unused*/) {
    services->SetScreenTint(1, 120, 72, 0);
}

VELQUIN_EXPORT void LetNightFall(const EngineServices* services, int32_t /*unused*/) {
    services->DeclareStringVariable(kGameScope, kTimeOfDay, "night");
    services->SetStringVariable(kGameScope, kTimeOfDay, "night");
}
