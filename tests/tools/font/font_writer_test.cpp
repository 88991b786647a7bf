// The font writer: glyph sources parsed, glyphs drawn into a sprite file, and
// the file read back with the program's own readers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "program/platform/display/display.h"
#include "program/platform/pictures/pcx_reader.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/sprites/sprite_set.h"
#include "tests/program/platform/game_dir_fixture.h"
#include "tools/font/bitmap_font.h"

namespace velquin {
namespace {

using tools::FontOptions;
using tools::FontSource;

// 'A' has three columns of ink and one of spacing, and four of the five rows:
// its last row is left empty.
constexpr const char* kSource = R"(; a test font
height 5
code 0
.
code 9
........
code 32
..
char -
...
...
##.
char A
.#..
#.#.
###.
#.#.
)";
// The drawing as it must come out, with the fifth row that kSource leaves out added as an empty
// one.
constexpr const char* kA[] = {".#..", "#.#.", "###.", "#.#.", "...."};
constexpr int kAWidth = 4;
constexpr int kHeight = 5;
constexpr uint32_t kWhite = 0xFFFFFF;

// Maps a scaled pixel back to its source pixel: at scale 2, x = 5 is column 2. Negative positions
// must be turned away first, because -1 / 2 is 0 and would read column 0. There is no upper check,
// so x and y must lie within the scaled glyph.
bool InkOfA(int x, int y, int scale) {
    return x >= 0 && y >= 0 && kA[y / scale][x / scale] == '#';
}

FontSource Parsed(std::string_view text) {
    std::string error;
    std::optional<FontSource> source = tools::ParseFontSource(text, error);
    // A non-fatal check, as a function that returns a value can't use ASSERT. The empty source
    // returned on failure lets the test run on and report more.
    EXPECT_TRUE(source) << error;
    return source.value_or(FontSource{});
}

// The written font as the program parses it, its frames decoded in 24 bits.
class WrittenFont {
  public:
    // contents_ is parsed from file_, so file_ must stay declared first: members are initialized
    // in the order of declaration.
    explicit WrittenFont(const FontOptions& options)
        : file_(tools::WriteFont(Parsed(kSource), options)), contents_(ParseNpx(file_)) {}

    const std::optional<NpxContents>& Contents() const { return contents_; }
    // Sequence 0 is the regular face and 1 the italic. Check Contents() before the call, since it
    // is dereferenced here; a sequence or code out of range throws. The caller owns the surface
    // and must check it for null.
    std::unique_ptr<Surface> Glyph(int sequence, int code) const {
        const NpxFrame& frame = contents_->sequences.at(sequence).at(code);
        return std::unique_ptr<Surface>(
            DecodePcx(frame.data.data(), static_cast<int>(frame.width),
                      static_cast<int>(frame.height), static_cast<int>(frame.planes),
                      static_cast<int>(frame.bytesPerLine), frame.data.size()));
    }

  private:
    tools::Bytes file_;
    std::optional<NpxContents> contents_;
};

class FontScaleTest : public ::testing::TestWithParam<int> {};

TEST_P(FontScaleTest, RegularGlyphIsTheDrawingWithEveryPixelScaled) {
    const int scale = GetParam();
    // No shadow colour is given, so each pixel is either white or 0.
    WrittenFont font({scale, std::nullopt});
    ASSERT_TRUE(font.Contents());
    std::unique_ptr<Surface> glyph = font.Glyph(0, 'A');
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->width, kAWidth * scale);
    ASSERT_EQ(glyph->height, kHeight * scale);
    for (int y = 0; y < glyph->height; ++y) {
        for (int x = 0; x < glyph->width; ++x) {
            EXPECT_EQ(glyph->GetPixelChecked(x, y), InkOfA(x, y, scale) ? kWhite : 0u)
                << x << "," << y;
        }
    }
}

// The shift of each inked italic row against the regular one.
std::vector<int> RowShifts(Surface& regular, Surface& italic) {
    // Tries shifts from 0 upwards for each row and keeps the first that fits. An empty row adds
    // nothing, and neither does a row that fits no shift, so the caller must check the number of
    // results.
    std::vector<int> shifts;
    for (int y = 0; y < regular.height; ++y) {
        for (int shift = 0; shift < regular.width; ++shift) {
            bool same = true;
            bool inked = false;
            for (int x = 0; x < regular.width; ++x) {
                // Pixels that enter from the left count as empty, so stray ink there makes the row
                // differ.
                const uint32_t moved = x >= shift ? regular.GetPixelChecked(x - shift, y) : 0;
                same = same && italic.GetPixelChecked(x, y) == moved;
                // Without this an empty row would match at shift 0 and be counted.
                inked = inked || moved != 0;
            }
            if (same && inked) {
                shifts.push_back(shift);
                break;
            }
        }
    }
    return shifts;
}

