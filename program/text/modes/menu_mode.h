// The menu mode: a screen described by a menu file and driven by plug-in
// functions. Until menu files are read, every menu is a plain framed screen
// showing the picture of its name ("art\intro.pcx" for "intro") when there is
// one, and closes on player 0's ESCAPE action, so that the program can start,
// show its window and end. Player 0's ATTACK1 action starts play on the map
// that the settings variable "StartMap" names, when there is one.
#pragma once

#include <string>

#include "program/platform/modes/game_mode.h"

namespace velquin {

class ModeManager;
class SpriteCache;
class Surface;

class MenuMode : public GameMode {
  public:
    explicit MenuMode(Display* display);
    ~MenuMode() override;

    bool Load(const char* name);
    void SetParams(const void* params) { params_ = params; }
    const std::string& Name() const { return name_; }

    void Enter() override;
    void Exit() override { SetClosed(); }
    void Calc() override;
    void Draw() override;

  private:
    bool StartPlay(ModeManager& manager);

    std::string name_;
    const void* params_ = nullptr;
    // The menu's picture, held from the sprite cache while the mode exists.
    SpriteCache* cache_;
    Surface* picture_ = nullptr;
};

}  // namespace velquin
