/*
 * Draws the party's status panels along the bottom of the screen. The constructor loads the
 * pictures through the sprite cache and gathers plain pointers to them in one art struct, which
 * every panel shares. For each slot with a panel picture, Draw places the panel, reads the
 * member's object handle from a game variable and passes it to DrawStatusBar. That checks that the
 * object is a player, copies its data and draws numbers, gauges, power and item icon at fixed
 * offsets from the panel's corner. Gauges are put together on work surfaces first, so the cached
 * pictures stay whole.
 */
#include "program/world/play/status_bar.h"

#include <algorithm>
#include <cstring>

#include "messages.h"
#include "player_data.h"
#include "program/platform/display/display.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/sprites/sprite_set.h"
#include "program/platform/surfaces/surface.h"
#include "program/world/animations/animation_player.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

constexpr int kSeparatorFrame = 10;
// Three digits at most: larger values and those below 0 are shown clamped.
constexpr int32_t kLargestShown = 999;
constexpr int32_t kFullPower = 100;
constexpr int kWorkSurfaceDepth = 666;

struct Colour {
    uint8_t red, green, blue;
};
constexpr Colour kLowTint{150, 0, 0};
constexpr Colour kHalfTint{150, 150, 0};

// Null for an index past the end, so a digit set without a separator just shows none. Negative
// indexes are not tested; callers pass 0 to 10.
Surface* Frame(const DigitFrames& frames, int index) {
    return index < static_cast<int>(frames.size()) ? frames[index] : nullptr;
}

// Draws one digit frame at x and answers the x after it.
int DrawFrame(Surface* destination, Surface* frame, int x, int y, const Colour* tint) {
    // A missing frame takes up no width, so what follows closes the gap. NumberWidth leaves such
    // frames out in the same way.
    if (frame == nullptr) {
        return x;
    }
    frame->DrawTransparent(destination, x, y, false, 0);
    if (tint != nullptr) {
        frame->DrawTinted(destination, x, y, false,
                          destination->RgbToPixel(tint->red, tint->green, tint->blue));
    }
    return x + frame->width;
}

// The digits of the value clamped to three, without leading zeros; the ones
// digit always.
std::vector<int> ShownDigits(int32_t value) {
    // 1,234 is shown as 999 and -5 as 0.
    const int32_t shown = std::clamp(value, 0, kLargestShown);
    std::vector<int> digits;
    for (int32_t divisor : {100, 10, 1}) {
        const int digit = shown / divisor % 10;
        // Once a digit is kept, later zeros are kept too: 105 gives 1, 0, 5, while 7 gives just 7.
        // The test for divisor 1 lets a value of 0 show its single 0.
        if (!digits.empty() || digit != 0 || divisor == 1) {
            digits.push_back(digit);
        }
    }
    return digits;
}

// Answers the x after the last digit.
int DrawNumber(Surface* destination, const DigitFrames& digits, int32_t value, int x, int y,
               const Colour* tint = nullptr) {
    for (int digit : ShownDigits(value)) {
        x = DrawFrame(destination, Frame(digits, digit), x, y, tint);
    }
    return x;
}

// Must measure the same digits and frames as DrawNumber draws, or right-aligned numbers would miss
// their end.
int NumberWidth(const DigitFrames& digits, int32_t value) {
    int width = 0;
    for (int digit : ShownDigits(value)) {
        if (const Surface* frame = Frame(digits, digit)) {
            width += frame->width;
        }
    }
    return width;
}

// Makes `count` columns from x transparent.
void BlankColumns(Surface* surface, int x, int count) {
    if (count > 0) {
        // The right edge belongs to the rectangle, hence the - 1: 5 columns from 10 are columns 10
        // to 14.
        surface->FillRect(x, 0, x + count - 1, surface->height, 0);
    }
}

const Colour* TintFor(int32_t value, int32_t maximum) {
    // Of a maximum of 100, values up to 25 get the low tint, 26 to 50 the half tint and 51 up
    // none. The divisions round down: of 10, the low tint ends at 2. The low test must come first,
    // as low values pass the other one too.
    if (value <= maximum / 4) {
        return &kLowTint;
    }
    return value <= maximum / 2 ? &kHalfTint : nullptr;
}

// "value / max" at (x, y); the separator sits a row higher.
void DrawStat(Surface* destination, const DigitFrames& digits, int32_t value, int32_t maximum,
              int x, int y) {
    // The tint goes by the real values, not by the clamped ones on screen: 1,500 of 4,000 reads
    // 999 on both sides and still gets the half tint.
    x = DrawNumber(destination, digits, value, x, y, TintFor(value, maximum));
    x = DrawFrame(destination, Frame(digits, kSeparatorFrame), x, y - 1, nullptr);
    DrawNumber(destination, digits, maximum, x, y);
}

