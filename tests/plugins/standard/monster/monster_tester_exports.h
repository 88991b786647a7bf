// What the MonsterTester plug-in, a second plug-in built with the monster
// library, exports for the tests.
#pragma once

inline constexpr const char* kMonsterTesterLibrary = "MonsterTester.dll";
inline constexpr const char* kMonsterTesterFile = "MonsterTester.so";
// Its kind: the library's monster, under a Create name of the tester's own.
inline constexpr const char* kCreateTesterMonster = "CreateTesterMonster";
// The export of that name that the tester's copy of the library finds for
// itself.
inline constexpr const char* kTesterOwnExport = "TesterOwnExport";
using TesterOwnExportFunction = void* (*)(const char* exportName);
