// What the inventory suites' test plug-ins share: the log each keeps of what
// reaches its objects, and the binding and release of an object of theirs.
// Every plug-in that includes this keeps a log of its own: a plug-in's inline
// functions stay inside it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "plugins/include/engine_services.h"
#include "plugins/include/game_object.h"

namespace velquin::testing {

inline std::string& KindLog() {
    static std::string log;
    return log;
}

// One line of the log: the fields with a space between each.
inline void LogLine(std::initializer_list<std::string> fields) {
    const char* separator = "";
    for (const std::string& field : fields) {
        KindLog() += separator + field;
        separator = " ";
    }
    KindLog() += "\n";
}

// "<message> <receiver> <sender> <value>".
inline void LogMessage(const GameObject* object, const char* message, int32_t sender,
                       MessageValue value) {
    LogLine(
        {message, std::to_string(object->handle), std::to_string(sender), std::to_string(value)});
}

template <typename Function>
Function OwnExport(const GameObject* object, const char* name) {
    return reinterpret_cast<Function>(object->services->FindPluginFunction(name));
}

// Names the object's class and binds it to the plug-in's destroy and message
// exports, with a zero-filled block of `blockSize` bytes (none when that
// fails).
inline void BindObject(GameObject* object, const char* className, const char* destroyExport,
                       const char* messageExport, size_t blockSize) {
    const EngineServices& services = *object->services;
    object->className = services.AddName(className);
    object->destroy = OwnExport<DestroyKindFunction>(object, destroyExport);
    object->message = OwnExport<MessageKindFunction>(object, messageExport);
    object->destroyName = services.AddName(destroyExport);
    object->messageName = services.AddName(messageExport);
    object->privateData = std::calloc(1, blockSize);
    object->privateSize = object->privateData != nullptr ? static_cast<uint32_t>(blockSize) : 0;
}

// Releases the object's names (an instance name too, where it has one) and
// its block.
inline void ReleaseObject(GameObject* object) {
    for (const uint32_t name :
         {object->className, object->instanceName, object->destroyName, object->messageName}) {
        object->services->ReleaseName(name);
    }
    std::free(object->privateData);
    object->privateData = nullptr;
    object->privateSize = 0;
}

}  // namespace velquin::testing
