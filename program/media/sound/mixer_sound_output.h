// The sound output and buffers on the mixer (os/audio/mixer.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "os/audio/mixer.h"
#include "program/media/sound/sound_output.h"

namespace velquin {

// A buffer that plays through a voice of the mixer. What Lock and LockAhead
// hand out is the buffer's own copy; unlocking passes the written bytes to
// the voice, so the audio thread never reads memory being written.
class MixerSoundBuffer : public SoundBuffer {
  public:
    MixerSoundBuffer(os::Mixer& mixer, os::WaveFormat* format, uint32_t flags);
    ~MixerSoundBuffer() override;

    bool Release() override;
    bool Create(uint32_t bytes, uint32_t extraFlags) override;
    bool Play(uint32_t playFlags) override;
    void* Lock(uint32_t* length) override;
    bool Unlock() override;
    const os::WaveFormat* GetFormat() const override { return format_; }
    uint32_t GetSize() const override;
    uint32_t GetPlayPosition() const override;
    bool Stop() override;
    bool Rewind() override;
    uint32_t LockAhead(uint32_t offset, void** first, uint32_t* firstLength, void** second,
                       uint32_t* secondLength) override;
    void UnlockRegions(void* first, uint32_t firstLength, void* second,
                       uint32_t secondLength) override;
    double BytesToSeconds(uint32_t bytes) const override;
    bool IsPlaying() const override;
    bool IsLooping() const override;
    bool SetNotify(uint32_t offset, std::function<void()> receiver) override;

  private:
    // Hands `length` bytes from `region` (inside the copy) to the voice.
    bool Commit(const void* region, uint32_t length);

    os::Mixer& mixer_;
    os::WaveFormat* format_;
    bool ownsFormat_;
    std::unique_ptr<os::Voice> voice_;
    std::vector<uint8_t> bytes_;  // what the caller writes; the voice plays what was unlocked
    bool locked_ = false;
};

class MixerSoundOutput : public SoundOutput {
  public:
    explicit MixerSoundOutput(os::Mixer& mixer) : mixer_(mixer) {}

    bool IsReady() const override;
    std::unique_ptr<SoundBuffer> CreateBuffer(os::WaveFormat* format, uint32_t flags) override;

  private:
    os::Mixer& mixer_;
};

}  // namespace velquin
