// The collision grid of one map: the rectangles that objects register for the
// current world step, filed per cell and layer, and the tests that objects run
// against them. A test tells both parties at once with "COLLISION" and hands
// the tester a list of what it hit; objects of the same class never collide.
//
// The step empties every grid, then each object registers its rectangles when
// "COLLISIONRECT" reaches it. Handlers of "COLLISION" may add or remove
// rectangles, destroy objects or empty the grid while a test walks it: the
// test goes on through the rings as they then stand.
//
// Each ring also files its rectangles by position, so that a test visits
// only the rectangles near it (the map table's grids have a single cell),
// still in ring order, and each object's rectangles are chained so that they
// are found without walking the rings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "plugins/include/engine_services.h"
#include "program/world/collision/flat_table.h"
#include "program/world/collision/rect_index.h"

namespace velquin {

// What a grid needs of the objects whose rectangles it holds; the object
// table supplies it, with its current tables.
class CollisionWorld {
  public:
    virtual ~CollisionWorld() = default;
    virtual bool ObjectExists(uint32_t object) const = 0;
    // The texts of the object's names; null when the object or the name is missing.
    virtual const char* ClassName(uint32_t object) const = 0;
    virtual const char* InstanceName(uint32_t object) const = 0;
    // ObjectExists and, when it holds, ClassName into `className`, for a world
    // that finds both with one look-up.
    virtual bool FindClassName(uint32_t object, const char*& className) const {
        if (!ObjectExists(object)) {
            return false;
        }
        className = ClassName(object);
        return true;
    }
    // Sends the message now (its answer is not used).
    virtual void Send(uint32_t object, const char* message, int32_t sender, MessageValue value) = 0;
};

class CollisionGrid {
  public:
    // Cells of the grid that the map table builds for every map: one, which
    // covers everything because coordinates are clamped into it.
    static constexpr int32_t kOneCell = 0;
    static constexpr int32_t kOneCellSize = 666;
    static constexpr int32_t kMinCellSize = 32;
    static constexpr uint32_t kHitListGrowth = 8;

    // Layers 0 to highestLayer are valid (none when it is negative). Cell size
    // kOneCell makes a one-cell grid; otherwise width and height are at least
    // 1 and the cell size at least kMinCellSize.
    CollisionGrid(int32_t highestLayer, int32_t width, int32_t height, int32_t cellSize);
    ~CollisionGrid();
    CollisionGrid(const CollisionGrid&) = delete;
    CollisionGrid& operator=(const CollisionGrid&) = delete;

    // Files the rectangle in every cell it covers, at the end of each ring;
    // an invalid layer is ignored.
    void AddRect(uint32_t object, const Rect& rect, int32_t layer);
    // Layer 0 stands for every layer. With a rectangle, the object's
    // rectangles that overlap it go; without, all of the object's rectangles.
    // An invalid layer is ignored.
    void RemoveRects(uint32_t object, int32_t layer, const Rect* rect);
    // Every rectangle of the object on every layer, as when it is destroyed.
    void RemoveObject(uint32_t object) { RemoveRects(object, 0, nullptr); }
    void Clear();

    // The object's first rectangle in cell, layer and ring order; valid until
    // that rectangle is removed. Null when the object has none.
    const Rect* FindRect(uint32_t object) const;

    // Every rectangle that overlaps `rect` (edges included) and belongs to an
    // object other than the caller, both existing, of another class: the
    // object is listed once and it and the caller receive "COLLISION" with the
    // other as sender. The list is the objects hit in the order first found,
    // ended by the caller's own handle, in a block for FreeEngineMemory; null
    // when nothing was hit or the layer is invalid.
    uint32_t* TestRect(CollisionWorld& world, uint32_t caller, const Rect& rect, int32_t layer);
    // The first rectangle of another object that holds the point (right and
    // bottom edges excluded). Without class filter it collides ("COLLISION"
    // to both) and the answer is true. With one, an object of another class,
    // or without class name, ends the test with true and no messages; one of
    // the filter's class is passed over unless an instance filter is given
    // that its instance name does not equal, in which case it collides.
    bool TestPoint(CollisionWorld& world, uint32_t caller, int32_t x, int32_t y, int32_t layer,
                   const char* classFilter, const char* instanceFilter);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    int32_t CellSize() const { return cellSize_; }
    int32_t HighestLayer() const { return highestLayer_; }

  private:
    struct Node {
        uint32_t object;
        Rect rect;
        uint32_t ring;
        // Its position in the ring.
        uint32_t place;
        // The object's next rectangle, in filing order.
        Node* nextOfObject = nullptr;
        bool removed = false;
    };
    // The nodes of one cell and layer in filing order, and the same nodes
    // filed by position. A removed node stays, marked, until the grid is
    // emptied outside any test: nodes never move, so tests and FindRect's
    // callers may hold on to them.
    struct Ring {
        std::deque<Node> nodes;
        RectIndex<Node> near;
    };
    struct Chain {
        Node* first = nullptr;
        Node* last = nullptr;
        // The filling of the grid that the chain belongs to.
        uint64_t filling = 0;
    };
    struct CellSpan {
        int32_t firstColumn, lastColumn, firstRow, lastRow;
        bool Holds(int32_t column, int32_t row) const {
            return column >= firstColumn && column <= lastColumn && row >= firstRow &&
                   row <= lastRow;
        }
    };
    class WalkScope;
    // Emptying the grid drops the entries of every object's chain when more
    // than this many beyond those in use went unused.
    static constexpr size_t kKeptEmptyChains = 64;

    bool IsLayer(int32_t layer) const { return layer >= 0 && layer <= highestLayer_; }
    int32_t ColumnOf(int32_t x) const;
    int32_t RowOf(int32_t y) const;
    CellSpan CoveredCells(const Rect& rect) const;
    uint32_t RingIndex(int32_t column, int32_t row, int32_t layer) const;
    bool RingIn(uint32_t ring, int32_t firstLayer, int32_t lastLayer, const CellSpan& cells) const;
    template <typename Visit>
    static bool VisitNear(Ring& ring, const Rect& area, Visit&& visit);
    void Drop(Node& node);
    void ForgetChains();
    Chain& ChainOf(uint32_t object);
    const Chain* FiledChain(uint32_t object) const;

    int32_t width_;
    int32_t height_;
    int32_t columns_;
    int32_t rows_;
    int32_t cellSize_;
    int32_t highestLayer_;
    size_t layerCount_;
    std::vector<Ring> rings_;
    // Each object's nodes since the grid was last emptied, removed ones
    // included; the grid's fillings are counted, and chains of an earlier
    // one are empty.
    FlatTable<Chain> byObject_;
    uint64_t filling_ = 1;
    size_t chainsFilled_ = 0;
    int walks_ = 0;
    // Turns false when the grid is destroyed, so that a test whose handler
    // destroyed it stops at once.
    std::shared_ptr<bool> alive_;
};

}  // namespace velquin
