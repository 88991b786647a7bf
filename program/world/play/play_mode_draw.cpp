// The play mode's picture: the camera, the layers with their draw trees, the
// map pictures and the screen effects.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_table.h"
#include "program/world/play/camera.h"
#include "program/world/play/map_picture_list.h"
#include "program/world/play/play_mode.h"
#include "program/world/play/screen_effects.h"
#include "program/world/play/status_bar.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// Camera positions a script sets stay far inside the int range.
constexpr double kMaxViewOrigin = 1 << 30;

// The cast to int comes last because converting a double outside the int range is undefined. A
// centre of 400.5 in a view 640 wide gives 80.5 and so 80; a centre of 100 gives -220.
int ViewOrigin(double centre, int viewSize) {
    const double origin = std::trunc(centre - viewSize / 2);
    // Tested before the clamp: NaN compares false with both bounds, so std::clamp would hand it on
    // to the cast.
    if (std::isnan(origin)) {
        return 0;
    }
    return static_cast<int>(std::clamp(origin, -kMaxViewOrigin, kMaxViewOrigin));
}

int PlayerCount() {
    const InputManager* input = Program().inputManager;
    return input != nullptr ? input->GetPlayerCount() : 1;
}

// rand() % 9 is 0 to 8, so the offset runs evenly around zero from -4 to 4 pixels.
int ShakeOffset() {
    return std::rand() % 9 - 4;
}

}  // namespace

// Without a back buffer the view keeps the value it had. The fade in from black starts counting
// here, so the first frames drawn come up out of black.
void PlayMode::CreateScreen() {
    pictures_ = std::make_unique<MapPictureList>();
    effects_ = std::make_unique<ScreenEffects>(display);
    if (const Surface* backBuffer = BackBuffer()) {
        view_ = ViewRect{0, 0, backBuffer->width, backBuffer->height};
    }
    effects_->FadeIn(true, os::GetTickCount());
}

Surface* PlayMode::BackBuffer() const {
    return display != nullptr ? display->GetBackBuffer() : nullptr;
}

void PlayMode::MoveCamera() {
    ProgramState& program = Program();
    EaseCamera(program.cameraX, program.cameraY, cameraTargetX_, cameraTargetY_);
}

// The order sets what covers what: map layers first, then the status bar of an active mode, then
// the effects, so that fade and tint lie over the bar as well. The camera moves before the origin
// is worked out from it.
void PlayMode::Draw() {
    Map* map = ShownMap();
    Surface* backBuffer = BackBuffer();
    if (map == nullptr || backBuffer == nullptr) {
        return;
    }
    Context context(*this);
    const ProgramState& program = Program();
    if (program.cameraX != cameraTargetX_ || program.cameraY != cameraTargetY_) {
        MoveCamera();
    }
    const int width = backBuffer->width;
    const int height = backBuffer->height;
    // Holds the right and bottom edges of the map at the screen's edge: a map 1,000 pixels wide on
    // a 640 pixel screen stops x at 360. Nothing holds x or y at 0 here, so both may be negative.
    int x = std::min(ViewOrigin(program.cameraX, width), map->Width() * kTileSize - width);
    int y = std::min(ViewOrigin(program.cameraY, height), map->Height() * kTileSize - height);
    // Added after the limit above, so a shaking view may pass the map's edge by up to 4 pixels.
    if ((effects_->Shake() & kShakeX) != 0) {
        x += ShakeOffset();
    }
    if ((effects_->Shake() & kShakeY) != 0) {
        y += ShakeOffset();
    }
    DrawMapLayers(*map, x, y);
    if (IsActive()) {
        statusBar_->Draw(backBuffer, PlayerCount());
    }
    effects_->Draw(backBuffer, os::GetTickCount());
    if (manager_ != nullptr) {
        manager_->dirty = true;
    }
}

// The draw layers hold one tree more than the map has layers; that last one
// gathers batches queued on layers out of range and is not drawn.
void PlayMode::DrawMapLayers(Map& map, int x, int y) {
    // Used without a null test: Draw returns early when there is no back buffer.
    Surface* backBuffer = BackBuffer();
    // In double milliseconds: a float of the tick count loses whole frames.
    const double time = os::GetTickCount();
    const DrawLayers* layers = CurrentDrawLayers();
    for (int layer = 0; layer < map.LayerCount(); ++layer) {
        // Each layer starts from a fresh copy of the origin, so a change made for one layer does
        // not carry over to the next. The view is taken from the copy after the map's part is
        // drawn, and the draw tree of the same number goes on top.
        int layerX = x;
        int layerY = y;
        map.DrawLayer(backBuffer, layerX, layerY, layer, time);
        view_ = ViewRect{layerX, layerY, layerX + backBuffer->width, layerY + backBuffer->height};
        if (layers != nullptr) {
            layers->DrawLayer(backBuffer, view_, layer);
        }
    }
}

// An unknown map leaves the present pictures alone; a known one replaces the pictures of all maps,
// not just its own.
void PlayMode::SpawnMapPictures(uint32_t map) {
    if (maps_->MapOf(map) != nullptr) {
        pictures_->Clear();
        AddMapPictures(map);
    }
}

// Appends without looking for pictures already there, so adding a map twice gives two sets. Each
// picture is loaded with its map's number, by which RemoveMapPictures later finds it.
void PlayMode::AddMapPictures(uint32_t map) {
    Context context(*this);
    const Map* found = maps_->MapOf(map);
    if (found == nullptr) {
        return;
    }
    for (int layer = 0; layer < found->LayerCount(); ++layer) {
        for (const MapPictureEntry& entry : found->Layer(layer).pictures) {
            auto picture = std::make_unique<MapPicture>();
            picture->Load(entry, static_cast<uint16_t>(layer), map, spriteCache_);
            pictures_->Append(std::move(picture));
        }
    }
}

void PlayMode::RemoveMapPictures(uint32_t map) {
    pictures_->RemoveMap(map);
}

}  // namespace velquin
