/*
 * Checks that the table owns the text boxes added to it, leaves them out of saved data, and exists
 * only from CreateServiceTables to DeleteServiceTables. Each box counts itself in an int that
 * belongs to the test, so a falling count proves that a box was deleted and not just unlisted.
 * That int has to outlive the boxes, because their destructor writes to it.
 */
#include "program/text/writer/text_box_table.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "program/core/saved_file.h"
#include "program/main/service_tables.h"

namespace velquin {
namespace {

// A text box that counts how many of its kind are alive.
class CountedBox : public TextBox {
  public:
    explicit CountedBox(int& alive) : TextBox(nullptr), alive_(alive) { ++alive_; }
    ~CountedBox() override { --alive_; }

  private:
    int& alive_;
};

std::unique_ptr<TextBoxHolder> Holder(int& alive) {
    auto holder = std::make_unique<TextBoxHolder>();
    holder->box = std::make_unique<CountedBox>(alive);
    return holder;
}

TEST(TextBoxTable, OwnsItsBoxesUntilRemovedOrDeleted) {
    int alive = 0;
    {
        // The inner scope destroys the table while the counter is still there to be read.
        TextBoxTable table;
        uint32_t first = table.Add(Holder(alive));
        table.Add(Holder(alive));
        EXPECT_EQ(alive, 2);
        table.Remove(first);
        EXPECT_EQ(alive, 1);
        EXPECT_FALSE(table.IsLive(first));
    }
    EXPECT_EQ(alive, 0);
}

TEST(TextBoxTable, TextBoxesAreNeverSavedNorLoaded) {
    int alive = 0;
    TextBoxTable saved;
    saved.Add(Holder(alive));
    saved.Add(Holder(alive));
    SaveBuffer out;
    saved.Save(out);
    ByteReader in(out.Contents());
    TextBoxTable loaded;
    EXPECT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.LiveCount(), 0u);
    // Saving neither moves nor deletes: both boxes still belong to the first table.
    EXPECT_EQ(alive, 2);
}

TEST(TextBoxTable, IsOneOfTheProgramWideServiceTables) {
    // Holds only if no earlier test in the same process left the service tables behind.
    EXPECT_EQ(TextBoxTables(), nullptr);
    CreateServiceTables();
    TextBoxTable* table = TextBoxTables();
    ASSERT_NE(table, nullptr);
    int alive = 0;
    table->Add(Holder(alive));
    CreateServiceTables();
    EXPECT_EQ(TextBoxTables(), table);
    DeleteServiceTables();
    EXPECT_EQ(TextBoxTables(), nullptr);
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace velquin
