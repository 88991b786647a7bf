// The status bar's panel contents: which objects it shows, the digits with
// their tints, the gauges and the clamping of values out of range, read back
// from the pixels of a memory surface.
#include "program/world/play/status_bar.h"

#include <memory>
#include <string>
#include <vector>

#include "messages.h"
#include "player_data.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/animations/animation_player.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/play/play_fixture.h"

namespace velquin::testing {
namespace {

// The glyph widths are also the steps at which GlyphReader samples a number, one pixel per glyph.
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;
constexpr int kSmallWidth = 2;
// Equal to the maximum of 40 used in many cases, so a gauge lights one column per point: 7 of 40
// lights 7.
constexpr int kGaugeWidth = 40;
constexpr int kPowerWidth = 20;
// The separator's index, right after the digits 0 to 9, which makes 11 frames in a set.
constexpr int kSeparator = 10;
// Where the panel's contents are drawn.
constexpr int kLeft = 10;
constexpr int kTop = 2;

using SurfacePtr = std::unique_ptr<Surface>;

SurfacePtr Solid(int width, int height, uint8_t grey) {
    SurfacePtr surface(CreateMemorySurface(width, height, 16));
    surface->Clear(surface->RgbToPixel(grey, grey, grey));
    return surface;
}

// Glyph n of a set is a solid block of its own grey, so that each pixel tells
// which glyph covers it.
uint8_t GlyphGrey(int glyph) {
    // Greys run from 40 to 200 in steps of 16. A 16-bit pixel keeps at least five bits a channel,
    // levels 8 apart, so neighbouring glyphs stay distinct, and none is black, which would end a
    // reading early.
    return static_cast<uint8_t>(40 + glyph * 16);
}

// Owns the glyph surfaces and lists them as the plain pointers the status bar art takes. The
// pointers stay valid while the vector grows, because only the owning pointers move and not the
// surfaces, but the set has to outlive any art that uses its frames.
struct GlyphSet {
    std::vector<SurfacePtr> owned;
    DigitFrames frames;

    GlyphSet(int width, int height) {
        for (int glyph = 0; glyph <= kSeparator; ++glyph) {
            owned.push_back(Solid(width, height, GlyphGrey(glyph)));
            frames.push_back(owned.back().get());
        }
    }
};

// The glyph and tint that each drawn pixel can show, found by drawing each
// glyph as the status bar does onto black.
class GlyphReader {
  public:
    // Records 33 looks, each of the 11 glyphs plain, red and yellow. The two tint colours must
    // equal those the status bar uses, or its tinted digits read as "?".
    explicit GlyphReader(const GlyphSet& set) {
        for (int glyph = 0; glyph <= kSeparator; ++glyph) {
            Surface* frame = set.frames[glyph];
            Add(frame, glyph, "", 0);
            Add(frame, glyph, "r", frame->RgbToPixel(150, 0, 0));
            Add(frame, glyph, "y", frame->RgbToPixel(150, 150, 0));
        }
    }

    // The glyphs along row y from x, one per `width` columns, up to the first
    // black pixel: digits as themselves, the separator as '/', each followed
    // by its tint letter.
    std::string Read(Surface& surface, int x, int y, int width) const {
        std::string text;
        // Since glyphs are solid blocks, one pixel identifies each. With a width of 3, "7r/40" is
        // read at x, x + 3, x + 6 and x + 9, and the black pixel at x + 12 ends it.
        for (uint32_t pixel; (pixel = surface.GetPixelChecked(x, y)) != 0; x += width) {
            text += NameOf(pixel);
        }
        return text;
    }

  private:
    void Add(Surface* frame, int glyph, const std::string& tint, uint32_t colour) {
        SurfacePtr scratch = Solid(frame->width, frame->height, 0);
        // The tint goes over the plain glyph as a second pass, so the recorded pixel is the result
        // of both draws and not the bare tint colour.
        frame->DrawTransparent(scratch.get(), 0, 0, false, 0);
        if (!tint.empty()) {
            frame->DrawTinted(scratch.get(), 0, 0, false, colour);
        }
        const std::string name = (glyph == kSeparator ? "/" : std::to_string(glyph)) + tint;
        names_.emplace_back(scratch->GetPixelChecked(0, 0), name);
    }

