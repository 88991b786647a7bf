// The image and screen drawing services, called through the services table on
// an image table made current, with a memory display as the display every
// mode draws into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/world/animations/image_table.h"
#include "program/world/tables/world_tables.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tests/program/platform/surface_fixture.h"
#include "tools/picture_io/picture_writers.h"

namespace velquin::testing {
namespace {

// The screen is small enough to compare whole, yet leaves room around the 3 by 2 source, so a draw
// at the wrong place shows up.
constexpr int kScreenWidth = 12;
constexpr int kScreenHeight = 8;
// A nonzero handle under which these tests expect no record. It is used beside 0, so that both
// kinds of miss are covered.
constexpr uint32_t kNoRecord = 999;

// 5-5-5 values.
constexpr uint32_t kMagenta555 = 0x7C1F;
constexpr uint32_t kWhite555 = 0x7FFF;

// Each test runs on globals that SetUp replaces and TearDown puts back: the 16-bit format, the
// mode manager and the current world tables. The services find their images and their display
// through those globals, so a test needs to hand over nothing but handles.
class ImageServicesTest : public TempGameDir {
  protected:
    ImageServicesTest() : display_(nullptr, 0), services_(GetEngineServices()) {}

    void SetUp() override {
        TempGameDir::SetUp();
        savedFormat_ = Pixel16Format;
        // The format is chosen before SetMode, so that the back buffer is made as 5-5-5 whatever
        // format was current before. The pixel values in these tests rely on it.
        Pixel16Format = 1;
        ASSERT_TRUE(display_.SetMode(kScreenWidth, kScreenHeight, 16, false));
        savedManager_ = Program().modeManager;
        Program().modeManager = AcquireModeManager(&display_, nullptr);
        // This is a copy of the whole table set, taken before the image table is swapped in, so
        // TearDown can restore it in one assignment.
        savedTables_ = CurrentWorldTables();
        CurrentWorldTables().images = &images_;
        // The owner of the current tables holds the cache, as modes do.
        AcquireSpriteCache(&display_);
    }
    void TearDown() override {
        // The images go first, while the fixture still holds the cache, because their surfaces are
        // entries in it and are handed back on removal.
        images_.Clear();
        ReleaseSpriteCache();
        // Zero here proves that each service call and each test balanced its own acquires with
        // releases. One hold left over would fail the test that caused it.
        EXPECT_EQ(SpriteCacheUseCount(), 0);
        CurrentWorldTables() = savedTables_;
        ReleaseModeManager();
        Program().modeManager = savedManager_;
        Pixel16Format = savedFormat_;
        TempGameDir::TearDown();
    }

    // Makes an image through CreateBlankImage itself and fills it row by row, so pixel (x, y)
    // comes from index y * width + x. The picture must hold at least width * height values. With
    // kCurrentDepth the image takes the mode's 16 bits, which is what the 5-5-5 values need.
    uint32_t Image(int width, int height, const Picture& pixels) {
        const uint32_t handle = services_.CreateBlankImage(width, height, kCurrentDepth, 0);
        Surface* surface = SurfaceOf(handle);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                surface->SetPixelChecked(x, y, pixels[static_cast<size_t>(y) * width + x]);
            }
        }
        return handle;
    }
    // The handle must be live, since the record is used without a check. Tests with missing
    // handles therefore read back only the image that does exist.
    Surface* SurfaceOf(uint32_t handle) const { return images_.Get(handle)->image; }
    Surface& Screen() { return *display_.GetBackBuffer(); }

    RawDisplay display_;
    ImageTable images_;
    EngineServices& services_;

  private:
    int32_t savedFormat_ = 1;
    ModeManager* savedManager_ = nullptr;
    WorldTables savedTables_;
};

// A source with a transparent pixel and a destination with colour in every
// channel, so that each blend tells itself apart.
const Picture kSourcePixels = {0x0000, 0x7C00, 0x03E0, 0x001F, 0x4210, 0x7FFF};

