// The services that save the world of the play mode and load it back.
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"
#include "program/world/saves/saved_game.h"

namespace velquin {

int32_t services::LoadGame(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    if (CurrentPlayMode() == nullptr) {
        services::OpenPlayMode(0, 0);
    }
    PlayMode* play = CurrentPlayMode();
    return play != nullptr && velquin::LoadGame(*play, name) ? 1 : 0;
}

void services::SaveGame(const char* name) {
    PlayMode* play = CurrentPlayMode();
    if (play != nullptr && name != nullptr) {
        velquin::SaveGame(*play, name);
    }
}

}  // namespace velquin
