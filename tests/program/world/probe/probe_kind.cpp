// The probe kind: does what its behaviour property says and logs what
// happens to it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine_services.h"
#include "messages.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/program/world/probe/probe_exports.h"

namespace {

using velquin::GameObject;

// A probe turns the words of its behaviour text into actions and logs the calls it receives.
// CreateProbe copies the text into this block, and the Calc and Message handlers search it again
// at each call, so no parsed state is kept. Whatever a probe does to the world goes through the
// engine services held by its object. The log and the counter are statics of the library, while
// calcCount belongs to one probe and marks its first Calc.
struct ProbeData {
    int32_t calcCount;
    char behaviour[60];
};
// The 4 bytes of the counter and the 60 of the text fill the block without padding.
static_assert(sizeof(ProbeData) == 64);

std::string& Log() {
    static std::string log;
    return log;
}

// The code each library carries its own copy of.
int32_t NextCount() {
    // The first call returns 1. The value lasts as long as the library stays loaded, and clearing
    // the log does not reset it.
    static int32_t count = 0;
    return ++count;
}

// The library name leads the line, so lines from two libraries built from this source can be told
// apart.
void Note(const char* what, const GameObject* object, const std::string& rest = "") {
    Log() += std::string(VELQUIN_PROBE_LIBRARY) + " " + what + " " +
             std::to_string(object->handle) + (rest.empty() ? "" : " " + rest) + "\n";
}

ProbeData& Data(GameObject* object) {
    return *static_cast<ProbeData*>(object->privateData);
}

// This is a substring search, so no behaviour word may be contained in another one.
bool Does(GameObject* object, const char* word) {
    return std::strstr(Data(object).behaviour, word) != nullptr;
}

// The number after `key` in the behaviour, or -1 without it.
int32_t NumberAfter(GameObject* object, const char* key) {
    // atoi stops at the first character that is not part of the number: in "x=12 y=5" the key "x="
    // gives 12 and "y=" gives 5.
    const char* found = std::strstr(Data(object).behaviour, key);
    return found != nullptr ? std::atoi(found + std::strlen(key)) : -1;
}

// The position is fixed, so probes that register it on the same map lie on top of each other.
constexpr velquin::Rect kProbeRect{0, 0, 15, 15};

// Tests the probe's rectangle and logs the list up to its end mark.
void TestRect(GameObject* object) {
    const velquin::EngineServices* services = object->services;
    uint32_t* hits = services->CheckCollisions(object->handle, &kProbeRect, 0, object->map);
    std::string list = hits != nullptr ? "" : " none";
    // The probe's own handle is the end mark and is logged too: for probe 7 touching object 3 the
    // list reads "3 7". A null list skips the loop and logs "none".
    for (const uint32_t* hit = hits; hit != nullptr; ++hit) {
        list += " " + std::to_string(*hit);
        if (*hit == object->handle) {
            break;
        }
    }
    Note("hits", object, list.substr(1));
    services->FreeEngineMemory(hits);
}

// The probe names itself as the sender, so its handle appears in the "message" line when the
// "PING" arrives.
void Post(GameObject* object, int32_t value) {
    object->services->PostObjectMessage(object->handle, "PING",
                                        static_cast<int32_t>(object->handle), value);
}

// Takes the class "Renamed" and logs what a search for it sees at once.
void Rename(GameObject* object) {
    const velquin::EngineServices* services = object->services;
    // The old name is released before its id is overwritten. DestroyProbe then releases whichever
    // class name the object holds at the end.
    services->ReleaseName(object->className);
    object->className = services->AddName("Renamed");
    uint32_t* found = services->FindObjects("Renamed", nullptr);
    std::string list;
    // This list ends with a 0, unlike the one from CheckCollisions, which ends with the caller's
    // handle.
    for (const uint32_t* each = found; each != nullptr && *each != 0; ++each) {
        list += " " + std::to_string(*each);
    }
    Note("sees", object, list.empty() ? "none" : list.substr(1));
    services->FreeEngineMemory(found);
}

// Callers do this as their last step and do not touch the object afterwards; new code should keep
// to that.
void DestroySelf(GameObject* object) {
    object->services->DestroyObject(object->handle);
}

const char* const kPropertyNames[] = {"Behaviour", "InstanceName"};
const uint32_t kPropertyTypes[] = {velquin::kPropertyText, velquin::kPropertyText};
const char* const kCreateNames[] = {"CreateProbe"};
const velquin::KindInfo kKinds[] = {{2, kPropertyNames, kPropertyTypes}};
const char* const kNotes[] = {"probe"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 1, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CalcProbe(GameObject* object) {
    ProbeData& data = Data(object);
    // Counting comes first, so the first Calc sees 1. The "child" and "rename" branches depend on
    // that to run once.
    ++data.calcCount;
    Note("calc", object);
    if (data.calcCount == 1 && Does(object, "child")) {
        const velquin::CreateParam params[] = {velquin::TextParam(""), velquin::TextParam("child")};
        object->services->CreateObject("CreateProbe", params, object->map);
    }
    if (Does(object, "tester")) {
        TestRect(object);
    }
    if (data.calcCount == 1 && Does(object, "rename")) {
        Rename(object);
    }
}

VELQUIN_EXPORT int32_t MessageProbe(GameObject* object, const char* message, int32_t sender,
                                    velquin::MessageValue value) {
    // The line is written before any behaviour runs, so it precedes lines such as "sees" that the
    // message causes. A null message is replaced because std::string cannot be built from one.
    Note("message", object,
         std::string(message != nullptr ? message : "(null)") + " " + std::to_string(sender) + " " +
             std::to_string(value));
    if (message == nullptr) {
        return velquin::msg::kNotHandled;
    }
    // Without the word "rect" the message falls through to the end and is reported as not handled.
    if (std::strcmp(message, velquin::msg::kCollisionRect) == 0 && Does(object, "rect")) {
        object->services->AddCollisionRect(object->handle, &kProbeRect, 0, object->map);
        return 0;
    }
    if (std::strcmp(message, velquin::msg::kCollision) == 0 && Does(object, "die-on-collision")) {
        DestroySelf(object);
        return 0;
    }
    if (std::strcmp(message, velquin::msg::kGetPosX) == 0) {
        return NumberAfter(object, "x=");
    }
    if (std::strcmp(message, velquin::msg::kGetPosY) == 0) {
        return NumberAfter(object, "y=");
    }
    if (std::strcmp(message, "RENAME") == 0 && Does(object, "rename")) {
        Rename(object);
        return 0;
    }
    if (std::strcmp(message, "PING") == 0) {
        // Starting from the value 1, the probe posts 2 and then 3, and the 3 ends the chain. The
        // post comes before a possible destruction because it needs the object's handle.
        if (Does(object, "repost") && value < 3) {
            Post(object, static_cast<int32_t>(value) + 1);
        }
        if (Does(object, "die-on-ping")) {
            DestroySelf(object);
        }
        return 0;
    }
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyProbe(GameObject* object) {
    Note("destroy", object);
    const velquin::EngineServices* services = object->services;
    services->ReleaseName(object->className);
    services->ReleaseName(object->instanceName);
    services->ReleaseName(object->calcName);
    services->ReleaseName(object->destroyName);
    services->ReleaseName(object->messageName);
    services->ReleaseMessageQueue(object->messageQueue);
    std::free(object->privateData);
    object->privateData = nullptr;
}

VELQUIN_EXPORT void CreateProbe(GameObject* object, const velquin::CreateParam* params) {
    const velquin::EngineServices* services = object->services;
    // The parameter is searched directly because Does reads the private block, which is not
    // allocated yet. Parameter 0 must be a text.
    object->className = services->AddName(
        std::strstr(velquin::ParamText(params, 0), "hero") != nullptr ? "Hero" : "Probe");
    object->instanceName = services->AddName(velquin::ParamText(params, 1));
    object->calc =
        reinterpret_cast<velquin::CalcKindFunction>(services->FindPluginFunction("CalcProbe"));
    object->destroy = reinterpret_cast<velquin::DestroyKindFunction>(
        services->FindPluginFunction("DestroyProbe"));
    object->message = reinterpret_cast<velquin::MessageKindFunction>(
        services->FindPluginFunction("MessageProbe"));
    object->calcName = services->AddName("CalcProbe");
    object->destroyName = services->AddName("DestroyProbe");
    object->messageName = services->AddName("MessageProbe");
    object->messageQueue = services->CreateMessageQueue();
    // The zeroed block starts calcCount at 0, as CalcProbe expects.
    auto* data = static_cast<ProbeData*>(std::calloc(1, sizeof(ProbeData)));
    // At most 59 characters and the end mark fit; words beyond that are cut off and have no
    // effect.
    std::snprintf(data->behaviour, sizeof data->behaviour, "%s", velquin::ParamText(params, 0));
    object->privateSize = sizeof(ProbeData);
    object->privateData = data;
    Note("create", object, data->behaviour);
    // Both actions wait until the record is complete, since Does needs the block. Destruction
    // comes last, so "post-self die-in-create" still posts its "PING".
    if (Does(object, "post-self")) {
        Post(object, 1);
    }
    if (Does(object, "die-in-create")) {
        DestroySelf(object);
    }
}

VELQUIN_EXPORT const char* ProbeLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void ProbeClearLog() {
    Log().clear();
}

// Asking for the count also advances it, so two calls in a row give different values.
VELQUIN_EXPORT int32_t ProbeCount() {
    return NextCount();
}
