// The settings variables in which the plug-in VariableProbe, put in the place
// of the game's "variable" plug-in, notes what it found when it was called.
#pragma once

namespace velquin::testing {

inline constexpr int kProbeScope = 1;  // the settings

// Integer: how often SetGlobalVariables ran.
inline constexpr const char* kProbeCalls = "ProbeCalls";
// Text: the address of the services table it was given ("%p").
inline constexpr const char* kProbeServices = "ProbeServices";
// Integers: GetScreenWidth and GetPlayerCount at the call.
inline constexpr const char* kProbeScreenWidth = "ProbeScreenWidth";
inline constexpr const char* kProbePlayers = "ProbePlayers";
// Integer 6: an action name for ATTACK1 that only bindings read after the call know.
inline constexpr const char* kProbeAttack = "ProbeAttack";
inline constexpr int kProbeAttackAction = 6;

}  // namespace velquin::testing
