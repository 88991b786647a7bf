// Streamed sound: an output makes buffers in a given format, and a buffer can
// be filled piecewise while it plays, read back its play cursor and tell
// whether it plays. The movie player keeps one circular buffer whose play
// cursor is its clock.
//
// The base classes answer every operation with nothing (false, null, 0); the
// mixer's (mixer_sound_output.h) do the work. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "os/audio/wave_format.h"

namespace velquin {

// Play flag: start over at the end.
constexpr uint32_t kSoundPlayLooping = 1;
// Buffer flag: the buffer owns the format it is given (made with new) and
// deletes it with itself.
constexpr uint32_t kSoundBufferOwnsFormat = 1;

class SoundBuffer {
  public:
    virtual ~SoundBuffer() = default;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Lets the sound go; Create makes it anew.
    virtual bool Release() { return false; }
    // A sound of `bytes` bytes of silence in the buffer's format.
    virtual bool Create(uint32_t /*bytes*/, uint32_t /*extraFlags*/) { return false; }
    virtual bool Play(uint32_t /*playFlags*/) { return false; }
    // The whole buffer to write; Unlock hands what was written to the sound.
    virtual void* Lock(uint32_t* /*length*/) { return nullptr; }
    virtual bool Unlock() { return false; }
    virtual const os::WaveFormat* GetFormat() const { return nullptr; }
    virtual uint32_t GetSize() const { return 0; }
    virtual uint32_t GetPlayPosition() const { return 0; }
    virtual bool Stop() { return false; }
    virtual bool Rewind() { return false; }
    // The free part of a circular buffer, from `offset` up to the play
    // cursor, in one or two regions (the second from the buffer's start);
    // answers the play cursor.
    virtual uint32_t LockAhead(uint32_t /*offset*/, void** /*first*/, uint32_t* /*firstLength*/,
                               void** /*second*/, uint32_t* /*secondLength*/) {
        return 0;
    }
    virtual void UnlockRegions(void* /*first*/, uint32_t /*firstLength*/, void* /*second*/,
                               uint32_t /*secondLength*/) {}
    virtual double BytesToSeconds(uint32_t /*bytes*/) const { return 0.0; }
    virtual bool IsPlaying() const { return false; }
    virtual bool IsLooping() const { return false; }
    // `receiver` runs on the game thread (the main loop's drain of the mixer)
    // each time the play cursor passes `offset`.
    virtual bool SetNotify(uint32_t /*offset*/, std::function<void()> /*receiver*/) {
        return false;
    }

  protected:
    SoundBuffer() = default;
};

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    virtual bool IsReady() const { return false; }
    // A buffer with no sound yet (Create makes it), in `format` (flags as
    // above; a format handed over is deleted when no buffer is made), or
    // without one in 44100 Hz 16-bit stereo.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(os::WaveFormat* /*format*/,
                                                      uint32_t /*flags*/) {
        return nullptr;
    }

  protected:
    SoundOutput() = default;
};

// An output on the program's mixer: ready when the sound card is.
std::unique_ptr<SoundOutput> CreateSoundOutput();

}  // namespace velquin
