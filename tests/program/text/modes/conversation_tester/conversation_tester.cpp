// The conversation functions of the ConversationTester plug-in.
#include <cstdint>
#include <string>

#include "conversation_functions.h"
#include "engine_services.h"
#include "plugin_export.h"
#include "tests/program/text/modes/conversation_tester/conversation_tester_exports.h"

namespace {

using velquin::EngineServices;

// Records the order in which conversation functions are called, in one string that lasts as long
// as the library is loaded. Each exported conversation function adds its line through Note, and
// the test reads and clears the string through the other exports. LeaveAndUnload also reads a
// counter that the test has to set beforehand, since it starts at 0.
std::string& Log() {
    static std::string log;
    return log;
}

int& Unloads() {
    static int unloads = 0;
    return unloads;
}

// Returns 0 so that the exported functions can log and give their result in one statement.
int32_t Note(const char* line) {
    Log() += std::string(line) + "\n";
    return 0;
}

}  // namespace

// The pointer leads into the log itself, so the caller must copy the text before the next call
// that logs or clears.
VELQUIN_EXPORT const char* ConversationTesterLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void ConversationTesterClearLog() {
    Log().clear();
}

VELQUIN_EXPORT void ConversationTesterSetUnloads(int count) {
    Unloads() = count;
}

VELQUIN_EXPORT int32_t StartTalk(const EngineServices* /*services*/, int32_t /*unused*/) {
    return Note("start");
}

VELQUIN_EXPORT int32_t ShowA(const EngineServices* /*services*/, int32_t /*unused*/) {
    return Note("show a");
}

VELQUIN_EXPORT int32_t LeaveA(const EngineServices* /*services*/, int32_t /*unused*/) {
    return Note("leave a");
}

VELQUIN_EXPORT int32_t ShowB(const EngineServices* /*services*/, int32_t /*unused*/) {
    return Note("show b");
}

VELQUIN_EXPORT int32_t LeaveB(const EngineServices* /*services*/, int32_t /*unused*/) {
    return Note("leave b");
}

VELQUIN_EXPORT int32_t LeaveAndUnload(const EngineServices* services, int32_t /*unused*/) {
    // The releases happen inside the leave call and before its line is logged. With the counter at
    // 0 the function only logs.
    for (int i = 0; i < Unloads(); ++i) {
        services->UnloadConversation("talk", 0);
    }
    return Note("leave unload");
}
