/*
 * Checks which filed rectangles a tester meets, in what order, and which messages go out, by
 * running CollisionGrid against a fake world that holds names and logs each message. A test files
 * rectangles under object handles, calls TestRect or TestPoint for the caller, then checks the
 * answer and the log. The fake world and the grid share nothing but handles, so an object has to
 * be added to the world as well as filed before it can be hit. The last group runs a hook inside
 * message delivery that changes the grid or the world while the walk is still under way.
 */
#include "program/world/collision/collision_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/include/messages.h"

namespace velquin {
namespace {

using Handles = std::vector<uint32_t>;

// The sender is signed because Send passes it so, while the receiver is an unsigned handle. The
// defaulted comparison lets whole logs be compared, order included.
struct Sent {
    uint32_t receiver;
    int32_t sender;
    bool operator==(const Sent&) const = default;
};

// Objects by handle with optional names; records every message sent and runs
// a hook after each, as a handler would.
class FakeWorld : public CollisionWorld {
  public:
    void Add(uint32_t object, std::optional<std::string> className,
             std::optional<std::string> instanceName = std::nullopt) {
        // Adding a handle again replaces both names, so an instance name left out is cleared.
        objects_[object] = {std::move(className), std::move(instanceName)};
    }
    // Only the world forgets the object. Its rectangles stay filed until the grid is told
    // separately.
    void Destroy(uint32_t object) { objects_.erase(object); }

    bool ObjectExists(uint32_t object) const override { return objects_.count(object) != 0; }
    const char* ClassName(uint32_t object) const override {
        return Text(object, &Names::className);
    }
    const char* InstanceName(uint32_t object) const override {
        return Text(object, &Names::instanceName);
    }
    void Send(uint32_t object, const char* message, int32_t sender, MessageValue value) override {
        EXPECT_STREQ(message, msg::kCollision);
        EXPECT_EQ(value, 0);
        // Logged before the hook runs, so messages sent from inside the hook come after this one
        // in the log.
        sent.push_back({object, sender});
        if (onSend) {
            onSend(object, sender);
        }
    }

    std::vector<Sent> sent;
    std::function<void(uint32_t receiver, int32_t sender)> onSend;

  private:
    struct Names {
        std::optional<std::string> className;
        std::optional<std::string> instanceName;
    };
    // Gives nullptr both for an unknown object and for a missing name, which differs from an empty
    // name. The text belongs to the map entry, so it lasts only until the object is added again or
    // destroyed.
    const char* Text(uint32_t object, std::optional<std::string> Names::*name) const {
        const auto found = objects_.find(object);
        if (found == objects_.end() || !(found->second.*name)) {
            return nullptr;
        }
        return (found->second.*name)->c_str();
    }

    std::map<uint32_t, Names> objects_;
};

// The objects listed before the caller's end mark; nullopt for no list. The
// list is freed as a plug-in would, through the C allocator.
std::optional<Handles> TakeHits(uint32_t* list, uint32_t caller) {
    if (list == nullptr) {
        return std::nullopt;
    }
    Handles hits;
    // The list carries no length. The walk ends at the caller's own handle, which works because
    // the caller is never listed as a hit.
    for (size_t at = 0; list[at] != caller; ++at) {
        hits.push_back(list[at]);
    }
    std::free(list);
    return hits;
}

// The messages of one pair meeting: the other object first, then the caller.
std::vector<Sent> Meetings(uint32_t caller, const Handles& others) {
    std::vector<Sent> sent;
    for (uint32_t other : others) {
        // One entry in others stands for one meeting and gives two messages: for caller 1 and
        // other 7, first 7 hears from 1, then 1 hears from 7. An object met twice has to be given
        // twice.
        sent.push_back({other, static_cast<int32_t>(caller)});
        sent.push_back({caller, static_cast<int32_t>(other)});
    }
    return sent;
}

constexpr uint32_t kCaller = 1;
constexpr Rect kBox{10, 10, 20, 20};

// Holds the world and the grid for a test. The caller exists in the world but is not filed, so a
// test sees only the rectangles it files itself.
class CollisionGridTest : public ::testing::Test {
  protected:
    void SetUp() override { world_.Add(kCaller, "PLAYERCLASS", "HERO"); }

