// Where a map gets its pictures and sprite sets: the sprite cache, or, without
// one, files read straight through the loading display. The play mode hands
// the map the source it draws with; a map without one loads no pictures.
#pragma once

#include <string_view>

namespace velquin {

class Surface;

// A sprite set as a map uses it: the frames of sequence 0 and their time.
class MapSpriteSet {
  public:
    virtual ~MapSpriteSet() = default;
    // Milliseconds per frame, as stored in the sprite file.
    virtual float FrameTime() const = 0;
    virtual int FrameCount() const = 0;
    // Null outside 0 .. FrameCount() - 1.
    virtual Surface* Frame(int index) const = 0;
};

class MapArt {
  public:
    virtual ~MapArt() = default;
    virtual void AddSearchDirectory(std::string_view directory) = 0;
    // A picture or sprite set by name, or null. Each one handed out is given
    // back once with the matching release; releasing null does nothing.
    virtual Surface* LoadImage(std::string_view name) = 0;
    virtual void ReleaseImage(Surface* picture) = 0;
    virtual MapSpriteSet* LoadSpriteSet(std::string_view name) = 0;
    virtual void ReleaseSpriteSet(MapSpriteSet* set) = 0;
};

}  // namespace velquin
