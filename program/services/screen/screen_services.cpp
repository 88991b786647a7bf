// The sprite-queue, camera and screen-effect services: sprites queued into
// the current play mode's draw trees, and the camera, fades, tint and shake
// that its frame draws. Without a play mode they do nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/platform/surfaces/sub_surface.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/world/animations/image_table.h"
#include "program/world/layers/draw_layers.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_table.h"
#include "program/world/play/play_mode.h"
#include "program/world/play/screen_effects.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// The number of layers each queue call asks for when it acquires the draw layers.
constexpr int kQueueLayerCount = 5;

// Flags arrive as 32-bit integers of which only the low byte counts: 0x100 is false, 0x101 is
// true.
bool ByteFlag(int32_t value) {
    return (value & 0xFF) != 0;
}

// Values wrap instead of being clamped: 256 becomes 0 and -1 becomes 255.
uint8_t ColourByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// The sprites of one queue call: element i of each array is sprite i. Without
// a kinds array every sprite has the one kind.
struct Sprites {
    // The services fill this struct by position, so the order of the fields must match their
    // initialiser lists.
    int32_t count = 0;
    const uint32_t* images = nullptr;
    const int32_t* xs = nullptr;
    const int32_t* ys = nullptr;
    const int32_t* kinds = nullptr;
    int32_t kind = 0;
    int32_t extra = 0;

    // A missing kinds array is no obstacle, since Command falls back to the single kind; the other
    // three arrays are read for every sprite.
    bool IsUsable() const {
        return count > 0 && images != nullptr && xs != nullptr && ys != nullptr;
    }
    // The sprite's command on its whole image; no image for a handle without one.
    DrawCommand Command(int32_t i) const {
        DrawCommand command;
        // The kind is cut to its low 16 bits, so 0x12345 becomes 0x2345.
        command.kind = static_cast<int16_t>((kinds != nullptr ? kinds[i] : kind) & 0xFFFF);
        command.x = xs[i];
        command.y = ys[i];
        // This can be null, so each caller tests the image before it reads the size or cuts rows.
        command.image = ImageOf(images[i]);
        command.extra = extra;
        return command;
    }

  private:
    // Null has three causes: no image table, a handle the table does not know, or a record that
    // holds no image.
    static Surface* ImageOf(uint32_t handle) {
        ImageTable* table = CurrentWorldTables().images;
        const ImageRecord* record = table != nullptr ? table->Get(handle) : nullptr;
        return record != nullptr ? record->image : nullptr;
    }
};

// Rows first to last (inclusive) of the command's image, owned by the command
// and placed that many rows further down.
DrawCommand RowsOf(DrawCommand command, int32_t first, int32_t last) {
    // The command was passed by value, so the caller's copy keeps the whole image and can be cut
    // again. The image must not be null, and the rows must lie inside it with first no greater
    // than last. Rows 10 to 29 of a sprite at y 100 give a 20-row piece at y 110, which leaves
    // those pixels where the whole sprite would have put them.
    Surface* image = command.image;
    command.image = new SubSurface(image, 0, first, image->width, last);
    // The piece is allocated here, unlike the image table's surfaces, so the command has to carry
    // the mark that it owns it.
    command.ownsImage = 1;
    command.y += first;
    return command;
}

// True when the layer above the given one in the shown map is raised.
bool IsRaisedAbove(int32_t layer) {
    // The top layer has none above it and a negative layer is refused, so both give false, as does
    // a missing map. With three layers, layer 1 is judged by layer 2, and layer 2 gives false.
    const MapTable* maps = CurrentWorldTables().maps;
    const Map* map = maps != nullptr ? maps->MapOf(Program().shownMap) : nullptr;
    return map != nullptr && layer >= 0 && layer + 1 < map->LayerCount() &&
           map->Layer(layer + 1).raise != 0;
}

// The sums are made in 64 bits so that a position near the 32-bit limit cannot overflow. Touching
// an edge counts as overlap: a sprite 32 wide at x -32 still passes when the view starts at 0. The
// image must not be null.
bool Overlaps(const ViewRect& view, const DrawCommand& command) {
    const int64_t x = command.x;
    const int64_t y = command.y;
    return x + command.image->width >= view.left && x <= view.right &&
           y + command.image->height >= view.top && y <= view.bottom;
}

// Runs `queue` with the draw layers held for the call; nothing without a play
// mode or unusable arrays.
template <typename Queue>
void WithDrawLayers(const Sprites& sprites, Queue&& queue) {
    PlayMode* play = CurrentPlayMode();
    if (play == nullptr || !sprites.IsUsable()) {
        return;
    }
    // The queue callback runs only if layers were obtained, but the release below runs either way;
    // only the early return above skips both.
    if (DrawLayers* layers = AcquireDrawLayers(kQueueLayerCount)) {
        queue(*play, *layers);
    }
    ReleaseDrawLayers(false);
}

