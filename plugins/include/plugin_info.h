// What a plug-in tells the program about itself when it is loaded, and the
// start-up hook of the "variable" plug-in.
#pragma once

#include <cstdint>

namespace velquin {

struct EngineServices;

// Types of a kind's declared properties.
inline constexpr uint32_t kPropertyInteger = 0;
inline constexpr uint32_t kPropertyText = 2;

// One kind that maps can place: its properties, in the order in which its
// Create export receives them in CreateParams.
struct KindInfo {
    uint32_t propertyCount;
    const char* const* propertyNames;  // static texts of the plug-in
    const uint32_t* propertyTypes;     // kPropertyInteger or kPropertyText; owned by the plug-in
};

// Filled by the plug-in's GetDLLInfo into a record the program zeroed.
struct PluginInfo {
    uint32_t noteCount;
    const char* const* notes;  // free words
    uint32_t kindCount;
    const char* const* createNames;  // Create export names, such as "CreateChest"
    const KindInfo* kinds;           // in the order of createNames
};

// The export "GetDLLInfo", called once when the library is loaded.
using GetDLLInfoFunction = void (*)(PluginInfo* info);

// The export "SetGlobalVariables" of the "variable" plug-in, called once at
// start-up to declare the game's global variables.
using SetGlobalVariablesFunction = void (*)(const EngineServices* services);

}  // namespace velquin
