// What the MonsterTester plug-in, a second plug-in built with the monster
// library, exports for the tests, and what its stand-in monster is made of.
#pragma once

#include <cstdint>

namespace velquin::testing {

inline constexpr const char* kMonsterTesterLibrary = "MonsterTester.dll";
inline constexpr const char* kMonsterTesterFile = "MonsterTester.so";
// The library's monster, under a Create name of the tester's own.
inline constexpr const char* kCreateTesterMonster = "CreateTesterMonster";
// The export of that name that the tester's copy of the library finds for
// itself.
inline constexpr const char* kTesterOwnExport = "TesterOwnExport";
using TesterOwnExportFunction = void* (*)(const char* exportName);

// The stand-in monster, whose block the tester builds itself.
inline constexpr const char* kCreateTestMonster = "CreateTestMonster";
inline constexpr const char* kTestMonsterInstance = "test-monster";
// Four facings for standing, walking, striking and being hit; one sequence
// for dying.
inline constexpr const char* kTestMonsterSprites = "crier.npx";
inline constexpr const char* kTestMonsterDeath = "Dazer.npx";
inline constexpr int32_t kTestMonsterHp = 10;
inline constexpr int32_t kTestMonsterXp = 7;
inline constexpr int32_t kTestMonsterDrop = 3;

}  // namespace velquin::testing
