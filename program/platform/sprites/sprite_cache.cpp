#include "program/platform/sprites/sprite_cache.h"

#include <algorithm>
#include <cctype>

#include "program/core/shared_instance.h"
#include "program/platform/display/display.h"

namespace velquin {
namespace {

SharedInstance<SpriteCache>& Instance() {
    static SharedInstance<SpriteCache> instance;
    return instance;
}

std::string LowerCase(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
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
    ++found->second.useCount;
    return &found->second;
}

Surface* SpriteCache::LoadImage(std::string_view name, bool privateCopy) {
    if (factory_ == nullptr) {
        return nullptr;
    }
    std::string key = LowerCase(name);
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

Surface* SpriteCache::AddDecodedImage(std::string_view name, const uint8_t* data, int width,
                                      int height, int planes, int bytesPerLine, size_t size) {
    if (factory_ == nullptr) {
        return nullptr;
    }
    Entry entry;
    entry.picture.reset(
        factory_->CreateSurfaceFromPixels(data, width, height, planes, bytesPerLine, size));
    Surface* picture = entry.picture.get();
    // A frame that did not decode could never be given back by its picture.
    if (picture != nullptr) {
        AddEntry(LowerCase(name), std::move(entry));
    }
    return picture;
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

void SpriteCache::ClearMaps() {
    ids_.clear();
    names_.clear();
}

int32_t SpriteCache::UseCountOf(std::string_view name) const {
    auto found = names_.find(LowerCase(name));
    return found != names_.end() ? found->second.useCount : 0;
}

SpriteCache::NameIndex::iterator SpriteCache::FindByName(const std::string& lowerName) {
    return names_.find(lowerName);
}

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
        ids_[entry.picture.get()] = name;
    }
    // A multimap keeps entries of one name in registration order.
    names_.emplace(std::move(name), std::move(entry));
}

void SpriteCache::RemoveEntry(NameIndex::iterator entry) {
    if (entry->second.picture != nullptr) {
        ids_.erase(entry->second.picture.get());
    }
    names_.erase(entry);
}

SpriteCache* AcquireSpriteCache(Display* display) {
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
        Instance().Get()->ClearMaps();
        Instance().Get()->SetFactoryDisplay(nullptr);
    }
}

int32_t SpriteCacheUseCount() {
    return Instance().Users();
}

}  // namespace velquin