    std::string NameOf(uint32_t pixel) const {
        for (const auto& [known, name] : names_) {
            if (known == pixel) {
                return name;
            }
        }
        // An unknown colour becomes a visible mark in the text, so the comparison fails and shows
        // at which glyph.
        return "?";
    }

    std::vector<std::pair<uint32_t, std::string>> names_;
};

// Columns of row y from x over `width` pixels, '#' lit and '.' blank.
std::string Row(Surface& surface, int x, int y, int width) {
    std::string row;
    for (int column = x; column < x + width; ++column) {
        row += surface.GetPixelChecked(column, y) != 0 ? '#' : '.';
    }
    return row;
}

// Filled by position in the cases: {7, 40, 20, 40, 3} is HP 7 of 40, MP 20 of 40, level 3.
struct Stats {
    int32_t hp, maxHp, mp, maxMp, level;
};

// Draws the panel contents straight onto a small canvas with artificial art, so that positions and
// colours are known exactly. The fixture owns all the surfaces that art_ points to.
class StatusBarTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_ = OpenPlay();
        ASSERT_NE(play_, nullptr);
        // PlayerDataOf and DrawStatusBar are given bare handles, so the play mode holding the
        // objects has to be the current one before they are called.
        play_->MakeCurrent();
        art_.whiteDigits = white_.frames;
        art_.smallDigits = small_.frames;
        art_.statLine = statLine_.get();
        art_.statLineWork = statLineWork_.get();
        art_.power = power_.get();
        art_.powerWork = powerWork_.get();
    }

    // Makes an object on no map with the given class name and private block size. The strength is
    // what an item reports as its charge in the power tests. Answers 0 if creation fails.
    uint32_t Make(const char* className, int32_t size, int32_t strength = 0) {
        const CreateParam params[] = {TextParam(className), IntParam(size), IntParam(strength)};
        GameObject* object = Objects(play_).Create("CreateStatusProbe", params, 0);
        EXPECT_NE(object, nullptr);
        return object != nullptr ? object->handle : 0;
    }
    // Writes the stats directly into the new object's private block. A powerItem of 0 means the
    // player has no power item.
    uint32_t MakePlayer(const Stats& stats, uint32_t powerItem = 0) {
        const uint32_t player = Make(msg::kPlayerClass, sizeof(PlayerData));
        PlayerData& data = Data(player);
        data.hp = stats.hp;
        data.maxHp = stats.maxHp;
        data.mp = stats.mp;
        data.maxMp = stats.maxMp;
        data.level = stats.level;
        data.powerMoveItem = powerItem;
        return player;
    }
    PlayerData& Data(uint32_t object) {
        // Valid only for objects whose private block is at least a whole PlayerData, whatever
        // their class.
        return *static_cast<PlayerData*>(Objects(play_).Get(object)->privateData);
    }

    // Draws the member's panel contents onto a black surface.
    Surface& Draw(uint32_t member) {
        // All draws share one canvas, so it is wiped first. The surface returned by an earlier
        // call shows the new picture after the next one.
        canvas_->Clear(0);
        DrawStatusBar(canvas_.get(), art_, member, kLeft, kTop);
        return *canvas_;
    }
    static bool Blank(Surface& surface) {
        for (int y = 0; y < surface.height; ++y) {
            if (Row(surface, 0, y, surface.width) != std::string(surface.width, '.')) {
                return false;
            }
        }
        return true;
    }
    // HP and MP start in the same column, 13 rows apart, and the level further left and lower.
    // Solid glyphs make the exact row unimportant as long as it lies within the digits.
    std::string Hp(Surface& surface) const {
        return white_reader_.Read(surface, kLeft + 49, kTop + 5, kDigitWidth);
    }
    std::string Mp(Surface& surface) const {
        return white_reader_.Read(surface, kLeft + 49, kTop + 18, kDigitWidth);
    }
    std::string Level(Surface& surface) const {
        return white_reader_.Read(surface, kLeft + 29, kTop + 31, kDigitWidth);
    }
    // The power number read from its first digit, which ends at left + 90.
    std::string Power(Surface& surface, int digits) const {
        // The number is aligned to the right, so its start depends on its length: "100" starts at
        // left + 85 and "50" at left + 87. The separator follows at left + 91, and Read takes it
        // in too.
        return small_reader_.Read(surface, kLeft + 91 - digits * kSmallWidth, kTop + 32,
                                  kSmallWidth);
    }

