#include "program/world/collision/collision_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "plugins/include/messages.h"

namespace velquin {
namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.right >= b.left && a.left <= b.right && a.top <= b.bottom && a.bottom >= b.top;
}

bool Contains(const Rect& rect, int32_t x, int32_t y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

bool TextsEqual(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Index of a coordinate's cell along one axis: clamped into 0 to cells - 1.
int32_t CellOf(int32_t coordinate, int32_t cells, int32_t extent) {
    if (coordinate < 0) {
        return 0;
    }
    if (coordinate >= extent) {
        return cells - 1;
    }
    return static_cast<int32_t>(int64_t{coordinate} * cells / extent);
}

// The objects hit by one test, each once, in the order first found.
class HitList {
  public:
    void Add(uint32_t object) {
        if (std::find(hits_.begin(), hits_.end(), object) == hits_.end()) {
            hits_.push_back(object);
        }
    }

    // The hits followed by the caller's handle, in a malloc'd block with room
    // for a multiple of kHitListGrowth handles; null without hits.
    uint32_t* Release(uint32_t caller) const {
        if (hits_.empty()) {
            return nullptr;
        }
        const size_t growth = CollisionGrid::kHitListGrowth;
        const size_t used = hits_.size() + 1;
        const size_t room = (used + growth - 1) / growth * growth;
        auto* block = static_cast<uint32_t*>(std::malloc(room * sizeof(uint32_t)));
        if (block == nullptr) {
            return nullptr;
        }
        std::copy(hits_.begin(), hits_.end(), block);
        block[hits_.size()] = caller;
        return block;
    }

  private:
    std::vector<uint32_t> hits_;
};

bool CountsAsHit(const CollisionWorld& world, uint32_t object, uint32_t caller) {
    return object != caller && world.ObjectExists(object) && world.ObjectExists(caller) &&
           !TextsEqual(world.ClassName(object), world.ClassName(caller));
}

void SendCollision(CollisionWorld& world, uint32_t receiver, uint32_t other) {
    world.Send(receiver, msg::kCollision, static_cast<int32_t>(other), 0);
}

}  // namespace

// Keeps removals to marks while a test walks the rings; the last test to end
// erases what was marked. Reports whether the grid outlived the handlers.
class CollisionGrid::WalkScope {
  public:
    explicit WalkScope(CollisionGrid& grid) : grid_(grid), alive_(grid.alive_) { ++grid_.walks_; }
    ~WalkScope() {
        if (!*alive_) {
            return;
        }
        if (--grid_.walks_ == 0 && grid_.dropped_) {
            grid_.EraseDropped();
        }
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

    bool GridAlive() const { return *alive_; }

  private:
    CollisionGrid& grid_;
    std::shared_ptr<bool> alive_;
};

CollisionGrid::CollisionGrid(int32_t highestLayer, int32_t width, int32_t height, int32_t cellSize)
    : highestLayer_(highestLayer),
      layerCount_(highestLayer < 0 ? 0 : size_t(highestLayer) + 1),
      alive_(std::make_shared<bool>(true)) {
    if (cellSize == kOneCell) {
        width_ = height_ = kOneCellSize;
        columns_ = rows_ = 1;
        cellSize_ = kOneCell;
    } else {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        cellSize_ = std::max(cellSize, kMinCellSize);
        columns_ = std::max(width_ / cellSize_, 1);
        rows_ = std::max(height_ / cellSize_, 1);
    }
    rings_.resize(size_t(columns_) * size_t(rows_) * layerCount_);
}

CollisionGrid::~CollisionGrid() {
    *alive_ = false;
}

int32_t CollisionGrid::ColumnOf(int32_t x) const {
    return CellOf(x, columns_, width_);
}

int32_t CollisionGrid::RowOf(int32_t y) const {
    return CellOf(y, rows_, height_);
}

CollisionGrid::CellSpan CollisionGrid::CoveredCells(const Rect& rect) const {
    return {ColumnOf(rect.left), ColumnOf(rect.right), RowOf(rect.top), RowOf(rect.bottom)};
}

CollisionGrid::Ring& CollisionGrid::RingAt(int32_t column, int32_t row, int32_t layer) {
    const size_t cell = size_t(row) * size_t(columns_) + size_t(column);
    return rings_[cell * layerCount_ + size_t(layer)];
}

void CollisionGrid::AddRect(uint32_t object, const Rect& rect, int32_t layer) {
    if (!IsLayer(layer)) {
        return;
    }
    const CellSpan cells = CoveredCells(rect);
    for (int32_t row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int32_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            RingAt(column, row, layer).push_back(Node{object, rect});
        }
    }
}

void CollisionGrid::RemoveRects(uint32_t object, int32_t layer, const Rect* rect) {
    if (layer != 0 && !IsLayer(layer)) {
        return;
    }
    // A copy: the rectangle may be one of those removed (from FindRect).
    const std::optional<Rect> area = rect != nullptr ? std::optional<Rect>(*rect) : std::nullopt;
    const int32_t first = layer;
    const int32_t last = layer == 0 ? highestLayer_ : layer;
    const CellSpan cells = area ? CoveredCells(*area) : CellSpan{0, columns_ - 1, 0, rows_ - 1};
    for (int32_t row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int32_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            for (int32_t each = first; each <= last; ++each) {
                RemoveFromRing(RingAt(column, row, each), object, area);
            }
        }
    }
}

