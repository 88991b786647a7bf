// Drawing a layer's tiles: pictures of small frames compared pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#include "program/world/maps/map.h"
#include "tests/program/world/maps/map_fixtures.h"

namespace velquin {
namespace {

using testing::EmptyMap;
using testing::FakeArt;
using testing::Image;
using testing::SetCell;
using testing::SolidPicture;

// Letters of the golden pictures and their 5-6-5 pixels.
const std::map<char, uint32_t> kColours = {
    {'.', 0x0000}, {'A', 0xF800}, {'B', 0x07E0}, {'C', 0x001F}, {'D', 0xFFE0},
    {'E', 0xF81F}, {'F', 0x07FF}, {'G', 0x8410}, {'W', 0x1234}, {'V', 0x4321},
};

// A golden picture line: "<rows>: <count><letter> ...", e.g. "6: 16A 32B".
std::vector<std::string> Golden(const std::vector<std::string>& lines) {
    // Each line is expanded run by run into one string, which is then repeated as often as the
    // leading number says: "6: 16A 32B" gives six equal rows of 48 letters.
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int repeat = 0;
        char colon = 0;
        in >> repeat >> colon;
        std::string row;
        int count = 0;
        char letter = 0;
        // Reading a number stops at the first character that cannot belong to it, so a count and
        // its letter need no space between them. Extraction fails at the end of the line, which
        // ends the loop.
        while (in >> count >> letter) {
            row.append(static_cast<size_t>(count), letter);
        }
        rows.insert(rows.end(), static_cast<size_t>(repeat), row);
    }
    return rows;
}

// Turns a surface into the same rows of letters that Golden builds, so a failed comparison prints
// both pictures as text. The colour table is inverted first, which works only while no two letters
// share a pixel value.
std::vector<std::string> PictureOf(Surface& surface) {
    std::map<uint32_t, char> letters;
    for (auto [letter, pixel] : kColours) {
        letters[pixel] = letter;
    }
    std::vector<std::string> rows;
    for (int y = 0; y < surface.height; ++y) {
        std::string row;
        for (int x = 0; x < surface.width; ++x) {
            const auto found = letters.find(surface.GetPixelChecked(x, y));
            // A pixel outside the table becomes '?', which no golden picture uses, so a stray
            // colour fails the comparison.
            row += found != letters.end() ? found->second : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Holds one picture source, one map and one frame of 48 x 32 pixels, which is 3 x 2 tiles.
// GoogleTest builds a new fixture for each test, so pictures and maps do not carry over.
class MapDrawTest : public ::testing::Test {
  protected:
    // Image i is a solid 16 x 16 picture of the letter "ABCDEFG"[i].
    MapFile Letters(int width, int height, int layers) {
        MapFile file = EmptyMap(width, height, layers);
        file.artSet = "set";
        for (char letter : std::string("ABCDEFG")) {
            const std::string name = std::string(1, letter) + ".pcx";
            // The picture is registered under the art set's path while the image record holds the
            // bare name, so loading has to combine the two to find it.
            art_.AddPicture("art\\set\\set.npx-" + name, SolidPicture(16, 16, kColours.at(letter)));
            file.images.push_back(Image(name));
        }
        return file;
    }

    // Must stay declared before map_, which keeps being used with this address: members are built
    // in this order and destroyed in reverse.
    FakeArt art_;
    Map map_{&art_};
    std::unique_ptr<Surface> frame_ = SolidPicture(48, 32, 0);
};

TEST_F(MapDrawTest, DrawsTheViewWithParallaxAndClamp) {
    MapFile file = Letters(4, 3, 1);
    // Row r, column c holds letter (r + c) of "ABCDEFG".
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The sum is at most 2 + 3 = 5, so it stays within the seven images.
            SetCell(file.layers[0], column, row, static_cast<int16_t>(row + column));
        }
    }
    file.layers[0].parallaxX = 0.5f;
    file.layers[0].parallaxY = 0.5f;
    file.layers[0].clamp = 1;
    map_.Load(file);
    // 40 x 0.5 = 20 is clamped to 64 - 48 = 16; 20 x 0.5 = 10 stays.
    int x = 40;
    int y = 20;
    map_.DrawLayer(frame_.get(), x, y, 0, 0);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 10);
    // From origin (16, 10) the view starts at column 1, ten pixels down in row 0. That leaves 6
    // pixel rows of row 0 (B C D), all 16 of row 1 (C D E) and 10 of row 2 (D E F), together the
    // frame's 32.
    EXPECT_EQ(PictureOf(*frame_), Golden({
                                      "6: 16B 16C 16D",
                                      "16: 16C 16D 16E",
                                      "10: 16D 16E 16F",
                                  }));
}

TEST_F(MapDrawTest, RunsAnimatedTilesOnTheClock) {
    MapFile file = Letters(3, 2, 1);
    // Two frames of 100 time units each: time / 100, rounded down, modulo 2 picks the frame, so 50
    // shows W, 150 shows V and 250 is back at W.
    testing::FakeSpriteSet* water = art_.AddSpriteSet("water.npx", 100);
    water->AddFrame(SolidPicture(16, 16, kColours.at('W')));
    water->AddFrame(SolidPicture(16, 16, kColours.at('V')));
    file.images.push_back(Image("water.npx"));
    const auto waterIndex = static_cast<int16_t>(file.images.size() - 1);
    SetCell(file.layers[0], 0, 0, waterIndex);
    SetCell(file.layers[0], 2, 1, waterIndex);
    SetCell(file.layers[0], 1, 0, 0);
    map_.Load(file);
    struct Case {
        double time;
        char frame;
    };
    // Late in a long run the tick count no longer fits a float's precision.
    for (Case c : {Case{50, 'W'}, Case{150, 'V'}, Case{250, 'W'}, Case{100399, 'V'},
                   Case{2147483748.0, 'V'}}) {
        // Cells of -1 draw nothing, so the '.' areas of the expected picture come from this clear.
        frame_->Clear(0);
        int x = 0;
        int y = 0;
        map_.DrawLayer(frame_.get(), x, y, 0, c.time);
        const std::string f(1, c.frame);
        // Both water cells must show the same frame at a given time, because the clock alone
        // selects it and not the cell's position.
        EXPECT_EQ(PictureOf(*frame_), Golden({
                                          "16: 16" + f + " 16A 16.",
                                          "16: 16. 16. 16" + f,
                                      }))
            << c.time;
    }
}

// A tile picture may be wider than its cell, so drawing has to start left of the view. This pins
// how far left: 16 columns, or 256 pixels, and no further.
TEST_F(MapDrawTest, ReachesThePictureOfACellUpToSixteenColumnsLeftOfTheView) {
    MapFile file = Letters(40, 2, 1);
    art_.AddPicture("wide.pcx", SolidPicture(300, 16, kColours.at('G')));
    file.images.push_back(Image("wide.pcx"));
    SetCell(file.layers[0], 0, 0, static_cast<int16_t>(file.images.size() - 1));
    map_.Load(file);
    struct Case {
        int x;
        std::string row;
    };
    // At 256 column 0 is the window's first; at 272 it lies outside it.
    for (const Case& c : {Case{256, "16: 44G 4."}, Case{272, "16: 48."}}) {
        frame_->Clear(0);
        int x = c.x;
        int y = 0;
        map_.DrawLayer(frame_.get(), x, y, 0, 0);
        EXPECT_EQ(PictureOf(*frame_), Golden({c.row, "16: 48."})) << c.x;
    }
}

// A picture of random pixels, a quarter of them transparent, edges included.
std::unique_ptr<Surface> RandomPicture(int width, int height, std::mt19937& random) {
    std::unique_ptr<Surface> picture = SolidPicture(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Zero is the transparent pixel. The generator is passed by reference, so successive
            // pictures continue one sequence and differ from each other.
            picture->SetPixelChecked(x, y, random() % 4 == 0 ? 0 : random() & 0xFFFF);
        }
    }
    return picture;
}

