/*
 * Serves a map's picture requests from a SpriteCache and wraps each sprite set so that the map
 * sees its sequence 0. The wrapper's address is the map's handle to it: LoadSpriteSet files it in
 * handedOut_, and ReleaseSpriteSet looks it up there to give the inner set back. Without a cache,
 * loads give null and releases do nothing.
 */
#include "program/world/maps/sprite_cache_art.h"

#include "program/platform/sprites/sprite_cache.h"

namespace velquin {
namespace {

// Sequence 0 of a cached sprite set.
class CachedSpriteSet : public MapSpriteSet {
  public:
    explicit CachedSpriteSet(SpriteSet* set) : set_(set) {}
    float FrameTime() const override { return set_->GetFrameTime(); }
    int FrameCount() const override { return set_->GetFrameCount(0); }
    Surface* Frame(int index) const override { return set_->GetFrame(0, index); }
    SpriteSet* Set() const { return set_; }

  private:
    SpriteSet* set_;
};

}  // namespace

SpriteCacheArt::~SpriteCacheArt() {
    // Starts from begin() each time, since the release erases the entry. Images are not tracked
    // here and must be released by whoever loaded them.
    while (!handedOut_.empty()) {
        ReleaseSpriteSet(handedOut_.begin()->first);
    }
}

void SpriteCacheArt::AddSearchDirectory(std::string_view directory) {
    if (cache_ != nullptr) {
        cache_->AddSearchDirectory(directory);
    }
}

Surface* SpriteCacheArt::LoadImage(std::string_view name) {
    return cache_ != nullptr ? cache_->LoadImage(name, false) : nullptr;
}

void SpriteCacheArt::ReleaseImage(Surface* picture) {
    if (cache_ != nullptr && picture != nullptr) {
        cache_->ReleaseImage(picture);
    }
}

MapSpriteSet* SpriteCacheArt::LoadSpriteSet(std::string_view name) {
    SpriteSet* set = cache_ != nullptr ? cache_->LoadSpriteSet(name, false) : nullptr;
    if (set == nullptr) {
        return nullptr;
    }
    auto wrapped = std::make_unique<CachedSpriteSet>(set);
    // Taken before the move below empties `wrapped`.
    MapSpriteSet* key = wrapped.get();
    handedOut_.emplace(key, std::move(wrapped));
    return key;
}

void SpriteCacheArt::ReleaseSpriteSet(MapSpriteSet* set) {
    auto found = handedOut_.find(set);
    // Null or a set already given back is not found and is ignored.
    if (found == handedOut_.end()) {
        return;
    }
    // An entry exists only if the cache supplied its set, so cache_ is not null here. The erase
    // must come second, as it destroys the wrapper that holds the pointer.
    cache_->ReleaseSpriteSet(static_cast<CachedSpriteSet*>(found->second.get())->Set());
    handedOut_.erase(found);
}

}  // namespace velquin
