#include "program/text/modes/menu_mode.h"

#include "os/files/game_files.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/services/table/program_services.h"
#include "program/world/play/play_mode.h"

namespace velquin {
namespace {

struct Colour {
    uint8_t red, green, blue;
};

// The plain screen: a dark field inside a lighter frame.
constexpr Colour kField{16, 48, 64};
constexpr Colour kFrame{200, 176, 96};
constexpr int kFrameInset = 16;
constexpr int kFrameWidth = 4;

constexpr const char* kStartMapVariable = "StartMap";

}  // namespace

MenuMode::MenuMode(Display* modeDisplay) : GameMode(modeDisplay) {
    kind = kMenuMode;
    cache_ = AcquireSpriteCache(modeDisplay);
}

MenuMode::~MenuMode() {
    cache_->ReleaseImage(picture_);
    ReleaseSpriteCache();
}

bool MenuMode::Load(const char* name) {
    name_ = name != nullptr ? name : "";
    if (os::IsPlainName(name_)) {
        picture_ = cache_->LoadImage(name_ + ".pcx", false);
    }
    return true;
}

void MenuMode::Enter() {
    SetRunning();
    redrawCount = 1;
}

void MenuMode::Calc() {
    InputManager* input = Program().inputManager;
    ModeManager* manager = Program().modeManager;
    if (input == nullptr || manager == nullptr) {
        return;
    }
    if (input->IsActionTriggered(action::kAttack1, 0) && StartPlay(*manager)) {
        manager->CloseMode(this);
    } else if (input->IsActionTriggered(action::kEscape, 0)) {
        manager->CloseMode(this);
    }
}

// Opens the play mode on the map that the settings variable "StartMap" names;
// false when there is no such map to show.
bool MenuMode::StartPlay(ModeManager& manager) {
    const EngineServices& services = GetEngineServices();
    const char* startMap = services.GetStringVariable(kSettingsScope, kStartMapVariable);
    if (startMap == nullptr || !os::IsPlainName(startMap) || CurrentPlayMode() != nullptr) {
        return false;
    }
    PlayMode* play = manager.OpenPlayMode();
    if (play == nullptr) {
        return false;
    }
    play->MakeCurrent();
    const uint32_t map = services.LoadMap(startMap);
    Program().requestedMap = map;
    // Without a player to follow, the view starts at the map's top-left corner.
    services.SetCamera(services.GetScreenWidth() / 2, services.GetScreenHeight() / 2, map);
    return true;
}

void MenuMode::Draw() {
    Surface* target = display != nullptr ? display->GetBackBuffer() : nullptr;
    if (redrawCount == 0 || target == nullptr) {
        return;
    }
    uint32_t field = target->RgbToPixel(kField.red, kField.green, kField.blue);
    uint32_t frame = target->RgbToPixel(kFrame.red, kFrame.green, kFrame.blue);
    int w = target->width;
    int h = target->height;
    target->Clear(field);
    target->FillRect(kFrameInset, kFrameInset, w - kFrameInset, kFrameInset + kFrameWidth, frame);
    target->FillRect(kFrameInset, h - kFrameInset - kFrameWidth, w - kFrameInset, h - kFrameInset,
                     frame);
    target->FillRect(kFrameInset, kFrameInset, kFrameInset + kFrameWidth, h - kFrameInset, frame);
    target->FillRect(w - kFrameInset - kFrameWidth, kFrameInset, w - kFrameInset, h - kFrameInset,
                     frame);
    if (picture_ != nullptr) {
        picture_->Draw(target, w / 2, h / 2, true, 0);
    }
    if (picture_ != nullptr) {
        picture_->Draw(target, w / 2, h / 2, true, 0);
    }
    redrawCount = 0;
    if (Program().modeManager != nullptr) {
        Program().modeManager->dirty = true;
    }
}

// The manager's open and find operations for menus live beside the menu mode.
MenuMode* ModeManager::OpenMenu(const char* name, const void* params) {
    auto* menu = new MenuMode(ModeDisplay());
    AppendMode(menu, true);
    menu->Load(name);
    menu->SetParams(params);
    return menu;
}

MenuMode* ModeManager::FindMenu(std::string_view name) const {
    for (GameMode* mode : modes_) {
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
