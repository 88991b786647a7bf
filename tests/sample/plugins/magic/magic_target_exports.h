// The exports through which tests read what the MagicTarget kind was sent.
#pragma once

namespace velquin::testing {

// "DAMAGE <target id> <points> <sender>", one line a blow, since the last clear.
inline constexpr const char* kMagicTargetLog = "MagicTargetLog";
inline constexpr const char* kMagicTargetClearLog = "MagicTargetClearLog";

}  // namespace velquin::testing