    // Turns the raw list into a value and frees it. No hit comes back as nullopt, not as an empty
    // list.
    std::optional<Handles> Test(const Rect& rect, int32_t layer = 0) {
        return TakeHits(grid_->TestRect(world_, kCaller, rect, layer), kCaller);
    }
    // The filters come before the layer here, unlike in TestPoint, because most calls leave the
    // layer at 0.
    bool Point(int32_t x, int32_t y, const char* classFilter = nullptr,
               const char* instanceFilter = nullptr, int32_t layer = 0) {
        return grid_->TestPoint(world_, kCaller, x, y, layer, classFilter, instanceFilter);
    }

    FakeWorld world_;
    // One cell, layers 0 to 2, as the map table builds them.
    std::unique_ptr<CollisionGrid> grid_ =
        std::make_unique<CollisionGrid>(2, 0, 0, CollisionGrid::kOneCell);
};

TEST(CollisionGridShape, CellsFollowTheConstructorArguments) {
    struct Case {
        int32_t width, height, cellSize;
        int32_t expectedWidth, expectedHeight, expectedCellSize, columns, rows;
    };
    // Columns and rows are whole divisions with a minimum of 1: 480 / 64 is 7.5 and gives 7 rows,
    // and 100 / 32 gives 3 columns. A cell size of 0 selects the single cell and overrides the
    // given width and height; other sizes below 32, negative ones included, become 32.
    const Case cases[] = {
        {5000, 7000, 0, 666, 666, 0, 1, 1},  // one cell covering everything
        {640, 480, 64, 640, 480, 64, 10, 7},
        {100, 50, 10, 100, 50, 32, 3, 1},  // cell size raised to 32
        {0, -5, 40, 1, 1, 40, 1, 1},       // at least one cell of at least 1 pixel
        {100, 100, -8, 100, 100, 32, 3, 3},
    };
    for (const Case& c : cases) {
        const CollisionGrid grid(0, c.width, c.height, c.cellSize);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.cellSize);
        EXPECT_EQ(grid.Width(), c.expectedWidth);
        EXPECT_EQ(grid.Height(), c.expectedHeight);
        EXPECT_EQ(grid.CellSize(), c.expectedCellSize);
        EXPECT_EQ(grid.Columns(), c.columns);
        EXPECT_EQ(grid.Rows(), c.rows);
    }
}

// Every overlap case on the one-cell grid and on a grid of 32-pixel cells,
// where the rectangles are filed in several cells and clamped at the borders.
class CollisionGridOverlap : public CollisionGridTest, public testing::WithParamInterface<int32_t> {
  protected:
    void SetUp() override {
        CollisionGridTest::SetUp();
        // Replaces the grid that the base fixture built, keeping layers 0 to 2. With 32-pixel
        // cells, 128 by 128 makes 4 columns and 4 rows, and kBox lies wholly in the first cell.
        grid_ = std::make_unique<CollisionGrid>(2, 128, 128, GetParam());
    }
};

TEST_P(CollisionGridOverlap, EdgesBelongToTheRectangle) {
    struct Case {
        Rect tested;
        bool hit;
    };
    // Both rectangles include all four edges, so sharing one coordinate is enough: a left edge of
    // 20 meets kBox's right edge of 20, while 21 misses it. The rectangle that runs beyond the
    // grid covers every cell yet gives one meeting, since kBox is filed in just one.
    const Case cases[] = {
        {{20, 10, 30, 20}, true},      // touches the right edge
        {{0, 10, 10, 20}, true},       // touches the left edge
        {{10, 20, 20, 30}, true},      // touches the bottom edge
        {{10, 0, 20, 10}, true},       // touches the top edge
        {{20, 20, 25, 25}, true},      // touches a corner
        {{12, 12, 14, 14}, true},      // inside
        {{-50, -50, 500, 500}, true},  // covers it, beyond the grid
        {{21, 10, 30, 20}, false},    {{0, 10, 9, 20}, false},       {{10, 21, 20, 30}, false},
        {{10, 0, 20, 9}, false},      {{100, 100, 120, 120}, false},
    };
    world_.Add(7, "Monster");
    grid_->AddRect(7, kBox, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tested.left << "," << c.tested.top << ","
                                        << c.tested.right << "," << c.tested.bottom);
        // The log builds up across calls, so it is emptied for each case.
        world_.sent.clear();
        const std::optional<Handles> hits = Test(c.tested, 1);
        if (c.hit) {
            EXPECT_EQ(hits, Handles{7});
            EXPECT_EQ(world_.sent, Meetings(kCaller, {7}));
        } else {
            EXPECT_EQ(hits, std::nullopt);
            EXPECT_TRUE(world_.sent.empty());
        }
        // For a test, layer 0 means layer 0 alone. For RemoveRects it means every layer.
        EXPECT_EQ(Test(c.tested, 0), std::nullopt) << "another layer";
    }
}

