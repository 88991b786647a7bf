/*
 * Loads map decorations and queues those in view for drawing. MapPicture::Load picks a still image
 * from the sprite cache or an animation of its own by the ending of the name, and Draw turns
 * whichever it has into a draw command with a sort point. The list owns the pictures, and deleting
 * one gives its still image back to the cache, so the list must be emptied before the cache goes.
 */
#include "program/world/play/map_picture_list.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program/core/program_state.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/layers/draw_layers.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_table.h"
#include "program/world/play/play_mode.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// The name must be at least as long as the ending, or substr throws; Load's length check sees to
// that. The ending must be in lower case, because only the name is folded.
bool EndsWithNoCase(std::string_view name, std::string_view ending) {
    const std::string_view end = name.substr(name.size() - ending.size());
    return std::equal(end.begin(), end.end(), ending.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// Wide, so that positions near the int range from a file cannot overflow.
bool Overlaps(const ViewRect& view, int64_t x, int64_t y, const Surface& image) {
    // Touching edges count as overlap: a picture 32 wide at x = -32 still passes for a view that
    // starts at 0.
    return x + image.width >= view.left && x <= view.right && y + image.height >= view.top &&
           y <= view.bottom;
}

// Sorting goes by the middle of the picture, moved by the offset: position 100, size 65 and offset
// 10 give 100 + 32 + 10 = 142.
int32_t SortPoint(int64_t position, int32_t size, int64_t offset) {
    return static_cast<int32_t>(position + size / 2 + offset);
}

}  // namespace

MapPicture::~MapPicture() {
    if (still_ != nullptr && cache_ != nullptr) {
        cache_->ReleaseImage(still_);
    }
}

void MapPicture::Load(const MapPictureEntry& entry, uint16_t layer, uint32_t map,
                      SpriteCache* cache) {
    if (entry.name.size() < 3) {
        return;
    }
    ySortOffset_ = entry.ySortOffset;
    cache_ = cache;
    x_ = entry.x;
    y_ = entry.y;
    layer_ = layer;
    map_ = map;
    drawKind_ = entry.drawKind;
    if (EndsWithNoCase(entry.name, "pcx")) {
        MapTable* maps = CurrentWorldTables().maps;
        const Map* owner = maps != nullptr ? maps->MapOf(map) : nullptr;
        // Without the map or a cache still_ stays null, and Draw then skips the picture.
        if (owner != nullptr && cache != nullptr) {
            const std::string& set = owner->ArtSetName();
            // For the set "forest" and the entry "tree.pcx" this asks for
            // "art\forest\forest.npx-tree.pcx".
            still_ = cache->LoadImage("art\\" + set + "\\" + set + ".npx-" + entry.name, false);
        }
    } else if (EndsWithNoCase(entry.name, "npx")) {
        animation_ = std::make_unique<AnimationPlayer>(entry.name);
    }
}

// Reads the map unchecked, so Draw calls it only after finding the map in the table. With 5
// layers, a picture on layer 2 goes to 3 if that is raised, while one on layer 4 stays there,
// having none above.
int MapPicture::LayerUsed() const {
    const Map* map = CurrentWorldTables().maps->MapOf(map_);
    const int above = layer_ + 1;
    return above < map->LayerCount() && map->Layer(above).raise != 0 ? above : layer_;
}

Surface* MapPicture::CurrentImage() {
    return animation_ != nullptr ? animation_->Advance(0) : still_;
}

void MapPicture::Draw() {
    PlayMode* play = CurrentPlayMode();
    DrawLayers* layers = CurrentDrawLayers();
    MapTable* maps = CurrentWorldTables().maps;
    if (play == nullptr || map_ != Program().shownMap || layers == nullptr || maps == nullptr ||
        maps->MapOf(map_) == nullptr) {
        return;
    }
    const int layer = LayerUsed();
    // Fetched before the overlap test, which needs the size of the current image.
    Surface* image = CurrentImage();
    if (image == nullptr || !Overlaps(play->View(), x_, y_, *image)) {
        return;
    }
    DrawCommand command;
    command.kind = static_cast<int16_t>(drawKind_);
    command.x = x_;
    command.y = y_;
    command.image = image;
    layers->Add(layer, {command}, SortPoint(x_, image->width, 0),
                SortPoint(y_, image->height, ySortOffset_));
}

void MapPictureList::Append(std::unique_ptr<PictureObject> picture) {
    // Null is refused here because DrawAll and RemoveMap use each entry unchecked.
    if (picture != nullptr) {
        pictures_.push_back(std::move(picture));
    }
}

void MapPictureList::Clear() {
    pictures_.clear();
}

void MapPictureList::DrawAll() {
    for (const std::unique_ptr<PictureObject>& picture : pictures_) {
        picture->Draw();
    }
}

void MapPictureList::RemoveMap(uint32_t map) {
    pictures_.remove_if([map](const std::unique_ptr<PictureObject>& picture) {
        return picture->MapHandle() == map;
    });
}

}  // namespace velquin