    PlayMode* play_ = nullptr;
    GlyphSet white_{kDigitWidth, kDigitHeight};
    GlyphSet small_{kSmallWidth, 3};
    // The readers must be declared after the sets: members are initialised in declaration order,
    // and a reader draws the set's frames in its constructor.
    GlyphReader white_reader_{white_};
    GlyphReader small_reader_{small_};
    // The gauge strips are white and one row high, so filled columns read as '#' and the others as
    // '.'.
    SurfacePtr statLine_ = Solid(kGaugeWidth, 1, 255);
    SurfacePtr statLineWork_ = Solid(kGaugeWidth, 1, 0);
    SurfacePtr power_ = Solid(kPowerWidth, 1, 255);
    SurfacePtr powerWork_ = Solid(kPowerWidth, 1, 0);
    // The power number's separator covers columns 101 and 102, which leaves black columns after it
    // to end the reading.
    SurfacePtr canvas_ = Solid(128, 40, 0);
    StatusBarArt art_;
};

TEST_F(StatusBarTest, DrawsNothingForAnObjectThatIsNoWholePlayer) {
    const uint32_t probe = Make("PROBECLASS", sizeof(PlayerData));
    // The block is large enough and holds values worth drawing, so only the class can be the
    // reason that nothing appears. The other cases have the right class with a block one byte
    // short or far too small, the null handle, and a handle of no object.
    Data(probe).hp = 5;
    Data(probe).maxHp = 40;
    const uint32_t notPlayers[] = {
        probe, Make(msg::kPlayerClass, sizeof(PlayerData) - 1), Make(msg::kPlayerClass, 12), 0,
        9999,
    };
    for (uint32_t object : notPlayers) {
        EXPECT_EQ(PlayerDataOf(object), nullptr) << object;
        EXPECT_TRUE(Blank(Draw(object))) << object;
    }
    // The counter-check: similar values in a whole player do draw, so the blank canvases above are
    // no accident of the setup.
    const uint32_t player = MakePlayer({5, 40, 5, 40, 1});
    EXPECT_EQ(PlayerDataOf(player), &Data(player));
    EXPECT_FALSE(Blank(Draw(player)));
}

// Both bounds are inclusive. Of 40, the quarter is 10 and the half 20: 10 is red, 11 and 20 are
// yellow, 21 is plain. Of 200, 99 is yellow and 101 plain. Only the current value's digits are
// tinted, not the separator or the maximum.
TEST_F(StatusBarTest, LowValuesAreTintedRedAndHalfValuesYellow) {
    const struct {
        Stats stats;
        const char* hp;
        const char* mp;
    } cases[] = {
        {{7, 40, 20, 40, 3}, "7r/40", "2y0y/40"},
        {{10, 40, 21, 40, 3}, "1r0r/40", "21/40"},
        {{11, 40, 40, 40, 3}, "1y1y/40", "40/40"},
        {{99, 200, 101, 200, 3}, "9y9y/200", "101/200"},
        // A maximum of 0: every value is at or below its quarter.
        {{0, 0, 3, 0, 3}, "0r/0", "3/0"},
    };
    for (const auto& c : cases) {
        Surface& drawn = Draw(MakePlayer(c.stats));
        EXPECT_EQ(Hp(drawn), c.hp) << c.stats.hp << " of " << c.stats.maxHp;
        EXPECT_EQ(Mp(drawn), c.mp) << c.stats.mp << " of " << c.stats.maxMp;
        EXPECT_EQ(Level(drawn), "3");
    }
}