TEST_P(CollisionGridOverlap, PointsExcludeTheRightAndBottomEdges) {
    struct Case {
        int32_t x, y;
        bool inside;
    };
    // A point counts from the left and top edges up to, but not including, the right and bottom:
    // 10 and 19 are inside kBox, 20 is not. A rectangle test at 20 would still touch.
    const Case cases[] = {
        {10, 10, true},  {19, 19, true},  {10, 19, true}, {15, 15, true},
        {20, 15, false}, {15, 20, false}, {9, 15, false}, {15, 9, false},
    };
    world_.Add(7, "Monster");
    grid_->AddRect(7, kBox, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        world_.sent.clear();
        EXPECT_EQ(Point(c.x, c.y, nullptr, nullptr, 2), c.inside);
        EXPECT_EQ(world_.sent, c.inside ? Meetings(kCaller, {7}) : std::vector<Sent>{});
    }
}

INSTANTIATE_TEST_SUITE_P(OneCellAndCells, CollisionGridOverlap,
                         testing::Values(CollisionGrid::kOneCell, 32));

TEST_F(CollisionGridTest, ObjectsOfTheTestersClassAreExcepted) {
    struct Case {
        std::optional<std::string> callerClass;
        std::optional<std::string> otherClass;
        bool hit;
    };
    // Two names except the object only when both are present and equal. Two missing names do not
    // match, so they hit, whereas two empty names are equal and do not.
    const Case cases[] = {
        {"PLAYERCLASS", "PLAYERCLASS", false},
        {"PLAYERCLASS", "Monster", true},
        {"Monster", "Monster ", true},  // byte for byte
        {"monster", "Monster", true},
        {std::nullopt, "Monster", true},
        {"Monster", std::nullopt, true},
        {std::nullopt, std::nullopt, true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callerClass.value_or("(none)") << " against "
                                        << c.otherClass.value_or("(none)"));
        world_.Add(kCaller, c.callerClass);
        world_.Add(7, c.otherClass);
        // Without this, object 7 would gather one more rectangle per case and meet the caller
        // several times.
        grid_->Clear();
        grid_->AddRect(7, kBox, 0);
        world_.sent.clear();
        EXPECT_EQ(Test(kBox), c.hit ? std::optional<Handles>{{7}} : std::nullopt);
        EXPECT_EQ(world_.sent.size(), c.hit ? 2u : 0u);
    }
}

TEST_F(CollisionGridTest, OnlyExistingObjectsOtherThanTheCallerCount) {
    world_.Add(7, "Monster");
    // The caller's own rectangle fills the tested area exactly and still gives no hit.
    grid_->AddRect(kCaller, kBox, 0);
    grid_->AddRect(8, kBox, 0);  // no such object
    EXPECT_EQ(Test(kBox), std::nullopt);

    grid_->AddRect(7, kBox, 0);
    // Object 7 is a valid hit at this point, so the missing caller alone accounts for the empty
    // answer.
    world_.Destroy(kCaller);
    EXPECT_EQ(Test(kBox), std::nullopt);
    EXPECT_TRUE(world_.sent.empty());
}

