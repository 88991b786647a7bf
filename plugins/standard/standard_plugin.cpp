// The standard plug-in: the common map object kinds. Its declaration lists
// every kind a map may place, with the parameters in the order in which each
// Create export receives them; plugins/standard/standard.kinds, which the map
// compiler reads, lists the same.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "plugins/include/plugin_export.h"
#include "plugins/include/plugin_info.h"

namespace {

// Static tables describe each map object kind, and GetDLLInfo hands them to its caller in one
// PluginInfo. A kind is a pair of parallel arrays, parameter names and parameter types, which Kind
// joins with their shared length into one entry of kKinds. The Create function's name sits at the
// same index in kCreateNames, so index alone ties a function to its parameters. The tables are
// constant and nothing is computed per call.
constexpr uint32_t kInt = velquin::kPropertyInteger;
constexpr uint32_t kText = velquin::kPropertyText;

// One entry, so GetDLLInfo reports a word count of 1.
const char* const kWords[] = {"unused"};

const char* const kChest[] = {"Open", "ChestName", "AnimName",    "XPos",
                              "YPos", "Layer",     "NumContents", "Contents"};
const uint32_t kChestTypes[] = {kInt, kText, kText, kInt, kInt, kInt, kInt, kText};
// Position is the contract with CreateBookcase: it reads index 0 as a name and 1 to 5 as integers,
// so moving an entry here means changing those indices too.
const char* const kBookcase[] = {"Text", "XPos", "YPos", "Width", "Height", "Layer"};
const uint32_t kBookcaseTypes[] = {kText, kInt, kInt, kInt, kInt, kInt};
const char* const kGenericWarp[] = {"x",        "y",      "width",  "height",     "layer",
                                    "dest_map", "dest_x", "dest_y", "dest_layer", "flags"};
const uint32_t kGenericWarpTypes[] = {kInt, kInt, kInt, kInt, kInt, kText, kInt, kInt, kInt, kInt};
const char* const kGenericNpc[] = {"NPCType", "StandAnim", "WalkAnim",     "ConvNode",    "XPos",
                                   "YPos",    "Layer",     "WalkingSpeed", "InstanceName"};
const uint32_t kGenericNpcTypes[] = {kInt, kText, kText, kInt, kInt, kInt, kInt, kInt, kText};
// AnimName is index 1 and XPos index 2, which is how CreateDoor fetches them, though it reads the
// position first.
const char* const kDoor[] = {"Dir", "AnimName", "XPos", "YPos", "Layer"};
const uint32_t kDoorTypes[] = {kInt, kText, kInt, kInt, kInt};
const char* const kMonster[] = {"Type",          "StandAnim",   "WalkAnim",     "AttackAnim",
                                "XPos",          "YPos",        "Layer",        "Speedx10",
                                "Range",         "AI",          "InstanceName", "AttackSound",
                                "BeingHitSound", "AttackDelay", "DeathAnim",    "BeingHitAnim"};
const uint32_t kMonsterTypes[] = {kInt, kText, kText, kText, kInt,  kInt, kInt,  kInt,
                                  kInt, kInt,  kText, kText, kText, kInt, kText, kText};
const char* const kMapObject[] = {"DLLName", "CreateFunc", "DestroyFunc"};
const uint32_t kMapObjectTypes[] = {kText, kText, kText};
const char* const kBush[] = {"XPos", "YPos", "Layer", "AnimName", "LeafX", "LeafY"};
// The one kText is at index 3, where CreateBush calls AnimationParam; its other five reads use
// ParamInt.
const uint32_t kBushTypes[] = {kInt, kInt, kInt, kText, kInt, kInt};
const char* const kThrow[] = {"ThrowAnimation", "PickUpSound", "ThrowSound",   "Distance",
                              "Damage",         "XPos",        "YPos",         "Width",
                              "Height",         "Layer",       "ShatterSound", "Instance"};
const uint32_t kThrowTypes[] = {kText, kText, kText, kInt, kInt,  kInt,
                                kInt,  kInt,  kInt,  kInt, kText, kText};
const char* const kLayerWarp[] = {"XPos",  "YPos",      "Width",  "Height",
                                  "Layer", "DestLayer", "Message"};
const uint32_t kLayerWarpTypes[] = {kInt, kInt, kInt, kInt, kInt, kInt, kText};
const char* const kCoin[] = {"Xpos",        "Ypos", "Layer",      "Contents",
                             "NumContents", "Anim", "MonsterSize"};
const uint32_t kCoinTypes[] = {kInt, kInt, kInt, kText, kInt, kText, kInt};
const char* const kAnimObject[] = {"Xpos",  "Ypos",    "Layer",    "AnimName",
                                   "Group", "BltType", "AnimRuns", "DoCollide"};
const uint32_t kAnimObjectTypes[] = {kInt, kInt, kInt, kText, kInt, kInt, kInt, kInt};

// Taking both arrays by reference keeps their lengths, and the shared N makes a names array of 6
// with a types array of 5 fail to compile. Two swapped types of equal count still compile. The
// result points into the arrays, so they need static storage.
template <size_t N>
constexpr velquin::KindInfo Kind(const char* const (&names)[N], const uint32_t (&types)[N]) {
    return {N, names, types};
}

// CreateCarry has no entry, since a throwable makes that object and no map places it.
const char* const kCreateNames[] = {"CreateChest",      "CreateBookcase", "CreateGenericWarp",
                                    "CreateGenericNPC", "CreateDoor",     "CreateMonster",
                                    "CreateMapObject",  "CreateBush",     "CreateThrow",
                                    "CreateLayerWarp",  "CreateCoin",     "CreateAnimObject"};
// Same order as kCreateNames: index 4 is CreateDoor there and the door's five parameters here.
const velquin::KindInfo kKinds[] = {Kind(kChest, kChestTypes),
                                    Kind(kBookcase, kBookcaseTypes),
                                    Kind(kGenericWarp, kGenericWarpTypes),
                                    Kind(kGenericNpc, kGenericNpcTypes),
                                    Kind(kDoor, kDoorTypes),
                                    Kind(kMonster, kMonsterTypes),
                                    Kind(kMapObject, kMapObjectTypes),
                                    Kind(kBush, kBushTypes),
                                    Kind(kThrow, kThrowTypes),
                                    Kind(kLayerWarp, kLayerWarpTypes),
                                    Kind(kCoin, kCoinTypes),
                                    Kind(kAnimObject, kAnimObjectTypes)};
// Compares lengths only: a kind added to one table alone stops the build, but two entries in a
// different order pass.
static_assert(std::size(kCreateNames) == std::size(kKinds));

}  // namespace

// Overwrites the whole of *info, which must not be null. The single count, 12, covers both
// kCreateNames and kKinds, which is why their lengths must agree. The pointers lead to this
// plug-in's static tables, so the caller must not free them, and they hold only while the plug-in
// stays loaded.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {static_cast<uint32_t>(std::size(kWords)), kWords,
             static_cast<uint32_t>(std::size(kCreateNames)), kCreateNames, kKinds};
}
