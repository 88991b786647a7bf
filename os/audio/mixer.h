// The sound mixer: every sound of the program is a source of one mixer, which
// sums them into 44100 Hz 16-bit stereo on the audio thread.
//
// Two kinds of source: a `Voice` plays a buffer of frames that the game thread
// writes (any mixable format, resampled to the output rate), once or looping,
// and shows its play cursor; a `Stream` is a callback that makes frames on the
// audio thread (music, the disc's tracks). Both have left and right gains
// (linear: 1 is the sound as it is) and report on the game thread when they
// have played out: each event waits in the mixer until `DrainEvents` runs its
// receiver. Sums beyond 16 bits are clipped.
//
// Back ends: the sound card through SDL (`MixerBackend::Device`; SDL_AUDIODRIVER
// chooses the driver), none (not ready: every Create answers null), and
// offline, where the caller pulls frames into memory or a WAV file.
//
// Threads: everything here is called on the game thread, except a stream's
// fill, which runs on the audio thread while the mixer holds its lock (it must
// not call the mixer). Sources may outlive their mixer; they then stay silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "os/audio/wave_format.h"

namespace os {

namespace mixing {
struct Core;
struct SourceState;
}  // namespace mixing

constexpr int kMixRate = 44100;

enum class MixerBackend { Device, None, Offline };

// What the sources share: starting, stopping, gains and the played-out event.
class Source {
  public:
    virtual ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Stops where it is; a later play goes on from there.
    void Stop();
    bool IsPlaying() const;
    void SetGains(float left, float right);
    // Run on the game thread (by DrainEvents) each time the source plays out:
    // a voice that is not looping reached its end, a stream made fewer frames
    // than asked. A source that played out is stopped.
    void SetOnEnd(std::function<void()> receiver);

  protected:
    Source(std::shared_ptr<mixing::Core> core, std::shared_ptr<mixing::SourceState> state);
    void Start(bool loop);

    std::shared_ptr<mixing::Core> core_;
    std::shared_ptr<mixing::SourceState> state_;
};

class Voice : public Source {
  public:
    // From the play cursor on; a voice that played out starts from its beginning.
    void Play(bool loop);
    bool IsLooping() const;

    const WaveFormat& Format() const { return format_; }
    size_t Size() const { return size_; }
    // Copies into the buffer at `offset`; false when it would pass the end.
    bool Write(size_t offset, const void* data, size_t length);

    // The play cursor in bytes, a whole frame, read without waiting for the mixer.
    size_t PlayCursor() const;
    // Moves the play cursor to the frame that holds `offset`; false past the end.
    bool SetPlayCursor(size_t offset);
    // Frames a second read from the buffer (100 to 200000); the format's rate
    // at creation.
    bool SetFrequency(uint32_t framesPerSecond);
    // Run on the game thread each time the play cursor passes `offset` (reaches
    // it from before it); one offset at a time. False past the end.
    bool SetNotify(size_t offset, std::function<void()> receiver);

  private:
    friend class Mixer;
    Voice(std::shared_ptr<mixing::Core> core, std::shared_ptr<mixing::SourceState> state,
          const WaveFormat& format, size_t size);

    WaveFormat format_;
    size_t size_;
};

// Makes `frames` interleaved stereo float frames (-1 to 1) at the output rate
// into `out`; answers how many it made.
using StreamFill = std::function<size_t(float* out, size_t frames)>;

class Stream : public Source {
  public:
    void Play();

  private:
    friend class Mixer;
    using Source::Source;
};

class Mixer {
  public:
    // A device that cannot be opened gives a mixer that is not ready.
    static std::unique_ptr<Mixer> Open(MixerBackend backend);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool IsReady() const { return ready_; }

    // A stopped voice over `bytes` bytes of silence (whole frames of the
    // format); null when not ready, for a format the mixer cannot play, or for
    // a size of no frame or over 256 MiB.
    std::unique_ptr<Voice> CreateVoice(const WaveFormat& format, size_t bytes);
    // A stopped stream; null when not ready or without a fill.
    std::unique_ptr<Stream> CreateStream(StreamFill fill);

    // Runs the receivers of the events that wait; answers how many ran.
    size_t DrainEvents();

    // Offline only (else false): mixes the next `frames` frames into `out`
    // (interleaved left, right), or into a 16-bit stereo WAV file.
    bool Render(int16_t* out, size_t frames);
    bool RenderToWav(const std::string& path, size_t frames);

  private:
    explicit Mixer(MixerBackend backend);
    bool OpenDevice();

    std::shared_ptr<mixing::Core> core_;
    MixerBackend backend_;
    bool ready_ = false;
    uint32_t device_ = 0;
};

// The program's mixer, which the sound effects, the music and the disc share:
// opened on the sound card at first use. Tests install one of their own (an
// offline mixer, or none); installing null closes it, so that the next use
// opens the card again. Game thread only.
Mixer& SharedMixer();
void InstallSharedMixer(std::unique_ptr<Mixer> mixer);
// The main loop's call: the shared mixer's events, when it is open.
void DrainSharedMixerEvents();

}  // namespace os
