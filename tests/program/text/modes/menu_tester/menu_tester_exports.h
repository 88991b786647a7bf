// The test plug-ins "MenuTester" and "MenuTesterOther": menu functions and
// button callbacks that log their calls, one line each, for the menu mode's
// tests. MenuTester's menu functions log "<enter|calc|draw|exit> <tag>", the
// tag being the first word after the count of the menu's parameters ("-"
// without parameters); its button callbacks log
// "button <enter|during|exit> <left edge>". MenuTesterOther serves the menu
// function "OtherEnter", which logs "other enter" in MenuTesterOther's own
// log.
#pragma once

inline constexpr const char* kMenuTesterLibrary = "MenuTester.dll";
inline constexpr const char* kMenuTesterOtherLibrary = "MenuTesterOther.dll";
inline constexpr const char* kMenuTesterLog = "MenuTesterLog";
inline constexpr const char* kMenuTesterClearLog = "MenuTesterClearLog";
inline constexpr const char* kMenuTesterOtherLog = "MenuTesterOtherLog";
inline constexpr const char* kMenuTesterOtherClearLog = "MenuTesterOtherClearLog";

using MenuTesterLogFunction = const char* (*)();
using MenuTesterClearLogFunction = void (*)();