// Gives the 24 pixels of a 6 by 4 picture. Each starts from 3 in every channel, gains 0 to 4 in
// all three, and then 8 in red at even indexes or 2 in green at odd ones. Index 0 is 0x2C63 (red
// 11, green 3, blue 3) and index 1 is 0x10C4 (4, 6, 4). The highest channel value is 15, so no sum
// carries into its neighbour.
Picture DestinationPixels() {
    Picture pixels;
    for (int i = 0; i < 24; ++i) {
        pixels.push_back(0x0C63u + 0x0421u * static_cast<uint32_t>(i % 5) +
                         (i % 2 == 0 ? 0x2000u : 0x0040u));
    }
    return pixels;
}

// Pairs a service call with the surface call it should amount to. Both must name the same final
// top-left corner, so a case that asks for centring has different numbers on its two sides.
struct BlitCase {
    const char* name;
    // The service on (source, destination) handles.
    std::function<void(EngineServices&, uint32_t, uint32_t)> service;
    // The same draw asked of the surfaces directly.
    std::function<void(Surface&, Surface*)> draw;
};

const std::vector<BlitCase>& BlitCases() {
    // Built once and shared, so an index means the same case in every test. The additive case
    // passes 1 as its last argument to centre the 3 by 2 source: x is 3 - 3/2 = 2 and y is 2 - 2/2
    // = 1, the corner given to DrawAdditive. The centred opaque case goes from (1, 1) to (0, 0) in
    // the same way, with 0x101 as its flag.
    static const std::vector<BlitCase> cases = {
        {"shadow",
         [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImageShadow(a, b, 2, 1, 0); },
         [](Surface& a, Surface* b) { a.DrawShadow(b, 2, 1, false); }},
        {"additive",
         [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImageAdditive(a, b, 3, 2, 1); },
         [](Surface& a, Surface* b) { a.DrawAdditive(b, 2, 1, false); }},
        {"subtractive",
         [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImageSubtractive(a, b, -1, 1, 0); },
         [](Surface& a, Surface* b) { a.DrawSubtractive(b, -1, 1, false); }},
        {"opaque", [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImage(a, b, 4, 3, 0, 0); },
         [](Surface& a, Surface* b) { a.Draw(b, 4, 3, false, 0); }},
        {"opaque centred",
         [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImage(a, b, 1, 1, 0x101, 0); },
         [](Surface& a, Surface* b) { a.Draw(b, 0, 0, false, 0); }},
        {"transparent",
         [](EngineServices& s, uint32_t a, uint32_t b) {
             // The 0 keeps (2, 1) as the top-left corner, and the closing 1 is expected to reach
             // DrawTransparent as its last argument.
             s.BlitImageTransparent(a, b, 2, 1, 0, 1);
         },
         [](Surface& a, Surface* b) { a.DrawTransparent(b, 2, 1, false, 1); }},
        {"alpha",
         [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImageAlpha(a, b, 2, 1, 0, 64); },
         [](Surface& a, Surface* b) { a.DrawAlpha(b, 2, 1, false, 64); }},
        {"half", [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImageHalf(a, b, 2, 1, 0); },
         [](Surface& a, Surface* b) { a.DrawHalf(b, 2, 1, false); }},
        {"stretched",
         [](EngineServices& s, uint32_t a, uint32_t b) { s.BlitImageStretched(a, b, 0, 0, 6, 4); },
         [](Surface& a, Surface* b) { a.DrawStretched(b, 0, 0, 6, 4); }},
    };
    return cases;
}

// Works out the expected picture on fresh surfaces that have no handle, so neither the image table
// nor the services take part in it.
Picture DirectResult(const std::function<void(Surface&, Surface*)>& draw) {
    auto source = MakeSurface(Format::k555, 3, 2, kSourcePixels);
    auto destination = MakeSurface(Format::k555, 6, 4, DestinationPixels());
    draw(*source, destination.get());
    return PixelsOf(*destination);
}

