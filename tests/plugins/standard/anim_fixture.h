// The standard plug-in's animated objects and damage numbers on a map of the
// test's own, in a headless play mode with the real heroine, with the single
// sprites they queue written down by the name of the frame drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/include/create_params.h"
#include "program/services/table/program_services.h"
#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/plugins/player/player_scene.h"

namespace velquin::testing {

// One sprite queued with QueueSprites: the frame by its file's name.
struct Sprite {
    std::string frame;
    int32_t x = 0;
    int32_t y = 0;
    int32_t sortX = 0;
    int32_t sortY = 0;
    int32_t layer = 0;
    int32_t kind = 0;

    bool operator==(const Sprite&) const = default;
};

inline void PrintTo(const Sprite& sprite, std::ostream* out) {
    *out << sprite.frame << " at " << sprite.x << "," << sprite.y << " sorted " << sprite.sortX
         << "," << sprite.sortY << " layer " << sprite.layer << " kind " << sprite.kind;
}

// The entries of the tables that objects take names, animations and images
// from.
struct TableCounts {
    uint32_t names = 0;
    uint32_t animations = 0;
    uint32_t images = 0;
    uint32_t objects = 0;

    bool operator==(const TableCounts&) const = default;
};

inline void PrintTo(const TableCounts& counts, std::ostream* out) {
    *out << counts.names << " names, " << counts.animations << " animations, " << counts.images
         << " images, " << counts.objects << " objects";
}

class StandardAnimTest : public PlayerSceneTest {
  protected:
    static constexpr int32_t kMapLayers = 3;

    void TearDown() override {
        if (recording_) {
            GetEngineServices() = Recorded().original;
            recording_ = false;
        }
        Recorded().sprites.clear();
        PlayerSceneTest::TearDown();
    }

    // Open ground naming the standard plug-in, the heroine far from where the
    // objects go.
    uint32_t OpenField(const std::string& stem) {
        MapFile map = EmptyMap(30, 20, kMapLayers);
        map.plugins = {"standard.dll"};
        map_ = OpenOn(stem, map, 600, 400, 1);
        return map_;
    }

    // From now on every sprite queued singly is written down and passed on.
    void RecordSprites() {
        EngineServices& table = GetEngineServices();
        if (!recording_) {
            Recorded().original = table;
            recording_ = true;
        }
        table.QueueSprites = [](int32_t count, const uint32_t* images, const int32_t* xs,
                                const int32_t* ys, int32_t sortX, int32_t sortY, int32_t layer,
                                int32_t kind, int32_t extra) {
            for (int32_t i = 0; i < count; ++i) {
                Recorded().sprites.push_back(
                    {FrameName(images[i]), xs[i], ys[i], sortX, sortY, layer, kind});
            }
            Recorded().original.QueueSprites(count, images, xs, ys, sortX, sortY, layer, kind,
                                             extra);
        };
    }

    // The sprites written down since the last call whose frames come from
    // one of the files, in the order they were queued.
    static std::vector<Sprite> TakeSprites(std::initializer_list<std::string_view> files) {
        std::vector<Sprite> taken;
        for (const Sprite& sprite : Recorded().sprites) {
            for (std::string_view file : files) {
                if (sprite.frame.find(file) != std::string::npos) {
                    taken.push_back(sprite);
                }
            }
        }
        Recorded().sprites.clear();
        return taken;
    }
    static std::vector<Sprite> TakeSprites(std::string_view file) { return TakeSprites({file}); }

    // The name the image was registered under, or "" for none.
    static std::string FrameName(uint32_t image) {
        const ImageTable* images = CurrentWorldTables().images;
        const ImageRecord* record = images != nullptr ? images->Get(image) : nullptr;
        return record != nullptr && record->name ? *record->name : std::string();
    }

    // The name of frame `frame` of the file's sequence, as a kind's frames
    // are registered.
    static std::string FrameOf(const char* file, int32_t sequence, int32_t frame) {
        const uint32_t animation = services().CreateAnimation(file);
        const std::string name =
            FrameName(services().GetAnimationFrameImage(animation, sequence, frame));
        services().ReleaseAnimation(animation);
        return name;
    }

    static TableCounts Counts() {
        const WorldTables& tables = CurrentWorldTables();
        return {tables.names->LiveCount(), tables.animations->LiveCount(),
                tables.images->LiveCount(), tables.objects->LiveCount()};
    }

    static bool Exists(uint32_t object) { return services().GetGameObject(object) != nullptr; }

    uint32_t MakeAnimObject(int32_t x, int32_t y, int32_t layer, const char* animation,
                            int32_t group, int32_t bltType, int32_t runs, int32_t collide) const {
        const CreateParam params[] = {IntParam(x),          IntParam(y),      IntParam(layer),
                                      TextParam(animation), IntParam(group),  IntParam(bltType),
                                      IntParam(runs),       IntParam(collide)};
        return services().CreateObject("CreateAnimObject", params, map_);
    }

    uint32_t MakeDamageNumber(int32_t x, int32_t y, int32_t value, const char* digits,
                              int32_t spark) const {
        const CreateParam params[] = {IntParam(x), IntParam(y), IntParam(value), TextParam(digits),
                                      IntParam(spark)};
        return services().CreateObject("CreateDamageNum", params, map_);
    }

    uint32_t map_ = 0;

  private:
    struct Record {
        std::vector<Sprite> sprites;
        EngineServices original{};
    };
    static Record& Recorded() {
        static Record record;
        return record;
    }
    bool recording_ = false;
};

}  // namespace velquin::testing
