// The test plug-in ItemFunctions: create and use functions that an item's
// record names, so that items run under the real item kind of the Inventory
// plug-in.
//
//   CreateDescribedItem  sets the item's description to kTestDescription;
//   UseLoggedItem        answers kLoggedAnswer to every message;
//   CastStandInSpell     answers "USE" with the item's own handle, standing in
//                        for the spell object a spell makes, and -1 to the rest;
//   UseStandInWeapon     answers "GETSTATE" as a weapon does, with the sequence
//                        of its sprite: 2 for an item whose name has "Spear",
//                        5 for "Shuriken", else kLoggedAnswer; kLoggedAnswer
//                        to the rest.
// Every call is logged, one line each: "create <handle>" and
// "<message> <handle> <sender> <value>".
#pragma once

#include <cstdint>

inline constexpr const char* kItemFunctionsLibrary = "ItemFunctions.dll";
inline constexpr const char* kDescribedCreate = "CreateDescribedItem";
inline constexpr const char* kLoggedUse = "UseLoggedItem";
inline constexpr const char* kStandInSpellUse = "CastStandInSpell";
inline constexpr const char* kStandInWeaponUse = "UseStandInWeapon";

inline constexpr const char* kTestDescription = "Smells of pine.";
inline constexpr int32_t kLoggedAnswer = 17;

inline constexpr const char* kItemFunctionsLog = "ItemFunctionsLog";
inline constexpr const char* kItemFunctionsClearLog = "ItemFunctionsClearLog";
