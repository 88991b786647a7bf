// The kinds of the PlayTester plug-in: log what happens to them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "create_params.h"
#include "engine_services.h"
#include "messages.h"
#include "plugin_export.h"
#include "plugin_info.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace {

using velquin::GameObject;

// The kinds here differ in their Create functions and share one set of Calc, Message and Destroy
// handlers. Each Create passes through SetUp, which looks the handlers up by export name, takes
// name ids and a message queue from the engine services, and allocates a private block that begins
// with this struct. The handlers then read that block and append lines to one log, which a test
// reads and empties through the exported log functions. The log, its on/off flag and the strengths
// by handle are shared by all objects of the library.
struct TesterData {
    int32_t x;
    int32_t y;
    int32_t wantsRect;
};
// SetUp uses this size as the smallest block and WantsRect as the least it will read, so a new
// field changes both limits.
static_assert(sizeof(TesterData) == 12);

std::string& Log() {
    static std::string log;
    return log;
}

bool& Logging() {
    static bool on = true;
    return on;
}

// Logs one line; `rest` makes the text after the handle, and is called only
// while logging is on, so that benchmarks do not pay for building it.
template <typename Rest>
void Note(const char* what, const GameObject* object, Rest&& rest) {
    if (!Logging()) {
        return;
    }
    // An empty rest adds no trailing space: a Calc of handle 5 logs "calc 5", not "calc 5 ".
    const std::string text = rest();
    Log() += std::string(what) + " " + std::to_string(object->handle) +
             (text.empty() ? "" : " " + text) + "\n";
}

void Note(const char* what, const GameObject* object) {
    Note(what, object, [] { return std::string(); });
}

// The "GET_STR" answers of the status probes, by handle.
std::map<uint32_t, int32_t>& Strengths() {
    static std::map<uint32_t, int32_t> strengths;
    return strengths;
}

// The cast checks nothing, so callers must know that the block exists and is large enough. RectOf
// relies on its callers having asked WantsRect first.
TesterData& Data(GameObject* object) {
    return *static_cast<TesterData*>(object->privateData);
}

// A loaded record may come with a block of any size: a kind checks its own.
bool WantsRect(GameObject* object) {
    // The pointer and the size are tested before Data reads the block; the order of the && terms
    // matters.
    return object->privateData != nullptr && object->privateSize >= sizeof(TesterData) &&
           Data(object).wantsRect != 0;
}

// With x 40 and y 0 this gives {40, 0, 56, 16}.
velquin::Rect RectOf(GameObject* object) {
    const TesterData& data = Data(object);
    return {data.x, data.y, data.x + 16, data.y + 16};
}

// The quotes keep an empty text, logged as "", apart from a missing one, logged as null.
std::string TextOrNull(const char* text) {
    return text != nullptr ? std::string("\"") + text + "\"" : "null";
}

// The cast is unchecked: the Function type given by the caller must match the export of that name.
template <typename Function>
Function Export(GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

// Names, handlers and the private block every kind of this plug-in has.
void SetUp(GameObject* object, const char* className, const char* instanceName, int32_t wantsRect,
           uint32_t blockSize = sizeof(TesterData)) {
    const velquin::EngineServices* services = object->services;
    // DestroyTester releases each of the five names added here once, so a name added here needs a
    // release there.
    object->className = services->AddName(className);
    object->instanceName = services->AddName(instanceName);
    object->calc = Export<velquin::CalcKindFunction>(object, "CalcTester");
    object->destroy = Export<velquin::DestroyKindFunction>(object, "DestroyTester");
    object->message = Export<velquin::MessageKindFunction>(object, "MessageTester");
    object->calcName = services->AddName("CalcTester");
    object->destroyName = services->AddName("DestroyTester");
    object->messageName = services->AddName("MessageTester");
    object->messageQueue = services->CreateMessageQueue();
    // A requested size of 0 becomes 12, while 100 stays 100.
    blockSize = std::max<uint32_t>(blockSize, sizeof(TesterData));
    // calloc zeroes the whole block, so y starts at 0. DestroyTester returns it with std::free, so
    // the two must change together.
    auto* data = static_cast<TesterData*>(std::calloc(1, blockSize));
    // Handles 1 and 2 get x 8 and 16. With a width of 16, the rectangles of neighbouring handles
    // overlap by 8.
    data->x = static_cast<int32_t>(object->handle) * 8;
    data->wantsRect = wantsRect;
    object->privateSize = blockSize;
    object->privateData = data;
}

const char* const kPlayerProperties[] = {"Character"};
const uint32_t kPlayerTypes[] = {velquin::kPropertyInteger};
const char* const kProbeProperties[] = {"Count", "Label", "Extra", "Tail"};
const uint32_t kProbeTypes[] = {velquin::kPropertyInteger, velquin::kPropertyText,
                                velquin::kPropertyInteger, velquin::kPropertyText};
const char* const kStatusProperties[] = {"Class", "Size", "Strength"};
const uint32_t kStatusTypes[] = {velquin::kPropertyText, velquin::kPropertyInteger,
                                 velquin::kPropertyInteger};
// Entry i here belongs to entry i of kKinds. A new kind needs both, and the count 3 in GetDLLInfo
// raised.
const char* const kCreateNames[] = {"CreatePlayer", "CreatePlayProbe", "CreateStatusProbe"};
const velquin::KindInfo kKinds[] = {{1, kPlayerProperties, kPlayerTypes},
                                    {4, kProbeProperties, kProbeTypes},
                                    {3, kStatusProperties, kStatusTypes}};
const char* const kNotes[] = {"play tester"};

}  // namespace

VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 3, kCreateNames, kKinds};
}

VELQUIN_EXPORT void CreatePlayer(GameObject* object, const velquin::CreateParam* params) {
    SetUp(object, "PLAYERCLASS", "player", 0);
    Note("create", object,
         [params] { return "player " + std::to_string(velquin::ParamInt(params, 0)); });
}

VELQUIN_EXPORT void CreatePlayProbe(GameObject* object, const velquin::CreateParam* params) {
    const char* label = velquin::ParamText(params, 1);
    // The test is for a substring, so "rect" may stand anywhere in the label. A null label means
    // no rectangle.
    SetUp(object, "PROBECLASS", "probe", label != nullptr && std::strstr(label, "rect") != nullptr);
    Note("create", object, [params, label] {
        return "probe " + std::to_string(velquin::ParamInt(params, 0)) + " " + TextOrNull(label) +
               " " + std::to_string(velquin::ParamInt(params, 2)) + " " +
               TextOrNull(velquin::ParamText(params, 3));
    });
}

VELQUIN_EXPORT void CreateStatusProbe(GameObject* object, const velquin::CreateParam* params) {
    const char* className = velquin::ParamText(params, 0);
    const int32_t size = velquin::ParamInt(params, 1);
    // A negative size is raised to 0 before the cast; -1 would otherwise turn into 4294967295
    // bytes.
    SetUp(object, className != nullptr ? className : "", "status", 0,
          static_cast<uint32_t>(std::max(size, 0)));
    // The presence of an entry, not its value, marks the object as one that answers "GET_STR", so
    // a strength of 0 is answered too.
    Strengths()[object->handle] = velquin::ParamInt(params, 2);
    // This logs the size after SetUp has raised it: a Size of 5 gives "status 12".
    Note("create", object, [object] { return "status " + std::to_string(object->privateSize); });
}

VELQUIN_EXPORT void CreateLooseProbe(GameObject* object, const velquin::CreateParam* params) {
    SetUp(object, "PROBECLASS", "loose", 0);
    const char* layout = velquin::ParamText(params, 0);
    Note("create", object, [params, layout] {
        std::string line = "loose";
        // Value 0 is the layout itself, so letter i describes value i + 1. With "ti", value 1 is
        // read as a text and value 2 as an integer. A null layout logs only "loose".
        for (size_t i = 0; layout != nullptr && layout[i] != '\0'; ++i) {
            line += " " + (layout[i] == 't' ? TextOrNull(velquin::ParamText(params, i + 1))
                                            : std::to_string(velquin::ParamInt(params, i + 1)));
        }
        return line;
    });
}

VELQUIN_EXPORT void CalcTester(GameObject* object) {
    Note("calc", object);
    if (!WantsRect(object)) {
        return;
    }
    const velquin::Rect rect = RectOf(object);
    // The list comes from engine memory and goes back through the services, not through std::free.
    // Its contents are not looked at.
    object->services->FreeEngineMemory(
        object->services->CheckCollisions(object->handle, &rect, 0, object->map));
}

VELQUIN_EXPORT int32_t MessageTester(GameObject* object, const char* message, int32_t /*sender*/,
                                     velquin::MessageValue value) {
    if (message == nullptr) {
        return velquin::msg::kNotHandled;
    }
    if (std::strcmp(message, velquin::msg::kCollisionRect) == 0) {
        Note("rect", object);
        if (WantsRect(object)) {
            const velquin::Rect rect = RectOf(object);
            object->services->AddCollisionRect(object->handle, &rect, 0, object->map);
        }
        // The answer is 0 whether or not a rectangle was registered; the "rect" line shows only
        // that the object was asked.
        return 0;
    }
    // Collisions are answered before the general Note below, so they leave no line in the log.
    if (std::strcmp(message, velquin::msg::kCollision) == 0) {
        return 0;
    }
    const auto strength = Strengths().find(object->handle);
    // The iterator is compared with end() first because the next line reads through it. For
    // objects without an entry, "GET_STR" is logged and left unhandled like other messages.
    if (strength != Strengths().end() && std::strcmp(message, velquin::msg::kGetStr) == 0) {
        return strength->second;
    }
    Note("message", object,
         [message, value] { return std::string(message) + " " + std::to_string(value); });
    return velquin::msg::kNotHandled;
}

VELQUIN_EXPORT void DestroyTester(GameObject* object) {
    const velquin::EngineServices* services = object->services;
    // The names as the engine reads them back while the object goes.
    Note("destroy", object, [services, object] {
        return TextOrNull(services->GetName(object->className)) + " " +
               TextOrNull(services->GetName(object->instanceName));
    });
    Strengths().erase(object->handle);
    // These releases must come after the Note above, which still looks up two of the names.
    for (uint32_t name : {object->className, object->instanceName, object->calcName,
                          object->destroyName, object->messageName}) {
        services->ReleaseName(name);
    }
    services->ReleaseMessageQueue(object->messageQueue);
    std::free(object->privateData);
    // With a null block WantsRect answers false, so nothing reads the freed memory through it.
    object->privateData = nullptr;
}

// The pointer leads into the live log string. Copy the text before another line is logged or the
// log is cleared.
VELQUIN_EXPORT const char* PlayTesterLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void PlayTesterClearLog() {
    Log().clear();
}

VELQUIN_EXPORT void PlayTesterSetLogging(int on) {
    Logging() = on != 0;
}
