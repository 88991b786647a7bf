// VariableProbe: a "variable" plug-in that declares nothing of the game's and
// notes in settings variables what the program had made when it was called.
#include <cstdio>

#include "engine_services.h"
#include "plugin_export.h"
#include "tests/program/main/variable_probe.h"

namespace {

using namespace velquin::testing;

void NoteInt(const velquin::EngineServices* services, const char* name, int32_t value) {
    services->DeclareIntVariable(kProbeScope, name, 0);
    services->SetIntVariable(kProbeScope, name, value);
}

}  // namespace

VELQUIN_EXPORT void SetGlobalVariables(const velquin::EngineServices* services) {
    NoteInt(services, kProbeCalls, services->GetIntVariable(kProbeScope, kProbeCalls) + 1);
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(services));
    services->DeclareStringVariable(kProbeScope, kProbeServices, address);
    NoteInt(services, kProbeScreenWidth, services->GetScreenWidth());
    NoteInt(services, kProbePlayers, services->GetPlayerCount());
    NoteInt(services, kProbeAttack, kProbeAttackAction);
}
