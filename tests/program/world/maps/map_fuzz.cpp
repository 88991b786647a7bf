// libFuzzer target for the map reader: any bytes are read without harm; a map
// that reads writes back to bytes that read and write the same, and loads its
// pictures through the real sprite cache, draws and answers every query
// without harm.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "os/files/game_files.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/memory_surface.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_file.h"
#include "program/world/maps/sprite_cache_art.h"
#include "tools/map/map_writer.h"

namespace {

// The real sprite cache on a memory display, over the game directory that the
// build writes, so that maps naming the sample's art set get its pictures.
struct RealArt {
    RealArt() {
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        display.SetMode(16, 16, 16, false);
    }
    velquin::RawDisplay display{nullptr, 0};
    velquin::SpriteCache cache{&display};
    velquin::SpriteCacheArt art{&cache};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<velquin::MapFile> read = velquin::ReadMapFile(std::span(data, size));
    if (!read) {
        return 0;
    }
    // Compared as bytes: a parallax may be NaN.
    const std::vector<uint8_t> written = velquin::tools::WriteMapFile(*read);
    std::optional<velquin::MapFile> again = velquin::ReadMapFile(written);
    if (!again || velquin::tools::WriteMapFile(*again) != written) {
        std::abort();
    }
    static RealArt real;
    static velquin::MemorySurface565 frame(64, 48);
    velquin::Map map(&real.art);
    map.Load(std::move(*read));
    for (int layer = -1; layer <= map.LayerCount(); ++layer) {
        int x = 37;
        int y = -21;
        map.DrawLayer(&frame, x, y, layer, 123456.0f);
        map.GetMaterialAt(x, y, layer);
        map.GetTileAttribute(x, y, layer);
        map.IsRectWalkable(-1, 0, x, y + 20, layer);
    }
    return 0;
}