void CollisionGrid::RemoveFromRing(Ring& ring, uint32_t object, const std::optional<Rect>& area) {
    for (auto node = ring.begin(); node != ring.end();) {
        const auto next = std::next(node);
        if (node->object == object && (!area || Overlaps(node->rect, *area))) {
            Drop(ring, node);
        }
        node = next;
    }
}

void CollisionGrid::Clear() {
    for (Ring& ring : rings_) {
        for (auto node = ring.begin(); node != ring.end();) {
            Drop(ring, node++);
        }
    }
}

void CollisionGrid::Drop(Ring& ring, Ring::iterator node) {
    if (walks_ > 0) {
        node->removed = true;
        dropped_ = true;
    } else {
        ring.erase(node);
    }
}

void CollisionGrid::EraseDropped() {
    for (Ring& ring : rings_) {
        ring.remove_if([](const Node& node) { return node.removed; });
    }
    dropped_ = false;
}

const Rect* CollisionGrid::FindRect(uint32_t object) const {
    for (const Ring& ring : rings_) {
        for (const Node& node : ring) {
            if (node.object == object && !node.removed) {
                return &node.rect;
            }
        }
    }
    return nullptr;
}

uint32_t* CollisionGrid::TestRect(CollisionWorld& world, uint32_t caller, const Rect& tested,
                                  int32_t layer) {
    if (!IsLayer(layer)) {
        return nullptr;
    }
    // A copy: the rectangle may be the caller's own in this grid.
    const Rect rect = tested;
    HitList hits;
    WalkScope walk(*this);
    const CellSpan cells = CoveredCells(rect);
    for (int32_t row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int32_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            Ring& ring = RingAt(column, row, layer);
            for (auto node = ring.begin(); node != ring.end(); ++node) {
                if (node->removed || !Overlaps(node->rect, rect) ||
                    !CountsAsHit(world, node->object, caller)) {
                    continue;
                }
                const uint32_t other = node->object;
                hits.Add(other);
                SendCollision(world, other, caller);
                SendCollision(world, caller, other);
                if (!walk.GridAlive()) {
                    return hits.Release(caller);
                }
            }
        }
    }
    return hits.Release(caller);
}

bool CollisionGrid::TestPoint(CollisionWorld& world, uint32_t caller, int32_t x, int32_t y,
                              int32_t layer, const char* classFilter, const char* instanceFilter) {
    if (!IsLayer(layer)) {
        return false;
    }
    for (const Node& node : RingAt(ColumnOf(x), RowOf(y), layer)) {
        if (node.removed || node.object == caller || !Contains(node.rect, x, y)) {
            continue;
        }
        const uint32_t other = node.object;
        if (classFilter != nullptr) {
            if (!TextsEqual(world.ClassName(other), classFilter)) {
                return true;
            }
            if (instanceFilter == nullptr ||
                TextsEqual(world.InstanceName(other), instanceFilter)) {
                continue;
            }
        }
        SendCollision(world, other, caller);
        SendCollision(world, caller, other);
        return true;
    }
    return false;
}

}  // namespace velquin
