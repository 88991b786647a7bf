// The sound effects' shared device: the effects volume and on/off switch, the
// cache of decoded effects, and the one-shots that the engine services play.
// One instance with a use count; it plays on the program's shared mixer and
// is ready when that mixer is. The game's one thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>

#include "program/media/sound/sample_cache.h"
#include "program/media/sound/wave_sound.h"

namespace velquin {

// The one-shots that may sound at once; a new one beyond them ends the oldest.
inline constexpr size_t kMostOneShots = 32;

// One-shot flags: bit 0 pans to the left, bit 1 to the right (it wins).
inline constexpr int32_t kOneShotLeft = 1;
inline constexpr int32_t kOneShotRight = 2;

// The pan (-100 to 100) of a one-shot with these flags.
int32_t OneShotPan(int32_t flags);

class SoundDevice {
  public:
    // Makes the device on first use (volume 100, enabled); each call counts
    // one more user.
    static SoundDevice* Acquire();
    // One user less; at none the device, its one-shots and its cache go.
    static void Release();
    // The device while it has users, else null.
    static SoundDevice* Shared();

    bool IsReady() const { return ready_; }
    // Percent, 0 to 100 (clamped); sounds take it when they are loaded.
    int32_t Volume() const { return volume_; }
    void SetVolume(int32_t volume);
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The decoded samples of a game file, or null with the reader's code.
    std::shared_ptr<const WaveSamples> Samples(std::string_view path, int32_t& code);

    // Plays the file once with the flags' pan and keeps it until it has
    // played out. One that cannot be played is freed at once; one that cannot
    // be made writes one debug-log line naming the file.
    void PlayOneShot(std::string_view path, int32_t flags);
    size_t OneShotCount() const { return oneShots_.size(); }

  private:
    SoundDevice();
    ~SoundDevice() = default;
    void Forget(const WaveSound* sound);

    int32_t volume_ = 100;
    bool ready_ = false;
    bool enabled_ = true;
    int users_ = 0;
    SampleCache cache_;
    std::list<std::unique_ptr<WaveSound>> oneShots_;  // the oldest first
};

}  // namespace velquin
