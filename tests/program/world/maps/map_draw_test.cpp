// Drawing a layer's tiles: pictures of small frames compared pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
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
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int repeat = 0;
        char colon = 0;
        in >> repeat >> colon;
        std::string row;
        int count = 0;
        char letter = 0;
        while (in >> count >> letter) {
            row.append(static_cast<size_t>(count), letter);
        }
        rows.insert(rows.end(), static_cast<size_t>(repeat), row);
    }
    return rows;
}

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
            row += found != letters.end() ? found->second : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

class MapDrawTest : public ::testing::Test {
  protected:
    // Image i is a solid 16 x 16 picture of the letter "ABCDEFG"[i].
    MapFile Letters(int width, int height, int layers) {
        MapFile file = EmptyMap(width, height, layers);
        file.artSet = "set";
        for (char letter : std::string("ABCDEFG")) {
            const std::string name = std::string(1, letter) + ".pcx";
            art_.AddPicture("art\\set\\set.npx-" + name, SolidPicture(16, 16, kColours.at(letter)));
            file.images.push_back(Image(name));
        }
        return file;
    }

    FakeArt art_;
    Map map_{&art_};
    std::unique_ptr<Surface> frame_ = SolidPicture(48, 32, 0);
};

TEST_F(MapDrawTest, DrawsTheViewWithParallaxAndClamp) {
    MapFile file = Letters(4, 3, 1);
    // Row r, column c holds letter (r + c) of "ABCDEFG".
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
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
    EXPECT_EQ(PictureOf(*frame_), Golden({
                                      "6: 16B 16C 16D",
                                      "16: 16C 16D 16E",
                                      "10: 16D 16E 16F",
                                  }));
}

TEST_F(MapDrawTest, RunsAnimatedTilesOnTheClock) {
    MapFile file = Letters(3, 2, 1);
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
        frame_->Clear(0);
        int x = 0;
        int y = 0;
        map_.DrawLayer(frame_.get(), x, y, 0, c.time);
        const std::string f(1, c.frame);
        EXPECT_EQ(PictureOf(*frame_), Golden({
                                          "16: 16" + f + " 16A 16.",
                                          "16: 16. 16. 16" + f,
                                      }))
            << c.time;
    }
}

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

TEST_F(MapDrawTest, DrawsEachBlitTypeWithItsSurfaceOperation) {
    using Operation = std::function<void(Surface & picture, Surface & frame, int x, int y)>;
    struct Case {
        int32_t blitType;
        Operation operation;
    };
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
    Surface* shared = art_.LoadImage("p.pcx");
    for (const Case& c : cases) {
        MapFile file = EmptyMap(3, 2, 1);
        file.images = {Image("p.pcx", c.blitType)};
        SetCell(file.layers[0], 1, 1, 0);
        map_.Load(file);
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
    for (int layer : {-1, 2}) {
        int x = -7;
        int y = 99;
        map_.DrawLayer(frame_.get(), x, y, layer, 0);
        EXPECT_EQ(x, -7);
        EXPECT_EQ(y, 99);
    }
    int x = -7;
    int y = 99;
    map_.DrawLayer(frame_.get(), x, y, 1, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 16);
}

}  // namespace
}  // namespace velquin
