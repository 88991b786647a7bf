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
#include "tests/plugins/queued_sprites.h"

namespace velquin::testing {

// One sprite queued with QueueSprites as the tests compare it: the frame by
// its file's name, as the handles differ between animations of one set.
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
        sprites_.Stop();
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

    // From now on every sprite queued singly is written down, by the name of
    // its frame, and passed on.
    void RecordSprites() { sprites_.Start(FrameNames::kWriteDown); }

    // The sprites queued whole since the last call whose frames come from
    // one of the files, in the order they were queued.
    static std::vector<Sprite> TakeSprites(std::initializer_list<std::string_view> files) {
        std::vector<Sprite> taken;
        for (const QueuedSprite& sprite : SpriteRecorder::Take()) {
            for (std::string_view file : files) {
                if (sprite.call == "whole" && sprite.frame.find(file) != std::string::npos) {
                    taken.push_back({sprite.frame, sprite.x, sprite.y, sprite.sortX, sprite.sortY,
                                     sprite.layer, sprite.kind});
                }
            }
        }
        return taken;
    }
    static std::vector<Sprite> TakeSprites(std::string_view file) { return TakeSprites({file}); }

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
    SpriteRecorder sprites_;
};

}  // namespace velquin::testing