// Only the cells whose pictures can reach the view are visited; the frame is
// the one that drawing every cell of the map gives, with pictures of many
// sizes, an animation whose frames differ in size, and views anywhere.
TEST_F(MapDrawTest, DrawsWhatDrawingEveryCellGives) {
    // The fixed seed makes each run build the same map and views, so a failure can be repeated.
    std::mt19937 random(77);
    MapFile file = EmptyMap(24, 20, 1);
    std::vector<Surface*> stills;
    const std::pair<int, int> sizes[] = {{16, 16}, {40, 24}, {3, 70}};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string name = "p" + std::to_string(i) + ".pcx";
        // The pointers are kept in image order, so a cell's number below stills.size() indexes
        // this list directly. art_ owns the pictures.
        stills.push_back(
            art_.AddPicture(name, RandomPicture(sizes[i].first, sizes[i].second, random)));
        // Blit type 0 draws opaque and 1 transparent; the reference loop below repeats this choice
        // with cell % 2, so the two must change together.
        file.images.push_back(Image(name, static_cast<int32_t>(i % 2)));
    }
    testing::FakeSpriteSet* animation = art_.AddSpriteSet("a.npx", 100);
    animation->AddFrame(RandomPicture(16, 16, random));
    animation->AddFrame(RandomPicture(90, 80, random));
    file.images.push_back(Image("a.npx", kBlitTransparent));
    const auto imageCount = static_cast<int>(file.images.size());
    for (int16_t& cell : file.layers[0].tiles) {
        const int pick = static_cast<int>(random() % 8);
        // Four of the eight picks name an image and the other four become -1, which leaves about
        // half of the cells empty.
        cell = static_cast<int16_t>(pick < imageCount ? pick : -1);
    }
    map_.Load(file);
    std::unique_ptr<Surface> expected = SolidPicture(48, 32, 0);
    for (int round = 0; round < 60; ++round) {
        // The map is 384 x 320 pixels and the origins run from -30 to 369 and from -30 to 309, so
        // views hang over each of its four edges.
        const int viewX = static_cast<int>(random() % 400) - 30;
        const int viewY = static_cast<int>(random() % 340) - 30;
        // With a frame time of 100 these times fall in frames 0 and 1, which is why the reference
        // can take Frame(round % 2).
        const double time = round % 2 == 0 ? 50 : 150;
        // Over a random background, a zero pixel that is drawn looks different from one that is
        // skipped, which a black frame would hide.
        const uint32_t background = random() & 0xFFFF;
        frame_->Clear(background);
        expected->Clear(background);
        int x = viewX;
        int y = viewY;
        map_.DrawLayer(frame_.get(), x, y, 0, time);
        // Pictures larger than a cell overlap their neighbours, so the order shows in the result:
        // rows from top to bottom and, within a row, columns from left to right.
        for (int row = 0; row < file.height; ++row) {
            for (int column = 0; column < file.width; ++column) {
                const int16_t cell =
                    file.layers[0]
                        .tiles[static_cast<size_t>(row) * file.width + static_cast<size_t>(column)];
                if (cell < 0) {
                    continue;
                }
                const bool still = cell < static_cast<int>(stills.size());
                Surface* picture =
                    still ? stills[static_cast<size_t>(cell)] : animation->Frame(round % 2);
                // Positions may be negative or beyond the frame; the reference relies on the
                // surface operations to clip.
                const int left = column * 16 - viewX;
                const int top = row * 16 - viewY;
                if (still && cell % 2 == 0) {
                    picture->Draw(expected.get(), left, top, false, 0);
                } else {
                    picture->DrawTransparent(expected.get(), left, top, false, 0);
                }
            }
        }
        for (int py = 0; py < 32; ++py) {
            for (int px = 0; px < 48; ++px) {
                // ASSERT ends the test at the first wrong pixel, where EXPECT could report up to
                // 1536 for one view.
                ASSERT_EQ(frame_->GetPixelChecked(px, py), expected->GetPixelChecked(px, py))
                    << "view " << viewX << "," << viewY << " time " << time << " at " << px << ","
                    << py;
            }
        }
    }
}

