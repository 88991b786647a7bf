// Menus driven by the real mode manager, headless: a memory display, the
// input manager with HELP on a key and the pointer moved through window
// messages, menus built from menu files made in memory whose functions are
// the MenuTester plug-in's logging ones.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "os/audio/mixer.h"
#include "os/files/game_files.h"
#include "os/input/keyboard.h"
#include "os/video/window.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/text/menus/menu_file.h"
#include "program/text/modes/menu_mode.h"
#include "program/world/objects/plugin_dll.h"
#include "program/world/objects/plugin_registry.h"
#include "tests/program/text/modes/menu_tester/menu_tester_exports.h"

namespace velquin::testing {

inline constexpr uint32_t kHelpKey = 0x41;  // A
inline constexpr int kHelpRow = 32;

// The log lines of a test plug-in since the last call.
inline std::vector<std::string> TakeLog(const char* library, const char* logName,
                                        const char* clearName) {
    PluginDll tester;  // shares the module the registry loaded
    std::vector<std::string> lines;
    if (!tester.Load(library)) {
        return lines;
    }
    auto log = reinterpret_cast<MenuTesterLogFunction>(tester.GetExport(logName));
    auto clear = reinterpret_cast<MenuTesterClearLogFunction>(tester.GetExport(clearName));
    std::istringstream text(log());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    clear();
    return lines;
}

inline std::vector<std::string> TakeMenuLog() {
    return TakeLog(kMenuTesterLibrary, kMenuTesterLog, kMenuTesterClearLog);
}

// A version-2 menu of MenuTester with its four functions and no content.
inline MenuFile TesterMenu() {
    MenuFile file;
    file.version = 2;
    file.library = kMenuTesterLibrary;
    file.enter = "TesterEnter";
    file.calc = "TesterCalc";
    file.draw = "TesterDraw";
    file.exit = "TesterExit";
    return file;
}

// A button of MenuTester's callbacks, anchored to no picture.
inline MenuFileButton TesterButton(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {-1,
            left,
            top,
            right,
            bottom,
            "TesterButtonEnter",
            "TesterButtonDuring",
            "TesterButtonExit"};
}

class MenuModeTest : public ::testing::Test {
  protected:
    MenuModeTest() : display_(nullptr, 0) {}

    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::ResetKeyState();
        // The menus' music plays into a mix nobody pulls, not a sound card.
        os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
        savedFormat_ = Pixel16Format;
        Pixel16Format = 2;
        ASSERT_TRUE(display_.SetMode(320, 240, 16, false));
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        CreateServiceTables();
        input_ = AcquireInputManager();
        Program().inputManager = input_;
        input_->BindKey(action::kHelp, kHelpRow, true, 0);
        ASSERT_TRUE(LoadedPlugins().AddPlugin(kMenuTesterLibrary)) << "held for the logs";
        TakeMenuLog();
    }

    void TearDown() override {
        manager_->DeleteAllModes();
        ReleaseModeManager();
        Program().modeManager = nullptr;
        Program().inputManager = nullptr;
        ReleaseInputManager();
        DeleteServiceTables();
        LoadedPlugins().UnloadAll();
        EXPECT_EQ(SpriteCacheUseCount(), 0) << "every picture and font is given back";
        Pixel16Format = savedFormat_;
        os::ResetKeyState();
        os::InstallSharedMixer(nullptr);
    }

    // A menu built from the file, appended and made active like an opened
    // one, with a copy of the parameter words (none when empty).
    MenuMode* Open(const MenuFile& file, const std::string& name = "test",
                   std::vector<int32_t> params = {}) {
        auto* menu = new MenuMode(manager_->ModeDisplay());
        manager_->AppendMode(menu, true);
        menu->Build(name, file);
        menu->SetParams(params.empty() ? nullptr : params.data());
        return menu;
    }

    // One frame, with the key pressed before it (0: none) and let go after.
    std::vector<std::string> Frame(uint32_t key = 0) {
        if (key != 0) {
            os::RecordKeyEvent(key, true);
        }
        manager_->Update();
        if (key != 0) {
            os::RecordKeyEvent(key, false);
        }
        return TakeMenuLog();
    }

    // Moves the pointer, then runs a frame.
    std::vector<std::string> PointAt(int32_t x, int32_t y) {
        input_->HandleWindowMessage(
            {os::MessageKind::MouseMove, 0, static_cast<int32_t>((y << 16) | (x & 0xFFFF))});
        return Frame();
    }

    int32_t UsesOf(const char* library) const {
        PluginRegistry& plugins = LoadedPlugins();
        return plugins.UseCount(plugins.FindPlugin(library));
    }

    RawDisplay display_;
    ModeManager* manager_ = nullptr;
    InputManager* input_ = nullptr;

  private:
    int32_t savedFormat_ = 2;
};

}  // namespace velquin::testing
