// The damage number: the short-lived number that rises above a player or a
// monster that has just taken damage, flashing at first, on the top layer of
// its map. Made at run time only; it answers no messages.
#include <cstdint>
#include <initializer_list>

#include "os/system/clock.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

struct DamageNumberBlock {
    float x;
    float y;
    int32_t layer;  // the map's top layer when it was made
    int32_t rise;   // pixels risen
    int32_t value;
    uint32_t startTick;
    uint8_t spark;
    uint32_t digits;  // the number's own digits
    uint32_t flash;   // the flashing digits of its first moments
    uint32_t burst;   // the spark behind it
};

enum Param : size_t { kXPos, kYPos, kValue, kDigitsFile, kSpark };

constexpr const char* kFlashDigits = "FlashNumbers01.npx";
constexpr const char* kSparkBurst = "hit-thing.npx";

constexpr uint32_t kLifetime = 1500;
constexpr uint32_t kFastRiseEnd = 750;
constexpr uint32_t kFadeStart = 1250;
constexpr uint32_t kFlashEnd = 400;
constexpr uint32_t kSecondPassStart = 200;
constexpr uint32_t kSparkEnd = 150;
constexpr int32_t kFastRise = 2;
constexpr int32_t kSlowRise = 1;
constexpr int32_t kPlainDraw = 1;
constexpr int32_t kFadedDraw = 2;
constexpr int32_t kSparkDraw = 5;
constexpr int32_t kSparkSequence = 1;
// Values from here on take the bolder digits.
constexpr int32_t kBoldFrom = 100;

void Queue(const GameObject* object, uint32_t image, int32_t x, int32_t y, int32_t layer,
           int32_t kind) {
    if (image != 0) {
        Services(object).QueueSprites(1, &image, &x, &y, x, y, layer, kind, 0);
    }
}

// The highest place value shown: at least the hundreds, and more for a value
// too large for three places, so that every digit of it shows.
int32_t HighestPlace(int32_t value) {
    int32_t place = 100;
    while (value / place >= 10) {
        place *= 10;
    }
    return place;
}

// The value's digits from the left, leading zeros left out, each frame d of
// the animation's sequence, moving right by the width of each.
void QueueDigits(const GameObject* object, const DamageNumberBlock& block, uint32_t animation,
                 int32_t kind) {
    const EngineServices& services = Services(object);
    const int32_t value = block.value > 0 ? block.value : 0;
    const int32_t sequence = value >= kBoldFrom ? 1 : 0;
    const int32_t y = static_cast<int32_t>(block.y) - block.rise;
    int32_t x = static_cast<int32_t>(block.x);
    int32_t left = value;
    bool drawn = false;
    for (int32_t place = HighestPlace(value); place > 0; place /= 10) {
        const int32_t digit = left / place;
        left -= digit * place;
        if (digit == 0 && !drawn && place > 1) {
            continue;
        }
        drawn = true;
        const uint32_t image = services.GetAnimationFrameImage(animation, sequence, digit);
        Queue(object, image, x, y, block.layer, kind);
        x += services.GetImageWidth(image);
    }
}

}  // namespace

VELQUIN_EXPORT void CreateDamageNum(GameObject* object, const CreateParam* params) {
    SetUpRecord(object, "DamageNum", "DamageNumbers", nullptr);
    auto* block = AllocateBlock<DamageNumberBlock>(object);
    if (block == nullptr) {
        return;
    }
    const EngineServices& services = Services(object);
    block->x = static_cast<float>(ParamInt(params, kXPos));
    block->y = static_cast<float>(ParamInt(params, kYPos));
    block->layer = services.GetLayerCount(object->map);
    block->value = ParamInt(params, kValue);
    block->startTick = os::GetTickCount();
    block->spark = ParamInt(params, kSpark) != 0 ? 1 : 0;
    const char* digits = ParamText(params, kDigitsFile);
    block->digits = digits != nullptr ? services.CreateAnimation(digits) : 0;
    block->flash = services.CreateAnimation(kFlashDigits);
    block->burst = services.CreateAnimation(kSparkBurst);
}

VELQUIN_EXPORT void CalcDamageNum(GameObject* object) {
    auto* block = BlockOf<DamageNumberBlock>(object);
    if (block == nullptr || !IsOnShownMap(object)) {
        return;
    }
    const uint32_t age = os::GetTickCount() - block->startTick;
    if (age > kLifetime) {
        Services(object).DestroyObject(object->handle);
        return;
    }
    block->rise += age <= kFastRiseEnd ? kFastRise : kSlowRise;
    if (age < kSparkEnd && block->spark != 0) {
        const uint32_t spark =
            Services(object).GetAnimationFrameImage(block->burst, kSparkSequence, 0);
        Queue(object, spark, static_cast<int32_t>(block->x), static_cast<int32_t>(block->y),
              block->layer, kSparkDraw);
    }
    const int32_t kind = age > kFadeStart ? kFadedDraw : kPlainDraw;
    QueueDigits(object, *block, age < kFlashEnd ? block->flash : block->digits, kind);
    if (age > kSecondPassStart && age < kFlashEnd) {
        QueueDigits(object, *block, block->digits, kFadedDraw);
    }
}

VELQUIN_EXPORT void DestroyDamageNum(GameObject* object) {
    if (const auto* block = BlockOf<DamageNumberBlock>(object)) {
        const EngineServices& services = Services(object);
        for (uint32_t animation : {block->digits, block->flash, block->burst}) {
            services.ReleaseAnimation(animation);
        }
    }
    TearDownRecord(object);
}

}  // namespace velquin::standard