TEST_F(ImageServicesTest, EachBlitDrawsWithItsOwnSurfaceOperation) {
    std::vector<Picture> results;
    for (const BlitCase& blit : BlitCases()) {
        SCOPED_TRACE(blit.name);
        const uint32_t source = Image(3, 2, kSourcePixels);
        const uint32_t destination = Image(6, 4, DestinationPixels());
        blit.service(services_, source, destination);
        const Picture expected = DirectResult(blit.draw);
        // Without this check a service that does nothing would agree with a surface call that does
        // nothing.
        EXPECT_NE(expected, DestinationPixels()) << "the case draws something";
        EXPECT_EQ(PixelsOf(*SurfaceOf(destination)), expected);
        EXPECT_EQ(PixelsOf(*SurfaceOf(source)), kSourcePixels) << "the source is left alone";
        results.push_back(expected);
    }
    // Every case draws a picture of its own, so a mixed-up operation shows.
    for (size_t i = 0; i < results.size(); ++i) {
        // Starting at i + 1 compares each pair once, 36 pairs for the nine cases.
        for (size_t j = i + 1; j < results.size(); ++j) {
            EXPECT_NE(results[i], results[j])
                << BlitCases()[i].name << " and " << BlitCases()[j].name;
        }
    }
}

// The source is placed partly outside a 4 by 3 image. A plain blit hangs over the left and bottom
// edges, then a transparent one goes on top of its result.
TEST_F(ImageServicesTest, BlitsPlaceTheSourceAndClipAtTheEdges) {
    const uint32_t source = Image(3, 2, kSourcePixels);
    const uint32_t destination = Image(4, 3, Picture(12, 0x0001));
    services_.BlitImage(source, destination, -1, 2, 0, 0);
    // Columns 1 and 2 of source row 0 land in the last row; row 1 falls outside.
    EXPECT_EQ(PixelsOf(*SurfaceOf(destination)),
              (Picture{1, 1, 1, 1, 1, 1, 1, 1, 0x7C00, 0x03E0, 1, 1}));

    // At (1, 0) the source's first pixel is 0x0000 and is skipped, so the destination keeps its 1
    // there. The other five pixels land in rows 0 and 1, and the last row still shows the first
    // blit.
    services_.BlitImageTransparent(source, destination, 1, 0, 0, 0);
    EXPECT_EQ(PixelsOf(*SurfaceOf(destination)),
              (Picture{1, 1, 0x7C00, 0x03E0, 1, 0x001F, 0x4210, 0x7FFF, 0x7C00, 0x03E0, 1, 1}));
}

TEST_F(ImageServicesTest, BlitsWithoutEitherSurfaceDrawNothing) {
    const uint32_t image = Image(3, 2, kSourcePixels);
    // This handle was valid once, which tests a record that has been removed as well as handles
    // that were not given out.
    const uint32_t removed = Image(3, 2, kSourcePixels);
    services_.DeleteImage(removed);
    for (const BlitCase& blit : BlitCases()) {
        for (uint32_t missing : {0u, kNoRecord, removed, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(blit.name) + " with handle " + std::to_string(missing));
            // The missing handle is tried as the source and then as the destination. The live
            // image plays the other part each time, so one comparison covers both calls.
            blit.service(services_, missing, image);
            blit.service(services_, image, missing);
            EXPECT_EQ(PixelsOf(*SurfaceOf(image)), kSourcePixels);
        }
    }
}

// Unlike a blit case, this carries its expected picture written out, so the inclusive corners and
// the clipping are checked without help from the surface code.
struct PrimitiveCase {
    const char* name;
    std::function<void(EngineServices&, uint32_t)> service;
    Picture expected;  // on a 4 by 3 picture of 1s
};