TEST_F(CollisionGridTest, HitListHoldsEachObjectOnceEndedByTheCaller) {
    for (uint32_t object : {5, 6, 7}) {
        world_.Add(object, "Monster");
    }
    grid_->AddRect(6, kBox, 0);
    grid_->AddRect(5, {0, 0, 12, 12}, 0);
    grid_->AddRect(6, {15, 15, 30, 30}, 0);  // a second rectangle in the tested area
    grid_->AddRect(7, {18, 18, 19, 19}, 0);

    // The order is that of first meeting, not of handle. Object 6 is met again through its second
    // rectangle, which adds messages but no second entry.
    EXPECT_EQ(Test(kBox), (Handles{6, 5, 7}));
    // Two nodes of object 6 mean two meetings, in ring order.
    EXPECT_EQ(world_.sent, Meetings(kCaller, {6, 5, 6, 7}));
}

TEST_F(CollisionGridTest, HitListGrowsPastItsFirstRoom) {
    Handles objects;
    // The 25 objects and the end mark must all survive the list's growth, in filing order, with 50
    // messages sent.
    for (uint32_t object = 100; object < 125; ++object) {
        world_.Add(object, "Monster");
        grid_->AddRect(object, kBox, 0);
        objects.push_back(object);
    }
    EXPECT_EQ(Test(kBox), objects);
    EXPECT_EQ(world_.sent.size(), 2 * objects.size());
}

TEST_F(CollisionGridTest, CellsAreTestedRowByRowAndAPairMeetsOncePerSharedCell) {
    grid_ = std::make_unique<CollisionGrid>(0, 128, 128, 32);
    world_.Add(5, "Monster");
    world_.Add(6, "Monster");
    grid_->AddRect(6, {0, 40, 10, 50}, 0);  // column 0, row 1
    grid_->AddRect(5, {40, 0, 70, 10}, 0);  // columns 1 and 2, row 0
    // Object 6 was filed first, but its cell is in row 1, so object 5 in row 0 comes before it.
    // The log shows 5 twice because its rectangle is filed in two tested cells, while the list
    // names it once.
    EXPECT_EQ(Test({0, 0, 100, 100}), (Handles{5, 6}));
    EXPECT_EQ(world_.sent, Meetings(kCaller, {5, 5, 6}));
}

TEST_F(CollisionGridTest, InvalidLayersAreIgnored) {
    world_.Add(7, "Monster");
    // Values just outside the range and far outside it, since an unchecked layer would be used to
    // pick a ring.
    for (int32_t layer : {-1, -1000, 3, 1 << 30}) {
        SCOPED_TRACE(layer);
        grid_->AddRect(7, kBox, layer);
        EXPECT_EQ(grid_->FindRect(7), nullptr);
        EXPECT_EQ(Test(kBox, layer), std::nullopt);
        EXPECT_FALSE(Point(15, 15, nullptr, nullptr, layer));
    }
    grid_->AddRect(7, kBox, 2);
    // A bad layer must not be taken for the 0 that removes from every layer: object 7 on layer 2
    // has to stay.
    for (int32_t layer : {-1, 3}) {
        grid_->RemoveRects(7, layer, nullptr);
        grid_->RemoveRects(7, layer, &kBox);
    }
    EXPECT_NE(grid_->FindRect(7), nullptr);
    EXPECT_TRUE(world_.sent.empty());
}