// The picture on its work surface with the part from `filled` pixels on
// blanked, for a value of `value` out of `maximum` (0 draws it empty).
void DrawGauge(Surface* destination, Surface* picture, Surface* work, int32_t value,
               int32_t maximum, int x, int y) {
    if (picture == nullptr || work == nullptr) {
        return;
    }
    // A maximum of 0 or less must not reach the clamp, whose bounds would be the wrong way round,
    // or the division. The part is 64 bits wide so that the product with the width cannot
    // overflow.
    const int64_t part = maximum > 0 ? std::clamp<int64_t>(value, 0, maximum) : 0;
    const int filled = maximum > 0 ? static_cast<int>(work->width * part / maximum) : 0;
    // The whole picture is drawn again first, because HP and MP share one work surface and the
    // last gauge has left blank columns there. At 25 of 100 on a surface 60 wide, 15 columns stay
    // and columns 15 to 59 are blanked.
    picture->Draw(work, 0, 0, false, 0);
    BlankColumns(work, filled, work->width - filled);
    work->DrawTransparent(destination, x, y, false, 0);
}

// The power-move item's charge, 0 to 100.
int32_t PowerOf(uint32_t item) {
    // The item answers a message and may give any number; the gauge's widths need 0 to 100.
    return std::clamp(SendMessageToObject(item, msg::kGetStr, 0, 0), 0, kFullPower);
}

// Fills from both ends towards the middle.
void DrawPowerGauge(Surface* destination, const StatusBarArt& art, int32_t power, int x, int y) {
    Surface* work = art.powerWork;
    if (art.power == nullptr || work == nullptr) {
        return;
    }
    // The gap sits in the middle. At power 60 on a surface 50 wide, 30 columns are filled and 20
    // empty; blanking starts at 15 and ends at 34, which leaves 15 columns at each end.
    const int filled = work->width * power / kFullPower;
    const int empty = work->width - filled;
    art.power->Draw(work, 0, 0, false, 0);
    if (power < kFullPower) {
        BlankColumns(work, filled / 2, empty);
    }
    work->DrawTransparent(destination, x, y, false, 0);
}

// The charge right-aligned to end at x, then the sign after it.
void DrawPowerNumber(Surface* destination, const DigitFrames& digits, int32_t power, int x, int y) {
    // Starting left by the number's own width keeps the last digit in place as the charge goes
    // from one digit to three.
    DrawNumber(destination, digits, power, x - NumberWidth(digits, power), y);
    DrawFrame(destination, Frame(digits, kSeparatorFrame), x + 1, y, nullptr);
}

void DrawPower(Surface* destination, const StatusBarArt& art, uint32_t item, int left, int top) {
    const int32_t power = PowerOf(item);
    DrawPowerGauge(destination, art, power, left + 48, top + 31);
    DrawPowerNumber(destination, art.smallDigits, power, left + 90, top + 31);
    // The animation is advanced just while the charge is full; a null answer means there is no
    // frame to draw.
    if (art.powerFlash != nullptr && power >= kFullPower) {
        if (Surface* flash = art.powerFlash->Advance(0)) {
            flash->DrawAdditive(destination, left + 45, top + 31, false);
        }
    }
}

void DrawItemIcon(const PlayerData& data, int left, int top) {
    const InventoryTable* inventories = CurrentWorldTables().inventories;
    InventoryManager* inventory =
        inventories != nullptr ? inventories->Get(data.inventory) : nullptr;
    if (inventory != nullptr) {
        inventory->DrawIcon(data.secondButtonItem, left + 97, top);
    }
}

// Takes sequence 0 in order, so that the position in the list is the digit. The list borrows the
// frames and frees none of them, so the set must stay loaded as long as the list is used.
DigitFrames FramesOf(const SpriteSet* set) {
    DigitFrames frames;
    if (set != nullptr) {
        for (int32_t frame = 0; frame < set->GetFrameCount(0); ++frame) {
            frames.push_back(set->GetFrame(0, frame));
        }
    }
    return frames;
}

// The same size as the picture, which lets the gauges copy it to (0, 0) and take the work
// surface's width as their full length. A null result makes them skip the drawing.
std::unique_ptr<Surface> WorkSurfaceFor(const Surface* picture, Display* display) {
    if (picture == nullptr || display == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Surface>(
        display->CreateSurface(picture->width, picture->height, kWorkSurfaceDepth, 0));
}

// Answers 0 when there is no variable table or no such variable. The bytes are copied because the
// table hands out an untyped pointer.
int32_t SlotMember(const char* variable) {
    const VariableTable* variables = CurrentWorldTables().variables;
    const void* value =
        variables != nullptr ? variables->GetValue(variable, kIntVariable) : nullptr;
    int32_t handle = 0;
    if (value != nullptr) {
        std::memcpy(&handle, value, sizeof(handle));
    }
    return handle;
}

}  // namespace