TEST_F(ImageServicesTest, PrimitivesDrawIntoTheImageWithinItsBounds) {
    constexpr uint32_t c = 0x7C00;
    // Corners are inclusive: the fill from (-5, -5) to (1, 1) leaves columns 0 and 1 of rows 0 and
    // 1. An outline loses the sides that fall outside and is not redrawn along the image's edge,
    // so the one from (2, -1) to (7, 1) shows only its left side and its bottom. The horizontal
    // line gives its ends reversed, 9 then 1, and still covers columns 1 to 3 of row 2.
    const std::vector<PrimitiveCase> cases = {
        {"clear", [](EngineServices& s, uint32_t h) { s.ClearImage(h, c); }, Picture(12, c)},
        {"fill past the corner",
         [](EngineServices& s, uint32_t h) { s.FillImageRect(h, -5, -5, 1, 1, c); },
         {c, c, 1, 1, c, c, 1, 1, 1, 1, 1, 1}},
        {"fill far outside",
         [](EngineServices& s, uint32_t h) { s.FillImageRect(h, 4, 0, 90, 9, c); }, Picture(12, 1)},
        {"outline",
         [](EngineServices& s, uint32_t h) { s.DrawImageRect(h, 0, 0, 3, 2, c); },
         {c, c, c, c, c, 1, 1, c, c, c, c, c}},
        {"outline crossing the right edge",
         [](EngineServices& s, uint32_t h) { s.DrawImageRect(h, 2, -1, 7, 1, c); },
         {1, 1, c, 1, 1, 1, c, c, 1, 1, 1, 1}},
        {"horizontal line",
         [](EngineServices& s, uint32_t h) { s.DrawImageHorizontalLine(h, 9, 1, 2, c); },
         {1, 1, 1, 1, 1, 1, 1, 1, 1, c, c, c}},
        {"vertical line",
         [](EngineServices& s, uint32_t h) { s.DrawImageVerticalLine(h, 3, -4, 1, c); },
         {1, 1, 1, c, 1, 1, 1, c, 1, 1, 1, 1}},
        {"line outside",
         [](EngineServices& s, uint32_t h) { s.DrawImageVerticalLine(h, 4, 0, 2, c); },
         Picture(12, 1)},
    };
    for (const PrimitiveCase& primitive : cases) {
        SCOPED_TRACE(primitive.name);
        // Each case gets a new image, since the expected pictures assume a background of 1s.
        const uint32_t image = Image(4, 3, Picture(12, 1));
        primitive.service(services_, image);
        EXPECT_EQ(PixelsOf(*SurfaceOf(image)), primitive.expected);
        // No record: nothing happens, whatever the handle.
        primitive.service(services_, kNoRecord);
        // There is no picture to compare for these two handles; the calls only have to return.
        primitive.service(services_, 0);
    }
}

// The services are given their corners in reverse order, while the direct FillRectHalf calls get
// them sorted and inside the surface. Equal pictures show that the services accept either order.
TEST_F(ImageServicesTest, HalfFillsBlendTheImageAndTheScreen) {
    const Picture white(12, kWhite555);
    auto expected = MakeSurface(Format::k555, 4, 3, white);
    // Reversed corners and a corner past the edge: the same area as 1, 0 to 3, 2.
    expected->FillRectHalf(1, 0, 3, 2, 0);
    // White blended with colour 0 has to change, or the comparison below would also pass for a
    // fill that did nothing.
    ASSERT_NE(PixelsOf(*expected), white);

    const uint32_t image = Image(4, 3, white);
    services_.FillImageRectHalf(image, 9, 2, 1, -3, 0);
    EXPECT_EQ(PixelsOf(*SurfaceOf(image)), PixelsOf(*expected));

    Screen().Clear(kWhite555);
    auto screen = MakeSurface(Format::k555, kScreenWidth, kScreenHeight,
                              Picture(kScreenWidth * kScreenHeight, kWhite555));
    screen->FillRectHalf(2, 3, 5, 6, 0x0421);
    // These are the corners (2, 3) and (5, 6) swapped. Both lie inside the 12 by 8 screen, so this
    // part tests the order without any clipping.
    services_.FillScreenRectHalf(5, 6, 2, 3, 0x0421);
    EXPECT_EQ(PixelsOf(Screen()), PixelsOf(*screen));
}

