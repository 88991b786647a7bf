// The decorations that map files place on their layers: still frames of the
// map's art set or animated sprite sets, queued once per world step into the
// y-sorted draw trees with the objects. The pictures of every loaded map live
// in one list that the play mode owns.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "program/world/animations/animation_player.h"

namespace velquin {

class SpriteCache;
class Surface;
struct MapPictureEntry;

class PictureObject {
  public:
    virtual ~PictureObject() = default;
    // Queues the picture for the current world step.
    virtual void Draw() {}
    virtual uint32_t MapHandle() const { return 0; }
};

class MapPicture : public PictureObject {
  public:
    MapPicture() = default;
    ~MapPicture() override;
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    // A still ".pcx" frame of the map's art set through the cache, or an
    // animated ".npx" sprite set; any other name loads nothing.
    void Load(const MapPictureEntry& entry, uint16_t layer, uint32_t map, SpriteCache* cache);
    // Nothing unless the picture's map is the shown map of the current play
    // mode and the picture overlaps its view.
    void Draw() override;
    uint32_t MapHandle() const override { return map_; }

  private:
    // The layer queued on: the next one up when that one is raised.
    int LayerUsed() const;
    Surface* CurrentImage();

    int32_t drawKind_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    uint16_t layer_ = 0;
    uint32_t map_ = 0;
    SpriteCache* cache_ = nullptr;
    Surface* still_ = nullptr;
    std::unique_ptr<AnimationPlayer> animation_;
    int32_t ySortOffset_ = 0;
};

class MapPictureList {
  public:
    MapPictureList() = default;
    ~MapPictureList() { Clear(); }
    MapPictureList(const MapPictureList&) = delete;
    MapPictureList& operator=(const MapPictureList&) = delete;

    void Append(std::unique_ptr<PictureObject> picture);
    void Clear();
    // Every picture queues itself, in the order appended.
    void DrawAll();
    // Deletes the pictures of that map; the others keep their order.
    void RemoveMap(uint32_t map);

    size_t Size() const { return pictures_.size(); }
    const PictureObject* First() const {
        return pictures_.empty() ? nullptr : pictures_.front().get();
    }

  private:
    std::list<std::unique_ptr<PictureObject>> pictures_;
};

}  // namespace velquin
