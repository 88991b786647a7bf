/*
 * Loads a map's pictures and layers, draws a layer's tiles and answers queries about the tile
 * under a pixel. Read finds and parses the file and hands it to Load, which clears the old map,
 * loads the pictures through art_ and appends the extra top layer. DrawLayer moves the view origin
 * for the layer, has ChoosePictures set each image's frame for the given time and then draws the
 * cells in reach. Free gives the pictures back to art_, so the art source has to be alive whenever
 * a map that uses it is freed or destroyed.
 */
#include "program/world/maps/map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "os/system/debug_log.h"
#include "program/core/file_bytes.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/maps/map_art.h"

namespace velquin {
namespace {

// View origins stay far inside the int range, so that tile positions and the
// clamp arithmetic cannot overflow whatever a file's parallax holds.
constexpr double kMaxOrigin = 1 << 30;

// Rounds toward zero: origin 101 at parallax 0.5 gives 50, and -101 gives -50. NaN is caught first
// because std::clamp would let it through and its conversion to int is undefined.
int ScaledOrigin(int origin, float parallax) {
    const double scaled = std::trunc(static_cast<double>(origin) * parallax);
    if (std::isnan(scaled)) {
        return 0;
    }
    return static_cast<int>(std::clamp(scaled, -kMaxOrigin, kMaxOrigin));
}

// Keeps the view [origin, origin + view) inside [0, extent) where it fits.
int ClampOrigin(int origin, int view, int extent) {
    // The far edge is applied last and so wins when the map is smaller than the view: view 640
    // over extent 320 gives -320, which puts the map against the right or bottom edge.
    origin = std::max(origin, 0);
    if (origin + view >= extent) {
        origin = extent - view;
    }
    return origin;
}

// Only the name is lowered, so `suffix` has to be given in lower case: "TREE.PCX" ends in "pcx".
bool HasSuffix(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) {
        return false;
    }
    std::string_view end = name.substr(name.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// CurrentPicture divides by this time, so zero, negative and non-finite values are replaced.
float UsableFrameTime(float frameTime) {
    return std::isfinite(frameTime) && frameTime > 0 ? frameTime : kDefaultTileFrameTime;
}

void DrawTile(Surface* picture, Surface* destination, int x, int y, int32_t blitType) {
    switch (blitType) {
        case kBlitOpaque:
            picture->Draw(destination, x, y, false, 0);
            break;
        case kBlitTransparent:
            picture->DrawTransparent(destination, x, y, false, 0);
            break;
        case kBlitHalf:
            picture->DrawHalf(destination, x, y, false);
            break;
        case kBlitShadow:
            picture->DrawShadow(destination, x, y, false);
            break;
        // Darkening takes only the size from the picture, not its pixels; the -1 makes the far
        // corner the picture's last pixel.
        case kBlitDarken:
            destination->FillRectHalf(x, y, x + picture->width - 1, y + picture->height - 1, 0);
            break;
        case kBlitAdditive:
            picture->DrawAdditive(destination, x, y, false);
            break;
        case kBlitSubtractive:
            picture->DrawSubtractive(destination, x, y, false);
            break;
        default:
            break;
    }
}

// The first cell from which a picture at most `extent` pixels long reaches
// past the view's `origin`; the cells before it draw nothing.
int FirstReachingCell(int origin, int extent) {
    // Origin 100 with extent 16 gives 84 / 16 + 1 = 6: cell 5 covers 80 to 95 and ends before the
    // view, cell 6 starts at 96 and reaches into it.
    const int64_t before = int64_t{origin} - extent;
    return before < 0 ? 0 : static_cast<int>(before / kTileSize + 1);
}

// Takes a point within one tile, 0 to 15 each way. The diagonal itself is blocked in all four
// slanted shapes: for the upper left one (7, 7) sums to 14 and is free, (8, 7) sums to 15 and is
// not. Solid and unknown codes end in the default and block.
bool IsPointInShape(int shape, int fx, int fy) {
    switch (shape) {
        case kShapeFree:
            return true;
        case kShapeLeftFree:
            return fx < 8;
        case kShapeTopFree:
            return fy < 8;
        case kShapeRightFree:
            return fx >= 8;
        case kShapeBottomFree:
            return fy >= 8;
        case kShapeUpperLeftFree:
            return fx + fy < 15;
        case kShapeUpperRightFree:
            return fx > fy;
        case kShapeLowerRightFree:
            return fx + fy > 15;
        case kShapeLowerLeftFree:
            return fx < fy;
        default:
            return false;
    }
}

// The extra top layer: the map's size, no grids, pictures or objects.
MapLayer TopLayer(int32_t width, int32_t height) {
    MapLayer layer;
    layer.width = width;
    layer.height = height;
    layer.clamp = 1;
    return layer;
}

}  // namespace

Map::Map(MapArt* art) : art_(art) {}

Map::~Map() {
    Free();
}

bool Map::Read(std::string_view fileName) {
    // Freed before the file is opened, so that a failed read leaves an empty map and not the
    // previous one.
    Free();
    std::optional<std::vector<uint8_t>> bytes = ReadGameFileBytes(fileName);
    if (!bytes) {
        bytes = ReadGameFileBytes("maps\\" + std::string(fileName));
    }
    if (!bytes) {
        os::DebugLog("%.*s: missing or unreadable, also as maps\\%.*s",
                     static_cast<int>(fileName.size()), fileName.data(),
                     static_cast<int>(fileName.size()), fileName.data());
        return false;
    }
    MapFileRefusal refusal;
    std::optional<MapFile> file = ReadMapFile(*bytes, &refusal);
    if (!file) {
        os::DebugLog("%.*s: %s at byte %zu", static_cast<int>(fileName.size()), fileName.data(),
                     refusal.reason, refusal.offset);
        return false;
    }
    Load(std::move(*file));
    return true;
}

void Map::Load(MapFile file) {
    Free();
    headerValues_ = std::move(file.headerValues);
    conversation_ = std::move(file.conversation);
    midi_ = std::move(file.midi);
    music_ = midi_;
    cdTrack_ = file.cdTrack;
    artSet_ = std::move(file.artSet);
    plugins_ = std::move(file.plugins);
    // The art set's name has to be in place by now, as this call and LoadImage build their paths
    // from it.
    LoadArtSet();
    images_.resize(file.images.size());
    for (size_t i = 0; i < images_.size(); ++i) {
        LoadImage(file.images[i], images_[i]);
    }
    width_ = file.width;
    height_ = file.height;
    layers_ = std::move(file.layers);
    // Appended last, so the extra layer's index is always LayerCount() - 1; IsGridLayer relies on
    // that.
    layers_.push_back(TopLayer(width_, height_));
}

void Map::LoadArtSet() {
    if (art_ == nullptr) {
        return;
    }
    art_->AddSearchDirectory("art\\" + artSet_);
    // This set is held apart from the images and given back in Free.
    artSetSprites_ = art_->LoadSpriteSet("art\\" + artSet_ + "\\" + artSet_ + ".npx");
}

void Map::LoadImage(const MapImageRecord& record, MapImage& image) {
    image.name = record.name;
    image.blitType = record.blitType;
    image.value1 = record.value1;
    image.value2 = record.value2;
    image.material = record.material;
    if (art_ == nullptr) {
        return;
    }
    // With art set "forest", "tree.pcx" is first asked for as "art\forest\forest.npx-tree.pcx", a
    // key naming a picture within the set, and then under its plain name.
    if (HasSuffix(record.name, "pcx")) {
        const std::string frameKey =
            "art\\" + artSet_ + "\\" + artSet_ + ".npx-" + std::string(record.name);
        image.picture = art_->LoadImage(frameKey);
        if (image.picture == nullptr) {
            image.picture = art_->LoadImage(record.name);
        }
    } else if (HasSuffix(record.name, "npx")) {
        image.spriteSet = art_->LoadSpriteSet(record.name);
        if (image.spriteSet != nullptr) {
            // Marks the picture as a frame of the set: Free then releases the set and not the
            // picture. A set that fails to load leaves the flag false and both pointers null.
            image.animated = true;
            image.frameTime = UsableFrameTime(image.spriteSet->FrameTime());
            image.picture = image.spriteSet->Frame(0);
        }
    }
    if (image.picture == nullptr && image.spriteSet == nullptr) {
        os::DebugLog("Warning: Can't find image %s\n", record.name.c_str());
    }
}

void Map::CopyLayerParallax(int destination, int source) {
    if (destination < 0 || destination >= LayerCount() || source < 0 || source >= LayerCount()) {
        return;
    }
    MapLayer& to = layers_[static_cast<size_t>(destination)];
    const MapLayer& from = layers_[static_cast<size_t>(source)];
    to.parallaxX = from.parallaxX;
    to.parallaxY = from.parallaxY;
}

void Map::SetArt(MapArt* art) {
    // Freed while art_ is still the old source, since pictures must go back to the one that handed
    // them out.
    Free();
    art_ = art;
}

void Map::Free() {
    // art_ itself stays set, so the map can be loaded again from the same source.
    if (art_ != nullptr) {
        art_->ReleaseSpriteSet(artSetSprites_);
        for (MapImage& image : images_) {
            if (image.animated) {
                art_->ReleaseSpriteSet(image.spriteSet);
            } else {
                art_->ReleaseImage(image.picture);
            }
        }
    }
    artSetSprites_ = nullptr;
    images_.clear();
    layers_.clear();
    width_ = 0;
    height_ = 0;
    headerValues_ = {};
    music_.clear();
    midi_.clear();
    conversation_.clear();
    artSet_.clear();
    cdTrack_ = 0;
    plugins_.clear();
}

Surface* Map::CurrentPicture(MapImage& image, double time) const {
    // An image not yet chosen has no time, which compares unequal to any value, so the first call
    // picks a frame.
    if (image.animated && image.pictureTime != time) {
        image.pictureTime = time;
        const int count = image.spriteSet->FrameCount();
        // At 100 ms per frame and 4 frames, time 950 gives frame 9, and 9 modulo 4 shows frame 1.
        // The remainder is taken in double because the running frame number may exceed an int. A
        // negative or non-finite number, or a set without frames, keeps the last picture.
        const double frame = std::trunc(time / image.frameTime);
        if (count > 0 && frame >= 0 && std::isfinite(frame)) {
            image.picture = image.spriteSet->Frame(static_cast<int>(std::fmod(frame, count)));
        }
    }
    return image.picture;
}

// Covers all images of the map, not just those on one layer, so the answer is an upper bound for
// any cell. DrawLayer can then read image.picture directly.
std::pair<int, int> Map::ChoosePictures(double time) {
    std::pair<int, int> largest{0, 0};
    for (MapImage& image : images_) {
        if (const Surface* picture = CurrentPicture(image, time)) {
            largest.first = std::max(largest.first, picture->width);
            largest.second = std::max(largest.second, picture->height);
        }
    }
    return largest;
}

void Map::DrawLayer(Surface* destination, int& x, int& y, int layer, double time) {
    if (destination == nullptr || layer < 0 || layer >= LayerCount()) {
        return;
    }
    const MapLayer& tiles = layers_[static_cast<size_t>(layer)];
    // The moved origin is written back before the grid check, so a layer without tiles, such as
    // the extra top one, still gives its caller the origin to use. With no destination or a bad
    // layer, x and y stay unchanged.
    x = ScaledOrigin(x, tiles.parallaxX);
    y = ScaledOrigin(y, tiles.parallaxY);
    if (tiles.clamp != 0) {
        x = ClampOrigin(x, destination->width, tiles.width * kTileSize);
        y = ClampOrigin(y, destination->height, tiles.height * kTileSize);
    }
    if (!tiles.HasGrids()) {
        return;
    }
    // Pictures anchored up to 16 tiles left of or above the view still reach
    // it; the largest picture of this time may reach less far.
    const auto [reachX, reachY] = ChoosePictures(time);
    // The strictest limit wins: x 400 with pictures up to 64 wide gives 9 from the margin and 336
    // / 16 + 1 = 22 from the reach, so columns before 22 are skipped.
    const int firstColumn = std::max({x / kTileSize - 16, FirstReachingCell(x, reachX), 0});
    const int firstRow = std::max({y / kTileSize - 16, FirstReachingCell(y, reachY), 0});
    // For x 408 and a view 640 wide this is 25 + 40 = 65, the column at 1040 that the view, ending
    // at 1048, cuts through.
    const int lastColumn =
        std::min(x / kTileSize + destination->width / kTileSize, tiles.width - 1);
    const int lastRow = std::min(y / kTileSize + destination->height / kTileSize, tiles.height - 1);
    const auto imageCount = static_cast<int>(images_.size());
    for (int row = firstRow; row <= lastRow; ++row) {
        const int16_t* cells = &tiles.tiles[static_cast<size_t>(row) * tiles.width];
        const int top = row * kTileSize - y;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = cells[column];
            // Negative marks a cell without a picture; an index past the image list is skipped as
            // well, since the cells come from the file.
            if (index < 0 || index >= imageCount) {
                continue;
            }
            const MapImage& image = images_[static_cast<size_t>(index)];
            Surface* picture = image.picture;
            const int left = column * kTileSize - x;
            // The cells of the margin whose pictures end left of or above the
            // destination draw nothing, whatever their blit type.
            if (picture != nullptr && left + picture->width > 0 && top + picture->height > 0) {
                DrawTile(picture, destination, left, top, image.blitType);
            }
        }
    }
}

// Leaves out the extra top layer. On an empty map the bound is -1, so no layer passes.
bool Map::IsGridLayer(int layer) const {
    return layer >= 0 && layer < LayerCount() - 1 && layers_[static_cast<size_t>(layer)].HasGrids();
}

int Map::GridByteAt(const std::vector<uint8_t> MapLayer::*grid, int x, int y, int layer) const {
    // Negative points are refused before dividing, because -5 / 16 is 0 and would land in the
    // first column. This lookup applies no parallax, unlike GetTileImageAt.
    if (!IsGridLayer(layer) || x < 0 || y < 0 || x >= width_ * kTileSize ||
        y >= height_ * kTileSize) {
        return -1;
    }
    const MapLayer& cells = layers_[static_cast<size_t>(layer)];
    // The member pointer picks the shape or attribute grid. On a map 20 tiles wide, (40, 35) is
    // column 2 of row 2, index 42. A byte is never negative, so -1 stays free to mean no cell.
    return (cells.*grid)[static_cast<size_t>(y / kTileSize) * width_ + x / kTileSize];
}

int Map::GetCollisionShape(int x, int y, int layer) const {
    return GridByteAt(&MapLayer::shapes, x, y, layer);
}

int Map::GetTileAttribute(int x, int y, int layer) const {
    return GridByteAt(&MapLayer::attributes, x, y, layer);
}

int Map::CellImage(const MapLayer& layer, int column, int row) const {
    if (column < 0 || row < 0 || column >= layer.width || row >= layer.height) {
        return -1;
    }
    return layer.tiles[static_cast<size_t>(row) * layer.width + column];
}

const MapImage* Map::GetTileImageAt(int x, int y, int layer) const {
    if (!IsGridLayer(layer)) {
        return nullptr;
    }
    const MapLayer& cells = layers_[static_cast<size_t>(layer)];
    // Points left of or above the map count as the first column or row. The layer's parallax
    // applies here, but not its clamp.
    const int column = std::max(ScaledOrigin(x, cells.parallaxX) / kTileSize, 0);
    const int row = std::max(ScaledOrigin(y, cells.parallaxY) / kTileSize, 0);
    // A large picture anchored in one cell covers the empty cells right of and below it.
    static constexpr std::pair<int, int> kFallbacks[] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};
    int index = -1;
    // For an empty cell at column 5, row 3 the search tries (4, 3), (5, 2) and (4, 2) in turn and
    // stops at the first value other than -1.
    for (auto [dx, dy] : kFallbacks) {
        index = CellImage(cells, column + dx, row + dy);
        if (index != -1) {
            break;
        }
    }
    if (index < 0 || index >= static_cast<int>(images_.size())) {
        return nullptr;
    }
    // Points into images_, so it holds only until the map is next freed or loaded.
    return &images_[static_cast<size_t>(index)];
}

int Map::GetMaterialAt(int x, int y, int layer) const {
    const MapImage* image = GetTileImageAt(x, y, layer);
    return image != nullptr ? image->material : -1;
}

bool Map::IsPointWalkable(int x, int y, int layer) const {
    const int shape = GetCollisionShape(x, y, layer);
    // A shape of 0 or more also proves that x and y are not negative, so the remainders lie in 0
    // to 15. Points outside the map are not walkable.
    return shape >= 0 && IsPointInShape(shape, x % kTileSize, y % kTileSize);
}

// Tests the four corner pixels only; right and bottom are inclusive, so one tile's rectangle runs
// from 0 to 15.
bool Map::IsRectWalkable(int left, int top, int right, int bottom, int layer) const {
    return IsPointWalkable(left, top, layer) && IsPointWalkable(left, bottom, layer) &&
           IsPointWalkable(right, top, layer) && IsPointWalkable(right, bottom, layer);
}

}  // namespace velquin
