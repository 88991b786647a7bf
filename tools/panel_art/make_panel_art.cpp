// Draws the sample game's interface pictures that are plain geometry, so that
// they need no painting program:
//
//   make_panel_art load-bar OUT.pcx     the loading screen's progress bar
//   make_panel_art box-border OUT.npx   the text-box border, eight tiles
//
// No pixel is colour 0 except where a tile is meant to be transparent: even
// the darkest colour stays visible in 16 bits.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "tools/command_line/command_line.h"
#include "tools/picture_io/picture_writers.h"

namespace {

using velquin::tools::Bytes;
using velquin::tools::NpxFrameSource;
using velquin::tools::RgbPicture;
using Rgb = std::array<int, 3>;

constexpr int kBarWidth = 256;
constexpr int kBarHeight = 16;
constexpr int kTile = 16;

// The border's bevel, lit from the upper left: light, two middles, dark.
constexpr std::array<Rgb, 4> kBevel = {Rgb{232, 216, 160}, Rgb{192, 152, 80}, Rgb{160, 120, 56},
                                       Rgb{88, 64, 32}};
// The band runs through the middle of a tile, so half of it lies outside the box.
constexpr int kBandStart = (kTile - static_cast<int>(kBevel.size())) / 2;
constexpr int kRivetStart = 4;
constexpr int kRivetEnd = kTile - kRivetStart;

RgbPicture Blank(int width, int height) {
    return {width, height, Bytes(static_cast<size_t>(width * height * 3), 0)};
}

void Put(RgbPicture& picture, int x, int y, const Rgb& colour) {
    uint8_t* pixel = &picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)];
    for (size_t i = 0; i < colour.size(); ++i) {
        pixel[i] = static_cast<uint8_t>(std::min(colour[i], 255));
    }
}

int Mix(int from, int to, int step, int steps) {
    return (from * (steps - step) + to * step) / steps;
}

// A framed bar filled with a gradient from ember red to gold, lighter at the top.
RgbPicture LoadBar() {
    constexpr Rgb kOuterFrame = {216, 208, 184};
    constexpr Rgb kInnerFrame = {56, 48, 40};
    constexpr Rgb kLeft = {120, 24, 16};
    constexpr Rgb kRight = {248, 192, 48};
    RgbPicture bar = Blank(kBarWidth, kBarHeight);
    for (int y = 0; y < kBarHeight; ++y) {
        for (int x = 0; x < kBarWidth; ++x) {
            const int edge = std::min({x, y, kBarWidth - 1 - x, kBarHeight - 1 - y});
            if (edge == 0) {
                Put(bar, x, y, kOuterFrame);
                continue;
            }
            if (edge == 1) {
                Put(bar, x, y, kInnerFrame);
                continue;
            }
            // Brightness in percent: 140 on the first inner row, falling by 6 a row.
            const int light = 140 - 6 * (y - 2);
            Rgb colour{};
            for (size_t i = 0; i < colour.size(); ++i) {
                colour[i] = Mix(kLeft[i], kRight[i], x - 2, kBarWidth - 5) * light / 100;
            }
            Put(bar, x, y, colour);
        }
    }
    return bar;
}

void HorizontalBand(RgbPicture& tile, int fromX, int toX) {
    for (int x = fromX; x < toX; ++x) {
        for (size_t i = 0; i < kBevel.size(); ++i) {
            Put(tile, x, kBandStart + static_cast<int>(i), kBevel[i]);
        }
    }
}

void VerticalBand(RgbPicture& tile, int fromY, int toY) {
    for (int y = fromY; y < toY; ++y) {
        for (size_t i = 0; i < kBevel.size(); ++i) {
            Put(tile, kBandStart + static_cast<int>(i), y, kBevel[i]);
        }
    }
}

// The square stud where two bands meet: a dark rim, a lit upper left.
void Rivet(RgbPicture& tile) {
    for (int y = kRivetStart; y < kRivetEnd; ++y) {
        for (int x = kRivetStart; x < kRivetEnd; ++x) {
            const bool rim =
                x == kRivetStart || y == kRivetStart || x == kRivetEnd - 1 || y == kRivetEnd - 1;
            const bool lit = x + y < kRivetStart * 2 + 4;
            Put(tile, x, y, rim ? kBevel[3] : lit ? kBevel[0] : kBevel[1]);
        }
    }
}

// A corner: the bands leave the stud towards the neighbouring edges.
NpxFrameSource Corner(const char* name, bool armRight, bool armDown) {
    constexpr int kMiddle = kTile / 2;
    RgbPicture tile = Blank(kTile, kTile);
    HorizontalBand(tile, armRight ? kMiddle : 0, armRight ? kTile : kMiddle);
    VerticalBand(tile, armDown ? kMiddle : 0, armDown ? kTile : kMiddle);
    Rivet(tile);
    return velquin::tools::MakeNpxFrame(name, tile);
}

NpxFrameSource Edge(const char* name, bool horizontal) {
    RgbPicture tile = Blank(kTile, kTile);
    if (horizontal) {
        HorizontalBand(tile, 0, kTile);
    } else {
        VerticalBand(tile, 0, kTile);
    }
    return velquin::tools::MakeNpxFrame(name, tile);
}

// The order the text box draws them in: corners clockwise from the top left,
// then the edges clockwise from the top.
Bytes BoxBorder() {
    return velquin::tools::WriteNpx(
        0.0f,
        {{Corner("top-left", true, true), Corner("top-right", false, true),
          Corner("bottom-right", false, false), Corner("bottom-left", true, false),
          Edge("top", true), Edge("right", false), Edge("bottom", true), Edge("left", false)}});
}

}  // namespace

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_panel_art",
        "usage: make_panel_art load-bar OUT.pcx | box-border OUT.npx\n");
    line.ExpectCount(2, 2);
    const std::string& kind = line.Operand(0);
    const std::string& output = line.Operand(1);
    Bytes file;
    if (kind == "load-bar") {
        file = velquin::tools::WritePcx24(LoadBar());
    } else if (kind == "box-border") {
        file = BoxBorder();
    } else {
        line.Refuse("no picture is called " + kind);
    }
    if (!velquin::tools::SaveFile(output, file)) {
        std::fprintf(stderr, "make_panel_art: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
