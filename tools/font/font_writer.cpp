/*
 * Draws each glyph on a grid of pixel kinds and turns the grid into the RGB picture of a sprite
 * frame. WriteFont asks FontSequence for the regular and then the italic frames, and RenderGlyph
 * makes the picture for each code that has a glyph. Its steps depend on their order: the ink is
 * scaled first, the italic shear then moves drawn pixels, the shadow falls from the ink where it
 * finally stands, and colours come last. The scaled size is kept throughout, so whatever is moved
 * beyond an edge is dropped.
 */
#include <string>

#include "tools/font/bitmap_font.h"

namespace velquin::tools {
namespace {

// kEmpty must stay first: a new Grid fills its pixels with the zero value and relies on that
// meaning empty.
enum class Pixel : uint8_t { kEmpty, kInk, kShadow };

class Grid {
  public:
    Grid(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels lie row by row from the top. Nothing checks the range, so callers keep x and y inside
    // the grid.
    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    Pixel At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

  private:
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

Grid ScaledInk(const Glyph& glyph, int height, int scale) {
    Grid grid(glyph.Width() * scale, height * scale);
    for (int y = 0; y < grid.Height(); ++y) {
        // Each drawn pixel is divided back to its source: at scale 3, rows 3, 4 and 5 all read
        // source row 1.
        const size_t row = static_cast<size_t>(y / scale);
        // The row test leaves the grid empty below a glyph that has fewer rows than the height.
        for (int x = 0; x < grid.Width() && row < glyph.rows.size(); ++x) {
            if (glyph.rows[row][static_cast<size_t>(x / scale)] == '#') {
                grid.At(x, y) = Pixel::kInk;
            }
        }
    }
    return grid;
}

// Row y moves right by (height - 1 - y) * (scale + 1) / height pixels: one
// source pixel in the upper rows, less further down, nothing at the bottom.
// Ink moved past the right edge is lost, which the spacing column prevents.
Grid Sheared(const Grid& upright, int scale) {
    Grid grid(upright.Width(), upright.Height());
    const int height = upright.Height();
    for (int y = 0; y < height; ++y) {
        // With 10 source rows at scale 2 the height is 20: rows 0 to 5 move by 2, rows 6 to 12 by
        // 1 and rows 13 to 19 by 0. The division rounds down, so the shift never exceeds the
        // scale.
        const int shift = (height - 1 - y) * (scale + 1) / height;
        // Starting at the shift keeps x - shift from going negative; the cells to its left stay
        // empty.
        for (int x = shift; x < grid.Width(); ++x) {
            grid.At(x, y) = upright.At(x - shift, y);
        }
    }
    return grid;
}

void AddShadow(Grid& grid, int offset) {
    const Grid ink = grid;
    for (int y = offset; y < grid.Height(); ++y) {
        for (int x = offset; x < grid.Width(); ++x) {
            // Only empty cells take the shadow, so ink lying under another stroke's shadow stays
            // ink.
            if (grid.At(x, y) == Pixel::kEmpty && ink.At(x - offset, y - offset) == Pixel::kInk) {
                grid.At(x, y) = Pixel::kShadow;
            }
        }
    }
}

RgbPicture AsPicture(const Grid& grid, const Rgb& shadow) {
    // This kInk is a colour; the pixel kind of the same name is written Pixel::kInk below.
    constexpr Rgb kInk = {255, 255, 255};
    constexpr Rgb kTransparent = {0, 0, 0};
    RgbPicture picture{grid.Width(), grid.Height(), {}};
    picture.rgb.reserve(static_cast<size_t>(grid.Width() * grid.Height() * 3));
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const Pixel pixel = grid.At(x, y);
            const Rgb& colour = pixel == Pixel::kInk      ? kInk
                                : pixel == Pixel::kShadow ? shadow
                                                          : kTransparent;
            picture.rgb.insert(picture.rgb.end(), colour.begin(), colour.end());
        }
    }
    return picture;
}

// One glyph as drawn: width and height times the scale.
RgbPicture RenderGlyph(const Glyph& glyph, int height, const FontOptions& options, bool italic) {
    Grid grid = ScaledInk(glyph, height, options.scale);
    if (italic) {
        // The shear works on scaled pixels, so at larger scales the slant has finer steps than
        // whole source pixels.
        grid = Sheared(grid, options.scale);
    }
    if (options.shadow) {
        AddShadow(grid, options.scale);
    }
    // Without a shadow option the grid holds no shadow pixels, so the black given here is not
    // drawn.
    return AsPicture(grid, options.shadow.value_or(Rgb{}));
}

// A frame the reader loads as no picture: the code has no glyph.
NpxFrameSource EmptyFrame(std::string name) {
    return {std::move(name), 0, 0, 3, 0, {}};
}

std::vector<NpxFrameSource> FontSequence(const FontSource& source, const FontOptions& options,
                                         bool italic) {
    const std::string prefix = italic ? "italic-" : "regular-";
    std::vector<NpxFrameSource> frames;
    // A frame's position is its character code, so codes without a glyph need a frame too, or
    // later ones would move down.
    for (int code = 0; code < kFontCodes; ++code) {
        const std::optional<Glyph>& glyph = source.glyphs[static_cast<size_t>(code)];
        std::string name = prefix + std::to_string(code);
        frames.push_back(glyph ? MakeNpxFrame(std::move(name),
                                              RenderGlyph(*glyph, source.height, options, italic))
                               : EmptyFrame(std::move(name)));
    }
    return frames;
}

}  // namespace

bool IsUsableShadow(const Rgb& colour) {
    return colour != Rgb{0, 0, 0} && colour != Rgb{255, 255, 255};
}

Bytes WriteFont(const FontSource& source, const FontOptions& options) {
    return WriteNpx(0.0f,
                    {FontSequence(source, options, false), FontSequence(source, options, true)});
}

}  // namespace velquin::tools
