// One sound effect: a WAV file's samples (through the device's cache) copied
// into a mixer voice of its own, played once or looping, with a volume, a pan
// and a frequency. A sound that is not loaded answers false to everything.
// The game's one thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "os/audio/mixer.h"

namespace velquin {

class SoundDevice;

// Attenuations in hundredths of a decibel, as the system's sound buffers take
// them: a volume of 0 is the sound as it is and -10000 silence; a pan below 0
// lowers the right side by as much, above 0 the left side.
inline constexpr int32_t kSilentVolume = -10000;
inline constexpr int32_t kPanLeft = -10000;
inline constexpr int32_t kPanRight = 10000;

struct StereoGains {
    float left = 1;
    float right = 1;
};

// The mixer's linear gains for a volume and a pan (each clamped to its range);
// a side lowered by 10000 or more is silent.
StereoGains SoundGains(int32_t volume, int32_t pan);

class WaveSound {
  public:
    WaveSound() = default;
    WaveSound(const WaveSound&) = delete;
    WaveSound& operator=(const WaveSound&) = delete;
    WaveSound& operator=(WaveSound&&) = default;

    // Reads the file into a voice of the device's mixer, at pan 0 and the
    // device's volume. False when the device is missing or not ready, or the
    // file is not a sound the mixer plays (its code in LastError).
    bool Load(std::string_view path, SoundDevice* device);
    // From where it stopped; only while the device is enabled.
    bool Play(bool loop);
    bool Stop();
    // Percent, 0 to 100: 100 is the sound as it is, 50 lowers it by 50 dB, 0 is silent.
    bool SetVolume(int32_t volume);
    // -100 (left) to 100 (right).
    bool SetPan(int32_t pan);
    bool SetFrequency(uint32_t framesPerSecond);
    // Run on the game thread when a sound played once reaches its end.
    bool SetOnEnd(std::function<void()> receiver);
    // Stops and frees the voice and forgets the file.
    void Reset();

    bool IsLoaded() const { return voice_ != nullptr; }
    bool IsLooping() const { return looping_; }
    bool IsPlaying() const { return voice_ != nullptr && voice_->IsPlaying(); }
    int32_t LastError() const { return lastError_; }
    uint32_t LengthMs() const { return lengthMs_; }
    const std::string& Path() const { return path_; }

  private:
    void ApplyGains();

    bool looping_ = false;
    int32_t lastError_ = 0;
    SoundDevice* device_ = nullptr;
    std::unique_ptr<os::Voice> voice_;
    uint32_t lengthMs_ = 0;
    int32_t volume_ = 0;  // hundredths of a decibel
    int32_t pan_ = 0;     // hundredths of a decibel
    std::string path_;
};

}  // namespace velquin
