// The map pictures of a play mode: the sprite cache seen as a map's picture
// source. Each sprite set handed out is wrapped for the map and unwrapped when
// it comes back.
#pragma once

#include <map>
#include <memory>

#include "program/world/maps/map_art.h"

namespace velquin {

class SpriteCache;
class SpriteSet;

class SpriteCacheArt : public MapArt {
  public:
    // The cache is not held: it must outlive every picture handed out.
    explicit SpriteCacheArt(SpriteCache* cache) : cache_(cache) {}
    ~SpriteCacheArt() override;
    SpriteCacheArt(const SpriteCacheArt&) = delete;
    SpriteCacheArt& operator=(const SpriteCacheArt&) = delete;

    void AddSearchDirectory(std::string_view directory) override;
    Surface* LoadImage(std::string_view name) override;
    void ReleaseImage(Surface* picture) override;
    MapSpriteSet* LoadSpriteSet(std::string_view name) override;
    void ReleaseSpriteSet(MapSpriteSet* set) override;

  private:
    SpriteCache* cache_;
    std::map<MapSpriteSet*, std::unique_ptr<MapSpriteSet>> handedOut_;
};

}  // namespace velquin