// Draws one tile through the map and the same picture straight through the surface operation, then
// compares whole frames, so pixels outside the tile must stay untouched as well.
TEST_F(MapDrawTest, DrawsEachBlitTypeWithItsSurfaceOperation) {
    using Operation = std::function<void(Surface & picture, Surface & frame, int x, int y)>;
    struct Case {
        int32_t blitType;
        Operation operation;
    };
    // Darken ignores the picture's pixels and halves its whole rectangle, the transparent part
    // included; the corners are inclusive, hence the - 1. The numbers 7 and -1 must leave the
    // background as it was.
    const Case cases[] = {
        {kBlitOpaque, [](Surface& p, Surface& f, int x, int y) { p.Draw(&f, x, y, false, 0); }},
        {kBlitTransparent,
         [](Surface& p, Surface& f, int x, int y) { p.DrawTransparent(&f, x, y, false, 0); }},
        {kBlitHalf, [](Surface& p, Surface& f, int x, int y) { p.DrawHalf(&f, x, y, false); }},
        {kBlitShadow, [](Surface& p, Surface& f, int x, int y) { p.DrawShadow(&f, x, y, false); }},
        {kBlitDarken, [](Surface& p, Surface& f, int x,
                         int y) { f.FillRectHalf(x, y, x + p.width - 1, y + p.height - 1, 0); }},
        {kBlitAdditive,
         [](Surface& p, Surface& f, int x, int y) { p.DrawAdditive(&f, x, y, false); }},
        {kBlitSubtractive,
         [](Surface& p, Surface& f, int x, int y) { p.DrawSubtractive(&f, x, y, false); }},
        {7, [](Surface&, Surface&, int, int) {}},
        {-1, [](Surface&, Surface&, int, int) {}},
    };
    // A picture with a transparent left half over a background of two colours.
    std::unique_ptr<Surface> picture = SolidPicture(16, 16, 0x7BEF);
    picture->FillRect(0, 0, 7, 15, 0);
    art_.AddPicture("p.pcx", std::move(picture));
    // Takes a use of its own, given back at the end, so the picture can be drawn directly while
    // maps are loaded and replaced in the loop.
    Surface* shared = art_.LoadImage("p.pcx");
    for (const Case& c : cases) {
        MapFile file = EmptyMap(3, 2, 1);
        file.images = {Image("p.pcx", c.blitType)};
        SetCell(file.layers[0], 1, 1, 0);
        map_.Load(file);
        // Both frames start from this same background because the blending operations read what is
        // already there.
        auto background = [](Surface& frame) {
            frame.Clear(0x8410);
            frame.FillRect(0, 0, 47, 19, 0x39E7);
        };
        background(*frame_);
        int x = 4;
        int y = 2;
        map_.DrawLayer(frame_.get(), x, y, 0, 0);
        std::unique_ptr<Surface> expected = SolidPicture(48, 32, 0);
        background(*expected);
        // Cell (1, 1) starts at pixel (16, 16), and less the origin (4, 2) that is (12, 14). The
        // tile then covers rows 14 to 29 and crosses the colour change at row 20.
        c.operation(*shared, *expected, 12, 14);
        for (int py = 0; py < 32; ++py) {
            for (int px = 0; px < 48; ++px) {
                ASSERT_EQ(frame_->GetPixelChecked(px, py), expected->GetPixelChecked(px, py))
                    << "blit type " << c.blitType << " at " << px << "," << py;
            }
        }
    }
    art_.ReleaseImage(shared);
}

