/*
 * Turns keyboard, mouse buttons and joysticks into action and key states for each player. Poll
 * moves a player's current states to the previous ones, then reads new ones, the actions through
 * the player's bindings. The action and key queries work on those two sets of states, so they
 * follow the polls and not the keys themselves; held time and auto-repeat also read the clock.
 * Window messages come in separately and feed the mouse position and a small queue of typed
 * characters.
 */
#include "program/platform/input/input_manager.h"

#include <memory>

#include "os/files/game_files.h"
#include "os/input/keyboard.h"
#include "os/system/clock.h"
#include "os/system/debug_log.h"
#include "os/video/window.h"
#include "program/core/shared_instance.h"

namespace velquin {
namespace {

SharedInstance<InputManager>& Instance() {
    static SharedInstance<InputManager> instance;
    return instance;
}

constexpr action::Action kRepeatingActions[] = {action::kMoveUp,    action::kMoveDown,
                                                action::kMoveRight, action::kMoveLeft,
                                                action::kRun,       action::kTab};

// Virtual keys of the mouse buttons 1 left, 2 right, 3 middle.
constexpr int kMouseButtonKeys[] = {0, 0x01, 0x02, 0x04};
constexpr uint32_t kLastJoystickNumber = Joysticks::kRight;

ScreenSize NoScreen() {
    return {};
}

bool IsNearEdge(int32_t position, int32_t extent) {
    return position <= InputManager::kEdgeMargin || position >= extent - InputManager::kEdgeMargin;
}

bool IsValidAction(int action) {
    return action >= 0 && action < kActionCount;
}

bool IsValidRow(int row) {
    return row >= 0 && row < kKeyCount;
}

}  // namespace

InputManager* AcquireInputManager() {
    return Instance().Acquire();
}

void ReleaseInputManager() {
    if (Instance().Release()) {
        Instance().Destroy();
    }
}

InputManager::InputManager() : screenSize_(NoScreen) {
    DeclareActionVariables();
    for (PlayerInput& input : players_) {
        // Every action is one-shot except kRun, which triggers on each poll while held.
        input.oneShot.fill(true);
        input.oneShot[action::kRun] = false;
        for (action::Action repeating : kRepeatingActions) {
            input.autoRepeat[repeating] = true;
        }
    }
}

void InputManager::Poll() {
    // Joysticks are polled before the players because IsKeyCodeDown asks joysticks_ for their
    // state.
    int joystickRow = joysticks_.Poll();
    os::KeyboardSnapshot keys;
    for (int player = 0; player < playerCount_; ++player) {
        PlayerInput& input = players_[static_cast<size_t>(player)];
        PollActions(input, player, keys);
        if (joystickRow != 0) {
            players_[0].lastKeyName = KeyName(joystickRow);
            players_[0].lastKeyIndex = joystickRow;
        }
        ScanKeys(input, keys);
    }
}

void InputManager::PollActions(PlayerInput& input, int player, os::KeyboardSnapshot& keys) {
    input.actionDownBefore = input.actionDown;
    uint32_t now = os::GetTickCount();
    for (int action = 0; action < kActionCount; ++action) {
        bool down = false;
        for (KeyCode code : input.bindings.codes[static_cast<size_t>(action)]) {
            // The bound code gets the player's own number, counted from 1, so player 1 carries
            // byte 2 and reads joystick index 1. Keyboard and mouse codes ignore that byte, so two
            // players bound to one key both react.
            if (IsKeyCodeDown(WithPlayerByte(code, static_cast<uint32_t>(player) + 1), keys)) {
                down = true;
                break;
            }
        }
        // The time is set only on the poll that first sees the action down and stays until
        // release, so held time counts from the start of the press.
        if (!down) {
            input.pressTime[action] = 0;
        } else if (!input.actionDownBefore[action]) {
            input.pressTime[action] = now;
        }
        input.actionDown[action] = down;
    }
}

// A row that was down at the previous poll becomes the last key; the highest such row wins.
void InputManager::ScanKeys(PlayerInput& input, os::KeyboardSnapshot& keys) {
    input.keyDownBefore = input.keyDown;
    for (int row = 0; row < kKeyCount; ++row) {
        input.keyDown[static_cast<size_t>(row)] = IsKeyCodeDown(KeyCodeOfRow(row), keys);
        if (input.keyDownBefore[static_cast<size_t>(row)]) {
            input.lastKeyName = KeyName(row);
            input.lastKeyIndex = row;
        }
    }
}

bool InputManager::IsKeyCodeDown(KeyCode code) {
    os::KeyboardSnapshot keys;
    return IsKeyCodeDown(code, keys);
}

bool InputManager::IsKeyCodeDown(KeyCode code, os::KeyboardSnapshot& keys) const {
    uint32_t number = KeyNumber(code);
    uint32_t playerByte = KeyPlayerByte(code);
    switch (KeySourceOf(code)) {
        case kKeyboardSource:
            return keys.IsDown(static_cast<int>(number));
        case kJoystickSource:
            // Byte 0 must be refused before 1 is taken off, or it would ask for joystick -1.
            return number <= kLastJoystickNumber && playerByte >= 1 && playerByte <= kMaxPlayers &&
                   joysticks_.IsActive(static_cast<int>(playerByte) - 1, static_cast<int>(number));
        case kMouseSource:
            return number >= 1 && number < std::size(kMouseButtonKeys) &&
                   keys.IsDown(kMouseButtonKeys[number]);
        default:
            return false;
    }
}

const PlayerInput* InputManager::PolledAction(int action, int player) const {
    return IsValidAction(action) && IsPolled(player) ? &players_[static_cast<size_t>(player)]
                                                     : nullptr;
}

const PlayerInput* InputManager::PolledKey(int row, int player) const {
    return IsValidRow(row) && IsPolled(player) ? &players_[static_cast<size_t>(player)] : nullptr;
}

// A fresh press triggers at once. Held on, a one-shot action triggers again only if it repeats and
// has been down longer than kAutoRepeatDelay, and from then on at each poll, as pressTime is not
// moved on. The unsigned subtraction survives the tick counter wrapping: pressed at 0xFFFFFFF0 and
// asked at 0x10 gives 32.
bool InputManager::IsActionTriggered(int action, int player) const {
    const PlayerInput* input = PolledAction(action, player);
    if (input == nullptr || !input->actionDown[action]) {
        return false;
    }
    if (!input->oneShot[action] || !input->actionDownBefore[action]) {
        return true;
    }
    return input->autoRepeat[action] &&
           os::GetTickCount() - input->pressTime[action] > kAutoRepeatDelay;
}

bool InputManager::IsActionDown(int action, int player) const {
    const PlayerInput* input = PolledAction(action, player);
    return input != nullptr && input->actionDown[action];
}

uint32_t InputManager::GetActionHeldTime(int action, int player) const {
    const PlayerInput* input = PolledAction(action, player);
    if (input == nullptr || !input->actionDown[action]) {
        return 0;
    }
    return os::GetTickCount() - input->pressTime[action];
}

bool InputManager::IsActionReleased(int action, int player) const {
    const PlayerInput* input = PolledAction(action, player);
    return input != nullptr && input->actionDownBefore[action] && !input->actionDown[action];
}

bool InputManager::IsKeyDown(int row, int player) const {
    const PlayerInput* input = PolledKey(row, player);
    return input != nullptr && input->keyDown[static_cast<size_t>(row)];
}

bool InputManager::IsKeyReleased(int row, int player) const {
    const PlayerInput* input = PolledKey(row, player);
    return input != nullptr && input->keyDownBefore[static_cast<size_t>(row)] &&
           !input->keyDown[static_cast<size_t>(row)];
}

// count may be null. The returned array belongs to the player's bindings, so do not keep it across
// BindKey, LoadBindings or ClearBindings.
const char* const* InputManager::GetActionBindings(int player, int action, int32_t* count) const {
    const PlayerInput* input = PolledAction(action, player);
    if (count != nullptr) {
        *count = input != nullptr ? input->bindings.counts[action] : 0;
    }
    return input != nullptr ? input->bindings.keyNames[action].data() : nullptr;
}

const char* InputManager::GetLastKey(int player, int32_t* row) const {
    const PlayerInput* input = IsPolled(player) ? &players_[static_cast<size_t>(player)] : nullptr;
    if (row != nullptr) {
        *row = input != nullptr ? input->lastKeyIndex : 0;
    }
    return input != nullptr ? input->lastKeyName : nullptr;
}

void InputManager::ClearLastKey(int player) {
    if (player >= 0 && player < kMaxPlayers) {
        players_[static_cast<size_t>(player)].lastKeyName = nullptr;
        players_[static_cast<size_t>(player)].lastKeyIndex = 0;
    }
}

// A negative count becomes 1 and one above kMaxPlayers is cut to it, but 0 is kept, and Poll then
// updates no player.
void InputManager::SetPlayerCount(int count) {
    playerCount_ = count < 0 ? 1 : count > kMaxPlayers ? kMaxPlayers : count;
}

void InputManager::HandleWindowMessage(const os::WindowMessage& message) {
    switch (message.kind) {
        case os::MessageKind::Char:
            PushTypedChar(static_cast<uint8_t>(message.wParam & 0xFF));
            break;
        case os::MessageKind::MouseMove: {
            // x is the low half and y the high half: 0x00F00140 is x 320, y 240.
            auto position = static_cast<uint32_t>(message.lParam);
            MoveMouse(static_cast<int32_t>(position & 0xFFFF),
                      static_cast<int32_t>(position >> 16));
            break;
        }
        default:
            break;
    }
}

void InputManager::MoveMouse(int32_t x, int32_t y) {
    mouseX_ = x;
    mouseY_ = y;
    // Near a screen edge the offset from SetMousePos is dropped, each axis on its own, so that the
    // position agrees with the real mouse there.
    ScreenSize screen = screenSize_();
    if (IsNearEdge(x, screen.width)) {
        mouseXOffset_ = 0;
    }
    if (IsNearEdge(y, screen.height)) {
        mouseYOffset_ = 0;
    }
}

// Moves no real mouse: it records how far the wanted position lies from the last reported one.
// With the mouse at 100, asking for 300 stores 200.
void InputManager::SetMousePos(int32_t x, int32_t y) {
    mouseXOffset_ = x - mouseX_;
    mouseYOffset_ = y - mouseY_;
}

// A 0 marks a free slot. Since PopTypedChar closes the gap it makes, the first 0 lies behind the
// waiting characters; when no slot is free the new character is dropped.
bool InputManager::PushTypedChar(uint8_t character) {
    for (uint8_t& slot : typed_) {
        if (slot == 0) {
            slot = character;
            return true;
        }
    }
    return false;
}

// Gives 0 when nothing is waiting.
uint8_t InputManager::PopTypedChar() {
    uint8_t oldest = typed_[0];
    for (size_t i = 1; i < typed_.size(); ++i) {
        typed_[i - 1] = typed_[i];
    }
    typed_.back() = 0;
    return oldest;
}

bool InputManager::LoadBindings(const char* path, int player) {
    if (!IsPolled(player) || path == nullptr) {
        return false;
    }
    FILE* file = os::OpenGameFile(path, "r");
    if (file == nullptr) {
        os::DebugLog("%s: missing, the bindings stay as they were", path);
        return false;
    }
    // Read into a local copy so that a file that cannot be read leaves the player's bindings
    // untouched.
    ActionBindings bindings;
    bool read = ReadBindings(file, path, bindings);
    std::fclose(file);
    if (!read) {
        return false;
    }
    // Clearing also forgets press times and down states, so a key still held counts as a new press
    // under the new bindings at the next poll.
    ClearBindings(player);
    players_[static_cast<size_t>(player)].bindings = std::move(bindings);
    return true;
}

bool InputManager::SaveBindings(const char* path, int player) const {
    if (!IsPolled(player) || path == nullptr) {
        return false;
    }
    FILE* file = os::OpenGameFile(path, "w+");
    if (file == nullptr) {
        return false;
    }
    bool written = WriteBindings(file, players_[static_cast<size_t>(player)].bindings);
    // fclose comes first so that the file is closed even after a failed write, and its result
    // counts because buffered data may fail only then.
    return std::fclose(file) == 0 && written;
}

int InputManager::BindKey(int action, int row, bool primary, int player) {
    if (!IsPolled(player) || !IsValidAction(action) || !IsValidRow(row)) {
        return 0;
    }
    ActionBindings& bindings = players_[static_cast<size_t>(player)].bindings;
    bindings.Store(action, primary ? 0 : 1, KeyCodeOfRow(row), KeyName(row), ActionName(action));
    // The count is 2 whichever slot was stored, so a secondary key in slot 1 is counted even
    // without a primary one.
    bindings.counts[action] = 2;
    return 3;
}

// Accepts players up to kMaxPlayers, polled or not. With both action states cleared, no release is
// reported for actions that were held.
void InputManager::ClearBindings(int player) {
    if (player < 0 || player >= kMaxPlayers) {
        return;
    }
    PlayerInput& input = players_[static_cast<size_t>(player)];
    input.bindings = ActionBindings{};
    input.pressTime.fill(0);
    input.actionDown.fill(false);
    input.actionDownBefore.fill(false);
}

}  // namespace velquin
