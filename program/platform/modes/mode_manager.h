// The stack of open game modes, driven once per frame.
//
// Modes are kept oldest first. Each frame deletes the modes that closed, draws
// the running ones oldest first into one back buffer, presents it, then enters
// the new ones and calculates the running ones newest first.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>

#include "program/platform/modes/game_mode.h"

namespace os {
class Window;
}

namespace velquin {

class Conversation;
class ChoiceBox;
class ConversationMode;
class Display;
struct ScreenSize;
class MenuMode;
class NoticeMode;
class PlayMode;
class TextInputMode;
class TextWriter;

class ModeManager {
  public:
    ModeManager(Display* screen, Display* back);
    virtual ~ModeManager();

    ModeManager(const ModeManager&) = delete;
    ModeManager& operator=(const ModeManager&) = delete;

    void SetDisplay(Display* screen);
    // Starts over on these displays (the back display may be null).
    void UseDisplays(Display* screen, Display* back);

    // Appends a mode built by an open operation; the manager owns it from now on.
    void AppendMode(GameMode* mode, bool makeActive);
    // The display a new mode is built on: the back display when there is one.
    Display* ModeDisplay() const;

    // The operations that make or find a mode of one kind are defined beside
    // that mode (the menu mode, the play mode), so that the manager's own code
    // knows no mode but the base and the rooms of the modes build on this one.
    MenuMode* OpenMenu(const char* name, const int32_t* params);
    // Appended and made active; null, making nothing, while a play mode exists.
    PlayMode* OpenPlayMode();
    // Appended and made active, showing the conversation from the start entry
    // in the font (null: the default font).
    ConversationMode* OpenConversation(const Conversation* conversation, uint32_t startId,
                                       TextWriter* font);
    // Appended and made active: a line typed into the caller's buffer, which
    // must hold maxLength characters and the terminator; the done flag (may
    // be null) becomes 1 when the mode is deleted. No face when null.
    TextInputMode* OpenTextInput(const char* prompt, char* buffer, int32_t maxLength, uint8_t* done,
                                 const char* face);
    // Appended and made active: the question and a row of `count` answers;
    // the result (may be null) receives 1 to count, or -1 when cancelled.
    ChoiceBox* OpenChoiceBox(const char* question, int32_t count, const char* const* choices,
                             int32_t* result, const char* face);
    // Appended and made active: the text (cut to 254 characters) until
    // player 0 presses ATTACK1; null font: the default font.
    NoticeMode* OpenNotice(const char* text, TextWriter* font);
    // Appended but not made active: the text at the top of the screen for 7
    // seconds.
    NoticeMode* OpenTimedNotice(const char* text);

    MenuMode* FindMenu(std::string_view name) const;
    // The oldest timed notice that is new or running; null when none is.
    NoticeMode* FindTimedNotice() const;
    void CloseMode(GameMode* mode);
    bool Update();
    // The back display's picture onto the screen display, presented now.
    void PresentBackBuffer();

    // Deletes every mode (newest last), leaving the list empty.
    void DeleteAllModes();

    const std::list<GameMode*>& Modes() const { return modes_; }
    GameMode* ActiveMode() const { return activeMode_; }
    void SetActiveMode(GameMode* mode) { activeMode_ = mode; }

    os::Window* window = nullptr;
    bool dirty = false;
    bool noBackDisplay = true;
    int32_t presentArgument = 0;

  private:
    void DeleteClosedAndDrawRunning();
    void PresentFrame();
    void EnterAndCalcNewestFirst();
    void PollInput();

    GameMode* activeMode_ = nullptr;
    std::list<GameMode*> modes_;
    Display* screenDisplay_ = nullptr;
    Display* backDisplay_ = nullptr;
};

// The program's manager: the start-up's, or one acquired now for the program
// without displays (the services make it on first use).
ModeManager& ProgramModeManager();

// The display every mode draws into, on which the program's fonts and text
// boxes are built; null without a mode manager.
Display* ProgramModeDisplay();

// The size of that display's back buffer, where the input manager finds the
// screen's edges; 0 by 0 without one.
ScreenSize ModeDisplaySize();

// The one manager, made on first use; each call counts one more user.
ModeManager* AcquireModeManager(Display* screen, Display* back);
// One user less; at zero every mode is deleted and the displays forgotten, but
// the manager stays.
void ReleaseModeManager();
// Users counted now (for tests and the shut-down's checks).
int ModeManagerUseCount();

}  // namespace velquin