TEST_F(ImageServicesTest, BlankImagesAreMadeOnTheModeDisplayAndRegistered) {
    const uint32_t image = services_.CreateBlankImage(5, 3, kCurrentDepth, 0);
    ASSERT_NE(image, 0u);
    const ImageRecord& record = *images_.Get(image);
    // A blank image has no file behind it, so its record carries no name, unlike those made by
    // LoadImageFile.
    EXPECT_FALSE(record.name.has_value());
    EXPECT_EQ(record.notSaved, 0);
    // The depth asked for was kCurrentDepth, which resolves to the 16 bits of the mode set by the
    // fixture.
    EXPECT_EQ(record.image->bitsPerPixel, 16);
    EXPECT_EQ(services_.GetImageWidth(image), 5);
    EXPECT_EQ(services_.GetImageHeight(image), 3);
    EXPECT_EQ(SpriteCacheUseCount(), 1) << "the call gave its hold back";
    // Acquiring is the way to reach the cache here. The hold is returned at once so the count
    // stays balanced, and the reference remains good because the fixture's own hold keeps the
    // cache alive.
    SpriteCache& cache = *AcquireSpriteCache(nullptr);
    ReleaseSpriteCache();
    EXPECT_EQ(cache.EntryCount(), 1u);

    // A depth given outright is used as it is, even though the mode has 16 bits.
    const uint32_t deep = services_.CreateBlankImage(2, 2, 24, 0);
    EXPECT_EQ(SurfaceOf(deep)->bitsPerPixel, 24);
    EXPECT_EQ(cache.EntryCount(), 2u);

    services_.DeleteImage(image);
    EXPECT_FALSE(images_.IsLive(image));
    EXPECT_EQ(cache.EntryCount(), 1u) << "the deleted image went back to the cache";
    EXPECT_EQ(SurfaceOf(deep)->bitsPerPixel, 24);
    // Deleting the same handle twice, or one without a record, has to be harmless.
    services_.DeleteImage(image);
    services_.DeleteImage(kNoRecord);
}

TEST_F(ImageServicesTest, BlankImagesThatCannotBeMadeAnswerZero) {
    struct Case {
        int32_t width, height, depth;
    };
    // The cases are a zero width, a negative height, a depth of 12 bits, and a size of 2^20 by
    // 2^20. The last needs 2^41 bytes at two bytes a pixel, far more than a 32-bit size can hold.
    for (const Case& c :
         {Case{0, 4, 16}, Case{4, -1, 16}, Case{4, 4, 12}, Case{1 << 20, 1 << 20, 16}}) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + " at " +
                     std::to_string(c.depth));
        EXPECT_EQ(services_.CreateBlankImage(c.width, c.height, c.depth, 0), 0u);
    }
    // A failed request must leave neither a record in the table nor an entry in the cache.
    EXPECT_EQ(images_.LiveCount(), 0u);
    EXPECT_EQ(AcquireSpriteCache(nullptr)->EntryCount(), 0u);
    ReleaseSpriteCache();
}

// Takes away the image table, the mode manager and the cache hold one at a time, restoring each
// before the next, so each failure has a single cause.
TEST_F(ImageServicesTest, ImagesNeedATableAModeDisplayAndAHeldCache) {
    CurrentWorldTables().images = nullptr;
    EXPECT_EQ(services_.CreateBlankImage(2, 2, 16, 0), 0u);
    EXPECT_EQ(services_.LoadImageFile("pic.pcx", 0), 0u);
    EXPECT_EQ(services_.GetImageWidth(31), 0);
    services_.DeleteImage(31);
    CurrentWorldTables().images = &images_;

    ModeManager* manager = Program().modeManager;
    Program().modeManager = nullptr;
    EXPECT_EQ(services_.CreateBlankImage(2, 2, 16, 0), 0u);
    Program().modeManager = manager;

    // Nothing else holds the cache: the picture would go with the call's hold.
    ReleaseSpriteCache();
    // The fixture's hold is gone, so the call's own would be the last one. A picture made now
    // would not outlive the call, and the service answers 0 instead.
    EXPECT_EQ(services_.CreateBlankImage(2, 2, 16, 0), 0u);
    // Takes the hold back, because TearDown releases one and expects the count to end at zero.
    AcquireSpriteCache(&display_);
    EXPECT_EQ(images_.LiveCount(), 0u);
}

