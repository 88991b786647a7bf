// The mixer's inside: the state of each source and the summing of a block of
// output frames, shared by the back ends. Everything in a SourceState but the
// play cursor is guarded by the core's mutex.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "os/audio/mixer.h"
#include "os/audio/wave_format.h"

namespace os::mixing {

// Frames mixed at a time; a longer request is mixed in blocks of this size.
constexpr size_t kBlockFrames = 512;
constexpr size_t kNoNotify = SIZE_MAX;

struct SourceState {
    bool playing = false;
    bool looping = false;
    bool removed = false;  // its handle is gone: no receiver runs any more
    float leftGain = 1;
    float rightGain = 1;
    bool endPending = false;
    bool notifyPending = false;
    std::function<void()> onEnd;
    std::function<void()> onNotify;

    // A stream: its fill. A voice: its frames.
    StreamFill fill;
    WaveFormat format;
    std::vector<uint8_t> bytes;
    size_t frames = 0;
    double position = 0;  // in frames, between them while resampling
    double step = 1;      // buffer frames per output frame
    size_t notifyFrame = kNoNotify;
    std::atomic<size_t> cursorBytes{0};
};

struct Core {
    std::mutex mutex;
    std::vector<std::shared_ptr<SourceState>> sources;
    std::vector<float> mix = std::vector<float>(kBlockFrames * 2);
    std::vector<float> streamFrames = std::vector<float>(kBlockFrames * 2);

    // Mixes `frames` frames into `out`, interleaved; takes the lock.
    void Mix(int16_t* out, size_t frames);

  private:
    void MixBlock(int16_t* out, size_t frames);
    void AddVoice(SourceState& voice, size_t frames);
    void AddStream(SourceState& stream, size_t frames);
};

}  // namespace os::mixing
