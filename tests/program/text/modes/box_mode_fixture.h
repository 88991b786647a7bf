// The notice, text input and choice box driven by the real mode manager, on
// the conversation tests' headless set-up (memory display, frozen clock,
// keys through the platform's keyboard, the test game's font), with the
// keys that these modes read bound for player 0.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "program/text/modes/choice_box.h"
#include "program/text/modes/notice_mode.h"
#include "program/text/modes/text_input_mode.h"
#include "program/text/writer/text_box.h"
#include "tests/program/text/modes/conversation_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {

inline constexpr uint32_t kLeftKey = 0x25;
inline constexpr int kLeftRow = 16;
inline constexpr uint32_t kRightKey = 0x27;
inline constexpr int kRightRow = 18;
inline constexpr uint32_t kEnterKey = 0x0D;
inline constexpr uint32_t kEscapeKey = 0x1B;
inline constexpr int kEscapeRow = 10;
inline constexpr uint32_t kInventoryKey = 0x49;  // I
inline constexpr int kInventoryRow = 40;
inline constexpr uint32_t kLeftButton = 0x01;

// A mode that only runs, standing for whatever lies beneath the box.
class BeneathMode : public GameMode {
  public:
    explicit BeneathMode(Display* display) : GameMode(display) { kind = kMenuMode; }
    void Enter() override { SetRunning(); }
    void Exit() override { SetClosed(); }
};

class BoxModeTest : public ConversationModeTest {
  protected:
    void SetUp() override {
        ConversationModeTest::SetUp();
        input_->BindKey(action::kMoveLeft, kLeftRow, true, 0);
        input_->BindKey(action::kMoveRight, kRightRow, true, 0);
        input_->BindKey(action::kEscape, kEscapeRow, true, 0);
        input_->BindKey(action::kInventory, kInventoryRow, true, 0);
    }

    // A running mode beneath, active until a box opens over it.
    GameMode* OpenBeneath() {
        auto* beneath = new BeneathMode(&display_);
        manager_->AppendMode(beneath, true);
        Frame();
        return beneath;
    }

    // Whether the mode is still in the manager's list and not closed.
    bool IsOpen(const GameMode* mode) const {
        for (const GameMode* listed : manager_->Modes()) {
            if (listed == mode) {
                return mode->state != ModeState::Closed;
            }
        }
        return false;
    }
    bool IsListed(const GameMode* mode) const {
        for (const GameMode* listed : manager_->Modes()) {
            if (listed == mode) {
                return true;
            }
        }
        return false;
    }

    // Each character waits in the typed queue for a frame of its own.
    void Type(std::string_view text) {
        for (char character : text) {
            input_->PushTypedChar(static_cast<uint8_t>(character));
            Frame();
        }
    }

    // A key pressed in one frame is released in the next, where the modes
    // that read released keys see it.
    void Tap(uint32_t key) {
        Frame(key);
        Frame();
    }

    // Writes the file into that folder of the test game, removed after the
    // test; answers its name. Names carry the process id: tests run side by
    // side.
    std::string WriteNamed(const std::string& folder, const std::string& name,
                           const tools::Bytes& bytes) {
        const std::filesystem::path path =
            std::filesystem::path(VELQUIN_TEST_GAME_DIR) / folder / name;
        std::filesystem::create_directories(path.parent_path());
        RemoveAfterTest(path);
        EXPECT_TRUE(tools::SaveFile(path.string(), bytes));
        return name;
    }
    // A face picture of that size in one colour, in "art\faces".
    std::string WriteFace(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
        tools::RgbPicture picture{width, height, {}};
        for (int i = 0; i < width * height; ++i) {
            picture.rgb.insert(picture.rgb.end(), {red, green, blue});
        }
        return WriteNamed("art/faces", "face-" + std::to_string(getpid()) + ".pcx",
                          tools::WritePcx24(picture));
    }
    // A sprite set of one sequence of solid frames of these sizes, in "art".
    std::string WriteSet(const std::string& stem, const std::vector<std::array<int, 2>>& sizes) {
        std::vector<tools::NpxFrameSource> frames;
        for (const auto& [width, height] : sizes) {
            tools::RgbPicture frame{
                width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 3), 200)};
            frames.push_back(tools::MakeNpxFrame("frame", frame));
        }
        return WriteNamed("art", stem + "-" + std::to_string(getpid()) + ".npx",
                          tools::WriteNpx(100, {frames}));
    }
    // A border of 8-pixel tiles: boxes snap to 16 + 8 k pixels.
    void UseEightPixelBorder() {
        const std::string border = WriteSet("border", std::vector<std::array<int, 2>>(8, {8, 8}));
        SettingsVariables()->SetString("TextBoxBorder", border.c_str());
    }

    Surface& Screen() { return *display_.GetBackBuffer(); }

    // Pixels of the area (right and bottom exclusive) in that colour.
    int CountColour(int left, int top, int right, int bottom, uint8_t red, uint8_t green,
                    uint8_t blue) {
        const uint32_t colour = Screen().RgbToPixel(red, green, blue);
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += Screen().GetPixelChecked(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

}  // namespace velquin::testing
