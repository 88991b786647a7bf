// Small maps for the map tests, written with the map writer, and a picture
// source that hands out solid-coloured pictures and counts what is held.
#pragma once

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "program/platform/surfaces/memory_surface.h"
#include "program/world/maps/map_art.h"
#include "program/world/maps/map_file.h"
#include "tools/map/map_writer.h"

namespace velquin::testing {

// A layer of the map's size with every tile `tile` and every shape `shape`.
inline MapLayer FilledLayer(std::string name, int width, int height, int16_t tile = -1,
                            uint8_t shape = 0) {
    MapLayer layer;
    layer.name = std::move(name);
    layer.width = width;
    layer.height = height;
    // Converted before multiplying, so the product is not computed in int. A width or height of 0
    // gives empty grids.
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    layer.tiles.assign(cells, tile);
    layer.shapes.assign(cells, shape);
    layer.attributes.assign(cells, 0);
    return layer;
}

inline void SetCell(MapLayer& layer, int column, int row, int16_t tile, uint8_t shape = 0,
                    uint8_t attribute = 0) {
    // Cells are stored row by row: in a layer 4 wide, column 2 of row 1 is 1 x 4 + 2 = 6. Nothing
    // checks the range, and a column past the width lands in the next row.
    const size_t at = static_cast<size_t>(row) * layer.width + column;
    layer.tiles[at] = tile;
    // Shape and attribute are written as well, so leaving them out resets them to 0.
    layer.shapes[at] = shape;
    layer.attributes[at] = attribute;
}

inline MapImageRecord Image(std::string name, int32_t blitType = 0, int32_t material = -1) {
    MapImageRecord image;
    image.name = std::move(name);
    image.blitType = blitType;
    image.material = material;
    return image;
}

// A map of `layerCount` empty layers, drawing order.
inline MapFile EmptyMap(int width, int height, int layerCount) {
    MapFile map;
    map.width = width;
    map.height = height;
    for (int i = 0; i < layerCount; ++i) {
        // Index 0 is the bottom layer and is drawn first.
        map.layers.push_back(FilledLayer("layer" + std::to_string(i), width, height));
    }
    return map;
}

inline std::string Lower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        // tolower is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// A 16-bit picture of one colour.
inline std::unique_ptr<Surface> SolidPicture(int width, int height, uint32_t colour) {
    auto picture = std::make_unique<MemorySurface565>(width, height);
    picture->Clear(colour);
    return picture;
}

// Owns its frames; Frame lends a pointer that lasts as long as the set, or null for an index
// outside the range.
class FakeSpriteSet : public MapSpriteSet {
  public:
    explicit FakeSpriteSet(float frameTime) : frameTime_(frameTime) {}
    float FrameTime() const override { return frameTime_; }
    int FrameCount() const override { return static_cast<int>(frames_.size()); }
    Surface* Frame(int index) const override {
        return index >= 0 && index < FrameCount() ? frames_[static_cast<size_t>(index)].get()
                                                  : nullptr;
    }
    void AddFrame(std::unique_ptr<Surface> frame) { frames_.push_back(std::move(frame)); }

  private:
    float frameTime_;
    std::vector<std::unique_ptr<Surface>> frames_;
};

// Pictures and sets by name (any case); counts the uses handed out and given back.
class FakeArt : public MapArt {
  public:
    Surface* AddPicture(std::string_view name, std::unique_ptr<Surface> picture) {
        // Taken before the move empties the unique_ptr. It stays valid until another picture is
        // added under the same name, in any case, or the source is destroyed.
        Surface* kept = picture.get();
        pictures_[Lower(name)] = std::move(picture);
        return kept;
    }
    FakeSpriteSet* AddSpriteSet(std::string_view name, float frameTime) {
        auto set = std::make_unique<FakeSpriteSet>(frameTime);
        FakeSpriteSet* kept = set.get();
        sets_[Lower(name)] = std::move(set);
        return kept;
    }

    void AddSearchDirectory(std::string_view directory) override {
        directories.emplace_back(directory);
    }
    Surface* LoadImage(std::string_view name) override {
        // Recorded before the lookup and in the caller's spelling, so failed loads and the order
        // of attempts can be checked too.
        imageLoads.emplace_back(name);
        auto found = pictures_.find(Lower(name));
        if (found == pictures_.end()) {
            return nullptr;
        }
        // Only a load that finds something counts as a use; a miss has nothing to give back.
        ++held;
        return found->second.get();
    }
    // Releasing null changes nothing. The picture itself stays here and can be loaded again.
    void ReleaseImage(Surface* picture) override { held -= picture != nullptr ? 1 : 0; }
    MapSpriteSet* LoadSpriteSet(std::string_view name) override {
        setLoads.emplace_back(name);
        auto found = sets_.find(Lower(name));
        if (found == sets_.end()) {
            return nullptr;
        }
        ++held;
        return found->second.get();
    }
    void ReleaseSpriteSet(MapSpriteSet* set) override { held -= set != nullptr ? 1 : 0; }

    std::vector<std::string> directories;
    std::vector<std::string> imageLoads;
    std::vector<std::string> setLoads;
    // Pictures and sprite sets share this count: it returns to 0 once each successful load has
    // been matched by a release, and a negative value means too many releases.
    int held = 0;

  private:
    std::map<std::string, std::unique_ptr<Surface>> pictures_;
    std::map<std::string, std::unique_ptr<FakeSpriteSet>> sets_;
};

}  // namespace velquin::testing
