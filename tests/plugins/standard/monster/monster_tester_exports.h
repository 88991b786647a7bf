// What the MonsterTester plug-in's test monster is made of.
#pragma once

#include <cstdint>

namespace velquin::testing {

inline constexpr const char* kMonsterTesterLibrary = "MonsterTester.dll";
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
