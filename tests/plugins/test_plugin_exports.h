// The exports of the test plug-in "Test".
#pragma once

#include <cstdint>

#include "engine_services.h"

struct ServiceAnswers {
    void* foundFunction;  // slot 0
    uint32_t addedName;   // slot 1
};

// Calls slots 0, 1 and 193 through the table and records their answers;
// returns how many times the plug-in has been probed.
using ProbeServicesFunction = int32_t (*)(const velquin::EngineServices* services,
                                          ServiceAnswers* answers);

// Scrambles the text with the plug-in's own copy of the substitution, then
// undoes it through slot 201.
using ScrambleThroughServicesFunction = void (*)(const velquin::EngineServices* services,
                                                 char* text);
