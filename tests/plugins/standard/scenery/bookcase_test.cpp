// The bookcase: it stands in the way, and the heroine who talks to it reads
// its text in a message box. And every kind here, handed a block of another
// size (as a damaged saved game may bring), leaves it unread.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/platform/modes/mode_manager.h"
#include "program/text/modes/notice_mode.h"
#include "tests/plugins/standard/standard_fixture.h"

namespace velquin::testing {
namespace {

constexpr const char* kText = "Old books of the town's history.";
// Below her at the start, as wide as two of her.
constexpr int32_t kCaseX = 196;
constexpr int32_t kCaseY = 230;
constexpr int32_t kCaseWidth = 64;
constexpr int32_t kCaseHeight = 40;

class BookcaseTest : public StandardKindTest {
  protected:
    uint32_t MakeBookcase() const {
        return Create("CreateBookcase",
                      {TextParam(kText), IntParam(kCaseX), IntParam(kCaseY), IntParam(kCaseWidth),
                       IntParam(kCaseHeight), IntParam(kLayer)});
    }

    const NoticeMode* OpenMessageBox() const {
        GameMode* active = manager_->ActiveMode();
        return active != nullptr && active->kind == kNoticeMode
                   ? static_cast<const NoticeMode*>(active)
                   : nullptr;
    }
};

TEST_F(BookcaseTest, TalkingToItShowsItsTextInAMessageBox) {
    OpenStandardMap("bookcase-talk", kHerX, kHerY);
    const uint32_t bookcase = MakeBookcase();
    ASSERT_NE(bookcase, 0u);
    EXPECT_EQ(services().GetObjectClassName(bookcase), nullptr);
    EXPECT_EQ(services().GetObjectInstanceName(bookcase), nullptr);
    WalkUntilStopped(key::kDown);
    ASSERT_LE(Data().y + 64, static_cast<float>(kCaseY)) << "she walked into the bookcase";
    ASSERT_EQ(OpenMessageBox(), nullptr);

    Hold(key::kSpace);
    WorldStep();
    Release(key::kSpace);
    const NoticeMode* box = OpenMessageBox();
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(std::string(box->Text()), kText);
    EXPECT_NE(Data().state, player_state::kAttack);
}

TEST_F(BookcaseTest, ItStandsInItsRectangleAtBodyHeight) {
    OpenStandardMap("bookcase-rect", 40, 40);
    const uint32_t bookcase = MakeBookcase();
    WorldStep();
    const Rect* body = services().GetCollisionRect(bookcase, map_);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->left, kCaseX);
    EXPECT_EQ(body->top, kCaseY);
    EXPECT_EQ(body->right, kCaseX + kCaseWidth);
    EXPECT_EQ(body->bottom, kCaseY + kCaseHeight);
    EXPECT_EQ(Ask(bookcase, msg::kGetGameHeight), msg::kBodyHeight);
    EXPECT_EQ(Ask(bookcase, msg::kGetPosX), msg::kNotHandled);
}

// A block one byte longer than the kind's: every handler passes it over, and
// the kind neither draws, stands in the way nor answers.
TEST_F(BookcaseTest, AKindWhoseBlockHasAnotherSizeLeavesItUnread) {
    OpenStandardMap("damaged-blocks", 40, 40);
    struct Case {
        const char* kind;
        std::vector<CreateParam> params;
        const char* query;  // answered while the block is whole
    };
    const std::vector<Case> cases = {
        {"CreateDoor",
         {IntParam(2), TextParam("door.npx"), IntParam(300), IntParam(200), IntParam(kLayer)},
         msg::kGetGameHeight},
        {"CreateBush",
         {IntParam(300), IntParam(200), IntParam(kLayer), TextParam("bush.npx"), IntParam(-8),
          IntParam(-8)},
         msg::kGetLayer},
        {"CreateBookcase",
         {TextParam(kText), IntParam(300), IntParam(200), IntParam(32), IntParam(32),
          IntParam(kLayer)},
         msg::kGetGameHeight},
    };
    RecordSprites();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.kind);
        const uint32_t object = Create(each.kind, each.params);
        GameObject* record = services().GetGameObject(object);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(Ask(object, each.query), 1);
        record->privateSize += 1;
        EXPECT_EQ(Ask(object, each.query), msg::kNotHandled);
        Ask(object, msg::kTalk);
        TakeSprites();
        WorldStep();
        EXPECT_TRUE(SpritesAt(300, 200).empty());
        EXPECT_EQ(services().GetCollisionRect(object, map_), nullptr);
        EXPECT_EQ(OpenMessageBox(), nullptr);
        EXPECT_NE(Data().state, player_state::kAttack);
        record->privateSize -= 1;
        services().DestroyObject(object);
    }
}

}  // namespace
}  // namespace velquin::testing
