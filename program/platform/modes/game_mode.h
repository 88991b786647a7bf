// The base of every screen state: menus, movies, conversations, the play mode,
// text input, notices and choice boxes.
#pragma once

#include <cstdint>

namespace velquin {

class Display;

enum class ModeState : int32_t { New = 1, Running = 2, Closed = 3 };

enum GameModeKind : int32_t {
    kMenuMode = 1,
    kMovieMode = 2,
    kConversationMode = 3,
    kPlayMode = 4,
    kTextInputMode = 5,
    kNoticeMode = 6,
    kChoiceBox = 7,
};

class GameMode {
  public:
    // Every mode holds the mode manager while it exists.
    explicit GameMode(Display* display);
    virtual ~GameMode();

    GameMode(const GameMode&) = delete;
    GameMode& operator=(const GameMode&) = delete;

    virtual void Unload() {}
    virtual void Calc() {}
    virtual void Draw() {}
    // Derived modes become running here.
    virtual void Enter() {}
    // Derived modes close here.
    virtual void Exit() {}

    void SetClosed() { state = ModeState::Closed; }
    void SetRunning() { state = ModeState::Running; }

    // A mode draws while this is not 0; the manager sets it to 3 when the mode
    // becomes active again.
    int32_t redrawCount = 1;
    ModeState state = ModeState::New;
    Display* display;
    int32_t kind = 0;
};

}  // namespace velquin
