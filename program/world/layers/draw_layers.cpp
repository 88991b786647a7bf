/*
 * Queues drawing commands in batches per layer and plays them back in depth order. DrawLayers::Add
 * moves a batch into one of the trees; DrawLayer walks that tree, and each visible batch sends its
 * commands to the destination through ExecuteCommand. Drawing leaves the queue as it was, so a
 * layer can be drawn again until Clear empties it. From the first Add to that Clear surface
 * deletions are held, and Clear deletes the images owned by commands before it lets the held ones
 * go.
 */
#include "program/world/layers/draw_layers.h"

#include <algorithm>
#include <utility>

#include "program/platform/surfaces/surface.h"
#include "program/platform/surfaces/surface_disposal.h"

namespace velquin {
namespace {

DrawLayers* currentLayers = nullptr;
int useCount = 0;

// A kind without a case of its own gets a plain Draw. Only the silhouette and tinted kinds use
// `extra`, as their colour. The image must not be null, which Execute checks beforehand.
void ExecuteCommand(const DrawCommand& command, Surface* destination, int x, int y) {
    Surface* image = command.image;
    const bool centred = command.centred != 0;
    const auto colour = static_cast<uint32_t>(command.extra);
    switch (command.kind) {
        case kDrawTransparent:
            image->DrawTransparent(destination, x, y, centred, 0);
            break;
        case kDrawHalf:
            image->DrawHalf(destination, x, y, centred);
            break;
        case kDrawShadow:
            image->DrawShadow(destination, x, y, centred);
            break;
        case kDrawAdditive:
            image->DrawAdditive(destination, x, y, centred);
            break;
        case kDrawSubtractive:
            image->DrawSubtractive(destination, x, y, centred);
            break;
        case kDrawSilhouette:
            image->DrawSilhouette(destination, x, y, centred, colour);
            break;
        case kDrawTinted:
            image->DrawTinted(destination, x, y, centred, colour);
            break;
        case kDrawReflected:
            image->DrawReflected(destination, x, y, centred);
            break;
        case kDrawTransparentReflected:
            image->DrawTransparentReflected(destination, x, y, centred);
            break;
        case kDrawHalfReflected:
            image->DrawHalfReflected(destination, x, y, centred);
            break;
        default:
            image->Draw(destination, x, y, centred, 0);
            break;
    }
}

void DeleteEach(std::vector<Surface*>& images) {
    // An image may be owned by several commands: delete it once.
    std::sort(images.begin(), images.end());
    // std::unique drops only neighbouring repeats, hence the sort: {B, A, B} becomes {A, B, B} and
    // then {A, B}.
    images.erase(std::unique(images.begin(), images.end()), images.end());
    for (Surface* image : images) {
        delete image;
    }
    images.clear();
}

}  // namespace

bool DrawBatch::IsVisible(const ViewRect& view) const {
    // Without a first image there is no size to judge by, so the later commands of such a batch
    // are not drawn either.
    if (commands.empty() || commands.front().image == nullptr) {
        return false;
    }
    const DrawCommand& first = commands.front();
    // Widened to 64 bits so that adding the width or height cannot overflow. An image that just
    // touches the left edge still passes: x -32 with width 32 and left 0 gives 0 >= 0.
    const int64_t x = first.x;
    const int64_t y = first.y;
    return x + first.image->width >= view.left && x < view.right &&
           y + first.image->height >= view.top && y < view.bottom;
}

void DrawBatch::Execute(Surface* destination, const ViewRect& view) const {
    if (!IsVisible(view)) {
        return;
    }
    for (const DrawCommand& command : commands) {
        // Commands after the first may lack an image and are skipped one by one. Map pixels become
        // destination pixels here: x 500 with the view's left at 480 lands at 20.
        if (command.image != nullptr) {
            ExecuteCommand(command, destination, command.x - view.left, command.y - view.top);
        }
    }
}

// With a root at x 5, y 10, a batch at x 9, y 8 goes left on its y, and another at x 5, y 10 goes
// right and is drawn after the root. Batches queued in sorted order form a chain, which each
// insert then walks to its end.
void DrawTree::Insert(DrawBatch batch) {
    const auto added = static_cast<int32_t>(nodes_.size());
    if (!nodes_.empty()) {
        size_t at = 0;
        while (true) {
            Node& here = nodes_[at];
            // Greater or equal goes right, after the batches queued before.
            const bool right = batch.sortY > here.sortY ||
                               (batch.sortY == here.sortY && batch.sortX >= here.sortX);
            int32_t& child = here.children[right ? 1 : 0];
            if (child < 0) {
                child = added;
                break;
            }
            at = static_cast<size_t>(child);
        }
    }
    // Pushed only after the walk, since growing the array would invalidate the references the walk
    // holds into it. Both arrays grow together, which keeps one index valid for node and batch.
    nodes_.push_back(Node{batch.sortX, batch.sortY});
    batches_.push_back(std::move(batch));
}

void DrawTree::Draw(Surface* destination, const ViewRect& view) const {
    Visit([&](const DrawBatch& batch) { batch.Execute(destination, view); });
}

void DrawTree::Clear(std::vector<Surface*>& owned) {
    for (const DrawBatch& batch : batches_) {
        for (const DrawCommand& command : batch.commands) {
            if (command.ownsImage != 0 && command.image != nullptr) {
                owned.push_back(command.image);
            }
        }
    }
    nodes_.clear();
    batches_.clear();
}

// At least one tree is made, so that the fallback of TreeIndex to the last tree has one to name.
DrawLayers::DrawLayers(int treeCount) : trees_(static_cast<size_t>(std::max(treeCount, 1))) {}

DrawLayers::~DrawLayers() {
    Clear();
}

int DrawLayers::TreeIndex(int layer) const {
    return layer >= 0 && layer < TreeCount() ? layer : TreeCount() - 1;
}

int DrawLayers::Add(int layer, std::vector<DrawCommand> commands, int32_t sortX, int32_t sortY) {
    const int used = TreeIndex(layer);
    trees_[static_cast<size_t>(used)].Insert(DrawBatch{std::move(commands), sortX, sortY});
    // One hold covers all batches up to the next Clear, so each hold is matched by exactly one
    // release.
    if (!holdsDeletions_) {
        HoldSurfaceDeletions();
        holdsDeletions_ = true;
    }
    return used;
}

int DrawLayers::DrawLayer(Surface* destination, const ViewRect& view, int layer) const {
    const int used = TreeIndex(layer);
    if (destination != nullptr) {
        trees_[static_cast<size_t>(used)].Draw(destination, view);
    }
    return used;
}

void DrawLayers::Clear() {
    std::vector<Surface*> owned;
    // The owned images of all trees are gathered before any is deleted, because commands in
    // different trees may own the same one.
    for (DrawTree& tree : trees_) {
        tree.Clear(owned);
    }
    // The owned images are views of others, which may be waiting: views go first.
    DeleteEach(owned);
    if (holdsDeletions_) {
        holdsDeletions_ = false;
        ReleaseSurfaceDeletions();
    }
}

DrawLayers* AcquireDrawLayers(int layerCount) {
    // The layer count matters only when the set is made; later callers share it at its existing
    // size.
    if (currentLayers == nullptr && useCount == 0) {
        currentLayers = new DrawLayers(layerCount + 1);
    }
    ++useCount;
    return currentLayers;
}

// Force sets the count to 0 from any value and deletes the set. Otherwise only the step from 1 to
// 0 deletes, and a release at 0 leaves -1.
void ReleaseDrawLayers(bool force) {
    const int before = useCount;
    useCount = force ? 0 : useCount - 1;
    if (useCount == 0 && (force || before == 1)) {
        delete currentLayers;
        currentLayers = nullptr;
    }
}

DrawLayers* CurrentDrawLayers() {
    return currentLayers;
}

int DrawLayersUseCount() {
    return useCount;
}

}  // namespace velquin
