// The calls that queue single sprites, written down on their way to the draw
// layers: a test starts a recorder, lets its objects draw and takes what they
// queued.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "program/services/table/program_services.h"
#include "program/world/animations/image_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin::testing {

// One call of QueueSprites ("whole"), QueueSpritesTop ("top") or
// QueueSpritesBottom ("bottom") for one sprite; `rows` is 0 for "whole".
// `frame` is the name the image was registered under when it was queued, if
// the recorder names frames, else "".
struct QueuedSprite {
    std::string call;
    uint32_t image = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t sortX = 0;
    int32_t sortY = 0;
    int32_t layer = 0;
    int32_t kind = 0;
    int32_t rows = 0;
    std::string frame = {};

    bool operator==(const QueuedSprite&) const = default;
};

inline void PrintTo(const QueuedSprite& sprite, std::ostream* out) {
    *out << sprite.call << " image " << sprite.image << " " << sprite.frame << " at " << sprite.x
         << "," << sprite.y << " sorted " << sprite.sortX << "," << sprite.sortY << " layer "
         << sprite.layer << " kind " << sprite.kind << " rows " << sprite.rows;
}

// The name the image was registered under, or "" for none.
inline std::string FrameName(uint32_t image) {
    const ImageTable* images = CurrentWorldTables().images;
    const ImageRecord* record = images != nullptr ? images->Get(image) : nullptr;
    return record != nullptr && record->name ? *record->name : std::string();
}

enum class FrameNames { kLeaveOut, kWriteDown };

// Hooks the three single-sprite calls of the engine's service table; each call
// is written down and passed on to the calls the table held before. The hooks
// are plain functions, so what they write down is kept in one place for the
// whole program.
class SpriteRecorder {
  public:
    SpriteRecorder() = default;
    SpriteRecorder(const SpriteRecorder&) = delete;
    SpriteRecorder& operator=(const SpriteRecorder&) = delete;
    ~SpriteRecorder() { Stop(); }

    // From now on every sprite queued singly is written down; the names of
    // the frames are looked up as they are queued, while their images live.
    void Start(FrameNames names = FrameNames::kLeaveOut) {
        EngineServices& table = GetEngineServices();
        Recorded().names = names;
        if (!recording_) {
            Recorded().whole = table.QueueSprites;
            Recorded().top = table.QueueSpritesTop;
            Recorded().bottom = table.QueueSpritesBottom;
            recording_ = true;
        }
        table.QueueSprites = [](int32_t count, const uint32_t* images, const int32_t* xs,
                                const int32_t* ys, int32_t sortX, int32_t sortY, int32_t layer,
                                int32_t kind, int32_t extra) {
            for (int32_t i = 0; i < count; ++i) {
                Add({"whole", images[i], xs[i], ys[i], sortX, sortY, layer, kind, 0});
            }
            Recorded().whole(count, images, xs, ys, sortX, sortY, layer, kind, extra);
        };
        table.QueueSpritesTop = [](int32_t count, const uint32_t* images, const int32_t* xs,
                                   const int32_t* ys, const int32_t* kinds, int32_t sortX,
                                   int32_t sortY, int32_t layer, int32_t rows, int32_t extra) {
            for (int32_t i = 0; i < count; ++i) {
                Add({"top", images[i], xs[i], ys[i], sortX, sortY, layer, kinds[i], rows});
            }
            Recorded().top(count, images, xs, ys, kinds, sortX, sortY, layer, rows, extra);
        };
        table.QueueSpritesBottom = [](int32_t count, const uint32_t* images, const int32_t* xs,
                                      const int32_t* ys, const int32_t* kinds, int32_t sortX,
                                      int32_t sortY, int32_t layer, int32_t rows, int32_t extra) {
            for (int32_t i = 0; i < count; ++i) {
                Add({"bottom", images[i], xs[i], ys[i], sortX, sortY, layer, kinds[i], rows});
            }
            Recorded().bottom(count, images, xs, ys, kinds, sortX, sortY, layer, rows, extra);
        };
    }

    // Puts the table's calls back and forgets what was written down.
    void Stop() {
        if (recording_) {
            EngineServices& table = GetEngineServices();
            table.QueueSprites = Recorded().whole;
            table.QueueSpritesTop = Recorded().top;
            table.QueueSpritesBottom = Recorded().bottom;
            recording_ = false;
        }
        Recorded().sprites.clear();
    }

    // The sprites written down since the last time, in the order they were
    // queued.
    static std::vector<QueuedSprite> Take() {
        std::vector<QueuedSprite> taken;
        taken.swap(Recorded().sprites);
        return taken;
    }

  private:
    struct Record {
        std::vector<QueuedSprite> sprites;
        FrameNames names = FrameNames::kLeaveOut;
        decltype(EngineServices::QueueSprites) whole = nullptr;
        decltype(EngineServices::QueueSpritesTop) top = nullptr;
        decltype(EngineServices::QueueSpritesBottom) bottom = nullptr;
    };
    static Record& Recorded() {
        static Record record;
        return record;
    }
    static void Add(QueuedSprite sprite) {
        if (Recorded().names == FrameNames::kWriteDown) {
            sprite.frame = FrameName(sprite.image);
        }
        Recorded().sprites.push_back(std::move(sprite));
    }

    bool recording_ = false;
};

}  // namespace velquin::testing
