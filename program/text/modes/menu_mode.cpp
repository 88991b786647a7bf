/*
 * Runs a menu built from a menu file: pictures, texts, fonts, music and invisible button
 * rectangles, with callbacks found by name among the loaded plug-ins. OpenMenu appends the mode,
 * loads the file and then copies the caller's parameters; Build turns the file into the members
 * that later calls read. Calc compares the mouse with the last pointer position and sends enter,
 * during and exit calls to the buttons, and Draw paints the same state with the pointer on top.
 * Image, font, plug-in and manager holds are gathered while building and given back together in
 * Unload.
 */
#include "program/text/modes/menu_mode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "program/core/program_state.h"
#include "program/media/cd/cd_audio.h"
#include "program/media/music/midi_player.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/services/table/program_services.h"
#include "program/text/menus/menu_file.h"
#include "program/text/writer/text_writer.h"
#include "program/world/objects/plugin_registry.h"

namespace velquin {
namespace {

constexpr const char* kMenuArtFolder = "art\\menu";
constexpr const char* kHelpMenu = "help";

// Half-open on the right and bottom, so buttons that share an edge never both match: left 10 and
// right 20 cover x from 10 to 19.
bool Inside(const MenuButton& button, int32_t x, int32_t y) {
    return button.left <= x && x < button.right && button.top <= y && y < button.bottom;
}

// Negative coordinates centre the picture on the back buffer.
void Centre(MenuPicture& picture, const Surface* back) {
    if (picture.image == nullptr || back == nullptr) {
        return;
    }
    if (picture.x < 0) {
        picture.x = (back->width - picture.image->width) / 2;
    }
    if (picture.y < 0) {
        picture.y = (back->height - picture.image->height) / 2;
    }
}

// Tries the name as given, then below the music folder. The file is closed again at once; only
// whether it opens matters.
bool SongFileOpens(const std::string& song) {
    for (const std::string& name : {song, "music\\" + song}) {
        if (FILE* file = os::OpenGameFile(name, "rb")) {
            std::fclose(file);
            return true;
        }
    }
    return false;
}

}  // namespace

void DrawMenuPicture(Surface* target, const MenuPicture& picture) {
    Surface* image = picture.image;
    if (image == nullptr || target == nullptr) {
        return;
    }
    switch (picture.drawKind) {
        case 1:
            image->DrawTransparent(target, picture.x, picture.y, false, 0);
            break;
        case 2:
            image->DrawHalf(target, picture.x, picture.y, false);
            break;
        case 3:
            image->DrawShadow(target, picture.x, picture.y, false);
            break;
        case 5:
            image->DrawAdditive(target, picture.x, picture.y, false);
            break;
        case 6:
            image->DrawSubtractive(target, picture.x, picture.y, false);
            break;
        // Any other kind, 0 and 4 included, is drawn with the plain Draw.
        default:
            image->Draw(target, picture.x, picture.y, false, 0);
            break;
    }
}

// What is acquired here is released in Unload, not by member destructors, so a new acquisition
// needs its counterpart there.
MenuMode::MenuMode(Display* modeDisplay)
    : GameMode(modeDisplay),
      midi_(AcquireMidiPlayer()),
      manager_(AcquireModeManager(modeDisplay, nullptr)),
      cache_(AcquireSpriteCache(modeDisplay)) {
    cache_->AddSearchDirectory(kMenuArtFolder);
    kind = kMenuMode;
}

MenuMode::~MenuMode() {
    MenuMode::Unload();
}

// The name is kept also when the file is missing, so that the closed menu
// can still be found by it until it is deleted.
bool MenuMode::Load(const char* name) {
    name_ = name != nullptr ? name : "";
    const std::optional<MenuFile> file =
        name != nullptr ? LoadMenuFile(name) : std::optional<MenuFile>();
    // A null name takes this path too, with an empty name_.
    if (!file) {
        manager_->CloseMode(this);
        return false;
    }
    Build(name, *file);
    return true;
}

// A miss is remembered by the cache with a use of its own, given back here.
Surface* MenuMode::LoadPicture(const std::string& name) {
    Surface* image = cache_->LoadImage(name, false);
    if (image == nullptr) {
        cache_->ReleaseImageByName(name);
    }
    return image;
}

void MenuMode::LoadLibrary(const std::string& library) {
    // The name is kept only once AddPlugin has succeeded, because Unload gives back the library
    // named here.
    if (!library.empty() && LoadedPlugins().AddPlugin(library.c_str())) {
        library_ = library;
    }
}

// An export may come from a library other than the menu's own. This takes one hold on that
// library, however many functions it serves, so that its code stays loaded while the menu keeps
// pointers into it.
void MenuMode::HoldServingLibrary(const char* exportName) {
    PluginRegistry& plugins = LoadedPlugins();
    std::string serving = plugins.ExportLibrary(exportName);
    if (serving.empty() || serving == library_ ||
        std::find(servingLibraries_.begin(), servingLibraries_.end(), serving) !=
            servingLibraries_.end()) {
        return;
    }
    if (plugins.AddPlugin(serving.c_str())) {
        servingLibraries_.push_back(std::move(serving));
    }
}

// The export of the earliest-loaded library that has the name; null for an
// empty name or one that no loaded library exports.
template <typename Function>
Function MenuMode::Resolve(const std::string& exportName) {
    if (exportName.empty()) {
        return nullptr;
    }
    void* address = LoadedPlugins().FindExport(exportName.c_str());
    if (address == nullptr) {
        return nullptr;
    }
    HoldServingLibrary(exportName.c_str());
    return reinterpret_cast<Function>(address);
}

void MenuMode::Build(std::string_view name, const MenuFile& file) {
    name_ = name;
    version_ = file.version;
    red_ = file.red;
    green_ = file.green;
    blue_ = file.blue;
    // Only versions above 1 name a library and functions; for the others the callbacks stay null,
    // and Call skips them.
    const bool named = version_ > 1;
    if (named) {
        // The library goes in before the names are resolved, so that its exports can be found. One
        // loaded earlier still wins when both export the same name.
        LoadLibrary(file.library);
        enter_ = Resolve<MenuFunction>(file.enter);
        calc_ = Resolve<MenuFunction>(file.calc);
        draw_ = Resolve<MenuFunction>(file.draw);
        exit_ = Resolve<MenuFunction>(file.exit);
    }
    if (!file.pointer.empty()) {
        pointer_.image = LoadPicture(file.pointer);
    }
    midiSong_ = file.midiSong;
    if (midi_ != nullptr) {
        midi_->Load(midiSong_.c_str());
    }
    cdTrack_ = file.cdTrack;
    for (const MenuFileFont& font : file.fonts) {
        auto writer = std::make_unique<TextWriter>(display);
        writer->SetFont(font.name);
        writer->tinted = font.option != 0;
        // Texts pick their font by position in fonts_, so a writer is added for each font in the
        // file, in file order.
        fonts_.push_back(std::move(writer));
    }
    const Surface* back = display != nullptr ? display->GetBackBuffer() : nullptr;
    for (const MenuFilePicture& source : file.pictures) {
        MenuPicture picture{source.x, source.y, source.drawKind, LoadPicture(source.image)};
        // Centred before the buttons are built, since BuildButtons adds the final picture position
        // to their rectangles.
        Centre(picture, back);
        pictures_.push_back(picture);
    }
    for (const MenuFileText& source : file.texts) {
        texts_.push_back(
            {source.x, source.y, source.font, source.red, source.green, source.blue, source.text});
    }
    BuildButtons(file);
}

void MenuMode::BuildButtons(const MenuFile& file) {
    const bool named = version_ > 1;
    for (const MenuFileButton& source : file.buttons) {
        MenuButton button{source.left, source.top, source.right, source.bottom,
                          nullptr,     nullptr,    nullptr};
        if (named) {
            button.enter = Resolve<MenuButtonCallback>(source.enter);
            button.during = Resolve<MenuButtonCallback>(source.during);
            button.exit = Resolve<MenuButtonCallback>(source.exit);
        }
        // A valid picture index makes the rectangle relative to that picture: with the picture at
        // x 220, left 5 and right 45 become 225 and 265. With any other index the coordinates are
        // taken as screen positions.
        if (source.picture >= 0 && static_cast<size_t>(source.picture) < pictures_.size()) {
            const MenuPicture& anchor = pictures_[static_cast<size_t>(source.picture)];
            button.left += anchor.x;
            button.right += anchor.x;
            button.top += anchor.y;
            button.bottom += anchor.y;
        }
        // hovered_ points into this vector, so buttons must not be added once the menu is reacting
        // to the mouse; growth would move them.
        buttons_.push_back(button);
    }
}

void MenuMode::SetParams(const int32_t* words) {
    // The old block goes first, so after a null or refused one the menu functions receive null
    // parameters.
    params_.reset();
    if (words == nullptr) {
        return;
    }
    // The first word counts the whole block, itself included: a count of 3 copies 12 bytes, the
    // count and two values.
    const int32_t count = words[0];
    if (count < 1 || count > kMenuParamsMaxWords) {
        os::DebugLog("menu %s: parameter block of %d words refused (1 to %d are kept)",
                     name_.c_str(), count, kMenuParamsMaxWords);
        return;
    }
    params_ = std::make_unique<MenuParams>();
    // Words beyond the count read as zero.
    std::memset(params_.get(), 0, sizeof(MenuParams));
    std::memcpy(params_.get(), words, static_cast<size_t>(count) * sizeof(int32_t));
}

void MenuMode::Call(MenuFunction function) {
    if (function != nullptr) {
        function(&GetEngineServices(), params_.get());
    }
}

void MenuMode::Call(MenuButtonCallback callback, MenuButton* button) {
    if (callback != nullptr) {
        // The callback gets the address of a local copy, so changing that pointer does not change
        // which button is hovered.
        MenuButton* held = button;
        callback(&GetEngineServices(), &held);
    }
}

bool MenuMode::IsActive() const {
    return manager_->ActiveMode() == this;
}

// With the game's disc and CD music on, the menu's track (or the one playing); otherwise the
// menu's MIDI song, when it names one, started anew only when it is not the
// song playing now.
void MenuMode::PlayMusic() {
    if (CdAudio* disc = DiscMusic()) {
        // Track 0 names no track of its own. That case, and a track that is already the current
        // one, resumes the disc rather than starting over.
        if (cdTrack_ != 0 && static_cast<int>(cdTrack_) != disc->GetTrack()) {
            disc->PlayTrack(static_cast<int>(cdTrack_), true);
        } else {
            disc->Resume();
        }
        return;
    }
    if (midiSong_.empty() || midi_ == nullptr) {
        return;
    }
    if (CdAudio* cd = Program().cdAudio) {
        cd->Stop();
    }
    // The playing song is stopped only when the file of the new one opens, so a missing file does
    // not cut the music off.
    if (midiSong_ != midi_->GetSongName() && SongFileOpens(midiSong_)) {
        midi_->Stop(true);
    }
    if (midi_->GetState() != MidiPlayer::State::Playing) {
        midi_->Play(true);
    }
}

void MenuMode::Enter() {
    ModeTables::Scope tables(tables_);
    PlayMusic();
    Call(enter_);
    SetRunning();
    redrawCount = 1;
}

void MenuMode::Calc() {
    redrawCount = 1;
    ModeTables::Scope tables(tables_);
    // A menu covered by another mode takes no input and runs no calc function, but the count set
    // above still lets it be drawn.
    if (!IsActive()) {
        return;
    }
    const InputManager* input = Program().inputManager;
    if (input != nullptr && input->IsActionTriggered(action::kHelp, 0)) {
        manager_->OpenMenu(kHelpMenu, nullptr);
    }
    const int32_t x = input != nullptr ? input->GetMouseX() : 0;
    const int32_t y = input != nullptr ? input->GetMouseY() : 0;
    // HitTestButtons also calls during for a button the pointer stays on, so either branch makes
    // that call once per Calc.
    if (x == pointer_.x && y == pointer_.y) {
        if (hovered_ != nullptr) {
            Call(hovered_->during, hovered_);
        }
    } else {
        pointer_.x = x;
        pointer_.y = y;
        redrawCount = 1;
        HitTestButtons();
    }
    Call(calc_);
}

void MenuMode::HitTestButtons() {
    // Calc may have just opened the help menu above this one; the buttons then stay as they were.
    if (!IsActive()) {
        return;
    }
    if (hovered_ != nullptr) {
        MenuButton* button = hovered_;
        if (!Inside(*button, pointer_.x, pointer_.y)) {
            // Cleared before the exit callback runs, so the button already counts as left during
            // that call.
            hovered_ = nullptr;
            Call(button->exit, button);
        } else {
            Call(button->during, button);
        }
    }
    // While the pointer stays inside the hovered button, no other is looked at, so an overlapping
    // button cannot take over.
    if (hovered_ != nullptr) {
        return;
    }
    for (MenuButton& button : buttons_) {
        if (Inside(button, pointer_.x, pointer_.y)) {
            hovered_ = &button;
            Call(button.enter, &button);
        }
    }
}

void MenuMode::DrawTexts() {
    for (const MenuText& text : texts_) {
        // A text with a font index outside the list is skipped, not drawn in another font.
        if (text.text.empty() || text.font < 0 || static_cast<size_t>(text.font) >= fonts_.size()) {
            continue;
        }
        TextWriter& font = *fonts_[static_cast<size_t>(text.font)];
        // Texts can share a writer, so the colour is set again before each one.
        font.SetColor(text.red, text.green, text.blue);
        font.DrawMarkupText(text.text, text.x, text.y, 0, 0);
    }
}

void MenuMode::Draw() {
    if (redrawCount == 0 || display == nullptr) {
        return;
    }
    ModeTables::Scope tables(tables_);
    Surface* target = display->GetBackBuffer();
    if (target == nullptr) {
        return;
    }
    // Black means no clearing: the pictures then go over whatever the back buffer already holds.
    if (red_ != 0 || green_ != 0 || blue_ != 0) {
        target->Clear(target->RgbToPixel(red_, green_, blue_));
    }
    for (const MenuPicture& picture : pictures_) {
        DrawMenuPicture(target, picture);
    }
    DrawTexts();
    // Runs after the pictures and texts, so the function draws over them, and before the pointer,
    // which stays on top.
    Call(draw_);
    if (pointer_.image != nullptr && IsActive()) {
        DrawMenuPicture(target, pointer_);
    }
    manager_->dirty = true;
    --redrawCount;
}

void MenuMode::Exit() {
    ModeTables::Scope tables(tables_);
    // The mode is already marked closed when the exit function runs. Nothing is released here;
    // that waits for Unload.
    SetClosed();
    Call(exit_);
}

// Also run by the destructor; only the first run gives anything back.
void MenuMode::Unload() {
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    {
        ModeTables::Scope tables(tables_);
        for (const MenuPicture& picture : pictures_) {
            cache_->ReleaseImage(picture.image);
        }
        cache_->ReleaseImage(pointer_.image);
        pointer_.image = nullptr;
        // Cleared along with the buttons it points into.
        hovered_ = nullptr;
        fonts_.clear();
        texts_.clear();
        pictures_.clear();
        buttons_.clear();
        // The tables go while the sprite cache that their pictures came from
        // is still held.
        tables_.Delete();
        ReleaseModeManager();
        ReleaseSpriteCache();
        if (midi_ != nullptr) {
            ReleaseMidiPlayer();
        }
        PluginRegistry& plugins = LoadedPlugins();
        plugins.ReleasePlugin(library_.c_str());
        for (const std::string& serving : servingLibraries_) {
            plugins.ReleasePlugin(serving.c_str());
        }
        library_.clear();
        servingLibraries_.clear();
        // The libraries may be gone now, so no pointer into their code is kept; Call ignores null.
        enter_ = calc_ = draw_ = exit_ = nullptr;
    }
    params_.reset();
}

// The manager's open and find operations for menus live beside the menu mode.
MenuMode* ModeManager::OpenMenu(const char* name, const int32_t* params) {
    auto* menu = new MenuMode(ModeDisplay());
    // Appended before loading, because Load closes the mode through the manager when the file is
    // missing. The caller still gets the menu's pointer then, so a non-null result does not mean
    // the menu loaded.
    AppendMode(menu, true);
    menu->Load(name);
    menu->SetParams(params);
    return menu;
}

MenuMode* ModeManager::FindMenu(std::string_view name) const {
    for (GameMode* mode : modes_) {
        // The kind is what makes the cast below valid. With several menus of one name, the first
        // in the mode list is returned.
        if (mode->kind == kMenuMode) {
            auto* menu = static_cast<MenuMode*>(mode);
            if (name == menu->Name()) {
                return menu;
            }
        }
    }
    return nullptr;
}

}  // namespace velquin