TEST_P(FontScaleTest, ItalicShiftsTheUpperRowsRightByUpToOneSourcePixel) {
    const int scale = GetParam();
    WrittenFont font({scale, std::nullopt});
    ASSERT_TRUE(font.Contents());
    std::unique_ptr<Surface> regular = font.Glyph(0, 'A');
    std::unique_ptr<Surface> italic = font.Glyph(1, 'A');
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(italic, nullptr);
    ASSERT_EQ(italic->width, regular->width);
    ASSERT_EQ(italic->height, regular->height);
    // Every row with ink is the regular row moved; the top moves the most.
    const std::vector<int> shifts = RowShifts(*regular, *italic);
    // Four of the five source rows have ink. At scale 3 that makes 12 shifts, from 3 in the top
    // row down to 0; a smaller count means that some row was changed and not just moved.
    ASSERT_EQ(shifts.size(), static_cast<size_t>(4 * scale));
    EXPECT_EQ(shifts.front(), scale);
    EXPECT_EQ(shifts.back(), 0);
    // Sorted when read backwards, so going down the glyph a shift may repeat but never grow.
    EXPECT_TRUE(std::is_sorted(shifts.rbegin(), shifts.rend()));
}

INSTANTIATE_TEST_SUITE_P(Scales, FontScaleTest, ::testing::Values(1, 2, 3));

TEST(FontWriter, ShadowFillsEmptyPixelsOneSourcePixelDownRight) {
    constexpr int kScale = 2;
    // Three different channel values, so that a swapped order shows: 64, 72, 80 is 0x404850.
    WrittenFont font({kScale, tools::Rgb{64, 72, 80}});
    ASSERT_TRUE(font.Contents());
    std::unique_ptr<Surface> glyph = font.Glyph(0, 'A');
    ASSERT_NE(glyph, nullptr);
    for (int y = 0; y < glyph->height; ++y) {
        for (int x = 0; x < glyph->width; ++x) {
            // Ink goes over shadow. Pixel (2, 6) is empty in source column 1, row 3, but two
            // pixels up and left is (0, 4), ink in column 0, row 2, so it is shadow. At the left
            // and top edges the position turns negative and counts as no ink.
            const uint32_t expected = InkOfA(x, y, kScale)                     ? kWhite
                                      : InkOfA(x - kScale, y - kScale, kScale) ? 0x404850
                                                                               : 0;
            EXPECT_EQ(glyph->GetPixelChecked(x, y), expected) << x << "," << y;
        }
    }
}

class FontFileTest : public testing::TempGameDir {};

TEST_F(FontFileTest, EveryCodeHasAFrameAndThoseWithoutGlyphLoadAsNone) {
    WriteFile("art/test.npx", [] {
        const tools::Bytes bytes = tools::WriteFont(Parsed(kSource), {});
        return std::string(bytes.begin(), bytes.end());
    }());
    RawDisplay display(nullptr, 0);
    display.SetMode(16, 16, 16, false);
    // Declared after the display whose address it gets, so it is destroyed before it.
    SpriteCache cache(&display);
    SpriteSet* font = cache.LoadSpriteSet("art/test.npx", false);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetSequenceCount(), 2);
    for (int sequence = 0; sequence < 2; ++sequence) {
        SCOPED_TRACE(sequence);
        // Codes without a glyph keep their place in the frame count, so a character's code can be
        // used directly as the frame number.
        EXPECT_EQ(font->GetFrameCount(sequence), tools::kFontCodes);
        for (int code : std::initializer_list<int>{0, 9, 32, '-', 'A'}) {
            ASSERT_NE(font->GetFrame(sequence, code), nullptr) << code;
            // Each glyph has the full height, even the one drawn with a single row.
            EXPECT_EQ(font->GetFrame(sequence, code)->height, kHeight) << code;
        }
        // A missing glyph gives null, so text drawing has to check for it. The codes include
        // neighbours of drawn ones and 127, the highest.
        for (int code : std::initializer_list<int>{1, 10, 'B', 127}) {
            EXPECT_EQ(font->GetFrame(sequence, code), nullptr) << code;
        }
    }
    EXPECT_EQ(font->GetFrame(0, 9)->width, 8);
}