TEST_F(ImageServicesTest, LoadedPicturesKeepTheirNameAndNotSavedByte) {
    // Two RGB pixels whose channels survive the cut to five bits. F8, 00, 08 becomes 31, 0, 1,
    // which is 0x7C01, and 10, 20, F8 becomes 2, 4, 31, which is 0x089F.
    const tools::RgbPicture picture{2, 1, {0xF8, 0x00, 0x08, 0x10, 0x20, 0xF8}};
    const tools::Bytes bytes = tools::WritePcx24(picture);
    // The file lies under art, but the service is asked for "ui\\pic.pcx": the folder is added and
    // the backslash accepted.
    WriteFile("art/ui/pic.pcx", std::string(bytes.begin(), bytes.end()));

    struct Case {
        int32_t notSaved;
        uint8_t kept;
    };
    // Only the low byte of the argument is kept, so 0x100 is stored as 0 and 0x201 as 1.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{0x100, 0}, Case{0x201, 1}}) {
        SCOPED_TRACE(c.notSaved);
        const uint32_t image = services_.LoadImageFile("ui\\pic.pcx", c.notSaved);
        ASSERT_NE(image, 0u);
        const ImageRecord& record = *images_.Get(image);
        EXPECT_EQ(record.name, "ui\\pic.pcx");
        EXPECT_EQ(record.notSaved, c.kept);
        EXPECT_EQ(PixelsOf(*record.image), (Picture{0x7C01, 0x089F}));
    }
    // The four loads of one name share a cache entry, and each record counts as a use of it.
    EXPECT_EQ(AcquireSpriteCache(nullptr)->UseCountOf("ui\\pic.pcx"), 4) << "one shared picture";
    ReleaseSpriteCache();

    EXPECT_EQ(services_.LoadImageFile("ui\\missing.pcx", 0), 0u);
    EXPECT_EQ(services_.LoadImageFile(nullptr, 0), 0u);
    // The four records come from the loop; the two failed loads added none.
    EXPECT_EQ(images_.LiveCount(), 4u);
}

// Runs each kind against the surface operation it stands for, on a screen filled with the same
// background. Kinds 0, 4, 12 and -1 all expect the plain opaque draw, so a number without an
// operation of its own falls back to that.
TEST_F(ImageServicesTest, DrawImageDrawsOntoTheBackBufferByKind) {
    struct Case {
        int32_t kind;
        std::function<void(Surface&, Surface*)> draw;
    };
    const auto opaque = [](Surface& a, Surface* b) { a.Draw(b, 3, 2, false, 0); };
    const std::vector<Case> cases = {
        {0, opaque},
        {1, [](Surface& a, Surface* b) { a.DrawTransparent(b, 3, 2, false, 0); }},
        {2, [](Surface& a, Surface* b) { a.DrawHalf(b, 3, 2, false); }},
        {3, [](Surface& a, Surface* b) { a.DrawShadow(b, 3, 2, false); }},
        {4, opaque},
        {5, [](Surface& a, Surface* b) { a.DrawAdditive(b, 3, 2, false); }},
        {6, [](Surface& a, Surface* b) { a.DrawSubtractive(b, 3, 2, false); }},
        {7, [](Surface& a, Surface* b) { a.DrawSilhouette(b, 3, 2, false, kMagenta555); }},
        {8, [](Surface& a, Surface* b) { a.DrawTinted(b, 3, 2, false, kMagenta555); }},
        {9, [](Surface& a, Surface* b) { a.DrawReflected(b, 3, 2, false); }},
        {10, [](Surface& a, Surface* b) { a.DrawTransparentReflected(b, 3, 2, false); }},
        {11, [](Surface& a, Surface* b) { a.DrawHalfReflected(b, 3, 2, false); }},
        {12, opaque},
        {-1, opaque},
    };
    const Picture background = Pattern(kScreenWidth, kScreenHeight, 0x2468);
    const uint32_t image = Image(3, 2, kSourcePixels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto expected = MakeSurface(Format::k555, kScreenWidth, kScreenHeight, background);
        auto source = MakeSurface(Format::k555, 3, 2, kSourcePixels);
        c.draw(*source, expected.get());
        ASSERT_NE(PixelsOf(*expected), background);

        auto& screen = Screen();
        // The back buffer is refilled for every case, so nothing from the previous kind remains.
        // Index 14, for example, is column 2 of row 1 on the 12 wide screen.
        for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
            screen.SetPixelChecked(i % kScreenWidth, i / kScreenWidth, background[i]);
        }
        // Centred on (4, 3): the top-left corner at (3, 2).
        services_.DrawImage(image, 4, 3, c.kind, 77, 1);
        // The direct draws are given no 77, so equal pictures also show that this argument changes
        // nothing for any of the kinds.
        EXPECT_EQ(PixelsOf(screen), PixelsOf(*expected));
    }
    // The last case drew opaquely: source pixel (1, 0) is at (4, 2).
    EXPECT_EQ(Screen().GetPixelChecked(4, 2), 0x7C00u);
}

