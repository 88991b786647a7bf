// The functions a conversation's plug-in exports by name: the conversation's
// start function and each entry's on-show and on-leave functions. The
// program calls each with the services table and 0 and ignores the result.
#pragma once

#include <cstdint>

#include "engine_services.h"

namespace velquin {

using ConversationFunction = int32_t (*)(const EngineServices* services, int32_t unused);

}  // namespace velquin
