// The keyboard, the joysticks and the mouse as the bound actions of up to four
// players, the state of the named keys, the mouse position and the queue of
// typed characters.
//
// Everything is polled once per frame; the window procedure feeds typed
// characters and mouse moves in between. Per-player queries answer false or 0
// for a player outside the player count, and every query answers so for an
// action, key row or player out of range.
#pragma once

#include <array>
#include <cstdint>

#include "program/platform/input/joysticks.h"
#include "program/platform/input/key_code.h"
#include "program/platform/input/player_input.h"

namespace os {
class KeyboardSnapshot;
struct WindowMessage;
}  // namespace os

namespace velquin {

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};

class InputManager {
  public:
    static constexpr int kMaxPlayers = 4;
    static constexpr int kTypedQueueSize = 10;
    // A held auto-repeat action triggers again once held longer than this.
    static constexpr uint32_t kAutoRepeatDelay = 500;
    // Pointer positions this close to an edge reset that axis's offset.
    static constexpr int32_t kEdgeMargin = 20;

    InputManager();

    void Poll();

    bool IsActionTriggered(int action, int player) const;
    bool IsActionDown(int action, int player) const;
    // Milliseconds since the press; 0 while up.
    uint32_t GetActionHeldTime(int action, int player) const;
    bool IsActionReleased(int action, int player) const;

    bool IsKeyDown(int row, int player) const;
    bool IsKeyReleased(int row, int player) const;
    // Down now, or pressed since it was last asked about.
    bool IsKeyCodeDown(KeyCode code);

    // The action's three bound key names in slot order, and its binding count;
    // null and 0 for an action or player out of range.
    const char* const* GetActionBindings(int player, int action, int32_t* count) const;
    // The last key seen down and its row (null and 0 when none).
    const char* GetLastKey(int player, int32_t* row) const;
    void ClearLastKey(int player);

    // Negative counts become 1, counts above 4 become 4; 0 polls nobody.
    void SetPlayerCount(int count);
    int GetPlayerCount() const { return playerCount_; }

    void HandleWindowMessage(const os::WindowMessage& message);

    // The typed-character queue: false when full (the character is dropped).
    bool PushTypedChar(uint8_t character);
    // The oldest typed character, 0 when none waits.
    uint8_t PopTypedChar();

    // The pointer as plug-ins see it: the last mouse move plus the offsets
    // that SetMousePos leaves, until a move near an edge resets them.
    int32_t GetMouseX() const { return mouseX_ + mouseXOffset_; }
    int32_t GetMouseY() const { return mouseY_ + mouseYOffset_; }
    void SetMousePos(int32_t x, int32_t y);
    // Where the screen's edges are; none (every position is at an edge) until
    // set. Whoever makes the manager for the program sets the mode display's
    // back buffer (ModeDisplaySize).
    using ScreenSizeSource = ScreenSize (*)();
    void SetScreenSizeSource(ScreenSizeSource source) { screenSize_ = source; }

    // Replaces the player's bindings with the file's; false (bindings kept)
    // for a player outside the count or a file missing or damaged.
    bool LoadBindings(const char* path, int player);
    // False for a player outside the count or a file that cannot be written.
    bool SaveBindings(const char* path, int player) const;
    // Binds the key row to slot 0 (primary) or 1; 3, or 0 for a bad argument.
    int BindKey(int action, int row, bool primary, int player);
    void ClearBindings(int player);

  private:
    bool IsPolled(int player) const { return player >= 0 && player < playerCount_; }
    const PlayerInput* PolledAction(int action, int player) const;
    const PlayerInput* PolledKey(int row, int player) const;
    bool IsKeyCodeDown(KeyCode code, os::KeyboardSnapshot& keys) const;
    void PollActions(PlayerInput& input, int player, os::KeyboardSnapshot& keys);
    void ScanKeys(PlayerInput& input, os::KeyboardSnapshot& keys);
    void MoveMouse(int32_t x, int32_t y);

    Joysticks joysticks_;
    std::array<PlayerInput, kMaxPlayers> players_{};
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
    int32_t mouseXOffset_ = 0;
    int32_t mouseYOffset_ = 0;
    int32_t playerCount_ = 2;
    std::array<uint8_t, kTypedQueueSize> typed_{};
    ScreenSizeSource screenSize_;
};

// The one manager: made by the first acquisition, destroyed by the last release.
InputManager* AcquireInputManager();
void ReleaseInputManager();

}  // namespace velquin
