// An animation as plug-ins hold it: a player over a sprite set, and the image
// handles of the frames shown so far, registered in the current image table
// on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "program/world/animations/animation_player.h"

namespace velquin {

class Animation {
  public:
    Animation() = default;
    // The frame images go from the current image table.
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // An animation of the named sprite set, or null when no such set loads.
    static std::unique_ptr<Animation> Create(const char* name);

    // A null or empty name does nothing; otherwise the player loads the name
    // and the frame images held so far go.
    void Load(const char* name);
    // Registers the image of every frame.
    void PreloadFrames();
    // The image handle of the frame due now; 0 without one.
    uint32_t Advance(int32_t sequence);
    // The image handle of the frame, without timing; 0 outside the set.
    uint32_t GetFrameImage(int32_t sequence, int32_t frame);
    void Restart(int32_t sequence);
    // Negative delays (and not-a-number) are ignored.
    void SetFrameDelay(float milliseconds);

    const AnimationPlayer& Player() const { return player_; }

    struct FrameImage {
        uint32_t handle = 0;
        // The picture the record at the handle holds while it is this frame's.
        const Surface* picture = nullptr;
    };

  private:
    void DeleteFrameImages();

    AnimationPlayer player_;
    std::vector<std::vector<FrameImage>> frameImages_;
};

}  // namespace velquin
