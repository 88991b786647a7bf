// libFuzzer target for the map reader: any bytes are read without harm; a map
// that reads writes back to bytes that read and write the same, and loads, draws and
// answers every query without harm.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "program/platform/memory_surface.h"
#include "program/world/map.h"
#include "program/world/map_art.h"
#include "program/world/map_file.h"
#include "tools/map/map_writer.h"

namespace {

using velquin::Surface;

class TwoFrames : public velquin::MapSpriteSet {
  public:
    explicit TwoFrames(Surface* frame) : frame_(frame) {}
    float FrameTime() const override { return 0.001f; }
    int FrameCount() const override { return 2; }
    Surface* Frame(int index) const override { return index == 1 ? frame_ : nullptr; }

  private:
    Surface* frame_;
};

// Every name gives a picture, and every sprite set two frames.
class AnyArt : public velquin::MapArt {
  public:
    void AddSearchDirectory(std::string_view) override {}
    Surface* LoadImage(std::string_view) override { return &picture_; }
    void ReleaseImage(Surface*) override {}
    velquin::MapSpriteSet* LoadSpriteSet(std::string_view) override { return &set_; }
    void ReleaseSpriteSet(velquin::MapSpriteSet*) override {}

  private:
    velquin::MemorySurface565 picture_{40, 24};
    TwoFrames set_{&picture_};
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
    static AnyArt art;
    static velquin::MemorySurface565 frame(64, 48);
    velquin::Map map(&art);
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
