#include "program/world/collision/collision_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "plugins/include/messages.h"

namespace velquin {
namespace {

bool Contains(const Rect& rect, int32_t x, int32_t y) {
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

// Objects of one class usually share the very text of its name.
bool TextsEqual(const char* a, const char* b) {
    return a != nullptr && b != nullptr && (a == b || std::strcmp(a, b) == 0);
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

// The tests' rule for a node's object: not the caller, both existing, of
// different classes. What it knows of the caller holds until the next
// message, whose handlers may change it.
class HitRule {
  public:
    HitRule(const CollisionWorld& world, uint32_t caller) : world_(world), caller_(caller) {}

    bool Counts(uint32_t object) {
        const char* objectClass = nullptr;
        if (object == caller_ || !world_.FindClassName(object, objectClass)) {
            return false;
        }
        if (!known_) {
            callerClass_ = nullptr;
            callerExists_ = world_.FindClassName(caller_, callerClass_);
            known_ = true;
        }
        return callerExists_ && !TextsEqual(objectClass, callerClass_);
    }
    void Forget() { known_ = false; }

  private:
    const CollisionWorld& world_;
    uint32_t caller_;
    bool known_ = false;
    bool callerExists_ = false;
    const char* callerClass_ = nullptr;
};

void SendCollision(CollisionWorld& world, uint32_t receiver, uint32_t other) {
    world.Send(receiver, msg::kCollision, static_cast<int32_t>(other), 0);
}

}  // namespace

// Counts the tests under way, during which emptying the grid only marks its
// nodes; reports whether the grid outlived the handlers.
class CollisionGrid::WalkScope {
  public:
    explicit WalkScope(CollisionGrid& grid) : grid_(grid), alive_(grid.alive_) { ++grid_.walks_; }
    ~WalkScope() {
        if (*alive_) {
            --grid_.walks_;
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

uint32_t CollisionGrid::RingIndex(int32_t column, int32_t row, int32_t layer) const {
    const size_t cell = size_t(row) * size_t(columns_) + size_t(column);
    return static_cast<uint32_t>(cell * layerCount_ + size_t(layer));
}

bool CollisionGrid::RingIn(uint32_t ring, int32_t firstLayer, int32_t lastLayer,
                           const CellSpan& cells) const {
    const auto layer = static_cast<int32_t>(ring % layerCount_);
    const size_t cell = ring / layerCount_;
    const auto column = static_cast<int32_t>(cell % size_t(columns_));
    const auto row = static_cast<int32_t>(cell / size_t(columns_));
    return layer >= firstLayer && layer <= lastLayer && cells.Holds(column, row);
}

void CollisionGrid::AddRect(uint32_t object, const Rect& rect, int32_t layer) {
    if (!IsLayer(layer)) {
        return;
    }
    const CellSpan cells = CoveredCells(rect);
    for (int32_t row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int32_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            const uint32_t index = RingIndex(column, row, layer);
            Ring& ring = rings_[index];
            const auto place = static_cast<uint32_t>(ring.nodes.size());
            Node& node = ring.nodes.emplace_back(Node{object, rect, index, place});
            ring.near.Add(node.rect, place, &node);
            Chain& chain = ChainOf(object);
            (chain.last != nullptr ? chain.last->nextOfObject : chain.first) = &node;
            chain.last = &node;
        }
    }
}

void CollisionGrid::RemoveRects(uint32_t object, int32_t layer, const Rect* rect) {
    if (layer != 0 && !IsLayer(layer)) {
        return;
    }
    const Chain* chain = FiledChain(object);
    if (chain == nullptr) {
        return;
    }
    // A copy: the rectangle may be one of those removed (from FindRect).
    const std::optional<Rect> area = rect != nullptr ? std::optional<Rect>(*rect) : std::nullopt;
    const int32_t last = layer == 0 ? highestLayer_ : layer;
    const CellSpan cells = area ? CoveredCells(*area) : CellSpan{0, columns_ - 1, 0, rows_ - 1};
    for (Node* node = chain->first; node != nullptr; node = node->nextOfObject) {
        if (!node->removed && RingIn(node->ring, layer, last, cells) &&
            (!area || RectsOverlap(node->rect, *area))) {
            Drop(*node);
        }
    }
}

// Tests under way hold copies of what they found in the index, so a node
// leaves the index at once; the node itself stays until the grid is emptied.
void CollisionGrid::Drop(Node& node) {
    node.removed = true;
    rings_[node.ring].near.Remove(node.rect, node.place);
}

void CollisionGrid::Clear() {
    for (Ring& ring : rings_) {
        if (walks_ > 0) {
            for (Node& node : ring.nodes) {
                node.removed = true;
            }
        } else {
            ring.nodes.clear();
        }
        ring.near.Clear();
    }
    ForgetChains();
}

// Chains of an earlier filling count as empty; the entries stay, to be
// filled again in the next step, unless most of them went unused.
void CollisionGrid::ForgetChains() {
    ++filling_;
    if (byObject_.Size() > 2 * chainsFilled_ + kKeptEmptyChains) {
        byObject_.Clear();
    }
    chainsFilled_ = 0;
}

CollisionGrid::Chain& CollisionGrid::ChainOf(uint32_t object) {
    Chain& chain = byObject_[object];
    if (chain.filling != filling_) {
        chain = Chain{nullptr, nullptr, filling_};
        ++chainsFilled_;
    }
    return chain;
}

const CollisionGrid::Chain* CollisionGrid::FiledChain(uint32_t object) const {
    const Chain* chain = byObject_.Find(object);
    return chain != nullptr && chain->filling == filling_ ? chain : nullptr;
}

const Rect* CollisionGrid::FindRect(uint32_t object) const {
    const Chain* chain = FiledChain(object);
    if (chain == nullptr) {
        return nullptr;
    }
    // The first in ring order, rings in index order.
    const Node* first = nullptr;
    for (const Node* node = chain->first; node != nullptr; node = node->nextOfObject) {
        if (!node->removed && (first == nullptr || node->ring < first->ring ||
                               (node->ring == first->ring && node->place < first->place))) {
            first = node;
        }
    }
    return first != nullptr ? &first->rect : nullptr;
}

// Calls `visit` on the ring's nodes that overlap the area, in ring order,
// including nodes added meanwhile, until it answers false; false then.
template <typename Visit>
bool CollisionGrid::VisitNear(Ring& ring, const Rect& area, Visit&& visit) {
    std::vector<RectIndex<Node>::Entry> near;
    size_t from = 0;
    for (;;) {
        const size_t end = ring.nodes.size();
        if (!ring.near.Find(area, from, near)) {
            // Re-reads the size: nodes added meanwhile are met too.
            for (size_t place = from; place < ring.nodes.size(); ++place) {
                Node& node = ring.nodes[place];
                if (RectsOverlap(node.rect, area) && !visit(node)) {
                    return false;
                }
            }
            return true;
        }
        for (const auto& entry : near) {
            if (!visit(*entry.item)) {
                return false;
            }
        }
        // Nodes added by the visits come after every node met so far.
        if (ring.nodes.size() == end) {
            return true;
        }
        from = end;
    }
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
    HitRule rule(world, caller);
    const auto meet = [&](const Node& node) {
        if (node.removed || !rule.Counts(node.object)) {
            return true;
        }
        const uint32_t other = node.object;
        hits.Add(other);
        SendCollision(world, other, caller);
        SendCollision(world, caller, other);
        rule.Forget();
        return walk.GridAlive();
    };
    const CellSpan cells = CoveredCells(rect);
    for (int32_t row = cells.firstRow; row <= cells.lastRow; ++row) {
        for (int32_t column = cells.firstColumn; column <= cells.lastColumn; ++column) {
            if (!VisitNear(rings_[RingIndex(column, row, layer)], rect, meet)) {
                return hits.Release(caller);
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
    bool result = false;
    // The first node that decides ends the visit.
    const auto decide = [&](const Node& node) {
        if (node.removed || node.object == caller || !Contains(node.rect, x, y)) {
            return true;
        }
        const uint32_t other = node.object;
        result = true;
        if (classFilter != nullptr) {
            if (!TextsEqual(world.ClassName(other), classFilter)) {
                return false;
            }
            if (instanceFilter == nullptr ||
                TextsEqual(world.InstanceName(other), instanceFilter)) {
                result = false;
                return true;
            }
        }
        SendCollision(world, other, caller);
        SendCollision(world, caller, other);
        return false;
    };
    VisitNear(rings_[RingIndex(ColumnOf(x), RowOf(y), layer)], Rect{x, y, x, y}, decide);
    return result;
}

}  // namespace velquin
