// The play mode's screen effects, drawn over the frame: a fade to or from
// black or white over 1,000 ms, a half-strength tint and the shake flags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace velquin {

class Display;
class Surface;

enum : int32_t {
    kFadeNone = 0,
    kFadeToWhite = 1,
    kFadeInFromWhite = 2,
    kFadeToBlack = 3,
    kFadeInFromBlack = 4,
};

inline constexpr uint32_t kFadeTime = 1000;

enum : int32_t {
    kShakeX = 1,
    kShakeY = 2,
};

// 0 at the fade start up to 255 after kFadeTime ms.
uint32_t FadeLevel(uint32_t now, uint32_t start);

class ScreenEffects {
  public:
    // The fade picture is as large as the display's back buffer.
    explicit ScreenEffects(Display* display);
    ~ScreenEffects();
    ScreenEffects(const ScreenEffects&) = delete;
    ScreenEffects& operator=(const ScreenEffects&) = delete;

    void FadeOut(bool toBlack, uint32_t now);
    void FadeIn(bool fromBlack, uint32_t now);
    // True from the fade start until more than kFadeTime ms have passed.
    bool IsFading(uint32_t now) const;
    void SetTint(bool on, uint8_t red, uint8_t green, uint8_t blue);
    void SetShake(int32_t flags) { shake_ = flags; }

    // The fade and then the tint onto the back buffer; a fade in that has run
    // its time ends here.
    void Draw(Surface* backBuffer, uint32_t now);

    int32_t FadeMode() const { return fadeMode_; }
    uint32_t FadeStart() const { return fadeStart_; }
    // A mode outside 0 to 4 is taken as the nearest of them.
    void SetFade(int32_t mode, uint32_t start);
    int32_t Shake() const { return shake_; }
    bool TintOn() const { return tintOn_; }
    uint8_t TintRed() const { return tintRed_; }
    uint8_t TintGreen() const { return tintGreen_; }
    uint8_t TintBlue() const { return tintBlue_; }

  private:
    void DrawFade(Surface* backBuffer, uint32_t now);
    // Clears the fade picture to the colour unless it holds that colour
    // already: a fade level lasts for several frames, and a fade out at full
    // strength for as long as it is shown.
    void FillFade(uint32_t colour);
    void FillFadeGrey(const Surface& backBuffer, uint32_t level);

    std::unique_ptr<Surface> fadeSurface_;
    // The colour the whole fade picture holds, when it holds one.
    std::optional<uint32_t> fadeColour_;
    int32_t fadeMode_ = kFadeNone;
    uint32_t fadeStart_ = 0;
    bool tintOn_ = false;
    uint8_t tintRed_ = 0;
    uint8_t tintGreen_ = 0;
    uint8_t tintBlue_ = 0;
    int32_t shake_ = 0;
};

}  // namespace velquin