TEST_F(ImageServicesTest, DrawImageSilhouetteIsMagentaAndMissingImagesDrawNothing) {
    const uint32_t image = Image(3, 2, kSourcePixels);
    Screen().Clear(0x0001);
    services_.DrawImage(image, 0, 0, 7, 0, 0);
    EXPECT_EQ(Screen().GetPixelChecked(0, 0), 0x0001u) << "transparent pixel";
    // Source pixel (1, 0) is red and (2, 1) is white, yet both come out magenta: a silhouette
    // takes only the shape from the source. Column 3 lies past the 3 wide image and keeps the
    // background.
    EXPECT_EQ(Screen().GetPixelChecked(1, 0), kMagenta555);
    EXPECT_EQ(Screen().GetPixelChecked(2, 1), kMagenta555);
    EXPECT_EQ(Screen().GetPixelChecked(3, 0), 0x0001u);

    Screen().Clear(0x0001);
    for (uint32_t missing : {0u, kNoRecord}) {
        services_.DrawImage(missing, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(PixelsOf(Screen()), Picture(kScreenWidth * kScreenHeight, 0x0001));
}

TEST_F(ImageServicesTest, ScreenServicesWithoutAModeDisplayAnswerZero) {
    ModeManager* manager = Program().modeManager;
    Program().modeManager = nullptr;
    EXPECT_EQ(services_.GetScreenWidth(), 0);
    EXPECT_EQ(services_.GetScreenHeight(), 0);
    // White would be nonzero in any format, so 0 can only mean that there was no display.
    EXPECT_EQ(services_.MakeColor(255, 255, 255), 0);
    services_.FillScreenRectHalf(0, 0, 5, 5, 0);
    Program().modeManager = manager;
    EXPECT_EQ(services_.GetScreenWidth(), kScreenWidth);
    EXPECT_EQ(services_.GetScreenHeight(), kScreenHeight);
}

TEST_F(ImageServicesTest, MakeColorAnswersInTheBackBuffersFormat) {
    struct Case {
        int32_t format16;
        int bits;
        int32_t red, green, blue;
        int32_t expected;
    };
    // In 5-5-5, 8, 8, 8 becomes 1, 1, 1, which is 0x0421. In 5-6-5 green keeps six bits, so 8, 4,
    // 8 also becomes 1, 1, 1 but packs to 0x0821. Out-of-range channels keep their low byte:
    // 0x1FF, 0x100 and 0x2AB give FF, 00 and AB.
    const std::vector<Case> cases = {
        {1, 16, 255, 0, 255, 0x7C1F},
        {1, 16, 8, 8, 8, 0x0421},
        {1, 16, 255, 255, 255, 0x7FFF},
        {2, 16, 255, 0, 255, 0xF81F},
        {2, 16, 8, 4, 8, 0x0821},
        {2, 16, 0, 255, 0, 0x07E0},
        {1, 24, 0x12, 0x34, 0x56, 0x123456},
        {1, 32, 0x1FF, 0x100, 0x2AB, 0xFF00AB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format16) + "/" + std::to_string(c.bits) + " " +
                     std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                     std::to_string(c.blue));
        // As in SetUp, the format has to be in place before the mode is set.
        Pixel16Format = c.format16;
        RawDisplay display(nullptr, 0);
        ASSERT_TRUE(display.SetMode(6, 5, c.bits, false));
        Program().modeManager->UseDisplays(&display, nullptr);
        EXPECT_EQ(services_.MakeColor(c.red, c.green, c.blue), c.expected);
        EXPECT_EQ(services_.GetScreenWidth(), 6);
        EXPECT_EQ(services_.GetScreenHeight(), 5);
        // The manager goes back to the fixture's display before the local one leaves scope, or it
        // would be left pointing at a destroyed object.
        Program().modeManager->UseDisplays(&display_, nullptr);
    }
}

TEST_F(ImageServicesTest, LockImageGivesThePixelsOfTheImage) {
    const uint32_t image = Image(3, 2, kSourcePixels);
    // The image has the mode's 16 bits, so a uint16_t index steps one pixel at a time along the
    // first row.
    auto* pixels = static_cast<uint16_t*>(services_.LockImage(image));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[1], 0x7C00);
    pixels[0] = 0x1234;
    services_.UnlockImage(image);
    // Reading the written value through the surface proves that the lock gave the image's own
    // memory and not a copy.
    EXPECT_EQ(SurfaceOf(image)->GetPixelChecked(0, 0), 0x1234u);

    EXPECT_EQ(services_.LockImage(kNoRecord), nullptr);
    EXPECT_EQ(services_.LockImage(0), nullptr);
    services_.UnlockImage(kNoRecord);
    EXPECT_EQ(services_.GetImageWidth(kNoRecord), 0);
    EXPECT_EQ(services_.GetImageHeight(0), 0);
}

