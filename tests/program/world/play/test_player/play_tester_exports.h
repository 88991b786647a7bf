// The test plug-in "PlayTester": the play mode's player until the player kind
// exists, and a map object kind that tells what it receives.
//
// "CreatePlayer" declares one integer, the character number; the player is
// of class "PLAYERCLASS". "CreatePlayProbe" declares four properties: Count
// (integer), Label (text), Extra (integer) and Tail (text). A probe whose
// label holds "rect" registers a 16 by 16 rectangle on layer 0 of its map on
// "COLLISIONRECT" and tests it in its Calc. "CreateStatusProbe" declares
// Class (text), Size (integer) and Strength (integer): an object of that class
// with a zero-filled block of Size bytes (at least 12) that answers "GET_STR"
// with Strength. "CreateLooseProbe" declares nothing: its first value is a
// text whose letters tell how to read the values after it ('t' a text, any
// other an integer), and it logs them.
//
// Every call is logged, one line each: "create <handle> <kind> ...",
// "rect <handle>", "message <handle> <name> <value>", "calc <handle>",
// "destroy <handle> <class> <instance>", where Destroy reads its class and
// instance names through the engine services (quoted, or null when the
// engine has no text for them).
#pragma once

inline constexpr const char* kPlayTesterLibrary = "PlayTester.dll";
inline constexpr const char* kPlayTesterLog = "PlayTesterLog";
inline constexpr const char* kPlayTesterClearLog = "PlayTesterClearLog";
// Turns the log off (0) or on again (benchmarks run without it).
inline constexpr const char* kPlayTesterSetLogging = "PlayTesterSetLogging";

using PlayTesterLogFunction = const char* (*)();
using PlayTesterClearLogFunction = void (*)();
using PlayTesterSetLoggingFunction = void (*)(int on);
