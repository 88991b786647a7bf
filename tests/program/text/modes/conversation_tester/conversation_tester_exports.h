// The test plug-in "ConversationTester": conversation functions that log
// their calls, one line each ("start", "show <x>", "leave <x>"), for the
// conversation mode's tests. "LeaveAndUnload" logs "leave unload" and
// releases the conversation "talk" through the engine services as often as
// the number set with ConversationTesterSetUnloads says.
#pragma once

inline constexpr const char* kConversationTesterLibrary = "ConversationTester.dll";
inline constexpr const char* kConversationTesterLog = "ConversationTesterLog";
inline constexpr const char* kConversationTesterClearLog = "ConversationTesterClearLog";
inline constexpr const char* kConversationTesterSetUnloads = "ConversationTesterSetUnloads";

using ConversationTesterLogFunction = const char* (*)();
using ConversationTesterClearLogFunction = void (*)();
using ConversationTesterSetUnloadsFunction = void (*)(int count);
