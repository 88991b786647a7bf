// Walking characters of the standard plug-in on a map of the test's own, with
// the real heroine, walls of solid tiles, the plug-in's own generator seeded
// by the test, and the split sprites they queue written down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plugins/standard/npc/npc_block.h"
#include "program/platform/modes/mode_manager.h"
#include "program/world/maps/map.h"
#include "tests/plugins/player/wall_tester_exports.h"
#include "tests/plugins/standard/plugin_draws.h"
#include "tests/plugins/standard/standard_fixture.h"

namespace velquin::testing {

// One call of QueueSpritesSplit for one sprite.
struct SplitSprite {
    uint32_t image = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
    int32_t sortX = 0;
    int32_t sortY = 0;
    int32_t layer = 0;
    int32_t split = 0;
};

// Hooks the split queue call of the engine's service table: each call is
// written down and passed on.
class SplitRecorder {
  public:
    SplitRecorder() = default;
    SplitRecorder(const SplitRecorder&) = delete;
    SplitRecorder& operator=(const SplitRecorder&) = delete;
    ~SplitRecorder() { Stop(); }

    void Start() {
        EngineServices& table = GetEngineServices();
        if (Passed() == nullptr) {
            Passed() = table.QueueSpritesSplit;
        }
        table.QueueSpritesSplit = [](int32_t count, const uint32_t* images, const int32_t* xs,
                                     const int32_t* ys, const int32_t* kinds, int32_t sortX,
                                     int32_t sortY, int32_t layer, int32_t split, int32_t extra) {
            for (int32_t i = 0; i < count; ++i) {
                Sprites().push_back(
                    {images[i], xs[i], ys[i], kinds[i], sortX, sortY, layer, split});
            }
            Passed()(count, images, xs, ys, kinds, sortX, sortY, layer, split, extra);
        };
    }
    void Stop() {
        if (Passed() != nullptr) {
            GetEngineServices().QueueSpritesSplit = Passed();
            Passed() = nullptr;
        }
        Sprites().clear();
    }
    static std::vector<SplitSprite> Take() {
        std::vector<SplitSprite> taken;
        taken.swap(Sprites());
        return taken;
    }

  private:
    using Call = decltype(EngineServices::QueueSpritesSplit);
    static Call& Passed() {
        static Call passed = nullptr;
        return passed;
    }
    static std::vector<SplitSprite>& Sprites() {
        static std::vector<SplitSprite> sprites;
        return sprites;
    }
};

// Solid cells on a layer, columns and rows inclusive.
inline void SolidCells(MapLayer& layer, int firstColumn, int lastColumn, int firstRow,
                       int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            SetCell(layer, column, row, -1, kShapeSolid);
        }
    }
}

// Table rows show their names in the tests' output.
template <typename Case>
requires requires(const Case& row) {
    row.name;
}
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

// A rectangle as its four edges, for comparing and printing.
inline std::vector<int32_t> Edges(const Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// A one-pixel wall, and a move's probe case: the walls, the velocity, and
// where one move takes the walker from its start.
struct Pixel {
    int32_t x;
    int32_t y;
};

struct ProbeCase {
    const char* name;
    std::vector<Pixel> walls;
    float vx;
    float vy;
    float movedX;
    float movedY;
};

class NpcTest : public StandardKindTest {
  protected:
    // The heroine's place, away from where the characters walk.
    static constexpr float kHerFarX = 400;
    static constexpr float kHerFarY = 20;
    static constexpr const char* kStand = "crier.npx";
    static constexpr const char* kWalk = "quessawalk.npx";
    static constexpr const char* kConversation = "lightball.cnv";

    void TearDown() override {
        splits_.Stop();
        StandardKindTest::TearDown();
    }

    // Open ground of three layers naming the standard plug-in and the
    // conversation, for the test to put walls on.
    static MapFile Ground() {
        MapFile map = EmptyMap(30, 20, 3);
        map.plugins = {"standard.dll"};
        map.conversation = kConversation;
        return map;
    }
    // The open ground with a one-pixel wall of the WallTester at each pixel.
    static MapFile GroundWithWalls(const std::vector<Pixel>& walls) {
        MapFile map = Ground();
        map.plugins.push_back(kWallTesterLibrary);
        for (const Pixel& wall : walls) {
            MapObjectEntry entry;
            entry.createName = kCreateWall;
            entry.instanceName = "wall";
            entry.properties = {IntProperty("Left", wall.x), IntProperty("Top", wall.y),
                                IntProperty("Right", wall.x + 1), IntProperty("Bottom", wall.y + 1),
                                IntProperty("Layer", kLayer)};
            map.layers[kLayer].objects.push_back(entry);
        }
        return map;
    }
    uint32_t Open(const std::string& stem, const MapFile& map, float x = kHerFarX,
                  float y = kHerFarY) {
        map_ = OpenOn(stem, map, x, y, kLayer);
        return map_;
    }

    uint32_t MakeNpc(int32_t type, int32_t x, int32_t y, int32_t speed = 2, int32_t node = 0,
                     const char* instance = "", const char* walk = kWalk) const {
        return Create("CreateGenericNPC", {IntParam(type), TextParam(kStand), TextParam(walk),
                                           IntParam(node), IntParam(x), IntParam(y),
                                           IntParam(kLayer), IntParam(speed), TextParam(instance)});
    }

    static standard::NpcBlock& Block(uint32_t npc) {
        return *static_cast<standard::NpcBlock*>(services().GetGameObject(npc)->privateData);
    }

    // Seeds the generator of the standard plug-in's own copy, as loaded.
    static void SeedStandard(unsigned seed) { SeedPlugin("standard.dll", seed); }

    void RecordSplits() { splits_.Start(); }
    // The split sprites queued at (x, y) since the last call; others, the
    // heroine's among them, are dropped.
    static std::vector<SplitSprite> TakeSplitsAt(int32_t x, int32_t y) {
        std::vector<SplitSprite> at;
        for (const SplitSprite& sprite : SplitRecorder::Take()) {
            if (sprite.x == x && sprite.y == y) {
                at.push_back(sprite);
            }
        }
        return at;
    }

    bool PlayIsActive() const { return manager_->ActiveMode() == play_; }

    // Presses ATTACK1 in the conversation until play is the active mode
    // again, or a generous number of presses.
    void TalkToTheEnd() {
        for (int press = 0; press < 20 && !PlayIsActive(); ++press) {
            Hold(key::kSpace);
            Step();
            Release(key::kSpace);
            Step();
        }
        ASSERT_TRUE(PlayIsActive()) << "the conversation did not end";
        play_->MakeCurrent();
    }

  private:
    SplitRecorder splits_;
};

}  // namespace velquin::testing
