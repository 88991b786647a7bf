/*
 * Plays the sequences of a sprite set against the system tick count, keeping a current frame and a
 * finished mark for each sequence. Load sizes those arrays to the set, and Advance moves one
 * sequence on and returns its picture. The sequences share one tick and one delay, so a step in
 * one restarts the wait of the others.
 */
#include "program/world/animations/animation_player.h"

#include "os/system/clock.h"
#include "program/core/platform_state.h"
#include "program/platform/sprites/sprite_cache.h"

namespace velquin {

AnimationPlayer::AnimationPlayer() : cache_(AcquireSpriteCache(Platform().memoryDisplay)) {
    ResetTimer();
}

AnimationPlayer::AnimationPlayer(std::string_view name) : AnimationPlayer() {
    Load(name);
    // Starts the wait again after loading, so that load time does not count towards the first
    // frame.
    ResetTimer();
}

AnimationPlayer::~AnimationPlayer() {
    // Goes through cache_, so it comes before the hold on the cache is given up.
    ReleaseSpriteSet();
    ReleaseSpriteCache();
}

void AnimationPlayer::Load(std::string_view name) {
    ReleaseSpriteSet();
    set_ = cache_->LoadSpriteSet(name, false);
    fileName_ = name;
    // The arrays keep their old contents here, but HoldsSequence answers false without a set, so
    // they are not read.
    if (set_ == nullptr) {
        currentImage_ = nullptr;
        frameDelay_ = 0;
        return;
    }
    currentImage_ = set_->GetFrame(0, 0);
    frameDelay_ = set_->GetFrameTime();
    const auto sequences = static_cast<size_t>(set_->GetSequenceCount());
    frames_.assign(sequences, 0);
    finished_.assign(sequences, 0);
}

void AnimationPlayer::ReleaseSpriteSet() {
    if (set_ != nullptr) {
        cache_->ReleaseSpriteSet(set_);
        set_ = nullptr;
    }
}

void AnimationPlayer::ResetTimer() {
    lastTick_ = os::GetTickCount();
}

void AnimationPlayer::Restart(int32_t sequence) {
    if (set_ == nullptr) {
        return;
    }
    if (HoldsSequence(sequence)) {
        frames_[static_cast<size_t>(sequence)] = 0;
        finished_[static_cast<size_t>(sequence)] = 0;
    }
    ResetTimer();
}

Surface* AnimationPlayer::Advance(int32_t sequence, int32_t* frame) {
    if (!HoldsSequence(sequence)) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(sequence);
    int32_t& current = frames_[index];
    finished_[index] = 0;
    const uint32_t now = os::GetTickCount();
    // The unsigned difference stays right when the tick count wraps. A late call still moves one
    // frame: with a delay of 100 and 250 elapsed, the other 150 are dropped.
    if (static_cast<float>(now - lastTick_) >= frameDelay_) {
        // With 3 frames, a step from frame 2 gives 3, which becomes 0 and sets the mark; the next
        // Advance clears it.
        if (++current >= set_->GetFrameCount(sequence)) {
            current = 0;
            finished_[index] = 1;
        }
        lastTick_ = now;
    }
    currentImage_ = set_->GetFrame(sequence, current);
    if (frame != nullptr) {
        *frame = current;
    }
    return currentImage_;
}

Surface* AnimationPlayer::GetFrameImage(int32_t sequence, int32_t frame) const {
    return set_ != nullptr ? set_->GetFrame(sequence, frame) : nullptr;
}

const char* AnimationPlayer::GetFrameName(int32_t sequence, int32_t frame) const {
    return set_ != nullptr ? set_->GetFrameName(sequence, frame) : nullptr;
}

int32_t AnimationPlayer::GetSequenceCount() const {
    return set_ != nullptr ? set_->GetSequenceCount() : 0;
}

int32_t AnimationPlayer::GetFrameCount(int32_t sequence) const {
    return set_ != nullptr ? set_->GetFrameCount(sequence) : 0;
}

int32_t AnimationPlayer::GetCurrentFrame(int32_t sequence) const {
    return HoldsSequence(sequence) ? frames_[static_cast<size_t>(sequence)] : 0;
}

bool AnimationPlayer::IsFinished(int32_t sequence) const {
    return HoldsSequence(sequence) && finished_[static_cast<size_t>(sequence)] != 0;
}

bool AnimationPlayer::HoldsSequence(int32_t sequence) const {
    return set_ != nullptr && sequence >= 0 && sequence < set_->GetSequenceCount();
}

}  // namespace velquin
