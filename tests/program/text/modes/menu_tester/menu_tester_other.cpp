// MenuTesterOther: a second library serving a menu function.
#include <string>

#include "engine_services.h"
#include "menu_functions.h"
#include "plugin_export.h"
#include "tests/program/text/modes/menu_tester/menu_tester_exports.h"

namespace {

// The static is built on first use, so the exports below share one string whatever order they are
// called in.
std::string& Log() {
    static std::string log;
    return log;
}

}  // namespace

// The pointer leads into the shared string, so a later OtherEnter or clear can make it stale; copy
// the text first.
VELQUIN_EXPORT const char* MenuTesterOtherLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void MenuTesterOtherClearLog() {
    Log().clear();
}

VELQUIN_EXPORT void OtherEnter(const velquin::EngineServices* /*services*/,
                               velquin::MenuParams* /*params*/) {
    Log() += "other enter\n";
}
