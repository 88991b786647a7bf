/*
 * Plays one sound through a mixer voice of its own, filled from samples the device hands out. Load
 * has to succeed first, because the playing and setting calls return false while there is no
 * voice. Volume and pan are stored as hundredths of a decibel, and a change to either works out
 * both sides' gains anew.
 */
#include "program/media/sound/wave_sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "program/media/sound/sound_device.h"

namespace velquin {
namespace {

constexpr int32_t kFullVolume = 0;

float GainOf(int32_t attenuation) {
    // The silent level needs its own case, as the power would still give 0.00001 at -10000.
    if (attenuation <= kSilentVolume) {
        return 0.0f;
    }
    // Hundredths of a decibel: 2000 of them are a factor of 10 in amplitude.
    return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

}  // namespace

StereoGains SoundGains(int32_t volume, int32_t pan) {
    volume = std::clamp(volume, kSilentVolume, kFullVolume);
    pan = std::clamp(pan, kPanLeft, kPanRight);
    // Pan only ever lowers one side: volume 0 with pan 2000 gives 0.1 on the left and 1 on the
    // right.
    return {GainOf(volume - std::max(pan, 0)), GainOf(volume + std::min(pan, 0))};
}

bool WaveSound::Load(std::string_view path, SoundDevice* device) {
    Reset();
    device_ = device;
    path_ = path;
    if (device == nullptr || !device->IsReady()) {
        return false;
    }
    std::shared_ptr<const WaveSamples> samples = device->Samples(path, lastError_);
    if (samples == nullptr) {
        return false;
    }
    std::unique_ptr<os::Voice> voice =
        os::SharedMixer().CreateVoice(samples->format, samples->bytes.size());
    // The voice stays local until it is filled, so a failed write frees it and leaves the sound
    // unloaded.
    if (voice == nullptr || !voice->Write(0, samples->bytes.data(), samples->bytes.size())) {
        lastError_ = kWaveNoMemory;
        return false;
    }
    voice_ = std::move(voice);
    // The product needs 64 bits: 5000000 bytes x 1000 no longer fits in 32. At 176400 bytes per
    // second that is 28344 ms.
    lengthMs_ = static_cast<uint32_t>(uint64_t{samples->bytes.size()} * 1000 /
                                      samples->format.avgBytesPerSec);
    pan_ = 0;
    // Comes after the voice is in place, since SetVolume refuses without one.
    SetVolume(device->Volume());
    return true;
}

bool WaveSound::Play(bool loop) {
    if (voice_ == nullptr || device_ == nullptr || !device_->IsEnabled()) {
        return false;
    }
    looping_ = loop;
    voice_->Play(loop);
    return true;
}

bool WaveSound::Stop() {
    if (voice_ == nullptr) {
        return false;
    }
    looping_ = false;
    voice_->Stop();
    return true;
}

bool WaveSound::SetVolume(int32_t volume) {
    if (voice_ == nullptr) {
        return false;
    }
    // 100 becomes 0, 75 becomes -2500 and 0 becomes -10000. Values beyond the range are clamped
    // later, in SoundGains.
    volume_ = (volume - 100) * 100;
    ApplyGains();
    return true;
}

bool WaveSound::SetPan(int32_t pan) {
    if (voice_ == nullptr) {
        return false;
    }
    pan_ = pan * 100;
    ApplyGains();
    return true;
}

bool WaveSound::SetFrequency(uint32_t framesPerSecond) {
    return voice_ != nullptr && voice_->SetFrequency(framesPerSecond);
}

bool WaveSound::SetOnEnd(std::function<void()> receiver) {
    if (voice_ == nullptr) {
        return false;
    }
    voice_->SetOnEnd(std::move(receiver));
    return true;
}

// Assigning an empty sound frees the voice through its unique_ptr and clears the device and last
// error too.
void WaveSound::Reset() {
    *this = WaveSound();
}

// The caller must have checked that there is a voice.
void WaveSound::ApplyGains() {
    const StereoGains gains = SoundGains(volume_, pan_);
    voice_->SetGains(gains.left, gains.right);
}

}  // namespace velquin