// The blocks the C library's generator places from this seed.
Picture SpeckledPicture(int width, int height, int count, uint32_t colour, unsigned seed) {
    Picture pixels(static_cast<size_t>(width) * height, 1);
    std::srand(seed);
    for (int i = 0; i < count; ++i) {
        // x is drawn before y, and the service must use the generator in the same order for the
        // pictures to agree. The modulus width - 1 leaves room for the block's second column: a
        // width of 5 gives x from 0 to 3, so x + 1 is at most 4. Width and height must both be at
        // least 2.
        const int x = std::rand() % (width - 1);
        const int y = std::rand() % (height - 1);
        for (int row = y; row <= y + 1; ++row) {
            pixels[static_cast<size_t>(row) * width + x] = colour;
            pixels[static_cast<size_t>(row) * width + x + 1] = colour;
        }
    }
    return pixels;
}

TEST_F(ImageServicesTest, SpeckleSetsTwoByTwoBlocksAtRandomPlaces) {
    constexpr unsigned kSeed = 41;
    const uint32_t image = Image(5, 4, Picture(20, 1));
    // Seeded just before the call, because any other use of the generator in between would move
    // the blocks. SpeckledPicture then seeds again with the same value and replays the sequence.
    std::srand(kSeed);
    services_.SpeckleImage(image, 3, 0x03E0);
    const Picture speckled = PixelsOf(*SurfaceOf(image));
    EXPECT_EQ(speckled, SpeckledPicture(5, 4, 3, 0x03E0, kSeed));
    EXPECT_NE(speckled, Picture(20, 1));
}

TEST_F(ImageServicesTest, SpeckleDrawsNothingOnThinImagesOrWithoutACount) {
    struct Case {
        int width, height, count;
    };
    // A width or height of 1 has no room for a 2 by 2 block, and the random range, size - 1, would
    // be zero. Counts of 0 and -2 must draw nothing either.
    for (const Case& c : {Case{1, 4, 5}, Case{4, 1, 5}, Case{3, 3, 0}, Case{3, 3, -2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + ", " +
                     std::to_string(c.count));
        const Picture blank(static_cast<size_t>(c.width) * c.height, 1);
        const uint32_t image = Image(c.width, c.height, blank);
        services_.SpeckleImage(image, c.count, 0x03E0);
        EXPECT_EQ(PixelsOf(*SurfaceOf(image)), blank);
    }
    services_.SpeckleImage(kNoRecord, 4, 0x03E0);
}

}  // namespace
}  // namespace velquin::testing
