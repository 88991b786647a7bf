// A plug-in built against plugins/include alone, for the interface tests.
#include "engine_services.h"
#include "plugin_export.h"
#include "scramble.h"
#include "tests/plugins/test_plugin_exports.h"

namespace {

// Kept in the library's own data, so it lasts from one call to the next: the first probe returns
// 1, the second 2.
int32_t probeCount = 0;

}  // namespace

VELQUIN_EXPORT int32_t ProbeServices(const velquin::EngineServices* services,
                                     ServiceAnswers* answers) {
    answers->foundFunction = services->FindPluginFunction("CreateChest");
    answers->addedName = services->AddName("probe");
    services->ReservedPartyService(7, 9);
    return ++probeCount;
}

// Changes the text in place. The caller gets its own text back only if both substitutions agree.
VELQUIN_EXPORT void ScrambleThroughServices(const velquin::EngineServices* services, char* text) {
    velquin::ScrambleString(text);
    services->ScrambleString(text);
}
