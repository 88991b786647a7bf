/*
 * Saves and reloads images held by handle, and gives them back to the sprite cache when their
 * records are destroyed. The first u32 of a saved record picks the path: LoadEntry sends a nonzero
 * length to LoadFileRecord, which loads the picture by name, and zero to LoadBlankRecord, which
 * makes a surface of the saved size. Both loaders hold the cache through HeldSpriteCache while
 * they fill the record.
 */
#include "program/world/animations/image_table.h"

#include "plugins/include/scramble.h"
#include "program/core/platform_state.h"
#include "program/core/saved_file.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"

namespace velquin {
namespace {

// The program's sprite cache for the duration of one load.
class HeldSpriteCache {
  public:
    HeldSpriteCache() : cache_(AcquireSpriteCache(Platform().memoryDisplay)) {}
    ~HeldSpriteCache() { ReleaseSpriteCache(); }
    HeldSpriteCache(const HeldSpriteCache&) = delete;
    HeldSpriteCache& operator=(const HeldSpriteCache&) = delete;

    SpriteCache& Get() const { return *cache_; }

  private:
    SpriteCache* cache_;
};

Surface* BlankImage(SpriteCache& cache, uint32_t width, uint32_t height) {
    Display* display = Platform().memoryDisplay;
    if (display == nullptr) {
        return nullptr;
    }
    Surface* image =
        display->CreateSurface(static_cast<int>(width), static_cast<int>(height), 16, 0);
    if (image != nullptr && !cache.AddSprite(image)) {
        // The cache did not take the surface, so it is still this function's to delete.
        delete image;
        return nullptr;
    }
    return image;
}

bool LoadBlankRecord(ByteReader& in, std::unique_ptr<ImageRecord>& entry) {
    uint32_t width = 0;
    uint32_t height = 0;
    // Checked before a surface is made: a side of 16384 passes, 16385 fails the entry.
    if (!ReadU32(in, width) || !ReadU32(in, height) || width > ImageTable::kMaxBlankSide ||
        height > ImageTable::kMaxBlankSide) {
        return false;
    }
    // Success with no entry: SaveEntry writes two zeros for a record that has no size to keep.
    if (width == 0 && height == 0) {
        return true;
    }
    HeldSpriteCache cache;
    entry = std::make_unique<ImageRecord>();
    entry->image = BlankImage(cache.Get(), width, height);
    return true;
}

bool LoadFileRecord(ByteReader& in, uint32_t length, std::unique_ptr<ImageRecord>& entry) {
    std::string name;
    if (!ReadText(in, length, name)) {
        return false;
    }
    ScrambleBytes(name.data(), name.size());
    if (name.find('\0') != std::string::npos) {
        return false;
    }
    HeldSpriteCache cache;
    entry = std::make_unique<ImageRecord>();
    entry->image = cache.Get().LoadImage(name, false);
    // Kept even if no image came back, so the next save writes the name again.
    entry->name = std::move(name);
    return true;
}

}  // namespace

ImageTable::~ImageTable() {
    // Done here, since virtual calls made from the base destructor would no longer reach this
    // class's DestroyEntry.
    Clear();
}

bool ImageTable::LoadEntry(ByteReader& in, uint32_t, std::unique_ptr<ImageRecord>& entry) {
    uint32_t length = 0;
    if (!ReadU32(in, length)) {
        return false;
    }
    return length > 0 ? LoadFileRecord(in, length, entry) : LoadBlankRecord(in, entry);
}

void ImageTable::SaveEntry(const ImageRecord& entry, SaveBuffer& out) const {
    if (entry.name && entry.notSaved == 0) {
        out.ScrambledText(*entry.name);
        return;
    }
    // A 640 by 480 image without a file name is written as 0, 640, 480.
    const bool sized = entry.notSaved == 0 && entry.image != nullptr;
    out.U32(0);
    out.U32(sized ? static_cast<uint32_t>(entry.image->width) : 0);
    out.U32(sized ? static_cast<uint32_t>(entry.image->height) : 0);
}

void ImageTable::DestroyEntry(ImageRecord* entry) {
    // The cache deletes its pictures when its last holder lets go, so an image
    // outliving every holder is gone already.
    if (entry->image != nullptr && SpriteCacheUseCount() > 0) {
        SpriteCache* cache = AcquireSpriteCache(nullptr);
        cache->ReleaseImage(entry->image);
        ReleaseSpriteCache();
    }
    delete entry;
}

}  // namespace velquin
