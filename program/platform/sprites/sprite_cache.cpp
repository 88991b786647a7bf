/*
 * Loads pictures and sprite sets under lower-cased names, counts their holders and keeps released
 * decoded pictures for a later reload. A load first tries to share an entry of the name; otherwise
 * it reads through the search directories and registers a new entry. A sprite set's frames are
 * entries of their own, added through AddDecodedImage while the set is read. names_ owns the
 * entries and ids_ leads from a picture back to its name, so AddEntry and RemoveEntry change both
 * together. When the last use goes, Release hands back a set's frames, then RemoveEntry moves a
 * decoded picture to kept_ or lets it go.
 */
#include "program/platform/sprites/sprite_cache.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <functional>
#include <string_view>

#include "program/core/shared_instance.h"
#include "program/platform/display/display.h"

namespace velquin {
namespace {

// A function-local static is built on the first call, so its use does not depend on the
// initialization order of other globals.
SharedInstance<SpriteCache>& Instance() {
    static SharedInstance<SpriteCache> instance;
    return instance;
}

std::string LowerCase(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Sums up a picture's pixels, row by row; 0 for one that does not lock.
size_t PixelHash(Surface& picture) {
    const auto* pixels = static_cast<const char*>(picture.Lock(kLockRead));
    if (pixels == nullptr) {
        return 0;
    }
    // Covers the row's pixels without the padding up to pitch: an 8-bit row 5 pixels wide adds 5
    // bytes even if its pitch is 8.
    const auto rowBytes = static_cast<size_t>(picture.width) * picture.bytesPerPixel;
    size_t hash = 0;
    for (int32_t row = 0; row < picture.height; ++row) {
        const std::string_view bytes(pixels + static_cast<ptrdiff_t>(row) * picture.pitch,
                                     rowBytes);
        // Multiplying before adding makes the order of the rows count, so swapping two different
        // rows normally changes the result.
        hash = hash * 31 + std::hash<std::string_view>{}(bytes);
    }
    picture.Unlock();
    return hash;
}

// A negative size counts as 0, since cast directly it would become a huge number and make Keep
// throw out everything.
size_t PictureBytes(const Surface& picture) {
    return static_cast<size_t>(std::max(picture.GetSizeInBytes(), 0));
}

}  // namespace

SpriteCache::SpriteCache(Display* factory) : factory_(factory) {}

SpriteCache::~SpriteCache() {
    ClearMaps();
}

void SpriteCache::AddSearchDirectory(std::string_view directory) {
    if (std::find(directories_.begin(), directories_.end(), directory) == directories_.end()) {
        directories_.emplace_back(directory);
    }
}

template <typename Attempt>
bool SpriteCache::Search(std::string_view name, Attempt&& attempt) const {
    // With the directory "Art", the name "hero.pcx" is tried first as it stands and then as
    // "Art\hero.pcx".
    if (attempt(std::string(name))) {
        return true;
    }
    for (const std::string& directory : directories_) {
        if (attempt(directory + "\\" + std::string(name))) {
            return true;
        }
    }
    return false;
}

SpriteCache::Entry* SpriteCache::TakeShared(const std::string& lowerName) {
    auto found = FindByName(lowerName);
    if (found == names_.end()) {
        return nullptr;
    }
    // A new entry starts with one use, so the second shared load of a name brings the count to 2
    // and two releases are needed.
    ++found->second.useCount;
    return &found->second;
}

Surface* SpriteCache::LoadImage(std::string_view name, bool privateCopy) {
    if (factory_ == nullptr) {
        return nullptr;
    }
    std::string key = LowerCase(name);
    // A private copy skips sharing, but it is still registered below with its own use count and is
    // released like the others.
    if (Entry* shared = privateCopy ? nullptr : TakeShared(key)) {
        return shared->picture.get();
    }
    Entry entry;
    Search(name, [&](const std::string& path) {
        entry.picture.reset(factory_->LoadPcx(path));
        return entry.picture != nullptr;
    });
    // A name found nowhere is remembered too, so later loads fail at once.
    Surface* picture = entry.picture.get();
    AddEntry(std::move(key), std::move(entry));
    return picture;
}

SpriteSet* SpriteCache::LoadSpriteSet(std::string_view name, bool privateCopy) {
    if (factory_ == nullptr) {
        return nullptr;
    }
    std::string key = LowerCase(name);
    if (Entry* shared = privateCopy ? nullptr : TakeShared(key)) {
        return shared->set.get();
    }
    auto set = std::make_unique<SpriteSet>();
    // ReadNpxCached calls back into this cache and adds entries for the frames. It fails only
    // before the first frame is made, so dropping the set here loses no frame. Unlike a missing
    // picture, a failed set is not remembered, and the next load tries again.
    if (!Search(name, [&](const std::string& path) { return set->ReadNpxCached(path, *this); })) {
        return nullptr;
    }
    Entry entry;
    entry.set = std::move(set);
    SpriteSet* result = entry.set.get();
    AddEntry(std::move(key), std::move(entry));
    return result;
}

bool SpriteCache::AddSprite(Surface* picture) {
    if (factory_ == nullptr || picture == nullptr) {
        return false;
    }
    // A second entry for the same picture would give it two owners that both dispose of it, so a
    // known picture only gains a use.
    auto found = FindById(picture);
    if (found != names_.end()) {
        ++found->second.useCount;
        return true;
    }
    Entry entry;
    entry.picture.reset(picture);
    // Kept as written: look-ups lower-case their names, so none reaches these.
    AddEntry(kAddedSpriteName, std::move(entry));
    return true;
}

// Looks among the released pictures only. An entry of the same name that is still in use is not
// shared: the new picture gets an entry of its own beside it.
Surface* SpriteCache::AddDecodedImage(std::string_view name, const uint8_t* data, int width,
                                      int height, int planes, int bytesPerLine, size_t size) {
    if (factory_ == nullptr) {
        return nullptr;
    }
    std::string key = LowerCase(name);
    // Holds a copy of the coded bytes, because the caller's buffer may be gone when a later call
    // compares them. Depth and 16-bit format belong to the record, so a picture made for another
    // display mode is not taken back. The final 0 is replaced by the real hash once the picture
    // exists.
    DecodedFrom from{{data, data + size}, width,         height, planes, bytesPerLine, factory_,
                     factory_->depth,     Pixel16Format, 0};
    std::optional<Entry> entry = TakeKept(key, from);
    if (!entry) {
        entry.emplace();
        entry->picture.reset(
            factory_->CreateSurfaceFromPixels(data, width, height, planes, bytesPerLine, size));
        // A frame that did not decode could never be given back by its picture.
        if (entry->picture == nullptr) {
            return nullptr;
        }
        // The hash is taken before the picture is handed out, so any later drawing shows up as a
        // difference.
        from.pixelHash = PixelHash(*entry->picture);
        entry->decodedFrom = std::make_unique<DecodedFrom>(std::move(from));
    }
    Surface* picture = entry->picture.get();
    AddEntry(std::move(key), std::move(*entry));
    return picture;
}

std::optional<SpriteCache::Entry> SpriteCache::TakeKept(const std::string& lowerName,
                                                        const DecodedFrom& from) {
    const auto kept = std::find_if(kept_.begin(), kept_.end(), [&lowerName](const auto& picture) {
        return picture.name == lowerName;
    });
    if (kept == kept_.end()) {
        return std::nullopt;
    }
    // The entry leaves the store before it is compared. On a mismatch it is destroyed when this
    // method returns, so an outdated picture is not tried again.
    Entry entry = std::move(kept->entry);
    keptBytes_ -= PictureBytes(*entry.picture);
    kept_.erase(kept);
    // The pixel hash stands last in the test, so the whole picture is read only when everything
    // else agrees.
    const DecodedFrom& was = *entry.decodedFrom;
    // Drawn on while it was held, or made otherwise: it goes.
    if (was.data != from.data || was.width != from.width || was.height != from.height ||
        was.planes != from.planes || was.bytesPerLine != from.bytesPerLine ||
        was.factory != from.factory || was.depth != from.depth ||
        was.pixel16Format != from.pixel16Format || PixelHash(*entry.picture) != was.pixelHash) {
        return std::nullopt;
    }
    // Release counted the uses down to 0 before the picture was kept; the new holder is the first
    // again.
    entry.useCount = 1;
    return entry;
}

void SpriteCache::Keep(std::string name, Entry entry) {
    // The size is added before the move, which leaves entry.picture null. With 30 MiB kept, a new
    // 4 MiB picture makes 34 MiB, and pictures leave from the front until at most 32 MiB remain. A
    // picture larger than the limit pushes out all the others and then itself.
    keptBytes_ += PictureBytes(*entry.picture);
    kept_.push_back({std::move(name), std::move(entry)});
    while (keptBytes_ > kKeptPictureBytes && !kept_.empty()) {
        keptBytes_ -= PictureBytes(*kept_.front().entry.picture);
        kept_.pop_front();
    }
}

void SpriteCache::ReleaseImage(Surface* picture) {
    if (picture == nullptr) {
        return;
    }
    auto found = FindById(picture);
    if (found != names_.end()) {
        Release(found);
    }
}

void SpriteCache::ReleaseImageByName(std::string_view name) {
    auto found = FindByName(LowerCase(name));
    if (found != names_.end()) {
        Release(found);
    }
}

void SpriteCache::ReleaseSpriteSet(SpriteSet* set) {
    if (set == nullptr) {
        return;
    }
    auto found = FindBySet(set);
    if (found != names_.end()) {
        Release(found);
    }
}

// Once the count reaches 0 the iterator is invalid on return, so callers must not use it
// afterwards.
void SpriteCache::Release(NameIndex::iterator entry) {
    if (--entry->second.useCount > 0) {
        return;
    }
    if (SpriteSet* set = entry->second.set.get()) {
        // Giving the frames back removes other entries only; this one stays valid.
        set->ReleaseImages(*this);
        set->Free();
    }
    RemoveEntry(entry);
}

// Use counts are not consulted: pointers handed out earlier must not be used after this call. Sets
// need not release their frames here, since those frames are entries in names_ too.
void SpriteCache::ClearMaps() {
    ids_.clear();
    names_.clear();
    kept_.clear();
    keptBytes_ = 0;
}

int32_t SpriteCache::UseCountOf(std::string_view name) const {
    auto found = names_.find(LowerCase(name));
    // A name that was not found has uses as well: loading a missing picture twice gives 2, though
    // both loads returned null.
    return found != names_.end() ? found->second.useCount : 0;
}

SpriteCache::NameIndex::iterator SpriteCache::FindByName(const std::string& lowerName) {
    return names_.find(lowerName);
}

// Goes through ids_ to the few entries of one name, and scans all entries only when that finds
// nothing. Callers rule out null first, because it would match any entry without a picture, such
// as a set.
SpriteCache::NameIndex::iterator SpriteCache::FindById(Surface* picture) {
    auto id = ids_.find(picture);
    if (id != ids_.end()) {
        auto [first, last] = names_.equal_range(id->second);
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second.picture.get() == picture) {
                return entry;
            }
        }
    }
    return std::find_if(names_.begin(), names_.end(), [picture](const auto& entry) {
        return entry.second.picture.get() == picture;
    });
}

