// One map in memory: its tile pictures, its layers (the file's layers and an
// extra top layer), the names it carries, the drawing of a layer's tiles and
// the tile queries the object kinds use. Coordinates are map pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program/world/maps/map_file.h"

namespace velquin {

class MapArt;
class MapSpriteSet;
class Surface;

inline constexpr int kTileSize = 16;
// Milliseconds per frame of an animated tile whose sprite file gives no usable time.
inline constexpr float kDefaultTileFrameTime = 100.0f;

// Collision shape codes of the shape grids.
enum : int {
    kShapeFree = 0,
    kShapeSolid = 1,
    kShapeLeftFree = 2,
    kShapeTopFree = 3,
    kShapeRightFree = 4,
    kShapeBottomFree = 5,
    kShapeUpperLeftFree = 6,
    kShapeUpperRightFree = 7,
    kShapeLowerRightFree = 8,
    kShapeLowerLeftFree = 9,
};

// How a tile picture is drawn.
enum : int32_t {
    kBlitOpaque = 0,
    kBlitTransparent = 1,
    kBlitHalf = 2,
    kBlitShadow = 3,
    kBlitDarken = 4,
    kBlitAdditive = 5,
    kBlitSubtractive = 6,
};

struct MapImage {
    std::string name;
    bool animated = false;
    // The still picture, or the frame of the sprite set drawn last.
    Surface* picture = nullptr;
    MapSpriteSet* spriteSet = nullptr;
    float frameTime = kDefaultTileFrameTime;
    // The clock time the animated picture was chosen for: every cell that
    // shows the image at that time shows the same frame.
    std::optional<double> pictureTime;
    int32_t blitType = kBlitOpaque;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t material = -1;
};

class Map {
  public:
    // A map whose pictures come from `art`; without one, none are loaded.
    explicit Map(MapArt* art);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Reads the file by its name, or else as "maps\<name>". False, leaving the
    // map empty, when neither opens or the file is not a sound version 3 map.
    bool Read(std::string_view fileName);
    // Builds the map from a file already read.
    void Load(MapFile file);
    void Free();
    // Frees the map; the pictures of its next read come from `art`.
    void SetArt(MapArt* art);

    // Draws one layer's tiles at the view origin (x, y), which comes back moved
    // by the layer's parallax and clamp. `time` in ms runs the animated tiles.
    void DrawLayer(Surface* destination, int& x, int& y, int layer, double time);

    // -1 outside the layer, on the extra top layer or for a layer out of range.
    int GetCollisionShape(int x, int y, int layer) const;
    int GetTileAttribute(int x, int y, int layer) const;
    int GetMaterialAt(int x, int y, int layer) const;
    // The image under the point on the layer, through its parallax; null for none.
    const MapImage* GetTileImageAt(int x, int y, int layer) const;
    bool IsPointWalkable(int x, int y, int layer) const;
    bool IsRectWalkable(int left, int top, int right, int bottom, int layer) const;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    const MapLayer& Layer(int index) const { return layers_[static_cast<size_t>(index)]; }
    const std::vector<MapImage>& Images() const { return images_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const std::array<MapHeaderValue, 4>& HeaderValues() const { return headerValues_; }
    const std::string& ConversationName() const { return conversation_; }
    const std::string& MidiName() const { return midi_; }
    const std::string& MusicName() const { return music_; }
    void SetMusicName(std::string name) { music_ = std::move(name); }
    const std::string& ArtSetName() const { return artSet_; }
    int32_t CdTrack() const { return cdTrack_; }
    void SetCdTrack(int32_t track) { cdTrack_ = track; }
    // The destination layer takes the source layer's parallax; nothing unless
    // both are layers of the map (the extra top layer included).
    void CopyLayerParallax(int destination, int source);
    const std::vector<std::string>& PluginNames() const { return plugins_; }

  private:
    void LoadArtSet();
    void LoadImage(const MapImageRecord& record, MapImage& image);
    bool IsGridLayer(int layer) const;
    // The grid byte under the point, or -1.
    int GridByteAt(const std::vector<uint8_t> MapLayer::*grid, int x, int y, int layer) const;
    // The image of a cell, or -1 for an empty cell and one outside the grid.
    int CellImage(const MapLayer& layer, int column, int row) const;
    Surface* CurrentPicture(MapImage& image, double time) const;
    // Sets every image's picture for the time and answers the largest width
    // and height among them.
    std::pair<int, int> ChoosePictures(double time);

    MapArt* art_;
    MapSpriteSet* artSetSprites_ = nullptr;
    std::vector<MapImage> images_;
    std::vector<MapLayer> layers_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::array<MapHeaderValue, 4> headerValues_;
    std::string music_;
    std::string midi_;
    std::string conversation_;
    std::string artSet_;
    int32_t cdTrack_ = 0;
    std::vector<std::string> plugins_;
};

}  // namespace velquin
