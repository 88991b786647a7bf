// The grid against a plain walk of every ring: the same seeded random run of
// adds, removals, tests and look-ups, with "COLLISION" handlers that add,
// remove, destroy, empty the grid and test again while a test walks it, must
// give the same answers, messages and orders through both.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "program/world/collision/collision_grid.h"

namespace velquin {
namespace {

// Edges count as overlap. The rectangles are compared as they are, without sorting their edges, so
// an inverted one can still overlap: left 30 and right 10 meets 0 to 40, but not 15 to 25.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.right >= b.left && a.left <= b.right && a.top <= b.bottom && a.bottom >= b.top;
}

// A missing text equals nothing, not even another missing one. Two empty texts are equal.
bool SameText(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Rings of nodes walked from first to last, removals marked while a test
// runs and erased when the last one ends, as the rules state them.
class PlainGrid {
  public:
    PlainGrid(int32_t highestLayer, int32_t width, int32_t height, int32_t cellSize)
        : reference_(highestLayer, width, height, cellSize), highest_(highestLayer) {
        // One ring for each pair of cell and layer. The two shapes in use give 1 * 1 * 3 = 3
        // rings, and 16 * 16 * 2 = 512 for 32-pixel cells over 512 by 512.
        rings_.resize(size_t(reference_.Columns()) * size_t(reference_.Rows()) *
                      size_t(highest_ + 1));
    }

    void AddRect(uint32_t object, const Rect& rect, int32_t layer) {
        if (layer < 0 || layer > highest_) {
            return;
        }
        // Each covered cell gets its own node with the full rectangle, which is why an object can
        // be met several times in one test.
        ForCells(rect, [&](int32_t cell) { Ring(cell, layer).push_back({object, rect}); });
    }
    void RemoveRects(uint32_t object, int32_t layer, const Rect* rect) {
        // Layer 0 passes because it stands for every layer here; other layers must be in range.
        if (layer != 0 && (layer < 0 || layer > highest_)) {
            return;
        }
        // Copied because the pointer may come from FindRect and lead into a node of these very
        // rings.
        const std::optional<Rect> area = rect != nullptr ? std::optional(*rect) : std::nullopt;
        const auto remove = [&](int32_t cell) {
            for (int32_t each = layer; each <= (layer == 0 ? highest_ : layer); ++each) {
                for (Node& node : Ring(cell, each)) {
                    if (node.object == object && (!area || Overlaps(node.rect, *area))) {
                        Drop(node);
                    }
                }
            }
        };
        // An area limits the cells searched as well as the rectangles. With 32-pixel cells, {0, 0,
        // 100, 10} is filed in columns 0 to 3; removing by {0, 0, 10, 10} visits column 0 only, so
        // the nodes in columns 1 to 3 stay.
        if (area) {
            ForCells(*area, remove);
        } else {
            for (int32_t cell = 0; cell < reference_.Columns() * reference_.Rows(); ++cell) {
                remove(cell);
            }
        }
        EraseUnlessWalking();
    }
    void RemoveObject(uint32_t object) { RemoveRects(object, 0, nullptr); }
    void Clear() {
        for (auto& ring : rings_) {
            for (Node& node : ring) {
                Drop(node);
            }
        }
        EraseUnlessWalking();
    }
    const Rect* FindRect(uint32_t object) const {
        // The rings are stored by cell and then by layer, so this order is part of the answer. The
        // pointer holds until the node is erased; adding other nodes does not move it.
        for (const auto& ring : rings_) {
            for (const Node& node : ring) {
                if (node.object == object && !node.removed) {
                    return &node.rect;
                }
            }
        }
        return nullptr;
    }
    uint32_t* TestRect(CollisionWorld& world, uint32_t caller, const Rect& tested, int32_t layer) {
        if (layer < 0 || layer > highest_) {
            return nullptr;
        }
        const Rect rect = tested;
        std::vector<uint32_t> hits;
        // From here until the count drops again, removals only mark nodes, which keeps the
        // iterator below valid whatever a handler does.
        ++walks_;
        ForCells(rect, [&](int32_t cell) {
            auto& ring = Ring(cell, layer);
            // The end is asked for at each step and list nodes do not move, so nodes that a
            // handler appends to this ring are visited too.
            for (auto node = ring.begin(); node != ring.end(); ++node) {
                const uint32_t other = node->object;
                // Existence and class are asked again for every node, since a handler may have
                // destroyed or replaced either object since the last one.
                if (node->removed || !Overlaps(node->rect, rect) || other == caller ||
                    !world.ObjectExists(other) || !world.ObjectExists(caller) ||
                    SameText(world.ClassName(other), world.ClassName(caller))) {
                    continue;
                }
                // Repeated nodes of an object are kept out of the list but still send their
                // messages below.
                if (std::find(hits.begin(), hits.end(), other) == hits.end()) {
                    hits.push_back(other);
                }
                world.Send(other, msg::kCollision, static_cast<int32_t>(caller), 0);
                world.Send(caller, msg::kCollision, static_cast<int32_t>(other), 0);
            }
        });
        --walks_;
        // Clears away what handlers removed, unless an outer test is still walking; then the
        // outermost one does it.
        EraseUnlessWalking();
        if (hits.empty()) {
            return nullptr;
        }
        // The caller's handle is the end mark. It cannot be mistaken for a hit because the loop
        // above passes the caller over.
        hits.push_back(caller);
        // Taken from malloc because NoteHits releases the list of either grid with free.
        auto* list = static_cast<uint32_t*>(std::malloc(hits.size() * sizeof(uint32_t)));
        std::copy(hits.begin(), hits.end(), list);
        return list;
    }
    bool TestPoint(CollisionWorld& world, uint32_t caller, int32_t x, int32_t y, int32_t layer,
                   const char* classFilter, const char* instanceFilter) {
        if (layer < 0 || layer > highest_) {
            return false;
        }
        bool result = false;
        // A point covers exactly one cell, so returning from this lambda ends the whole search and
        // not just one cell of it.
        ForCells({x, y, x, y}, [&](int32_t cell) {
            for (const Node& node : Ring(cell, layer)) {
                if (node.removed || node.object == caller || node.rect.left > x ||
                    x >= node.rect.right || node.rect.top > y || y >= node.rect.bottom) {
                    continue;
                }
                // Taken as a hit until a filter says otherwise; the early return for another class
                // leaves it true without a message.
                result = true;
                if (classFilter != nullptr) {
                    if (!SameText(world.ClassName(node.object), classFilter)) {
                        return;
                    }
                    if (instanceFilter == nullptr ||
                        SameText(world.InstanceName(node.object), instanceFilter)) {
                        // Reset because a later node may not hold the point at all, and the answer
                        // must then be false.
                        result = false;
                        continue;
                    }
                }
                // This walk is not counted in walks_, so a handler's removal may erase the node at
                // once. The handle is copied first, and the function returns after the two
                // messages without touching the ring again.
                const uint32_t other = node.object;
                world.Send(other, msg::kCollision, static_cast<int32_t>(caller), 0);
                world.Send(caller, msg::kCollision, static_cast<int32_t>(other), 0);
                return;
            }
        });
        return result;
    }

  private:
    struct Node {
        uint32_t object;
        Rect rect;
        bool removed = false;
    };

    std::list<Node>& Ring(int32_t cell, int32_t layer) {
        // The layers of a cell lie side by side: with a highest layer of 1, cell 17 on layer 1 is
        // ring 17 * 2 + 1 = 35.
        return rings_[size_t(cell) * size_t(highest_ + 1) + size_t(layer)];
    }
    // The covered cells row by row, each row from the left, by the same
    // clamping as the grid's.
    template <typename Visit>
    void ForCells(const Rect& rect, Visit&& visit) const {
        const auto cellOf = [](int32_t at, int32_t cells, int32_t extent) {
            // Positions outside the area go to the border cells, so even INT_MIN and INT_MAX have
            // a cell. With 16 cells over 512, 100 gives 1600 / 512 = 3, -20 gives 0 and 600 gives
            // 15.
            return at < 0 ? 0 : at >= extent ? cells - 1 : int32_t(int64_t{at} * cells / extent);
        };
        const int32_t columns = reference_.Columns();
        const int32_t rows = reference_.Rows();
        const int32_t width = reference_.Width();
        const int32_t height = reference_.Height();
        // An inverted rectangle covers no cell once its edges fall in different ones: left 60 is
        // column 1 and right 20 is column 0, so the column loop does not start. With both edges in
        // one cell it is filed as usual.
        for (int32_t row = cellOf(rect.top, rows, height); row <= cellOf(rect.bottom, rows, height);
             ++row) {
            for (int32_t column = cellOf(rect.left, columns, width);
                 column <= cellOf(rect.right, columns, width); ++column) {
                visit(row * columns + column);
            }
        }
    }
    // Marked now, erased unless a test is walking.
    void Drop(Node& node) { node.removed = true; }
    void EraseUnlessWalking() {
        // Tests nest when a handler tests again. Only at 0 is no iterator left standing on a
        // marked node.
        if (walks_ == 0) {
            for (auto& ring : rings_) {
                ring.remove_if([](const Node& node) { return node.removed; });
            }
        }
    }

    // Only for its shape: columns, rows and the covered area.
    const CollisionGrid reference_;
    int32_t highest_;
    std::vector<std::list<Node>> rings_;
    // A count and not a flag, so that the end of an inner test does not release nodes under an
    // outer one.
    int walks_ = 0;
};

// Small enough for handles to recur often, so that adds, removals and tests keep hitting the same
// objects.
constexpr uint32_t kObjects = 24;
constexpr int kOperations = 20000;
constexpr int kHandlerActionsPerOperation = 12;

// One seeded run against either grid, written down as it goes: every answer,
// every message and every look-up.
template <typename Grid>
class RandomRun : public CollisionWorld {
  public:
    // The seed fixes every later draw, including the names made here, so two runs differ only if
    // their grids answer or send differently.
    RandomRun(uint32_t seed, int32_t highestLayer, int32_t cellSize)
        : random_(seed), highest_(highestLayer), grid_(highestLayer, 512, 512, cellSize) {
        for (uint32_t object = 1; object <= kObjects; ++object) {
            Create(object);
        }
    }

    std::vector<std::string> Run() {
        for (int step = 0; step < kOperations; ++step) {
            // Handlers can test again and so call further handlers. The budget is shared by the
            // whole nest and refilled for each outer operation, which bounds it at 12 handler
            // actions.
            budget_ = kHandlerActionsPerOperation;
            Operate(Pick(100), false);
        }
        // Moves the log out, so a run object is good for one call.
        return std::move(log_);
    }

    bool ObjectExists(uint32_t object) const override { return names_.count(object) != 0; }
    const char* ClassName(uint32_t object) const override { return Name(object, 0); }
    const char* InstanceName(uint32_t object) const override { return Name(object, 1); }
    void Send(uint32_t object, const char*, int32_t sender, MessageValue) override {
        Note("sent " + std::to_string(object) + " " + std::to_string(sender));
        // Handlers draw from the same generator as the main loop. One extra or missing message
        // therefore shifts all later draws, and the logs part at the first difference.
        if (budget_ > 0 && Pick(100) < 40) {
            --budget_;
            Operate(Pick(100), true);
        }
    }

  private:
    static constexpr const char* kClasses[] = {"Monster", "Door", "PLAYERCLASS", nullptr, ""};
    static constexpr const char* kInstances[] = {"A", "B", nullptr};

    int32_t Pick(int32_t below) {
        return std::uniform_int_distribution<int32_t>(0, below - 1)(random_);
    }
    int32_t Between(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    }
    // Handles run from 1 to 26. The last two have no object at the start, so rectangles are also
    // filed and tested for handles that do not exist.
    uint32_t AnyObject() { return static_cast<uint32_t>(Between(1, int32_t{kObjects} + 2)); }
    // One layer too low and one too high are included, so invalid layers are compared as well.
    int32_t AnyLayer() { return Between(-1, highest_ + 1); }
    int32_t FiledLayer() { return Between(0, highest_); }

    // Mostly small rectangles near each other; some larger than many
    // buckets, some inverted, some at the far ends of the coordinates.
    Rect AnyRect() {
        const int32_t kind = Pick(20);
        if (kind == 0) {
            // Draws inside braces are made from left to right, so both runs fill the edges alike.
            return {INT_MIN + Pick(100), INT_MIN + Pick(100), INT_MAX - Pick(100),
                    INT_MAX - Pick(100)};
        }
        if (kind == 1) {
            // The upper start is at most INT_MAX - 101, and adding up to 99 below stays short of
            // overflow.
            const int32_t far = Pick(2) == 0 ? INT_MIN + Pick(1000) : INT_MAX - 1000 + Pick(900);
            return {far, far, far + Pick(100), far + Pick(100)};
        }
        const int32_t size = kind < 4 ? Between(64, 3000) : Between(0, 40);
        const int32_t left = Between(-20, 120);
        const int32_t top = Between(-20, 120);
        // Left and right are swapped, so this one is filed only if both edges fall in the same
        // column.
        if (kind == 4) {
            return {left + size, top, left, top + size};
        }
        return {left, top, left + size, top + Between(0, size + 8)};
    }

    // The names are pointers to constant text or null, so they stay valid after the object is
    // erased.
    void Create(uint32_t object) { names_[object] = {kClasses[Pick(5)], kInstances[Pick(3)]}; }
    const char* Name(uint32_t object, int which) const {
        const auto found = names_.find(object);
        if (found == names_.end()) {
            return nullptr;
        }
        return which == 0 ? found->second.first : found->second.second;
    }
    void Note(const std::string& line) { log_.push_back(line); }

    void NoteHits(uint32_t* list, uint32_t caller) {
        std::ostringstream line;
        line << "hits";
        // Works on either grid's list: null is logged as no hits, otherwise the handles before the
        // caller's are written. Freeing null below does nothing.
        for (size_t at = 0; list != nullptr && list[at] != caller; ++at) {
            line << " " << list[at];
        }
        Note(list == nullptr ? "no hits" : line.str());
        std::free(list);
    }
    void NoteFound(uint32_t object) {
        const Rect* rect = grid_.FindRect(object);
        std::ostringstream line;
        line << "find " << object;
        // A miss leaves just the handle on the line, so a find in one grid and a miss in the other
        // show up as different text.
        if (rect != nullptr) {
            line << " " << rect->left << " " << rect->top << " " << rect->right << " "
                 << rect->bottom;
        }
        Note(line.str());
    }

    void Operate(int32_t choice, bool inHandler) {
        // Out of 100 choices, 45 add, 5 remove by area or object, 2 create or destroy, 2 remove
        // what was found, 24 test a rectangle, 10 test a point and 11 look up. The last one may
        // empty the grid.
        if (choice < 45) {
            // Object and layer are drawn before the call. The order in which arguments are
            // evaluated is not fixed, so only one draw is left among them.
            const uint32_t object = AnyObject();
            const int32_t layer = inHandler ? Between(0, highest_) : AnyLayer();
            grid_.AddRect(object, AnyRect(), layer);
        } else if (choice < 50) {
            const Rect area = AnyRect();
            const uint32_t object = AnyObject();
            const int32_t layer = AnyLayer();
            grid_.RemoveRects(object, layer, Pick(3) == 0 ? nullptr : &area);
        } else if (choice < 52) {
            // An object goes, or a new one takes a free handle.
            const uint32_t object = AnyObject();
            if (ObjectExists(object)) {
                names_.erase(object);
                grid_.RemoveObject(object);
            } else {
                Create(object);
            }
        } else if (choice < 54) {
            // A removal by the rectangle that FindRect gave.
            const uint32_t object = AnyObject();
            NoteFound(object);
            // If nothing was found the pointer is null, which asks for every rectangle of the
            // object; there is none left to remove then.
            grid_.RemoveRects(object, 0, grid_.FindRect(object));
        } else if (choice < 78) {
            const uint32_t caller = AnyObject();
            const Rect area = AnyRect();
            const int32_t layer = inHandler ? FiledLayer() : AnyLayer();
            // Written before the test, so its messages and any nested tests stand between this
            // line and its hits.
            Note("test " + std::to_string(caller));
            NoteHits(grid_.TestRect(*this, caller, area, layer), caller);
        } else if (choice < 88) {
            const uint32_t caller = AnyObject();
            const char* classFilter = Pick(2) == 0 ? nullptr : kClasses[Pick(4)];
            const char* instanceFilter = Pick(2) == 0 ? nullptr : kInstances[Pick(3)];
            const int32_t x = Between(-20, 160);
            const int32_t y = Between(-20, 160);
            const bool hit =
                grid_.TestPoint(*this, caller, x, y, AnyLayer(), classFilter, instanceFilter);
            Note(std::string("point ") + (hit ? "true" : "false"));
        } else if (choice < 99) {
            NoteFound(AnyObject());
        } else if (Pick(inHandler ? 10 : 2) == 0) {
            // Reached in half of these draws from the main loop but in a tenth of them from a
            // handler, so that most walks still have something left to visit.
            grid_.Clear();
        }
    }

    std::mt19937 random_;
    int32_t highest_;
    Grid grid_;
    std::map<uint32_t, std::pair<const char*, const char*>> names_;
    std::vector<std::string> log_;
    int budget_ = 0;
};

struct Shape {
    int32_t highestLayer;
    int32_t cellSize;
};

class CollisionIndex : public testing::TestWithParam<Shape> {};

TEST_P(CollisionIndex, AnswersAsAPlainWalkOfEveryRing) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Shape shape = GetParam();
        // Both runs are built from the same seed and shape, one after the other, each with its own
        // generator, world and log.
        const std::vector<std::string> indexed =
            RandomRun<CollisionGrid>(seed, shape.highestLayer, shape.cellSize).Run();
        const std::vector<std::string> plain =
            RandomRun<PlainGrid>(seed, shape.highestLayer, shape.cellSize).Run();
        size_t same = 0;
        // Finds the length of the common start. Only the first difference is telling, since the
        // draws after it no longer match.
        while (same < indexed.size() && same < plain.size() && indexed[same] == plain[same]) {
            ++same;
        }
        EXPECT_EQ(same, plain.size())
            << "first difference at line " << same << ": "
            << (same < indexed.size() ? indexed[same] : "(end)") << " against "
            << (same < plain.size() ? plain[same] : "(end)");
        // The check above also passes if the indexed log merely goes on longer; equal sizes rule
        // that out.
        EXPECT_EQ(indexed.size(), plain.size());
        // The run is worth comparing: tests hit, points collide, look-ups find.
        const auto count = [&](const std::string& start) {
            return std::count_if(plain.begin(), plain.end(), [&](const std::string& line) {
                // Searching backwards from position 0 can match only at the start, so "hits " does
                // not count the "no hits" lines.
                return line.rfind(start, 0) == 0;
            });
        };
        EXPECT_GT(count("hits "), 500);
        EXPECT_GT(count("sent "), 2000);
        EXPECT_GT(count("point true"), 400);
        EXPECT_GT(count("find "), 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(OneCellAndCells, CollisionIndex,
                         testing::Values(Shape{2, CollisionGrid::kOneCell}, Shape{1, 32}));

}  // namespace
}  // namespace velquin