// An empty batch is not added, so callers can hand over both halves of a split without checking
// them.
void AddBatch(DrawLayers& layers, int32_t layer, std::vector<DrawCommand> commands, int32_t sortX,
              int32_t sortY) {
    if (!commands.empty()) {
        layers.Add(layer, std::move(commands), sortX, sortY);
    }
}

// One batch of the sprites that `cut` keeps, each as it makes it (or not).
template <typename Cut>
void QueueEach(const Sprites& sprites, int32_t sortX, int32_t sortY, int32_t layer, Cut&& cut) {
    // The cut is called once for each sprite that has an image, in array order, and adds to the
    // batch whatever it keeps. There is no test against the view here, and the whole batch shares
    // one sort point.
    WithDrawLayers(sprites, [&](PlayMode&, DrawLayers& layers) {
        std::vector<DrawCommand> commands;
        for (int32_t i = 0; i < sprites.count; ++i) {
            const DrawCommand command = sprites.Command(i);
            if (command.image != nullptr) {
                cut(command, commands);
            }
        }
        AddBatch(layers, layer, std::move(commands), sortX, sortY);
    });
}

}  // namespace

void services::QueueSprites(int32_t count, const uint32_t* images, const int32_t* xs,
                            const int32_t* ys, int32_t sortX, int32_t sortY, int32_t layer,
                            int32_t kind, int32_t extra) {
    const Sprites sprites{count, images, xs, ys, nullptr, kind, extra};
    WithDrawLayers(sprites, [&](PlayMode& play, DrawLayers& layers) {
        std::vector<DrawCommand> commands;
        for (int32_t i = 0; i < count; ++i) {
            const DrawCommand command = sprites.Command(i);
            // Sprites outside the view are left out here; the split, top and bottom variants queue
            // them regardless.
            if (command.image != nullptr && Overlaps(play.View(), command)) {
                commands.push_back(command);
            }
        }
        // With a raised layer above, the whole batch moves up one layer instead of being cut.
        const int32_t used = IsRaisedAbove(layer) ? layer + 1 : layer;
        AddBatch(layers, used, std::move(commands), sortX, sortY);
    });
}

// With the layer above raised, the part of each sprite above the line at map
// y = sort y - split offset goes to that layer and the rest stays.
void services::QueueSpritesSplit(int32_t count, const uint32_t* images, const int32_t* xs,
                                 const int32_t* ys, const int32_t* kinds, int32_t sortX,
                                 int32_t sortY, int32_t layer, int32_t splitOffset, int32_t extra) {
    const Sprites sprites{count, images, xs, ys, kinds, 0, extra};
    const bool raised = IsRaisedAbove(layer);
    WithDrawLayers(sprites, [&](PlayMode&, DrawLayers& layers) {
        std::vector<DrawCommand> upper;
        std::vector<DrawCommand> lower;
        for (int32_t i = 0; i < count; ++i) {
            const DrawCommand command = sprites.Command(i);
            if (command.image == nullptr) {
                continue;
            }
            // An offset of -1 turns cutting off: every sprite goes whole to the upper layer if
            // that is raised, otherwise to its own.
            if (splitOffset == -1) {
                (raised ? upper : lower).push_back(command);
                continue;
            }
            const int64_t height = command.image->height;
            // The row of the image on which the split line falls. With sort y 200, offset 16 and a
            // 64-row sprite at y 150, the line is at 184 and the row is 34: rows 0 to 33 go up and
            // rows 34 to 63 stay, drawn from y 184.
            const int64_t row = int64_t{sortY} - splitOffset - command.y;
            // A row of 0 or less puts the line at or above the sprite's top edge, so nothing of it
            // lies above the line.
            if (!raised || row <= 0) {
                lower.push_back(command);
            } else if (row >= height) {
                upper.push_back(command);
            } else {
                // The row is now between 1 and height - 1, so the narrowing loses nothing and both
                // pieces have at least one row.
                const auto split = static_cast<int32_t>(row);
                lower.push_back(RowsOf(command, split, command.image->height - 1));
                upper.push_back(RowsOf(command, 0, split - 1));
            }
        }
        // The upper batch has entries only when the layer above is raised, which also proves that
        // the shown map has that layer.
        AddBatch(layers, layer + 1, std::move(upper), sortX, sortY);
        AddBatch(layers, layer, std::move(lower), sortX, sortY);
    });
}

void services::QueueSpritesTop(int32_t count, const uint32_t* images, const int32_t* xs,
                               const int32_t* ys, const int32_t* kinds, int32_t sortX,
                               int32_t sortY, int32_t layer, int32_t rows, int32_t extra) {
    const Sprites sprites{count, images, xs, ys, kinds, 0, extra};
    QueueEach(sprites, sortX, sortY, layer,
              [rows](const DrawCommand& command, std::vector<DrawCommand>& commands) {
                  // A count above the height keeps the whole image and one of 0 or less drops the
                  // sprite: of 32 rows, 40 keeps 32.
                  const int32_t kept = std::clamp(rows, 0, command.image->height);
                  if (kept > 0) {
                      commands.push_back(RowsOf(command, 0, kept - 1));
                  }
              });
}