const PlayerData* PlayerDataOf(uint32_t object) {
    const WorldTables& tables = CurrentWorldTables();
    const GameObject* record = tables.objects != nullptr ? tables.objects->Get(object) : nullptr;
    // The block's size is tested before the cast, so every field read later lies inside the block.
    // The size alone does not tell a player from another object with a large block, hence the
    // class name test below.
    if (record == nullptr || record->privateData == nullptr ||
        record->privateSize < sizeof(PlayerData) || tables.names == nullptr) {
        return nullptr;
    }
    const char* className = tables.names->TextOf(record->className);
    if (className == nullptr || std::strcmp(className, msg::kPlayerClass) != 0) {
        return nullptr;
    }
    // Points into the object's own block, not at a copy; a caller that sends messages while using
    // it should copy the data first, as DrawStatusBar does.
    return static_cast<const PlayerData*>(record->privateData);
}

void DrawStatusBar(Surface* destination, const StatusBarArt& art, uint32_t member, int left,
                   int top) {
    const PlayerData* found = PlayerDataOf(member);
    if (found == nullptr || destination == nullptr) {
        return;
    }
    // A copy: the power item's answer may change the block.
    PlayerData data;
    std::memcpy(&data, found, sizeof(data));
    DrawStat(destination, art.whiteDigits, data.hp, data.maxHp, left + 49, top + 4);
    DrawStat(destination, art.whiteDigits, data.mp, data.maxMp, left + 49, top + 17);
    DrawGauge(destination, art.statLine, art.statLineWork, data.hp, data.maxHp, left + 28,
              top + 15);
    DrawGauge(destination, art.statLine, art.statLineWork, data.mp, data.maxMp, left + 28,
              top + 28);
    // An item of 0 means none: no message is sent and the power gauge is left out.
    if (data.powerMoveItem != 0) {
        DrawPower(destination, art, data.powerMoveItem, left, top);
    }
    DrawNumber(destination, art.whiteDigits, data.level, left + 29, top + 30);
    DrawItemIcon(data, left, top);
}

StatusBar::StatusBar(SpriteCache* cache) : cache_(cache) {
    // Slot 0 is the one that gets a panel picture; the other entries stay null and Draw passes
    // over them.
    panels_[0] = cache_->LoadImage("status bar.pcx", false);
    whiteDigits_ = cache_->LoadSpriteSet("whitenumbers.npx", false);
    smallDigits_ = cache_->LoadSpriteSet("verysmall-numbers.npx", false);
    powerFlash_ = std::make_unique<AnimationPlayer>("power_flash.npx");
    art_.whiteDigits = FramesOf(whiteDigits_);
    art_.smallDigits = FramesOf(smallDigits_);
    art_.statLine = cache_->LoadImage("stat-line.pcx", false);
    art_.power = cache_->LoadImage("power_status.pcx", false);
    // Made after the pictures are loaded, since they take their sizes from them.
    statLineWork_ = WorkSurfaceFor(art_.statLine, cache_->FactoryDisplay());
    powerWork_ = WorkSurfaceFor(art_.power, cache_->FactoryDisplay());
    art_.statLineWork = statLineWork_.get();
    art_.powerWork = powerWork_.get();
    // The art gets the animation just when its sprites were found, so the drawing code has a
    // single pointer to test.
    if (powerFlash_->HasSpriteSet()) {
        art_.powerFlash = powerFlash_.get();
    }
}

// Gives back to the cache what the constructor took and got. The work surfaces and the flash
// animation belong to unique_ptrs, which free them after this body has run.
StatusBar::~StatusBar() {
    for (Surface* panel : panels_) {
        if (panel != nullptr) {
            cache_->ReleaseImage(panel);
        }
    }
    for (SpriteSet* digits : {whiteDigits_, smallDigits_}) {
        if (digits != nullptr) {
            cache_->ReleaseSpriteSet(digits);
        }
    }
    for (Surface* picture : {art_.statLine, art_.power}) {
        if (picture != nullptr) {
            cache_->ReleaseImage(picture);
        }
    }
}

void StatusBar::Draw(Surface* backBuffer, int players) {
    for (int slot = 0; slot < kPanelSlots; ++slot) {
        Surface* panel = panels_[slot];
        if (panel == nullptr) {
            continue;
        }
        // Centres the panels at equal steps, 20 pixels to the left: on a width of 640 one player
        // puts slot 0 at 300, and three put slots 0 and 1 at 140 and 300. The max keeps a count of
        // -1 from making the divisor 0.
        const int cx = (slot + 1) * backBuffer->width / (std::max(players, 0) + 1) - 20;
        // The centre of the panel: 40 rows high on a screen of 480, it lies at 458, which leaves 2
        // rows free below.
        const int cy = backBuffer->height - panel->height / 2 - 2;
        panel->DrawTransparent(backBuffer, cx, cy, true, 0);
        // The panel was drawn around its centre, but its contents are placed from the top left
        // corner.
        DrawStatusBar(backBuffer, art_, static_cast<uint32_t>(SlotMember(kSlotVariables[slot])),
                      cx - panel->width / 2, cy - panel->height / 2);
    }
}

}  // namespace velquin
