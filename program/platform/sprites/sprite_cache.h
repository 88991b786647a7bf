// The one shared store of loaded pictures and sprite sets, shared by name and
// use count. Every picture is made through one display, the factory display,
// so all come out in its depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "program/platform/surfaces/surface.h"
#include "program/platform/surfaces/surface_disposal.h"

namespace velquin {

class Display;

class SpriteCache {
  public:
    // The name under which AddSprite registers pictures made in memory, as
    // written: no look-up by name, which lower-cases, reaches them.
    static constexpr const char* kAddedSpriteName = "AddedSprite";

    explicit SpriteCache(Display* factory);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Appends the directory unless exactly that string is listed already.
    void AddSearchDirectory(std::string_view directory);

    // Names are game file names with backslashes, found as given or in the
    // search directories in order, and shared ignoring case unless a private
    // copy is asked for. Each successful load is given back once.
    Surface* LoadImage(std::string_view name, bool privateCopy);
    SpriteSet* LoadSpriteSet(std::string_view name, bool privateCopy);
    // Registers a picture made in memory with one use; false without a factory
    // display or a picture. A picture registered already gains a use.
    bool AddSprite(Surface* picture);
    // Makes a picture from PCX-coded data and registers it under the name. A
    // picture of that name made from the same data, released by all its
    // holders and not drawn on since, is taken back instead of decoding anew:
    // reloading a map finds its frames so.
    Surface* AddDecodedImage(std::string_view name, const uint8_t* data, int width, int height,
                             int planes, int bytesPerLine, size_t size);

    void ReleaseImage(Surface* picture);
    void ReleaseImageByName(std::string_view name);
    void ReleaseSpriteSet(SpriteSet* set);

    // Deletes every picture and set and forgets every name.
    void ClearMaps();

    Display* FactoryDisplay() const { return factory_; }
    void SetFactoryDisplay(Display* display) { factory_ = display; }
    const std::vector<std::string>& SearchDirectories() const { return directories_; }
    // The holders of the first entry of the name (any case); 0 when none.
    int32_t UseCountOf(std::string_view name) const;
    size_t EntryCount() const { return names_.size(); }

    // The decoded pictures that no one holds, kept for AddDecodedImage up to
    // this many bytes of pixels, the longest unused going first.
    static constexpr size_t kKeptPictureBytes = size_t{32} << 20;

  private:
    // What a decoded picture was made from and how its pixels stood then.
    struct DecodedFrom {
        std::vector<uint8_t> data;
        int width, height, planes, bytesPerLine;
        Display* factory;
        int32_t depth;
        int32_t pixel16Format;
        size_t pixelHash;
    };
    struct Entry {
        int32_t useCount = 1;
        // Disposed of, not deleted: a queued draw may still show it.
        std::unique_ptr<Surface, SurfaceDisposer> picture;
        std::unique_ptr<SpriteSet> set;
        std::unique_ptr<DecodedFrom> decodedFrom;
    };
    struct KeptPicture {
        std::string name;
        Entry entry;
    };
    using NameIndex = std::multimap<std::string, Entry>;

    NameIndex::iterator FindByName(const std::string& lowerName);
    // The first entry of the name with one more use; null when there is none.
    Entry* TakeShared(const std::string& lowerName);
    NameIndex::iterator FindById(Surface* picture);
    NameIndex::iterator FindBySet(const SpriteSet* set);
    void AddEntry(std::string name, Entry entry);
    void RemoveEntry(NameIndex::iterator entry);
    // One use less; at none the entry's set gives its frames back and the entry goes.
    void Release(NameIndex::iterator entry);
    // The first successful attempt with the name as given, then in each directory.
    template <typename Attempt>
    bool Search(std::string_view name, Attempt&& attempt) const;
    // The kept picture of that name made from `from`, taken out of the store.
    std::optional<Entry> TakeKept(const std::string& lowerName, const DecodedFrom& from);
    void Keep(std::string name, Entry entry);

    std::vector<std::string> directories_;
    Display* factory_;
    NameIndex names_;
    std::map<Surface*, std::string> ids_;
    std::deque<KeptPicture> kept_;
    size_t keptBytes_ = 0;
};

// The program's cache, made on first use with that display as factory display;
// later calls ignore the argument. Each acquisition is released once; at the
// last release the cache is emptied and lets go of its display (which may be
// deleted next) but keeps its directories; the next acquisition brings the
// display anew.
SpriteCache* AcquireSpriteCache(Display* display);
void ReleaseSpriteCache();
int32_t SpriteCacheUseCount();

}  // namespace velquin
