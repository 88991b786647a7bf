// Frame timing over a sprite set: each sequence has its own current frame,
// and the frame moves on when the frame delay has passed on the tick clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

class SpriteCache;
class SpriteSet;
class Surface;

class AnimationPlayer {
  public:
    // Holds the sprite cache from here to the destructor; the timer starts now.
    AnimationPlayer();
    // Loads the set, then starts the timer.
    explicit AnimationPlayer(std::string_view name);
    ~AnimationPlayer();
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // Gives the set held back and loads the named one through the sprite cache;
    // the name is kept either way. A set that loads starts every sequence at
    // frame 0 and takes its frame time as the delay; otherwise the delay is 0.
    void Load(std::string_view name);
    void ResetTimer();
    // Frame and finished mark of the sequence back to 0 (a sequence outside
    // the set keeps nothing to reset); with a set, the timer starts again.
    void Restart(int32_t sequence);
    // The image of the frame due now; null without a set or for a sequence
    // outside it, which changes nothing. One timer serves every sequence.
    Surface* Advance(int32_t sequence, int32_t* frame = nullptr);

    // Null or 0 outside the set.
    Surface* GetFrameImage(int32_t sequence, int32_t frame) const;
    const char* GetFrameName(int32_t sequence, int32_t frame) const;
    int32_t GetSequenceCount() const;
    int32_t GetFrameCount(int32_t sequence) const;
    int32_t GetCurrentFrame(int32_t sequence) const;
    // Set only by the call that wrapped the sequence, until the next call for it.
    bool IsFinished(int32_t sequence) const;

    void ReleaseSpriteSet();

    bool HasSpriteSet() const { return set_ != nullptr; }
    const std::string& GetFileName() const { return fileName_; }
    Surface* GetCurrentImage() const { return currentImage_; }
    float GetFrameDelay() const { return frameDelay_; }
    void SetFrameDelay(float milliseconds) { frameDelay_ = milliseconds; }

  private:
    bool HoldsSequence(int32_t sequence) const;

    SpriteCache* cache_;
    SpriteSet* set_ = nullptr;
    std::vector<int32_t> frames_;
    std::vector<uint8_t> finished_;
    uint32_t lastTick_ = 0;
    std::string fileName_;
    Surface* currentImage_ = nullptr;
    float frameDelay_ = 0;
};

}  // namespace velquin
