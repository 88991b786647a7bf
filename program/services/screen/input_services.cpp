// The input services: keys, actions, the mouse and key bindings, forwarded to
// the input manager. Some make the manager on first use; the others give
// their null answer while there is none.
#include "program/core/program_state.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/input/key_table.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

// Setting the player count through the services allows no more than three.
constexpr int32_t kMaxServicePlayerCount = 3;

// This only looks: it makes nothing, so a null result means no service has needed the manager yet
// or it has been taken away.
InputManager* ExistingManager() {
    return Program().inputManager;
}

// The first call acquires the manager, stores it in the program state and gives it ModeDisplaySize
// as its source of the screen size. Later calls return the stored one without setting the source
// again, so a manager put into the program state elsewhere keeps the source it came with.
InputManager& MadeManager() {
    ProgramState& program = Program();
    if (program.inputManager == nullptr) {
        program.inputManager = AcquireInputManager();
        program.inputManager->SetScreenSizeSource(ModeDisplaySize);
    }
    return *program.inputManager;
}

// Keys and mouse buttons share this query because both are rows of one key table. Asking never
// makes a manager; without one the answer is false.
bool IsKeyDownFor(int32_t row, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr && input->IsKeyDown(row, player);
}

bool IsKeyReleasedFor(int32_t row, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr && input->IsKeyReleased(row, player);
}

}  // namespace

bool services::IsKeyDown(int32_t key, int32_t player) {
    return IsKeyDownFor(key, player);
}

bool services::WasKeyReleased(int32_t key, int32_t player) {
    return IsKeyReleasedFor(key, player);
}

int32_t services::GetMouseX() {
    return MadeManager().GetMouseX();
}

int32_t services::GetMouseY() {
    return MadeManager().GetMouseY();
}

void services::SetMousePos(int32_t x, int32_t y) {
    MadeManager().SetMousePos(x, y);
}

// The mouse buttons are asked for as player 0, whichever player the caller has in mind.
bool services::IsLeftMouseDown() {
    return IsKeyDownFor(kLeftMouseRow, 0);
}

bool services::WasLeftMouseReleased() {
    return IsKeyReleasedFor(kLeftMouseRow, 0);
}

bool services::IsRightMouseDown() {
    return IsKeyDownFor(kRightMouseRow, 0);
}

bool services::WasRightMouseReleased() {
    return IsKeyReleasedFor(kRightMouseRow, 0);
}

// The manager takes the player first and the key second, the reverse of this service. Without a
// manager the result is null and *key keeps its old value.
const char* services::GetLastKey(int32_t* key, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr ? input->GetLastKey(player, key) : nullptr;
}

bool services::IsActionDown(int32_t action, int32_t player) {
    return MadeManager().IsActionDown(action, player);
}

bool services::IsActionTriggered(int32_t action, int32_t player) {
    return MadeManager().IsActionTriggered(action, player);
}

int32_t services::GetActionHeldTime(int32_t action, int32_t player) {
    return static_cast<int32_t>(MadeManager().GetActionHeldTime(action, player));
}

// Unlike the three action queries above, this one does not make the manager.
bool services::WasActionReleased(int32_t action, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr && input->IsActionReleased(action, player);
}

const char* const* services::GetActionBindings(int32_t player, int32_t action, int32_t* count) {
    return MadeManager().GetActionBindings(player, action, count);
}

// Only the low byte of primary counts, so 0x100 binds as not primary and 0x101 as primary. The
// answer is -1 without a manager.
int32_t services::BindKey(int32_t action, int32_t key, int32_t primary, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr ? input->BindKey(action, key, (primary & 0xFF) != 0, player) : -1;
}

// The loop covers every player slot up to kMaxPlayers, not just the current player count.
void services::ClearLastKeys(int32_t /*unused*/) {
    InputManager* input = ExistingManager();
    if (input == nullptr) {
        return;
    }
    for (int player = 0; player < InputManager::kMaxPlayers; ++player) {
        input->ClearLastKey(player);
    }
}

bool services::LoadKeyBindings(const char* file, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr && input->LoadBindings(file, player);
}

bool services::SaveKeyBindings(const char* file, int32_t player) {
    InputManager* input = ExistingManager();
    return input != nullptr && input->SaveBindings(file, player);
}

// A count outside 0 to 3 is dropped, not clamped: asking for 4 leaves the earlier count in place.
void services::SetPlayerCount(int32_t count) {
    InputManager* input = ExistingManager();
    if (input != nullptr && count >= 0 && count <= kMaxServicePlayerCount) {
        input->SetPlayerCount(count);
    }
}

int32_t services::GetPlayerCount() {
    InputManager* input = ExistingManager();
    return input != nullptr ? input->GetPlayerCount() : 0;
}

// The name lookups go to free functions, so they neither need nor make a manager.
int32_t services::FindKeyCode(const char* name) {
    return KeyCodeFromName(name);
}

int32_t services::FindKeyIndex(const char* name) {
    return KeyIndexFromName(name);
}

}  // namespace velquin