TEST(FontSource, ReadsCarriageReturnsTrailingSpacesAndPunctuationGlyphs) {
    // The glyphs '#', ';' and '.' are named by characters that otherwise mean ink, a comment and
    // an empty pixel. An empty line and a comment stand between the rows of '#' and must not end
    // the glyph.
    const FontSource source = Parsed(
        "height 3\r\ncode 0\r\n.\r\ncode 9\r\n.\r\ncode 32  \r\n..\r\nchar -\r\n.\r\n"
        "char #\r\n#.#\r\n\r\n; comment\r\n.#.  \r\nchar ;\r\n#\r\nchar .\r\n.\r\n.\r\n#\r\n");
    ASSERT_EQ(source.height, 3);
    ASSERT_TRUE(source.glyphs['#']);
    // The source keeps two rows although the height is 3: short glyphs are not filled up by the
    // parser.
    EXPECT_EQ(source.glyphs['#']->rows, (std::vector<std::string>{"#.#", ".#."}));
    ASSERT_TRUE(source.glyphs[';']);
    EXPECT_EQ(source.glyphs[';']->rows, (std::vector<std::string>{"#"}));
    ASSERT_TRUE(source.glyphs['.']);
    EXPECT_EQ(source.glyphs['.']->rows.size(), 3u);
    ASSERT_TRUE(source.glyphs[' ']);
    EXPECT_EQ(source.glyphs[' ']->Width(), 2);
    EXPECT_FALSE(source.glyphs['A']);
}

struct BadSource {
    const char* text;
    const char* error;
};

// Cases are named by their source, with line ends, semicolons (list
// separators to CMake) and bytes outside printable ASCII escaped.
void PrintTo(const BadSource& source, std::ostream* out) {
    // Without this an empty source would leave the case without a visible name.
    if (*source.text == 0) {
        *out << "(empty)";
    }
    for (const char* c = source.text; *c != 0; ++c) {
        // Plain char may be signed; 0xC4 would then be negative and print as a long run of f's.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\n') {
            *out << "\\n";
        } else if (byte < ' ' || byte >= 127 || byte == ';') {
            *out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        } else {
            *out << *c;
        }
    }
}

// The four glyphs that a source must have, on eight lines. Sources built on it get past the check
// for missing glyphs.
constexpr const char* kBreakGlyphs = "code 0\n.\ncode 9\n.\ncode 32\n.\nchar -\n.\n";

class FontSourceErrorTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(FontSourceErrorTest, RefusesTheSourceNamingTheFault) {
    std::string error;
    EXPECT_FALSE(tools::ParseFontSource(GetParam().text, error));
    // The full message is compared, so the line number counts as much as the reason.
    EXPECT_EQ(error, GetParam().error);
}

// BadSource keeps only a pointer, so the built sources are held in strings at namespace scope that
// outlive the tests. 65 is one more than the widest row allowed.
const std::string kWideRow(65, '.');
const std::string kWideRowSource = "height 2\nchar A\n" + kWideRow + "\n";
const std::string kNoTab = "height 2\ncode 0\n.\ncode 32\n.\nchar -\n.\n";
const std::string kNoHyphen = "height 2\ncode 0\n.\ncode 9\n.\ncode 32\n.\n";
// The empty glyph is last, so no following line reveals it and the message has no line number. An
// empty glyph followed by another is reported at the line where the next one starts.
const std::string kLastGlyphEmpty = std::string("height 2\n") + kBreakGlyphs + "char A\n";
const std::string kTwice = std::string("height 2\n") + kBreakGlyphs + "char A\n.\nchar A\n.\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, FontSourceErrorTest,
    ::testing::Values(
        BadSource{"", "no height"}, BadSource{"; only a comment\n", "no height"},
        BadSource{"height 0\n", "line 1: the height must be from 1 to 64"},
        BadSource{"height 65\n", "line 1: the height must be from 1 to 64"},
        BadSource{"height x\n", "line 1: the height must be from 1 to 64"},
        BadSource{"height 5\nheight 5\n", "line 2: the height comes once, before the glyphs"},
        BadSource{"code 0\n.\n", "line 1: a glyph before the height"},
        BadSource{"height 2\ncode 128\n.\n", "line 2: not one character or a code from 0 to 127"},
        BadSource{"height 2\ncode -1\n.\n", "line 2: not one character or a code from 0 to 127"},
        BadSource{"height 2\ncode 9x\n.\n", "line 2: not one character or a code from 0 to 127"},
        BadSource{"height 2\nchar ab\n.\n", "line 2: not one character or a code from 0 to 127"},
        BadSource{"height 2\nchar \xC4\n.\n", "line 2: not one character or a code from 0 to 127"},
        BadSource{"height 2\n.#\n", "line 2: a row before the first glyph"},
        BadSource{"height 2\nchar A\n.#\n#\n",
                  "line 4: a row of another width than the glyph's first"},
        BadSource{"height 2\nchar A\n.\n.\n.\n", "line 5: more rows than the height"},
        BadSource{kWideRowSource.c_str(), "line 3: a row wider than 64"},
        BadSource{"height 2\nchar A\nchar B\n.\n", "line 3: a glyph without rows"},
        BadSource{"height 2\nchar A\nx.#\n", "line 3: not a comment, height, glyph start or row"},
        BadSource{"height 2\n  ; indented\n", "line 2: not a comment, height, glyph start or row"},
        BadSource{kTwice.c_str(), "line 12: a second glyph for code 65"},
        BadSource{kLastGlyphEmpty.c_str(), "a glyph without rows"},
        BadSource{kNoTab.c_str(), "no glyph for code 9"},
        BadSource{kNoHyphen.c_str(), "no glyph for code 45"}));

