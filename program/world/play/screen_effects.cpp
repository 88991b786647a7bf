/*
 * Lays a timed fade and a colour tint over a frame that is already drawn. Setting a fade stores
 * just its mode and start tick; each Draw works the strength out anew from the time passed, so a
 * slow frame rate does not lengthen it. The strength becomes a grey that fills an off-screen
 * picture, which is subtracted from the frame for black and added to it for white. A fade in ends
 * itself during Draw, while a fade out stays at full strength until another mode is set.
 */
#include "program/world/play/screen_effects.h"

#include <algorithm>

#include "program/platform/display/display.h"
#include "program/platform/surfaces/surface.h"

namespace velquin {
namespace {

bool IsFadeOut(int32_t mode) {
    return mode == kFadeToWhite || mode == kFadeToBlack;
}

bool IsFadeIn(int32_t mode) {
    return mode == kFadeInFromWhite || mode == kFadeInFromBlack;
}

bool FadesToBlack(int32_t mode) {
    return mode == kFadeToBlack || mode == kFadeInFromBlack;
}

}  // namespace

// From the elapsed time alone, so that the level does not wrap on a clock that
// has run for hours.
uint32_t FadeLevel(uint32_t now, uint32_t start) {
    // Unsigned subtraction gives the right time even when the tick count has wrapped past zero.
    // After 500 ms the level is 500 * 255 / 1000 = 127; from 1,000 ms on it stays 255.
    return std::min(now - start, kFadeTime) * 255 / kFadeTime;
}

// Without a display or back buffer there is no fade picture: fades are then skipped, but the tint
// is still drawn.
ScreenEffects::ScreenEffects(Display* display) {
    Surface* backBuffer = display != nullptr ? display->GetBackBuffer() : nullptr;
    if (backBuffer != nullptr) {
        fadeSurface_.reset(
            display->CreateSurface(backBuffer->width, backBuffer->height, kCurrentDepth, 0));
    }
}

// Defined here, where Surface is a complete type, as the unique_ptr needs to delete it; the header
// just declares the class.
ScreenEffects::~ScreenEffects() = default;

void ScreenEffects::FadeOut(bool toBlack, uint32_t now) {
    SetFade(toBlack ? kFadeToBlack : kFadeToWhite, now);
}

void ScreenEffects::FadeIn(bool fromBlack, uint32_t now) {
    SetFade(fromBlack ? kFadeInFromBlack : kFadeInFromWhite, now);
    // White is the strength a fade in starts from, 255 - 0.
    if (fadeSurface_ != nullptr) {
        FillFade(fadeSurface_->RgbToPixel(255, 255, 255));
    }
}

// Callers make sure that the fade picture exists. The colour is empty at first and so differs from
// any value, which makes the first call clear the picture.
void ScreenEffects::FillFade(uint32_t colour) {
    if (fadeColour_ != colour) {
        fadeSurface_->Clear(colour);
        fadeColour_ = colour;
    }
}

void ScreenEffects::FillFadeGrey(const Surface& backBuffer, uint32_t level) {
    const auto grey = static_cast<uint8_t>(level);
    FillFade(backBuffer.RgbToPixel(grey, grey, grey));
}

void ScreenEffects::SetFade(int32_t mode, uint32_t start) {
    fadeMode_ = std::clamp<int32_t>(mode, kFadeNone, kFadeInFromBlack);
    fadeStart_ = start;
}

// Tells whether time is still running, not whether a fade is visible: a finished fade out answers
// false here and is still drawn.
bool ScreenEffects::IsFading(uint32_t now) const {
    return fadeMode_ != kFadeNone && now - fadeStart_ <= kFadeTime;
}

void ScreenEffects::SetTint(bool on, uint8_t red, uint8_t green, uint8_t blue) {
    tintOn_ = on;
    tintRed_ = red;
    tintGreen_ = green;
    tintBlue_ = blue;
}

void ScreenEffects::Draw(Surface* backBuffer, uint32_t now) {
    if (backBuffer == nullptr) {
        return;
    }
    DrawFade(backBuffer, now);
    if (tintOn_) {
        backBuffer->FillRectHalf(0, 0, backBuffer->width, backBuffer->height,
                                 backBuffer->RgbToPixel(tintRed_, tintGreen_, tintBlue_));
    }
}

void ScreenEffects::DrawFade(Surface* backBuffer, uint32_t now) {
    if (fadeSurface_ == nullptr || fadeMode_ == kFadeNone) {
        return;
    }
    const uint32_t level = FadeLevel(now, fadeStart_);
    if (IsFadeOut(fadeMode_)) {
        FillFadeGrey(*backBuffer, level);
    } else if (IsFadeIn(fadeMode_)) {
        // Ends as IsFading says: once more than the fade time has passed.
        if (now - fadeStart_ > kFadeTime) {
            fadeMode_ = kFadeNone;
            return;
        }
        // Runs the other way: after 200 ms the level is 51 and the grey 204. At exactly 1,000 ms
        // the grey is 0, which leaves the frame as it is.
        FillFadeGrey(*backBuffer, 255 - level);
    } else {
        return;
    }
    // The fade picture holds its one grey: the blend need not read it.
    if (FadesToBlack(fadeMode_)) {
        // The colour has a value here, since both ways to this point have just gone through
        // FillFadeGrey.
        fadeSurface_->DrawSubtractiveOfColour(backBuffer, 0, 0, *fadeColour_);
    } else {
        fadeSurface_->DrawAdditiveOfColour(backBuffer, 0, 0, *fadeColour_);
    }
}

}  // namespace velquin