TEST(CollisionGridLayers, AGridWithoutLayersIgnoresEverything) {
    FakeWorld world;
    world.Add(1, "A");
    world.Add(2, "B");
    // With the highest layer below 0 even layer 0 is invalid. TestRect then returns a null list,
    // so there is nothing to free.
    CollisionGrid grid(-4, 0, 0, CollisionGrid::kOneCell);
    grid.AddRect(2, kBox, 0);
    grid.RemoveRects(2, 0, nullptr);
    EXPECT_EQ(grid.FindRect(2), nullptr);
    EXPECT_EQ(grid.TestRect(world, 1, kBox, 0), nullptr);
    EXPECT_FALSE(grid.TestPoint(world, 1, 15, 15, 0, nullptr, nullptr));
}

TEST_F(CollisionGridTest, RemoveRectsByLayerAndRectangle) {
    struct Case {
        const char* what;
        int32_t layer;
        std::optional<Rect> area;
        // Indexed by layer: whether object 7 should still be there after the removal.
        bool leftOn[3];
    };
    // The area counts its edges as a test does. {20, 20, 40, 40} shares only the corner (20, 20)
    // with kBox and removes it; starting at 21 leaves it alone.
    const Case cases[] = {
        {"layer 0 is every layer", 0, std::nullopt, {false, false, false}},
        {"one layer", 2, std::nullopt, {true, true, false}},
        {"overlapping area on every layer", 0, Rect{20, 20, 40, 40}, {false, false, false}},
        {"area apart", 0, Rect{21, 21, 40, 40}, {true, true, true}},
        {"overlapping area on one layer", 1, Rect{0, 0, 10, 10}, {true, false, true}},
    };
    world_.Add(7, "Monster");
    world_.Add(8, "Monster");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid_->Clear();
        for (int32_t layer = 0; layer <= 2; ++layer) {
            grid_->AddRect(7, kBox, layer);
            // Object 8 has the same rectangle on the same layers, so a removal that ignored the
            // handle would show.
            grid_->AddRect(8, kBox, layer);
        }
        // The pointer leads into the case's own optional; null means no limit by area.
        grid_->RemoveRects(7, c.layer, c.area ? &*c.area : nullptr);
        for (int32_t layer = 0; layer <= 2; ++layer) {
            const Handles expected = c.leftOn[layer] ? Handles{7, 8} : Handles{8};
            EXPECT_EQ(Test(kBox, layer), expected) << "layer " << layer;
        }
    }
}

TEST_F(CollisionGridTest, RemoveObjectTakesEveryRectangleOfTheObject) {
    grid_ = std::make_unique<CollisionGrid>(1, 256, 256, 32);
    world_.Add(7, "Monster");
    // With 8 columns and 8 rows of 32 pixels, this rectangle covers columns 0 to 3 and rows 0 to
    // 3, so 16 cells hold it. RemoveObject has to take it out of each, and the other one out of
    // layer 1 too.
    grid_->AddRect(7, {0, 0, 100, 100}, 0);
    grid_->AddRect(7, {200, 200, 250, 250}, 1);
    grid_->RemoveObject(7);
    EXPECT_EQ(grid_->FindRect(7), nullptr);
    EXPECT_EQ(Test({-10, -10, 300, 300}, 0), std::nullopt);
    EXPECT_EQ(Test({-10, -10, 300, 300}, 1), std::nullopt);
}

TEST_F(CollisionGridTest, FindRectGivesTheFirstRectangleInCellAndLayerOrder) {
    grid_ = std::make_unique<CollisionGrid>(1, 128, 128, 32);
    // 90 and 95 both fall in column 2 and row 2, so this rectangle comes last in cell order
    // although it was filed first.
    grid_->AddRect(7, {90, 90, 95, 95}, 0);
    grid_->AddRect(7, {40, 0, 45, 5}, 1);
    grid_->AddRect(7, {41, 1, 46, 6}, 0);
    const Rect* first = grid_->FindRect(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->left, 41);  // the cell (1, 0) comes first, layer 0 before 1
    // Removing by the found rectangle itself, on every layer, takes both
    // rectangles that overlap it.
    grid_->RemoveRects(7, 0, first);
    // The removal took the rectangle that first pointed at, so the pointer must be fetched again
    // before use. What is left is the one at 90, which the area did not reach.
    first = grid_->FindRect(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->left, 90);
    EXPECT_EQ(grid_->FindRect(8), nullptr);
}