// The converter, run as the build runs it.
class MakeFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velquin-font-XXXXXX";
        root_ = mkdtemp(pattern);
        std::ofstream(root_ / "glyphs.txt", std::ios::binary) << kSource;
        // A valid height but no glyphs, so that the fault lies in the source and not in the
        // options.
        std::ofstream(root_ / "broken.txt", std::ios::binary) << "height 2\n";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The options are left unquoted so that the shell splits them into words, while both paths are
    // quoted. The error text is dropped, as these tests look only at the exit code and the output
    // file.
    int Run(const std::string& options, const std::string& source = "glyphs.txt") {
        const std::string command = std::string("'") + MAKE_FONT + "' " + options + " '" +
                                    (root_ / source).string() + "' '" + Output().string() +
                                    "' 2>/dev/null";
        const int status = std::system(command.c_str());
        // -1 covers a program ended by a signal and a failed system() call; no test expects it, so
        // both count as failures.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path Output() const { return root_ / "font.npx"; }

    std::filesystem::path root_;
};

TEST_F(MakeFontTest, WritesTheFontWithTheOptionsGiven) {
    ASSERT_EQ(Run("--scale 2 --shadow 64,64,64"), 0);
    std::ifstream file(Output(), std::ios::binary);
    // This iterator reads raw bytes; one based on >> would skip those that look like white space.
    const tools::Bytes bytes((std::istreambuf_iterator<char>(file)), {});
    std::optional<NpxContents> contents = ParseNpx(bytes);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->sequences.size(), 2u);
    const NpxFrame& a = contents->sequences[0].at('A');
    EXPECT_EQ(a.width, 2u * kAWidth);
    EXPECT_EQ(a.height, 2u * kHeight);
    // The program must write exactly what the writer gives for the same options, so none is lost
    // or changed on the way.
    EXPECT_EQ(tools::WriteFont(Parsed(kSource), {2, tools::Rgb{64, 64, 64}}), bytes);
}

TEST_F(MakeFontTest, RefusesBadOptionsAndSourcesWritingNothing) {
    // The source is good here, so code 2 comes from the options alone. The shadows 0,0,0 and
    // 255,255,255 are well formed but refused: they equal the values of an empty pixel and of ink.
    for (const char* options :
         {"--scale 0", "--scale 9", "--scale 2x", "--shadow 0,0,0", "--shadow 255,255,255",
          "--shadow 1,2", "--shadow 1,2,256", "--shadow 1,2,-3", "--italic 1"}) {
        EXPECT_EQ(Run(options), 2) << options;
        EXPECT_FALSE(std::filesystem::exists(Output())) << options;
    }
    // Source faults give 1, for a file with errors as for one that doesn't exist. No run in this
    // test may succeed, or its output would break the last check.
    EXPECT_EQ(Run("", "broken.txt"), 1);
    EXPECT_EQ(Run("", "missing.txt"), 1);
    EXPECT_FALSE(std::filesystem::exists(Output()));
}

}  // namespace
}  // namespace velquin
