// The screen shown while a saved game loads: a centred text box with
// "Loading Saved Game: <name>" in the default font and the progress bar
// "load-bar.pcx", drawn and presented at once, outside the frame loop, after
// each step of the load.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace velquin {

class PlayMode;
class Surface;
class TextBox;

class LoadScreen {
  public:
    LoadScreen(PlayMode& play, std::string_view saveName);
    ~LoadScreen();
    LoadScreen(const LoadScreen&) = delete;
    LoadScreen& operator=(const LoadScreen&) = delete;

    // One picture of the screen with the bar filled to `percent`; nothing
    // without the bar picture.
    void DrawLoadProgress(int percent);

  private:
    PlayMode& play_;
    std::string text_;
    std::unique_ptr<TextBox> box_;
    Surface* loadBar_ = nullptr;
    std::unique_ptr<Surface> work_;
};

}  // namespace velquin
