#include "program/world/animations/animation.h"

#include "program/core/platform_state.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/world/animations/image_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// The frame's picture, which the sprite cache holds under the frame's name,
// in a new record of the current image table that is not saved.
Animation::FrameImage RegisterFrameImage(const char* name) {
    ImageTable* images = CurrentWorldTables().images;
    if (images == nullptr || name == nullptr) {
        return {};
    }
    SpriteCache* cache = AcquireSpriteCache(Platform().memoryDisplay);
    Animation::FrameImage image;
    if (Surface* picture = cache->LoadImage(name, false)) {
        auto record = std::make_unique<ImageRecord>();
        record->image = picture;
        record->name = name;
        record->notSaved = 1;
        image.handle = images->Add(std::move(record));
        image.picture = image.handle != 0 ? picture : nullptr;
    }
    ReleaseSpriteCache();
    return image;
}

// A record that another image took over since (the image table was loaded or
// the handle reused) is left alone.
void DeleteFrameImage(const Animation::FrameImage& image) {
    ImageTable* images = CurrentWorldTables().images;
    const ImageRecord* record = images != nullptr ? images->Get(image.handle) : nullptr;
    if (record != nullptr && record->image == image.picture) {
        images->Remove(image.handle);
    }
}

}  // namespace

Animation::~Animation() {
    DeleteFrameImages();
}

std::unique_ptr<Animation> Animation::Create(const char* name) {
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    auto animation = std::make_unique<Animation>();
    // The probe's hold keeps the set loaded while the animation takes it.
    SpriteCache* cache = AcquireSpriteCache(Platform().memoryDisplay);
    const bool found = cache->LoadSpriteSet(name, false) != nullptr;
    if (found) {
        animation->Load(name);
        cache->ReleaseImageByName(name);
    }
    ReleaseSpriteCache();
    return found ? std::move(animation) : nullptr;
}

void Animation::Load(const char* name) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    player_.Load(name);
    DeleteFrameImages();
    frameImages_.assign(static_cast<size_t>(player_.GetSequenceCount()), {});
    for (size_t sequence = 0; sequence < frameImages_.size(); ++sequence) {
        frameImages_[sequence].resize(
            static_cast<size_t>(player_.GetFrameCount(static_cast<int32_t>(sequence))));
    }
}

void Animation::DeleteFrameImages() {
    for (const std::vector<FrameImage>& sequence : frameImages_) {
        for (const FrameImage& frame : sequence) {
            DeleteFrameImage(frame);
        }
    }
    frameImages_.clear();
}

void Animation::PreloadFrames() {
    for (size_t sequence = 0; sequence < frameImages_.size(); ++sequence) {
        for (size_t frame = 0; frame < frameImages_[sequence].size(); ++frame) {
            GetFrameImage(static_cast<int32_t>(sequence), static_cast<int32_t>(frame));
        }
    }
}

uint32_t Animation::Advance(int32_t sequence) {
    int32_t frame = 0;
    if (player_.Advance(sequence, &frame) == nullptr) {
        return 0;
    }
    return GetFrameImage(sequence, frame);
}

uint32_t Animation::GetFrameImage(int32_t sequence, int32_t frame) {
    if (player_.GetFrameImage(sequence, frame) == nullptr) {
        return 0;
    }
    // The arrays have the set's shape, so a frame of the set has its element.
    FrameImage& image = frameImages_[static_cast<size_t>(sequence)][static_cast<size_t>(frame)];
    if (image.handle == 0) {
        image = RegisterFrameImage(player_.GetFrameName(sequence, frame));
    }
    return image.handle;
}

void Animation::Restart(int32_t sequence) {
    player_.Restart(sequence);
}

void Animation::SetFrameDelay(float milliseconds) {
    if (milliseconds >= 0) {
        player_.SetFrameDelay(milliseconds);
    }
}

}  // namespace velquin