// Numbers are held to 0 to 999, and gauges to empty or full. HP 50 of 40 keeps its digits but
// fills no more than 40 columns, and a negative maximum shows as 0 with an empty gauge. At
// 2147483647 of 2147483647 the gauge must still be full, though that value times 40 does not fit
// in 32 bits.
TEST_F(StatusBarTest, ValuesOutOfRangeDrawWithinThreeDigitsAndFullOrEmptyGauges) {
    const struct {
        Stats stats;
        const char* hp;
        const char* mp;
        const char* level;
        int hpLit, mpLit;
    } cases[] = {
        {{1000, 1000, -1, 40, 1000}, "999/999", "0r/40", "999", kGaugeWidth, 0},
        {{50, 40, -2000000000, -7, -3}, "50/40", "0r/0", "0", kGaugeWidth, 0},
        {{2147483647, 2147483647, 10, 2147483647, 7}, "999/999", "1r0r/999", "7", kGaugeWidth, 0},
        {{7, 40, 30, 40, 1}, "7r/40", "30/40", "1", 7, 30},
    };
    for (const auto& c : cases) {
        Surface& drawn = Draw(MakePlayer(c.stats));
        EXPECT_EQ(Hp(drawn), c.hp) << c.stats.hp;
        EXPECT_EQ(Mp(drawn), c.mp) << c.stats.mp;
        EXPECT_EQ(Level(drawn), c.level);
        // Gauges fill from the left, so the expected row is the lit columns followed by blanks up
        // to the full width.
        EXPECT_EQ(Row(drawn, kLeft + 28, kTop + 15, kGaugeWidth),
                  std::string(c.hpLit, '#') + std::string(kGaugeWidth - c.hpLit, '.'));
        EXPECT_EQ(Row(drawn, kLeft + 28, kTop + 28, kGaugeWidth),
                  std::string(c.mpLit, '#') + std::string(kGaugeWidth - c.mpLit, '.'));
    }
}

// The charge is a percentage of the 20 columns, split between the two ends. 50 gives 10 columns,
// five at each end; 15 gives 3, one on the left and two on the right, so an odd column goes to the
// right. 250 counts as 100 and -1 as 0.
TEST_F(StatusBarTest, ThePowerGaugeFillsFromBothEndsAndItsChargeIsClamped) {
    const struct {
        int32_t answer;
        const char* digits;
        const char* gauge;
    } cases[] = {
        {50, "50/", "#####..........#####"},   {15, "15/", "#.................##"},
        {100, "100/", "####################"}, {250, "100/", "####################"},
        {-1, "0/", "...................."},
    };
    for (const auto& c : cases) {
        const uint32_t item = Make("ITEMCLASS", 12, c.answer);
        Surface& drawn = Draw(MakePlayer({40, 40, 40, 40, 1}, item));
        // The separator in the expected text is not a digit, and Power needs the count of digits
        // alone to find the start.
        const int digits = static_cast<int>(std::string(c.digits).size()) - 1;
        EXPECT_EQ(Power(drawn, digits), c.digits) << c.answer;
        EXPECT_EQ(Row(drawn, kLeft + 48, kTop + 31, kPowerWidth), c.gauge) << c.answer;
    }
}

TEST_F(StatusBarTest, ThePowerFlashShowsOnlyAtFullCharge) {
    AnimationPlayer flash("power_flash.npx");
    ASSERT_TRUE(flash.HasSpriteSet());
    art_.powerFlash = &flash;
    const int width = flash.GetFrameImage(0, 0)->width;
    const struct {
        int32_t answer;
        char lit;
    } cases[] = {{100, '#'}, {500, '#'}, {99, '.'}, {0, '.'}};
    for (const auto& c : cases) {
        const uint32_t item = Make("ITEMCLASS", 12, c.answer);
        Surface& drawn = Draw(MakePlayer({40, 40, 40, 40, 1}, item));
        // Read one row below the power gauge, which is a single row high at top + 31, so a full
        // gauge cannot pass for the flash. 99 must still show none, while 500 counts as full.
        EXPECT_EQ(Row(drawn, kLeft + 45, kTop + 32, width), std::string(width, c.lit)) << c.answer;
    }
}

TEST_F(StatusBarTest, APlayerWithoutPowerItemShowsNoPowerGauge) {
    Surface& drawn = Draw(MakePlayer({40, 40, 40, 40, 1}));
    // 50 columns reach well beyond the gauge's 20.
    EXPECT_EQ(Row(drawn, kLeft + 48, kTop + 31, 50), std::string(50, '.'));
}