void services::QueueSpritesBottom(int32_t count, const uint32_t* images, const int32_t* xs,
                                  const int32_t* ys, const int32_t* kinds, int32_t sortX,
                                  int32_t sortY, int32_t layer, int32_t rows, int32_t extra) {
    const Sprites sprites{count, images, xs, ys, kinds, 0, extra};
    QueueEach(sprites, sortX, sortY, layer,
              [rows](const DrawCommand& command, std::vector<DrawCommand>& commands) {
                  // Here rows is the number skipped from the top, not the number kept. With 32
                  // rows, 10 keeps rows 10 to 31, drawn 10 lower; 0 or less keeps the whole
                  // sprite, and 32 or more drops it.
                  const int32_t height = command.image->height;
                  if (rows <= 0) {
                      commands.push_back(command);
                  } else if (rows < height) {
                      commands.push_back(RowsOf(command, rows, height - 1));
                  }
              });
}

// The camera jumps; its target is kept inside the map, and the play mode
// eases from the jump's point to it.
void services::SetCamera(int32_t x, int32_t y, uint32_t map) {
    ProgramState& program = Program();
    // The camera position is stored as given, even without a play mode.
    program.cameraX = x;
    program.cameraY = y;
    if (PlayMode* play = CurrentPlayMode()) {
        // The target is first set to the unclamped point, so that MoveCamera runs with camera and
        // target together; the clamped target follows below.
        play->SetCameraTarget(x, y);
        play->MoveCamera();
        const int32_t halfWidth = GetScreenWidth() / 2;
        const int32_t halfHeight = GetScreenHeight() / 2;
        int32_t targetX = std::max(x, halfWidth);
        int32_t targetY = std::max(y, halfHeight);
        const MapTable* maps = CurrentWorldTables().maps;
        if (const Map* found = maps != nullptr ? maps->MapOf(map) : nullptr) {
            // The upper limit is applied last and so wins on a map smaller than the screen. With a
            // screen 640 wide and a map 480 wide, x is first raised to at least 320 and then
            // lowered to 160, which centres the map. If the map is not found, only the lower limit
            // holds.
            targetX = std::min(targetX, found->Width() * kTileSize - halfWidth);
            targetY = std::min(targetY, found->Height() * kTileSize - halfHeight);
        }
        play->SetCameraTarget(targetX, targetY);
        // The view is laid around the clamped target, not around the camera's stored position.
        play->SetView(ViewRect{targetX - halfWidth, targetY - halfHeight, targetX + halfWidth,
                               targetY + halfHeight});
    }
    program.requestedMap = map;
}

// Only the target changes; the camera's own position stays, so IsCameraScrolling is true until the
// two meet. The target is not clamped to the map here.
void services::ScrollCameraTo(int32_t x, int32_t y, uint32_t map) {
    if (PlayMode* play = CurrentPlayMode()) {
        play->SetCameraTarget(x, y);
    }
    Program().requestedMap = map;
}

// Each pointer may be null if its value is not wanted. Without a play mode the coordinates are 0,
// but the requested map is still given.
void services::GetCameraTarget(int32_t* x, int32_t* y, uint32_t* map) {
    const PlayMode* play = CurrentPlayMode();
    if (x != nullptr) {
        *x = play != nullptr ? play->CameraTargetX() : 0;
    }
    if (y != nullptr) {
        *y = play != nullptr ? play->CameraTargetY() : 0;
    }
    if (map != nullptr) {
        *map = Program().requestedMap;
    }
}

// A difference on either axis is enough.
bool services::IsCameraScrolling() {
    const PlayMode* play = CurrentPlayMode();
    const ProgramState& program = Program();
    return play != nullptr &&
           (program.cameraX != play->CameraTargetX() || program.cameraY != play->CameraTargetY());
}

// The current tick count goes along as the time of the call; IsFading later asks with the same
// clock.
void services::FadeOut(int32_t toBlack) {
    if (PlayMode* play = CurrentPlayMode()) {
        play->Effects().FadeOut(ByteFlag(toBlack), os::GetTickCount());
    }
}

void services::FadeIn(int32_t fromBlack) {
    if (PlayMode* play = CurrentPlayMode()) {
        play->Effects().FadeIn(ByteFlag(fromBlack), os::GetTickCount());
    }
}

bool services::IsFading() {
    PlayMode* play = CurrentPlayMode();
    return play != nullptr && play->Effects().IsFading(os::GetTickCount());
}

void services::SetScreenTint(int32_t on, int32_t red, int32_t green, int32_t blue) {
    if (PlayMode* play = CurrentPlayMode()) {
        play->Effects().SetTint(ByteFlag(on), ColourByte(red), ColourByte(green), ColourByte(blue));
    }
}

// The flags are passed on whole, not cut to their low byte like the tint's switch.
void services::SetScreenShake(int32_t flags) {
    if (PlayMode* play = CurrentPlayMode()) {
        play->Effects().SetShake(flags);
    }
}

}  // namespace velquin
