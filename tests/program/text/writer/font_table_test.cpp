// The program's font table: entries made by name, looked up by exact name in
// handle order, built on the display every mode draws into, never saved; and
// the default and small font writers named by the settings.
#include "program/text/writer/font_table.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "program/core/program_state.h"
#include "program/core/saved_file.h"
#include "program/platform/modes/mode_manager.h"
#include "tests/program/text/text_box_fixture.h"

namespace velquin::testing {
namespace {

// The name is given without the folder: SetUp writes the file under Art/, while CreateFont gets
// only this part.
constexpr const char* kFontSet = "font.npx";

// Adds a mode manager on the fixture's display, because a new font writer takes its display from
// there. The program's own manager pointer is kept in savedManager_ and put back at the end.
class FontTableTest : public TextBoxFixture {
  protected:
    void SetUp() override {
        TextBoxFixture::SetUp();
        WriteSet(std::string("Art/") + kFontSet, {kBorderTiles[0], kBorderTiles[1]});
        savedManager_ = Program().modeManager;
        Program().modeManager = AcquireModeManager(&display_, nullptr);
    }
    void TearDown() override {
        // Goes first, while the tables still exist: the writers hold uses of the sprite cache, and
        // the base TearDown expects that count to be 0. Fonts() dereferences the table, so a test
        // that deletes the service tables has to create them again before it ends.
        Fonts().Clear();
        ReleaseModeManager();
        Program().modeManager = savedManager_;
        TextBoxFixture::TearDown();
    }
    FontTable& Fonts() { return *FontTables(); }

  private:
    ModeManager* savedManager_ = nullptr;
};

TEST_F(FontTableTest, TheSameNameTwiceGivesTwoEntriesAndTheLookupFindsTheLowerHandle) {
    const uint32_t first = Fonts().CreateFont(kFontSet);
    const uint32_t second = Fonts().CreateFont(kFontSet);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(first, second);
    EXPECT_NE(Fonts().Get(first)->writer, Fonts().Get(second)->writer);
    // Compares with the lower of the two handles, not with the first one made, since the table
    // does not promise that handles rise.
    EXPECT_EQ(Fonts().FindByName(kFontSet), Fonts().Get(std::min(first, second)));
}

TEST_F(FontTableTest, TheLookupTakesTheExactNameOnly) {
    // No set called "Default" is written by the fixture, yet the entry is made and found: the
    // lookup compares names and does not need a font that loads.
    Fonts().CreateFont("Default");
    EXPECT_NE(Fonts().FindByName("Default"), nullptr);
    EXPECT_EQ(Fonts().FindByName("default"), nullptr);
    EXPECT_EQ(Fonts().FindByName("Default "), nullptr);
    EXPECT_EQ(Fonts().FindByName("Small"), nullptr);
}

TEST_F(FontTableTest, AnEntryIsAWriterOnTheModeDisplayWithTheNamedSetAsItsFont) {
    FontEntry* entry = Fonts().Get(Fonts().CreateFont(kFontSet));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->writer, nullptr);
    EXPECT_EQ(entry->name, kFontSet);
    EXPECT_EQ(entry->writer->GetDisplay(), &display_);
    EXPECT_NE(entry->writer->GetFont(), nullptr);

    // A null name still gives a live entry, but one with an empty name and no writer, so users of
    // an entry have to check the writer for null.
    FontEntry* unnamed = Fonts().Get(Fonts().CreateFont(nullptr));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->writer, nullptr);
    EXPECT_TRUE(unnamed->name.empty());
}

TEST_F(FontTableTest, WithoutAModeManagerTheWriterHasNoDisplay) {
    ModeManager* manager = Program().modeManager;
    Program().modeManager = nullptr;
    FontEntry* entry = Fonts().Get(Fonts().CreateFont(kFontSet));
    // Put back before the ASSERTs, which leave the test at once when they fail.
    Program().modeManager = manager;
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->writer, nullptr);
    EXPECT_EQ(entry->writer->GetDisplay(), nullptr);
}

TEST_F(FontTableTest, FontsAreNeverSavedNorLoaded) {
    Fonts().CreateFont(kFontSet);
    SaveBuffer out;
    Fonts().Save(out);
    ByteReader in(out.Contents());
    FontTable loaded;
    // Load reports success on what Save wrote, so a table without fonts is a normal result and not
    // an error.
    EXPECT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.LiveCount(), 0u);
    EXPECT_EQ(Fonts().LiveCount(), 1u);
}

TEST_F(FontTableTest, TheDefaultFontWriterFollowsTheSetting) {
    EXPECT_EQ(GetDefaultFontWriter(), nullptr) << "no setting";
    Settings().SetString("DefaultFont", "Default");
    EXPECT_EQ(GetDefaultFontWriter(), nullptr) << "no entry of that name";
    TextWriter* byDefault = Fonts().Get(Fonts().CreateFont("Default"))->writer.get();
    TextWriter* other = Fonts().Get(Fonts().CreateFont(kFontSet))->writer.get();
    EXPECT_EQ(GetDefaultFontWriter(), byDefault);
    // The setting is looked up at each call, so changing it switches the writer without any reset.
    Settings().SetString("DefaultFont", kFontSet);
    EXPECT_EQ(GetDefaultFontWriter(), other);
    // The two entries are those made above. Asking for "Default" before it existed added none,
    // unlike the small font, which is created on demand.
    EXPECT_EQ(Fonts().LiveCount(), 2u) << "the default font is never made";
}

TEST_F(FontTableTest, TheSmallFontWriterIsMadeOnFirstUseOnly) {
    EXPECT_EQ(GetSmallFontWriter(), nullptr) << "no setting";
    EXPECT_EQ(Fonts().LiveCount(), 0u);
    Settings().SetString("SmallFont", kFontSet);
    // This call creates the entry under the name in the setting; the next one finds it again,
    // which is why the count stays at 1.
    TextWriter* small = GetSmallFontWriter();
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small->GetFont(), nullptr);
    EXPECT_EQ(GetSmallFontWriter(), small);
    EXPECT_EQ(Fonts().LiveCount(), 1u);
    EXPECT_EQ(Fonts().FindByName(kFontSet)->writer.get(), small);
}

TEST_F(FontTableTest, TheTableIsOneOfTheServiceTablesAndTakesItsWritersWithIt) {
    FontTable* table = FontTables();
    Fonts().CreateFont(kFontSet);
    CreateServiceTables();
    EXPECT_EQ(FontTables(), table) << "a second start-up keeps the table";
    // One use in all, held by the single writer that has a font.
    EXPECT_EQ(SpriteCacheUseCount(), 1);
    DeleteServiceTables();
    EXPECT_EQ(FontTables(), nullptr);
    EXPECT_EQ(SpriteCacheUseCount(), 0) << "the writer gave its use back";
    // Both getters have to cope with a missing table, as they may be called after the tables are
    // gone.
    EXPECT_EQ(GetSmallFontWriter(), nullptr);
    EXPECT_EQ(GetDefaultFontWriter(), nullptr);
    // TearDown clears the font table through Fonts(), which would dereference null without this.
    CreateServiceTables();
}

}  // namespace
}  // namespace velquin::testing
