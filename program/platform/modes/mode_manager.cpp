/*
 * Keeps the screen modes in the order they were appended, owns them and drives them once per
 * Update. A frame deletes closed modes, draws the running ones oldest first, presents the result
 * if it was marked dirty, polls input unless the play mode is active, then enters and calculates
 * modes newest first. The manager is shared and counted: each mode holds a use of it, and
 * releasing the last use empties it.
 */
#include "program/platform/modes/mode_manager.h"

#include "program/core/program_state.h"
#include "program/core/shared_instance.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/surfaces/surface.h"

namespace velquin {
namespace {

SharedInstance<ModeManager>& Instance() {
    static SharedInstance<ModeManager> instance;
    return instance;
}

// The null test matters: with no active mode and no play mode, both pointers would be null and
// compare equal.
bool IsPlayModeActive(const GameMode* active) {
    return active != nullptr && active == Program().playMode;
}

}  // namespace

ModeManager* AcquireModeManager(Display* screen, Display* back) {
    // Must be asked before Acquire adds the caller as a user. An emptied manager still exists but
    // has no displays, so it is given the new ones below; one that has users is left as it is.
    bool emptied = Instance().Get() != nullptr && Instance().Users() == 0;
    ModeManager* manager = Instance().Acquire(screen, back);
    if (emptied) {
        manager->UseDisplays(screen, back);
    }
    return manager;
}

// At zero users the manager is only emptied: its modes are deleted and it lets
// go of the displays, which may be deleted next; the next acquisition gives it
// new ones.
void ReleaseModeManager() {
    if (Instance().Release()) {
        Instance().Get()->DeleteAllModes();
        Instance().Get()->UseDisplays(nullptr, nullptr);
    }
}

int ModeManagerUseCount() {
    return Instance().Users();
}

ModeManager& ProgramModeManager() {
    ProgramState& program = Program();
    // The use is taken once and kept in the program state; later calls add none.
    if (program.modeManager == nullptr) {
        program.modeManager = AcquireModeManager(nullptr, nullptr);
    }
    return *program.modeManager;
}

Display* ProgramModeDisplay() {
    ModeManager* modes = Program().modeManager;
    return modes != nullptr ? modes->ModeDisplay() : nullptr;
}

ScreenSize ModeDisplaySize() {
    Display* display = ProgramModeDisplay();
    Surface* back = display != nullptr ? display->GetBackBuffer() : nullptr;
    return back != nullptr ? ScreenSize{back->width, back->height} : ScreenSize{};
}

ModeManager::ModeManager(Display* screen, Display* back) {
    UseDisplays(screen, back);
}

ModeManager::~ModeManager() {
    DeleteAllModes();
}

void ModeManager::UseDisplays(Display* screen, Display* back) {
    backDisplay_ = back;
    noBackDisplay = back == nullptr;
    dirty = false;
    window = nullptr;
    SetDisplay(screen);
}

void ModeManager::SetDisplay(Display* screen) {
    activeMode_ = nullptr;
    screenDisplay_ = screen;
}

Display* ModeManager::ModeDisplay() const {
    return backDisplay_ != nullptr ? backDisplay_ : screenDisplay_;
}

void ModeManager::DeleteAllModes() {
    activeMode_ = nullptr;
    // Unlink before deleting: a mode's destructor releases the manager, which
    // may come back here when it was the last user.
    while (!modes_.empty()) {
        GameMode* mode = modes_.front();
        modes_.pop_front();
        delete mode;
    }
}

// The manager takes ownership and later deletes the mode, so a mode must be appended only once.
void ModeManager::AppendMode(GameMode* mode, bool makeActive) {
    if (mode == nullptr) {
        return;
    }
    modes_.push_back(mode);
    if (makeActive) {
        activeMode_ = mode;
    }
}

void ModeManager::CloseMode(GameMode* mode) {
    if (mode == nullptr) {
        return;
    }
    // The mode is only marked here; a later Update deletes it, so the pointer can still be used
    // for Exit and the search below.
    mode->state = ModeState::Closed;
    mode->Exit();
    if (mode == activeMode_) {
        activeMode_ = nullptr;
        for (GameMode* other : modes_) {
            bool live = other->state == ModeState::New || other->state == ModeState::Running;
            // The search does not stop at the first match: with A, B and C running, closing an
            // active C enters A, then B, and B stays active. Notices are passed over.
            if (other != mode && live && other->kind != kNoticeMode) {
                other->redrawCount = 3;
                activeMode_ = other;
                other->Enter();
            }
        }
    }
    PollInput();
}

bool ModeManager::Update() {
    if (modes_.empty()) {
        return false;
    }
    DeleteClosedAndDrawRunning();
    PresentFrame();
    // Cleared before the calculation step, so a mark set there lasts until the next frame is
    // presented.
    dirty = false;
    if (!IsPlayModeActive(activeMode_)) {
        PollInput();
    }
    EnterAndCalcNewestFirst();
    return true;
}

void ModeManager::DeleteClosedAndDrawRunning() {
    for (auto it = modes_.begin(); it != modes_.end();) {
        GameMode* mode = *it;
        if (mode->state == ModeState::Closed) {
            // Unlinking the mode and clearing activeMode_ come before the delete, so neither keeps
            // a pointer to a deleted mode.
            it = modes_.erase(it);
            if (mode == activeMode_) {
                activeMode_ = nullptr;
            }
            delete mode;
            continue;
        }
        if (mode->state == ModeState::Running) {
            mode->Draw();
        }
        ++it;
    }
}

void ModeManager::PresentFrame() {
    if (dirty) {
        PresentBackBuffer();
    }
}

void ModeManager::PresentBackBuffer() {
    Surface* screen = screenDisplay_ != nullptr ? screenDisplay_->GetBackBuffer() : nullptr;
    if (screen == nullptr) {
        return;
    }
    Surface* back = backDisplay_ != nullptr ? backDisplay_->GetBackBuffer() : nullptr;
    // Nothing is copied when both displays share one surface or there is no back display; the
    // screen is still presented.
    if (back != nullptr && back != screen) {
        back->Draw(screen, 0, 0, false, 0);
    }
    screenDisplay_->Present(presentArgument);
}

void ModeManager::EnterAndCalcNewestFirst() {
    // Modes opened during the walk are appended behind it and wait a frame;
    // the walk holds each node itself, so appending never shifts it.
    for (auto it = modes_.end(); it != modes_.begin();) {
        GameMode* mode = *--it;
        if (mode->state == ModeState::New) {
            mode->Enter();
        }
        // Tested after Enter, so a new mode that became running there calculates in the same
        // frame; Update first draws it in the next.
        if (mode->state == ModeState::Running) {
            mode->Calc();
        }
    }
}

void ModeManager::PollInput() {
    if (InputManager* input = Program().inputManager) {
        input->Poll();
    }
}

}  // namespace velquin