TEST_F(CollisionGridTest, PointFilters) {
    // The names given for kCaller are not used, since the loop below does not add the caller
    // again.
    struct Node {
        uint32_t object;
        std::optional<std::string> className;
        std::optional<std::string> instanceName;
    };
    struct Case {
        const char* what;
        std::vector<Node> nodes;  // in ring order, all holding the point
        const char* classFilter;
        const char* instanceFilter;
        bool result;
        Handles collided;  // the one object messaged, if any
    };
    // Nodes are judged in ring order and the first decisive one ends the search. Without a class
    // filter the first node collides. With one, a node of another class gives true but no message.
    // A node of the filter's class is passed over if no instance filter is given or its instance
    // matches too; otherwise it collides. If every node is passed over, the answer is false.
    const Case cases[] = {
        {"no filter: the first wins",
         {{5, "Monster", "A"}, {6, "Door", {}}},
         nullptr,
         nullptr,
         true,
         {5}},
        {"another class ends silently",
         {{5, "Door", {}}, {6, "Monster", {}}},
         "Monster",
         nullptr,
         true,
         {}},
        {"no class name ends silently", {{5, {}, {}}}, "Monster", nullptr, true, {}},
        {"the filter's class is passed over", {{5, "Monster", "A"}}, "Monster", nullptr, false, {}},
        {"then the next one decides",
         {{5, "Monster", "A"}, {6, "Door", {}}},
         "Monster",
         nullptr,
         true,
         {}},
        {"the filter's instance is passed over", {{5, "Monster", "A"}}, "Monster", "A", false, {}},
        {"another instance collides",
         {{5, "Monster", "A"}, {6, "Monster", "B"}},
         "Monster",
         "A",
         true,
         {6}},
        {"a missing instance collides", {{5, "Monster", {}}}, "Monster", "A", true, {5}},
        {"the caller is passed over", {{kCaller, "Door", {}}}, "Monster", nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid_->Clear();
        world_.sent.clear();
        for (const Node& node : c.nodes) {
            if (node.object != kCaller) {
                world_.Add(node.object, node.className, node.instanceName);
            }
            grid_->AddRect(node.object, kBox, 0);
        }
        EXPECT_EQ(Point(12, 12, c.classFilter, c.instanceFilter), c.result);
        // An empty collided list expects an empty log, which tells a silent true from a collision.
        EXPECT_EQ(world_.sent, Meetings(kCaller, c.collided));
    }
}

// Handlers of "COLLISION" change the grid and the objects while the test
// walks them; the test goes on through what then stands.
class CollisionDuringDelivery : public CollisionGridTest {
  protected:
    // The ring order is 5, 6, 7, and the tests in this group count on it to know which object is
    // next.
    void SetUp() override {
        CollisionGridTest::SetUp();
        for (uint32_t object : {5, 6, 7}) {
            world_.Add(object, "Monster");
            grid_->AddRect(object, kBox, 0);
        }
    }
    // Runs the action once, when the object first receives "COLLISION".
    void OnCollisionOf(uint32_t receiver, std::function<void()> action) {
        // The action is captured by value because the hook outlives this call.
        world_.onSend = [this, receiver, action](uint32_t object, int32_t) {
            if (object == receiver && !done_) {
                // Set before the action runs: an action that sends messages itself would otherwise
                // start again from within.
                done_ = true;
                action();
            }
        };
    }

    bool done_ = false;
};

TEST_F(CollisionDuringDelivery, RemovingTheNextObjectSkipsIt) {
    // The hook runs when 5 receives its message, before the caller receives its half. That second
    // message still goes out, and 6 is gone before the walk gets to it.
    OnCollisionOf(5, [this] {
        grid_->RemoveObject(6);
        world_.Destroy(6);
    });
    EXPECT_EQ(Test(kBox), (Handles{5, 7}));
    EXPECT_EQ(world_.sent, Meetings(kCaller, {5, 7}));
    EXPECT_EQ(grid_->FindRect(6), nullptr);
}

TEST_F(CollisionDuringDelivery, RemovingTheRectangleBeingMetGoesOn) {
    // Object 6 is already in the hit list when its handler runs, so it stays there. The walk must
    // still find its way from the removed node to 7. The second test shows that the removal itself
    // took effect.
    OnCollisionOf(6, [this] { grid_->RemoveRects(6, 0, &kBox); });
    EXPECT_EQ(Test(kBox), (Handles{5, 6, 7}));
    EXPECT_EQ(grid_->FindRect(6), nullptr);
    world_.sent.clear();
    world_.onSend = nullptr;
    EXPECT_EQ(Test(kBox), (Handles{5, 7}));
}

TEST_F(CollisionDuringDelivery, DestroyingTheCallerEndsTheHits) {
    // The caller hears second, so both messages about 5 are out by then. Objects 6 and 7 still
    // exist but have no caller left to meet, and the list still ends with the caller's handle.
    OnCollisionOf(kCaller, [this] {
        grid_->RemoveObject(kCaller);
        world_.Destroy(kCaller);
    });
    EXPECT_EQ(Test(kBox), Handles{5});
    EXPECT_EQ(world_.sent, Meetings(kCaller, {5}));
}

TEST_F(CollisionDuringDelivery, EmptyingTheGridEndsTheWalk) {
    // The walk stands on a node that the handler has just removed along with all the others, and
    // has to end there without reaching 6 or 7.
    OnCollisionOf(5, [this] { grid_->Clear(); });
    EXPECT_EQ(Test(kBox), Handles{5});
    EXPECT_EQ(grid_->FindRect(5), nullptr);
    EXPECT_EQ(grid_->FindRect(7), nullptr);
}

TEST_F(CollisionDuringDelivery, RectanglesAddedDuringTheWalkAreMet) {
    world_.Add(9, "Monster");
    // Object 7 is the last in the ring when this adds 9 behind it, so an end noted before the walk
    // would miss the new node.
    OnCollisionOf(7, [this] { grid_->AddRect(9, kBox, 0); });
    EXPECT_EQ(Test(kBox), (Handles{5, 6, 7, 9}));
}

TEST_F(CollisionDuringDelivery, ATestInsideAHandlerLeavesTheOuterWalkIntact) {
    std::optional<Handles> inner;
    // The inner test has 6 as its caller, and its messages to 6 reach this hook again; done_ keeps
    // them from starting another test. When the inner walk ends the outer one is still running, so
    // 7, removed after it, has to be skipped by the outer walk.
    OnCollisionOf(6, [this, &inner] {
        inner = TakeHits(grid_->TestRect(world_, 6, kBox, 0), 6);
        grid_->RemoveObject(7);
    });
    // Objects 5 and 7 are of class Monster. Object 6 needs another class, or its own test would
    // except both.
    world_.Add(6, "Door");
    EXPECT_EQ(Test(kBox), (Handles{5, 6}));
    EXPECT_EQ(inner, (Handles{5, 7}));  // 7 was still filed during the inner test
    EXPECT_EQ(grid_->FindRect(7), nullptr);
}

TEST_F(CollisionDuringDelivery, DestroyingTheGridStopsTheTest) {
    OnCollisionOf(5, [this] { grid_.reset(); });
    CollisionGrid* const grid = grid_.get();
    // The grid is deleted while its TestRect is still running. After the message returns, the call
    // may not touch the grid's members again, yet it still sends the caller's half of the meeting
    // and returns the list with its end mark.
    uint32_t* const list = grid->TestRect(world_, kCaller, kBox, 0);
    EXPECT_EQ(grid_, nullptr);
    EXPECT_EQ(TakeHits(list, kCaller), Handles{5});
    EXPECT_EQ(world_.sent, Meetings(kCaller, {5}));
}

}  // namespace
}  // namespace velquin
