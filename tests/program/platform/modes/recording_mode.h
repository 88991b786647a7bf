// A game mode that writes every call it gets into a shared log, for tests of
// the frame order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "program/platform/modes/game_mode.h"
#include "program/platform/modes/mode_manager.h"

namespace velquin::testing {

// Appends its name, a colon and the call's name to a log that the test owns, so that modes sharing
// one log show their calls in a single order. The log is held by reference and written even from
// the destructor, so it must outlive the mode. Entering and leaving also call SetRunning and
// SetClosed, and Calc runs onCalc, if one is set, after its entry.
class RecordingMode : public GameMode {
  public:
    RecordingMode(Display* display, std::string name, std::vector<std::string>& log,
                  int32_t modeKind = 0)
        : GameMode(display), name_(std::move(name)), log_(log) {
        kind = modeKind;
    }
    ~RecordingMode() override { log_.push_back(name_ + ":Delete"); }

    void Enter() override {
        log_.push_back(name_ + ":Enter");
        SetRunning();
    }
    void Exit() override {
        log_.push_back(name_ + ":Exit");
        SetClosed();
    }
    void Calc() override {
        log_.push_back(name_ + ":Calc");
        if (onCalc) {
            onCalc();
        }
    }
    void Draw() override {
        log_.push_back(name_ + ":Draw");
        if (drawMarksDirty) {
            // The acquire is paired with a release before Draw returns, so the flag is raised
            // while the frame is being drawn.
            AcquireModeManager(nullptr, nullptr)->dirty = true;
            ReleaseModeManager();
        }
    }

    bool drawMarksDirty = false;
    std::function<void()> onCalc;

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace velquin::testing
