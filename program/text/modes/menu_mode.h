// The menu mode: a full-screen or overlay screen described by a menu file
// (background colour, pictures, texts in bitmap fonts, buttons, a pointer
// image, music) whose behaviour lies in plug-in functions named by the file:
// the menu's Enter, Calc, Draw and Exit, and each button's Enter, During and
// Exit callbacks. Every call into plug-in code runs with the menu's own name,
// image and animation tables current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/include/menu_functions.h"
#include "program/platform/modes/game_mode.h"
#include "program/text/modes/mode_tables.h"

namespace velquin {

class MidiPlayer;
class ModeManager;
class SpriteCache;
class Surface;
class TextWriter;
struct MenuFile;

struct MenuPicture {
    int32_t x = 0;
    int32_t y = 0;
    int32_t drawKind = 0;
    Surface* image = nullptr;  // held from the sprite cache; null: not drawn
};

struct MenuText {
    int32_t x = 0;
    int32_t y = 0;
    int32_t font = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    std::string text;  // empty: not drawn
};

// Draws the picture's image onto the surface by its draw kind: 1
// transparent, 2 half blended, 3 shadow, 5 additive, 6 subtractive, any
// other opaque.
void DrawMenuPicture(Surface* target, const MenuPicture& picture);

class MenuMode : public GameMode {
  public:
    // Holds the mode manager, the sprite cache (searching "art\menu" too) and
    // the MIDI player until Unload.
    explicit MenuMode(Display* display);
    ~MenuMode() override;

    // Reads the menu file of that name and builds the menu from it; when
    // there is none, closes this mode at once and answers false.
    bool Load(const char* name);
    // Builds the menu from a file read already: loads its library, resolves
    // its function names, loads its pictures and fonts, anchors its buttons.
    void Build(std::string_view name, const MenuFile& file);
    // Keeps a copy of the block's first `count` words (null: none). A block
    // whose count is not 1 to kMenuParamsMaxWords is refused: no copy.
    void SetParams(const int32_t* words);

    void Unload() override;
    void Calc() override;
    void Draw() override;
    void Enter() override;
    void Exit() override;
    // Follows the pointer over the buttons (only while this menu is active):
    // leaves the hovered button when the pointer left it, else enters every
    // button that holds the pointer, the last staying hovered.
    void HitTestButtons();

    const std::string& Name() const { return name_; }
    const MenuParams* Params() const { return params_.get(); }
    const std::vector<MenuPicture>& Pictures() const { return pictures_; }
    const std::vector<MenuButton>& Buttons() const { return buttons_; }
    const MenuButton* HoveredButton() const { return hovered_; }

  private:
    Surface* LoadPicture(const std::string& name);
    void LoadLibrary(const std::string& library);
    template <typename Function>
    Function Resolve(const std::string& exportName);
    void HoldServingLibrary(const char* exportName);
    void BuildButtons(const MenuFile& file);
    void PlayMusic();
    void Call(MenuFunction function);
    void Call(MenuButtonCallback callback, MenuButton* button);
    bool IsActive() const;
    void DrawTexts();

    std::string name_;
    ModeTables tables_;
    std::string midiSong_;
    std::unique_ptr<MenuParams> params_;
    // The menu's own library, and every other library that serves one of its
    // functions: each held from Build to Unload, so no function it calls can
    // be unloaded while the menu is open.
    std::string library_;
    std::vector<std::string> servingLibraries_;
    MenuFunction enter_ = nullptr;
    MenuFunction draw_ = nullptr;
    MenuFunction calc_ = nullptr;
    MenuFunction exit_ = nullptr;
    uint8_t red_ = 0;
    uint8_t green_ = 0;
    uint8_t blue_ = 0;
    std::vector<MenuPicture> pictures_;
    std::vector<MenuText> texts_;
    std::vector<MenuButton> buttons_;
    std::vector<std::unique_ptr<TextWriter>> fonts_;
    // At the last pointer position, drawn transparently.
    MenuPicture pointer_{0, 0, 1, nullptr};
    MenuButton* hovered_ = nullptr;
    MidiPlayer* midi_;
    ModeManager* manager_;
    SpriteCache* cache_;
    uint32_t cdTrack_ = 0;
    int32_t version_ = 0;
    bool unloaded_ = false;
};

}  // namespace velquin
