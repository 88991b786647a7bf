// The services that open and close menus by name.
#include "program/core/program_state.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/text/modes/menu_mode.h"

namespace velquin {

void services::PushMenu(const char* menu, const int32_t* params) {
    if (ModeManager* manager = Program().modeManager; manager != nullptr && menu != nullptr) {
        manager->OpenMenu(menu, params);
    }
}

// The first open menu of exactly that name, letter case counting.
void services::CloseMenu(const char* menu, int32_t /*unused*/) {
    if (ModeManager* manager = Program().modeManager; manager != nullptr && menu != nullptr) {
        manager->CloseMode(manager->FindMenu(menu));
    }
}

}  // namespace velquin
