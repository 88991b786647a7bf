// The draw layers: per map layer, the batches of sprites queued during a world
// step, kept in a tree ordered by sort y and then sort x, drawn every frame
// after the layer's tiles and emptied at the start of the next step. One set
// exists at a time, program-wide, with a use count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "program/world/layers/draw_command.h"

namespace velquin {

class Surface;

// In map pixels; right and bottom exclusive of the view.
struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct DrawBatch {
    std::vector<DrawCommand> commands;
    int32_t sortX = 0;
    int32_t sortY = 0;

    // Judged on the first command alone: the whole batch is drawn or skipped.
    bool IsVisible(const ViewRect& view) const;
    void Execute(Surface* destination, const ViewRect& view) const;
};

// One layer's batches in a binary tree without balancing: equal sort points
// keep their queuing order. The nodes live in one array, so drawing and
// clearing need no recursion however deep the tree grows; the sort points and
// links are kept apart from the batches, so that a walk down the tree reads
// little memory.
class DrawTree {
  public:
    void Insert(DrawBatch batch);
    // Every batch in drawing order.
    template <typename Visitor>
    void Visit(Visitor&& visit) const {
        std::vector<int32_t> pending;
        int32_t at = nodes_.empty() ? -1 : 0;
        while (at >= 0 || !pending.empty()) {
            while (at >= 0) {
                pending.push_back(at);
                at = nodes_[static_cast<size_t>(at)].children[0];
            }
            const auto index = static_cast<size_t>(pending.back());
            pending.pop_back();
            visit(batches_[index]);
            at = nodes_[index].children[1];
        }
    }
    void Draw(Surface* destination, const ViewRect& view) const;
    // Empties the tree, adding the images its commands own to `owned`.
    void Clear(std::vector<Surface*>& owned);
    bool IsEmpty() const { return nodes_.empty(); }

  private:
    // The node of batches_[i] is nodes_[i].
    struct Node {
        int32_t sortX = 0;
        int32_t sortY = 0;
        // Left and right; -1 when absent.
        int32_t children[2] = {-1, -1};
    };

    std::vector<Node> nodes_;
    std::vector<DrawBatch> batches_;
};

class DrawLayers {
  public:
    explicit DrawLayers(int treeCount);
    ~DrawLayers();
    DrawLayers(const DrawLayers&) = delete;
    DrawLayers& operator=(const DrawLayers&) = delete;

    int TreeCount() const { return static_cast<int>(trees_.size()); }
    // Queues one batch; a layer out of range goes to the last tree. Answers the tree used.
    int Add(int layer, std::vector<DrawCommand> commands, int32_t sortX, int32_t sortY);
    // Draws one tree; a layer out of range draws the last. Answers the tree used.
    int DrawLayer(Surface* destination, const ViewRect& view, int layer) const;
    const DrawTree& Tree(int layer) const { return trees_[static_cast<size_t>(TreeIndex(layer))]; }
    // Empties every tree and deletes the images its commands own.
    void Clear();

  private:
    int TreeIndex(int layer) const;

    std::vector<DrawTree> trees_;
    // From the first batch to the next Clear, pictures that their owners
    // dispose of wait (surface_disposal.h): a queued command may still draw them.
    bool holdsDeletions_ = false;
};

// The program-wide set. A set is made with layerCount + 1 trees when none
// exists and the use count is 0; the count goes up in any case, so after one
// release too many the next acquisition answers null.
DrawLayers* AcquireDrawLayers(int layerCount);
// Gives one use back, or with force all of them. The set is deleted when the
// count comes down to 0 this way; a count below 0 deletes nothing.
void ReleaseDrawLayers(bool force);
DrawLayers* CurrentDrawLayers();
int DrawLayersUseCount();

}  // namespace velquin
