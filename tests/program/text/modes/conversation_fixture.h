// A conversation mode driven by the real mode manager, headless: a memory
// display, the input manager with keys pressed through the platform's
// keyboard, the fonts and arrows of the test game directory, and a
// conversation "talk" in the conversation manager, built in memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "os/files/game_files.h"
#include "os/input/keyboard.h"
#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/text/conversations/conversation_manager.h"
#include "program/text/modes/conversation_mode.h"
#include "program/text/writer/font_table.h"
#include "program/world/objects/plugin_dll.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/text/modes/conversation_tester/conversation_tester_exports.h"
#include "tools/picture_io/png_files.h"

namespace velquin::testing {

inline constexpr uint32_t kConversationStart = 200000;
// Virtual keys and their key-table rows.
inline constexpr uint32_t kAttackKey = 0x41;  // A
inline constexpr int kAttackRow = 32;
inline constexpr uint32_t kUpKey = 0x26;
inline constexpr int kUpRow = 17;
inline constexpr uint32_t kDownKey = 0x28;
inline constexpr int kDownRow = 19;

// One frame as the test saw it after the manager's update.
struct Shown {
    uint32_t id;
    int32_t pageStart;
    bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "(" << shown.id << ", " << shown.pageStart << ")";
}

// The screen as a PNG in the build's tests folder, for a person to look at.
inline void WriteScreenPicture(Surface& screen, const std::string& name) {
    tools::RgbPicture picture{screen.width, screen.height, {}};
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            uint8_t rgb[3];
            screen.PixelToRgb(screen.GetPixelChecked(x, y), rgb[0], rgb[1], rgb[2]);
            picture.rgb.insert(picture.rgb.end(), rgb, rgb + 3);
        }
    }
    EXPECT_TRUE(tools::WritePng(std::string(VELQUIN_TEST_DIR) + "/" + name, picture));
}

// The ConversationTester plug-in's log lines since the last call.
inline std::vector<std::string> TakeConversationLog() {
    PluginDll tester;  // shares the module the registry loaded
    std::vector<std::string> lines;
    if (!tester.Load(kConversationTesterLibrary)) {
        return lines;
    }
    auto log =
        reinterpret_cast<ConversationTesterLogFunction>(tester.GetExport(kConversationTesterLog));
    auto clear = reinterpret_cast<ConversationTesterClearLogFunction>(
        tester.GetExport(kConversationTesterClearLog));
    std::istringstream text(log());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    clear();
    return lines;
}

class ConversationModeTest : public ::testing::Test {
  protected:
    ConversationModeTest() : display_(nullptr, 0) {}

    void SetUp() override {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        os::ResetKeyState();
        os::FreezeClock(true);
        os::SetTickCount(kConversationStart);
        savedFormat_ = Pixel16Format;
        Pixel16Format = 2;
        ASSERT_TRUE(display_.SetMode(320, 240, 16, false));
        manager_ = AcquireModeManager(&display_, nullptr);
        Program().modeManager = manager_;
        CreateServiceTables();
        SettingsVariables()->SetString("DefaultFont", "font.npx");
        FontTables()->CreateFont("font.npx");
        input_ = AcquireInputManager();
        Program().inputManager = input_;
        input_->BindKey(action::kAttack1, kAttackRow, true, 0);
        input_->BindKey(action::kMoveUp, kUpRow, true, 0);
        input_->BindKey(action::kMoveDown, kDownRow, true, 0);
        conversations_ = AcquireConversationManager();
        talk_ = conversations_->Load("talk");
    }

    void TearDown() override {
        manager_->DeleteAllModes();
        // A play mode's frames leave its tables current; they are gone now.
        CurrentWorldTables() = WorldTables{};
        ReleaseModeManager();
        Program().modeManager = nullptr;
        ReleaseConversationManager();
        // The services' own use, taken when a plug-in called one of them.
        if (Program().conversationManager != nullptr) {
            ReleaseConversationManager();
            Program().conversationManager = nullptr;
        }
        Program().inputManager = nullptr;
        ReleaseInputManager();
        DeleteServiceTables();
        LoadedPlugins().UnloadAll();
        EXPECT_EQ(SpriteCacheUseCount(), 0) << "every picture and set is given back";
        for (const std::filesystem::path& written : written_) {
            std::filesystem::remove(written);
        }
        Pixel16Format = savedFormat_;
        os::ResetKeyState();
        os::FreezeClock(false);
    }

    // A line of the speaker at that position, leading on to `next`.
    ConversationLine& AddLine(uint32_t id, std::string text, uint32_t next, uint32_t speaker = 0) {
        auto line = std::make_unique<ConversationLine>();
        line->id = id;
        line->nextId = next;
        line->SetText(text, speaker);
        ConversationLine& added = *line;
        talk_->AddEntry(std::move(line), false);
        return added;
    }

    // Answers 11, 12, ... labelled "answer 1", "answer 2", ..., leading on
    // to 21, 22, ...
    void AddAnswers(ConversationChoice& choice, int count) {
        for (int i = 0; i < count; ++i) {
            const auto id = static_cast<uint32_t>(11 + i);
            choice.answers.push_back(id);
            AddLine(id, "answer " + std::to_string(i + 1), id + 10);
        }
    }

    ConversationChoice& AddChoice(uint32_t id, std::vector<uint32_t> answers) {
        auto choice = std::make_unique<ConversationChoice>();
        choice->id = id;
        choice->answers = std::move(answers);
        ConversationChoice& added = *choice;
        talk_->AddEntry(std::move(choice), false);
        return added;
    }

    // Opens the talk at that entry; the next update enters it.
    ConversationMode* Open(uint32_t start, TextWriter* font = nullptr) {
        return manager_->OpenConversation(talk_, start, font);
    }

    // One frame, with the key pressed before it (0: none) and let go after.
    Shown Frame(uint32_t key = 0) {
        if (key != 0) {
            os::RecordKeyEvent(key, true);
        }
        manager_->Update();
        if (key != 0) {
            os::RecordKeyEvent(key, false);
            // The release is seen by the next frame's poll.
        }
        return Current();
    }

    // Frames with these keys, each followed by a frame without one, so every
    // press is new; the trace holds the state after each pressed frame.
    std::vector<Shown> Press(const std::vector<uint32_t>& keys) {
        std::vector<Shown> trace;
        for (uint32_t key : keys) {
            trace.push_back(Frame(key));
            Frame();
        }
        return trace;
    }

    Shown Current() const {
        const ConversationMode* mode = OpenMode();
        return mode != nullptr ? Shown{mode->CurrentId(), mode->PageStart()} : Shown{0, -1};
    }

    // The conversation mode while it is open and not closed; null otherwise.
    ConversationMode* OpenMode() const {
        for (GameMode* mode : manager_->Modes()) {
            if (mode->kind == kConversationMode && mode->state != ModeState::Closed) {
                return static_cast<ConversationMode*>(mode);
            }
        }
        return nullptr;
    }

    void RemoveAfterTest(std::filesystem::path path) { written_.push_back(std::move(path)); }

    RawDisplay display_;
    ModeManager* manager_ = nullptr;
    InputManager* input_ = nullptr;
    ConversationManager* conversations_ = nullptr;
    Conversation* talk_ = nullptr;

  private:
    std::vector<std::filesystem::path> written_;
    int32_t savedFormat_ = 2;
};

}  // namespace velquin::testing
