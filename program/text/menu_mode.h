// The menu mode: a screen described by a menu file and driven by plug-in
// functions. Until menu files are read, every menu is a plain screen that
// closes on player 0's ESCAPE action, so that the program can start, show its
// window and end.
#pragma once

#include <string>

#include "program/platform/game_mode.h"

namespace velquin {

class MenuMode : public GameMode {
  public:
    explicit MenuMode(Display* display);

    bool Load(const char* name);
    void SetParams(const void* params) { params_ = params; }
    const std::string& Name() const { return name_; }

    void Enter() override;
    void Exit() override { SetClosed(); }
    void Calc() override;
    void Draw() override;

  private:
    std::string name_;
    const void* params_ = nullptr;
};

}  // namespace velquin