SpriteCache::NameIndex::iterator SpriteCache::FindBySet(const SpriteSet* set) {
    return std::find_if(names_.begin(), names_.end(),
                        [set](const auto& entry) { return entry.second.set.get() == set; });
}

void SpriteCache::AddEntry(std::string name, Entry entry) {
    if (entry.picture != nullptr) {
        // Must come before the emplace below, which moves both the name and the entry away.
        ids_[entry.picture.get()] = name;
    }
    // A multimap keeps entries of one name in registration order.
    names_.emplace(std::move(name), std::move(entry));
}

void SpriteCache::RemoveEntry(NameIndex::iterator entry) {
    if (entry->second.picture != nullptr) {
        // The address is forgotten before the picture moves to kept_, so FindById does not find a
        // picture that no one holds.
        ids_.erase(entry->second.picture.get());
        if (entry->second.decodedFrom != nullptr) {
            Keep(entry->first, std::move(entry->second));
        }
    }
    names_.erase(entry);
}

SpriteCache* AcquireSpriteCache(Display* display) {
    // Both states are read before Acquire, which makes the instance and adds a user and so would
    // hide them.
    const bool first = Instance().Get() == nullptr;
    const bool emptied = !first && Instance().Users() == 0;
    SpriteCache* cache = Instance().Acquire(display);
    if (first) {
        cache->AddSearchDirectory("Art");
    }
    if (emptied) {
        cache->SetFactoryDisplay(display);
    }
    return cache;
}

void ReleaseSpriteCache() {
    if (Instance().Release()) {
        // The instance outlives its last user. Without a factory display its loads return null
        // until the next acquisition sets one.
        Instance().Get()->ClearMaps();
        Instance().Get()->SetFactoryDisplay(nullptr);
    }
}

int32_t SpriteCacheUseCount() {
    return Instance().Users();
}

}  // namespace velquin
