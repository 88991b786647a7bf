// The sample game's menu library ("Menus.dll"): the functions behind the
// title screen "intro", the menu over the play screen "replay_menu", the
// "gameover" screen and the "help" screen. Buttons are chosen by a left click
// while the pointer is in them; keys do the same for the usual choice.
#include <cstdint>
#include <utility>

#include "engine_services.h"
#include "menu_functions.h"
#include "plugin_export.h"

namespace {

using velquin::EngineServices;
using velquin::MenuButton;
using velquin::MenuParams;

constexpr int32_t kGameScope = 0;
constexpr int32_t kSettingsScope = 1;
constexpr int32_t kAttack1 = 6;
constexpr int32_t kEscape = 14;
constexpr const char* kStartMapVariable = "StartMap";
constexpr const char* kHeroineVariable = "QuessaHandle";
constexpr const char* kIntro = "intro";
constexpr const char* kReplayMenu = "replay_menu";
constexpr const char* kGameOver = "gameover";
constexpr const char* kHelp = "help";
// The hovered button is lit by a half-transparent fill of this 5-6-5 colour.
constexpr int32_t kHighlight = (25 << 11) | (44 << 5) | 12;

enum class Choice { kNone, kNewGame, kLoad, kQuit, kGoOn, kQuitToIntro };

// The button the pointer is in, and where it lies.
struct Hover {
    Choice choice = Choice::kNone;
    MenuButton area{};
};

Hover& Hovered() {
    static Hover hover;
    return hover;
}

void Point(MenuButton* const* button, Choice choice) {
    Hovered() = {choice, **button};
}

bool Triggered(const EngineServices* services, int32_t action) {
    return services->IsActionTriggered(action, 0);
}

bool Clicked(const EngineServices* services, Choice choice) {
    return Hovered().choice == choice && services->WasLeftMouseReleased();
}

// A new game: the heroine that play creates goes to the map that the
// settings variable "StartMap" names, at the spot and on the layer that
// "StartX", "StartY" and "StartLayer" give.
void StartPlay(const EngineServices* services) {
    const char* startMap = services->GetStringVariable(kSettingsScope, kStartMapVariable);
    if (startMap == nullptr || *startMap == '\0') {
        return;
    }
    services->OpenPlayMode(0, 0);
    const auto heroine =
        static_cast<uint32_t>(services->GetIntVariable(kGameScope, kHeroineVariable));
    const uint32_t mapName = services->AddName(startMap);
    services->SendObjectMessage(heroine, "CHANGEMAP", 0, mapName);
    services->ReleaseName(mapName);
    for (const auto& [message, setting] :
         {std::pair{"SETPOSX", "StartX"}, {"SETPOSY", "StartY"}, {"SETLAYER", "StartLayer"}}) {
        services->SendObjectMessage(heroine, message, 0,
                                    services->GetIntVariable(kSettingsScope, setting));
    }
    services->CloseMenu(kIntro, 0);
}

// Leaves the play screen (when there is one) for a new title screen.
void ReturnToIntro(const EngineServices* services, const char* closing) {
    services->ClosePlayMode(0);
    services->CloseMenu(closing, 0);
    services->PushMenu(kIntro, nullptr);
}

}  // namespace

VELQUIN_EXPORT void MenusEnter(const EngineServices* /*services*/, MenuParams* /*params*/) {
    Hovered() = {};
}

VELQUIN_EXPORT void MenusDraw(const EngineServices* services, MenuParams* /*params*/) {
    const Hover& hover = Hovered();
    if (hover.choice != Choice::kNone) {
        services->FillScreenRectHalf(hover.area.left, hover.area.top, hover.area.right,
                                     hover.area.bottom, kHighlight);
    }
}

VELQUIN_EXPORT void MenusLeaveButton(const EngineServices* /*services*/, MenuButton** /*button*/) {
    Hovered() = {};
}

VELQUIN_EXPORT void MenusPointNewGame(const EngineServices* /*services*/, MenuButton** button) {
    Point(button, Choice::kNewGame);
}

VELQUIN_EXPORT void MenusPointLoad(const EngineServices* /*services*/, MenuButton** button) {
    Point(button, Choice::kLoad);
}

VELQUIN_EXPORT void MenusPointQuit(const EngineServices* /*services*/, MenuButton** button) {
    Point(button, Choice::kQuit);
}

VELQUIN_EXPORT void MenusPointGoOn(const EngineServices* /*services*/, MenuButton** button) {
    Point(button, Choice::kGoOn);
}

VELQUIN_EXPORT void MenusPointQuitToIntro(const EngineServices* /*services*/, MenuButton** button) {
    Point(button, Choice::kQuitToIntro);
}

// New game (or ATTACK1) starts play; Quit (or ESCAPE) closes the title
// screen, the last mode, which ends the program. Load has no screen yet.
VELQUIN_EXPORT void IntroCalc(const EngineServices* services, MenuParams* /*params*/) {
    if (Triggered(services, kAttack1) || Clicked(services, Choice::kNewGame)) {
        StartPlay(services);
    } else if (Triggered(services, kEscape) || Clicked(services, Choice::kQuit)) {
        services->ClosePlayMode(0);
        services->CloseMenu(kIntro, 0);
    }
}

// ESCAPE, ATTACK1 or Go on returns to play; Quit to the title ends play.
VELQUIN_EXPORT void ReplayCalc(const EngineServices* services, MenuParams* /*params*/) {
    if (Clicked(services, Choice::kQuitToIntro)) {
        ReturnToIntro(services, kReplayMenu);
    } else if (Triggered(services, kEscape) || Triggered(services, kAttack1) ||
               Clicked(services, Choice::kGoOn)) {
        services->CloseMenu(kReplayMenu, 0);
    }
}

VELQUIN_EXPORT void GameOverCalc(const EngineServices* services, MenuParams* /*params*/) {
    if (Triggered(services, kEscape) || Triggered(services, kAttack1) ||
        services->WasLeftMouseReleased()) {
        ReturnToIntro(services, kGameOver);
    }
}

VELQUIN_EXPORT void HelpCalc(const EngineServices* services, MenuParams* /*params*/) {
    if (Triggered(services, kEscape)) {
        services->CloseMenu(kHelp, 0);
    }
}