TEST_F(MapDrawTest, HandsBackTheLayersViewOrigin) {
    struct Case {
        float parallax;
        int32_t clamp;
        int width;
        int in;
        int out;
    };
    // Fractions are cut towards zero: -33 x 0.5 = -16.5 gives -16. The upper limit is the map's
    // width less the frame's, 4 x 16 - 48 = 16, and it wins over the lower limit of 0: a map 2
    // tiles wide gives 32 - 48 = -16. A NaN parallax gives 0.
    const Case cases[] = {
        {1.0f, 0, 4, -30, -30}, {1.0f, 1, 4, -30, 0},     {0.5f, 0, 4, 33, 16},
        {0.5f, 0, 4, -33, -16}, {1.0f, 1, 4, 16, 16},     {1.0f, 1, 4, 17, 16},
        {1.0f, 1, 2, 0, -16},   {0.25f, 1, 10, 400, 100}, {2.0f, 1, 10, 100, 112},
        {NAN, 0, 4, 100, 0},
    };
    for (const Case& c : cases) {
        MapFile file = EmptyMap(c.width, 2, 1);
        file.layers[0].parallaxX = c.parallax;
        file.layers[0].clamp = c.clamp;
        map_.Load(file);
        int x = c.in;
        int y = 0;
        map_.DrawLayer(frame_.get(), x, y, 0, 0);
        EXPECT_EQ(x, c.out) << c.parallax << " clamp " << c.clamp << " width " << c.width
                            << " from " << c.in;
    }
}

TEST_F(MapDrawTest, LeavesTheOriginForALayerOutOfRangeAndClampsTheTopLayer) {
    map_.Load(EmptyMap(4, 3, 1));
    // Both coordinates lie outside the clamped range, so clamping them by mistake would show.
    for (int layer : {-1, 2}) {
        int x = -7;
        int y = 99;
        map_.DrawLayer(frame_.get(), x, y, layer, 0);
        EXPECT_EQ(x, -7);
        EXPECT_EQ(y, 99);
    }
    int x = -7;
    int y = 99;
    // With one layer loaded, index 1 is still accepted, and its origin is clamped although no
    // clamp was set: -7 rises to 0 and 99 falls to 48 - 32 = 16.
    map_.DrawLayer(frame_.get(), x, y, 1, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 16);
}

}  // namespace
}  // namespace velquin
