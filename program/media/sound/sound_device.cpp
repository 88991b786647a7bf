#include "program/media/sound/sound_device.h"

#include <algorithm>

#include "os/system/debug_log.h"

namespace velquin {
namespace {

// Decoded effects kept between requests: the sample's twenty fit many times over.
constexpr size_t kCacheBytes = 16 * 1024 * 1024;

SoundDevice* shared = nullptr;

}  // namespace

int32_t OneShotPan(int32_t flags) {
    int32_t pan = 0;
    if (flags & kOneShotLeft) {
        pan = -75;
    }
    if (flags & kOneShotRight) {
        pan = 75;
    }
    return pan;
}

SoundDevice::SoundDevice() : ready_(os::SharedMixer().IsReady()), cache_(kCacheBytes) {}

SoundDevice* SoundDevice::Acquire() {
    if (shared == nullptr) {
        shared = new SoundDevice();
    }
    ++shared->users_;
    return shared;
}

void SoundDevice::Release() {
    if (shared != nullptr && --shared->users_ <= 0) {
        delete shared;
        shared = nullptr;
    }
}

SoundDevice* SoundDevice::Shared() {
    return shared;
}

void SoundDevice::SetVolume(int32_t volume) {
    volume_ = std::clamp(volume, 0, 100);
}

std::shared_ptr<const WaveSamples> SoundDevice::Samples(std::string_view path, int32_t& code) {
    return cache_.Get(path, code);
}

void SoundDevice::PlayOneShot(std::string_view path, int32_t flags) {
    auto sound = std::make_unique<WaveSound>();
    if (!sound->Load(path, this)) {
        // The reader names the file of a bad sound itself.
        if (!ready_) {
            os::DebugLog("%.*s: not played: no sound device", static_cast<int>(path.size()),
                         path.data());
        }
        return;
    }
    sound->SetPan(OneShotPan(flags));
    const WaveSound* played = sound.get();
    // Runs from the mixer's events on the game thread, after the sound's last frame.
    sound->SetOnEnd([this, played] { Forget(played); });
    if (!sound->Play(false)) {
        return;
    }
    if (oneShots_.size() >= kMostOneShots) {
        oneShots_.pop_front();
    }
    oneShots_.push_back(std::move(sound));
}

void SoundDevice::Forget(const WaveSound* sound) {
    std::erase_if(oneShots_,
                  [sound](const std::unique_ptr<WaveSound>& held) { return held.get() == sound; });
}

}  // namespace velquin