// The panel of the first slot through the play mode's frame, with the sample
// art: centred at (W / 2 - 20, H - 22) for one player.
class StatusBarFrameTest : public StatusBarTest {
  protected:
    void ShowProbeMap() {
        Frame(1100);  // past the fade in from black
        const uint32_t map = services().LoadMap(WriteProbeMap("status", {}).c_str());
        services().SetCamera(160, 120, map);
        // The switch may take more than one frame. The limit of three lets a failed switch end at
        // the assertion below instead of looping forever.
        for (int frame = 0; frame < 3 && Program().shownMap != map; ++frame) {
            Frame(34);
        }
        ASSERT_EQ(Program().shownMap, map);
    }
    void ShowMember(uint32_t member) {
        play_->MakeCurrent();
        // The panel learns its member from the slot's variable, so setting the handle there and
        // running a frame is all it takes to change who is shown.
        play_->Tables().variables->SetInt(StatusBar::kSlotVariables[0],
                                          static_cast<int32_t>(member));
        Frame(1);
    }
    static void Rgb(Surface* surface, int x, int y, int& red, int& green, int& blue) {
        uint8_t r = 0, g = 0, b = 0;
        surface->PixelToRgb(surface->GetPixelChecked(x, y), r, g, b);
        red = r;
        green = g;
        blue = b;
    }

    // Works out to (75, 198). The panel is 130 by 40, so its centre lies at (140, 218), which is W
    // / 2 - 20 and H - 22.
    static constexpr int kPanelLeft = 320 / 2 - 20 - 65;
    static constexpr int kPanelTop = 240 - 20 - 2 - 20;
};

TEST_F(StatusBarFrameTest, TheFirstSlotsMemberIsShownOnThePanelWithTintedDigits) {
    ShowProbeMap();
    SpriteCache* cache = AcquireSpriteCache(&display_);
    Surface* panel = cache->LoadImage("status bar.pcx", false);
    ASSERT_NE(panel, nullptr);
    // Fetched once for the whole test: the watched display's Present swaps no buffers, so later
    // frames are drawn on the same surface.
    Surface* back = display_.GetBackBuffer();
    ShowMember(MakePlayer({7, 40, 20, 40, 3}));
    // The first and last pixels of the panel art, which fix both its position and its size on the
    // screen.
    EXPECT_EQ(back->GetPixelChecked(kPanelLeft, kPanelTop), panel->GetPixelChecked(0, 0));
    EXPECT_EQ(back->GetPixelChecked(kPanelLeft + 129, kPanelTop + 39),
              panel->GetPixelChecked(129, 39));
    // The top bar of the white 7 (frame pixel 1, 1) of HP, tinted red.
    int red = 0, green = 0, blue = 0;
    Rgb(back, kPanelLeft + 49 + 1, kPanelTop + 4 + 1, red, green, blue);
    EXPECT_GT(red, green + 50);
    EXPECT_EQ(green, blue);
    // The top of the white 2 (frame pixel 2, 1) of MP, tinted yellow.
    Rgb(back, kPanelLeft + 49 + 2, kPanelTop + 17 + 1, red, green, blue);
    // Red and green can be rounded differently in a 16-bit pixel, hence a tolerance of 8, one step
    // of a five-bit channel.
    EXPECT_NEAR(red, green, 8);
    EXPECT_GT(green, blue + 50);

    // The play mode's own player has no whole block: the panel stays empty.
    ShowMember(31);
    // The same two points that showed the tinted HP and MP digits above, (50, 5) and (51, 18),
    // must now show the bare panel art.
    EXPECT_EQ(back->GetPixelChecked(kPanelLeft + 50, kPanelTop + 5), panel->GetPixelChecked(50, 5));
    EXPECT_EQ(back->GetPixelChecked(kPanelLeft + 51, kPanelTop + 18),
              panel->GetPixelChecked(51, 18));
    // The image goes back before the cache itself is released, and only after the last comparison
    // that reads it.
    cache->ReleaseImage(panel);
    ReleaseSpriteCache();
}

}  // namespace
}  // namespace velquin::testing
