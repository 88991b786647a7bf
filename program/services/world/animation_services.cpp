// The animation services: handles of the current animation table, images of
// the current image table. A handle without entry answers 0 (false) or does
// nothing.
#include "program/services/table/program_services.h"
#include "program/world/animations/animation_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

Animation* CurrentAnimation(uint32_t animation) {
    AnimationTable* animations = CurrentWorldTables().animations;
    return animations != nullptr ? animations->Get(animation) : nullptr;
}

}  // namespace

uint32_t services::CreateAnimation(const char* file) {
    AnimationTable* animations = CurrentWorldTables().animations;
    if (animations == nullptr) {
        return 0;
    }
    std::unique_ptr<Animation> animation = Animation::Create(file);
    if (animation == nullptr) {
        return 0;
    }
    animation->PreloadFrames();
    return animations->Add(std::move(animation));
}

void services::ReloadAnimation(uint32_t animation, const char* file) {
    if (Animation* entry = CurrentAnimation(animation)) {
        entry->Load(file);
        entry->PreloadFrames();
    }
}

void services::ReleaseAnimation(uint32_t animation) {
    if (AnimationTable* animations = CurrentWorldTables().animations) {
        animations->Remove(animation);
    }
}

uint32_t services::GetAnimationImage(uint32_t animation, int32_t sequence) {
    Animation* entry = CurrentAnimation(animation);
    return entry != nullptr ? entry->Advance(sequence) : 0;
}

uint32_t services::GetAnimationFrameImage(uint32_t animation, int32_t sequence, int32_t frame) {
    Animation* entry = CurrentAnimation(animation);
    return entry != nullptr ? entry->GetFrameImage(sequence, frame) : 0;
}

void services::ResetAnimation(uint32_t animation, int32_t sequence) {
    if (Animation* entry = CurrentAnimation(animation)) {
        entry->Restart(sequence);
    }
}

void services::SetAnimationDelay(uint32_t animation, float milliseconds) {
    if (Animation* entry = CurrentAnimation(animation)) {
        entry->SetFrameDelay(milliseconds);
    }
}

int32_t services::GetAnimationFrameCount(uint32_t animation, int32_t sequence) {
    const Animation* entry = CurrentAnimation(animation);
    return entry != nullptr ? entry->Player().GetFrameCount(sequence) : 0;
}

int32_t services::GetAnimationCurrentFrame(uint32_t animation, int32_t sequence) {
    const Animation* entry = CurrentAnimation(animation);
    return entry != nullptr ? entry->Player().GetCurrentFrame(sequence) : 0;
}

// Nothing is left to play of a set that never loaded, nor of a sequence outside
// it: both count as done, so that a caller waiting for the end goes on.
bool services::IsAnimationDone(uint32_t animation, int32_t sequence) {
    const Animation* entry = CurrentAnimation(animation);
    if (entry == nullptr) {
        return false;
    }
    const AnimationPlayer& player = entry->Player();
    const bool playable = sequence >= 0 && sequence < player.GetSequenceCount();
    return !playable || player.IsFinished(sequence);
}

}  // namespace velquin
