/*
 * Keeps a byte copy of a sound beside a mixer voice and passes what is written from the copy to
 * the voice. Create makes both; Lock and LockAhead hand out pointers into the copy, and Unlock and
 * UnlockRegions go through Commit, which turns a pointer back into an offset for the voice. Before
 * Create succeeds, and after Release, there is no voice and the calls that need one do nothing.
 */
#include "program/media/sound/mixer_sound_output.h"

#include <algorithm>
#include <cstring>

namespace velquin {

// A null format is replaced by a default one, which the buffer owns whatever the flags say.
MixerSoundBuffer::MixerSoundBuffer(os::Mixer& mixer, os::WaveFormat* format, uint32_t flags)
    : mixer_(mixer),
      format_(format != nullptr ? format : new os::WaveFormat()),
      ownsFormat_(format == nullptr || flags == kSoundBufferOwnsFormat) {}

MixerSoundBuffer::~MixerSoundBuffer() {
    if (ownsFormat_) {
        delete format_;
    }
}

bool MixerSoundBuffer::Release() {
    if (voice_ == nullptr) {
        return false;
    }
    voice_.reset();
    bytes_.clear();
    locked_ = false;
    return true;
}

// Every buffer can change its volume, pan and frequency and notify: there is
// nothing for extra flags to ask for.
bool MixerSoundBuffer::Create(uint32_t bytes, uint32_t /*extraFlags*/) {
    // The old voice goes first, so a failed Create leaves the buffer empty, not with its former
    // sound.
    Release();
    voice_ = mixer_.CreateVoice(*format_, bytes);
    if (voice_ == nullptr) {
        return false;
    }
    // Silence is the middle value 128 for unsigned 8-bit samples and 0 for wider, signed ones.
    bytes_.assign(bytes, format_->bitsPerSample == 8 ? 128 : 0);
    return true;
}

bool MixerSoundBuffer::Play(uint32_t playFlags) {
    if (voice_ == nullptr) {
        return false;
    }
    voice_->Play((playFlags & kSoundPlayLooping) != 0);
    return true;
}

void* MixerSoundBuffer::Lock(uint32_t* length) {
    if (voice_ == nullptr) {
        return nullptr;
    }
    locked_ = true;
    *length = GetSize();
    return bytes_.data();
}

bool MixerSoundBuffer::Unlock() {
    if (!locked_) {
        return false;
    }
    // Cleared before the write, so the lock ends even when Commit fails. The whole copy is sent,
    // changed or not.
    locked_ = false;
    return Commit(bytes_.data(), GetSize());
}

uint32_t MixerSoundBuffer::GetSize() const {
    return static_cast<uint32_t>(bytes_.size());
}

uint32_t MixerSoundBuffer::GetPlayPosition() const {
    return voice_ != nullptr ? static_cast<uint32_t>(voice_->PlayCursor()) : 0;
}

bool MixerSoundBuffer::Stop() {
    if (voice_ == nullptr) {
        return false;
    }
    voice_->Stop();
    return true;
}

bool MixerSoundBuffer::Rewind() {
    return voice_ != nullptr && voice_->SetPlayCursor(0);
}

// The distance from the play cursor forward to the offset is what is still
// to play; the rest, from the offset round to the cursor, is free.
uint32_t MixerSoundBuffer::LockAhead(uint32_t offset, void** first, uint32_t* firstLength,
                                     void** second, uint32_t* secondLength) {
    *first = nullptr;
    *second = nullptr;
    *firstLength = 0;
    *secondLength = 0;
    const uint32_t cursor = GetPlayPosition();
    const uint32_t size = GetSize();
    if (offset >= size) {
        return cursor;
    }
    // With size 1000, cursor 300 and offset 800, 500 bytes are still to play and 500 are free: 200
    // from 800 to the end, then 300 from the start. An offset equal to the cursor gives distance
    // 0, so the whole buffer counts as free.
    const uint32_t distance = offset >= cursor ? offset - cursor : size - cursor + offset;
    const uint32_t length = size - distance;
    *first = bytes_.data() + offset;
    *firstLength = std::min(length, size - offset);
    if (length > *firstLength) {
        *second = bytes_.data();
        *secondLength = length - *firstLength;
    }
    return cursor;
}

void MixerSoundBuffer::UnlockRegions(void* first, uint32_t firstLength, void* second,
                                     uint32_t secondLength) {
    Commit(first, firstLength);
    // When the free part did not wrap, LockAhead left this region null, and Commit turns it away.
    Commit(second, secondLength);
}

bool MixerSoundBuffer::Commit(const void* region, uint32_t length) {
    if (voice_ == nullptr || region == nullptr) {
        return false;
    }
    // Compared as integers, because C++ does not define an order for pointers into unrelated
    // blocks.
    const auto start = reinterpret_cast<uintptr_t>(bytes_.data());
    const auto at = reinterpret_cast<uintptr_t>(region);
    if (at < start || at - start > bytes_.size()) {
        return false;
    }
    const size_t offset = at - start;
    return voice_->Write(offset, bytes_.data() + offset, length);
}

double MixerSoundBuffer::BytesToSeconds(uint32_t bytes) const {
    if (format_->avgBytesPerSec == 0) {
        return 0.0;
    }
    return static_cast<double>(bytes) / format_->avgBytesPerSec;
}

bool MixerSoundBuffer::IsPlaying() const {
    return voice_ != nullptr && voice_->IsPlaying();
}

bool MixerSoundBuffer::IsLooping() const {
    return IsPlaying() && voice_->IsLooping();
}

bool MixerSoundBuffer::SetNotify(uint32_t offset, std::function<void()> receiver) {
    return voice_ != nullptr && voice_->SetNotify(offset, std::move(receiver));
}

bool MixerSoundOutput::IsReady() const {
    return mixer_.IsReady();
}

std::unique_ptr<SoundBuffer> MixerSoundOutput::CreateBuffer(os::WaveFormat* format,
                                                            uint32_t flags) {
    if (!IsReady()) {
        // No buffer will take over the format, so one handed over is deleted here.
        if (flags == kSoundBufferOwnsFormat) {
            delete format;
        }
        return nullptr;
    }
    return std::make_unique<MixerSoundBuffer>(mixer_, format, flags);
}

std::unique_ptr<SoundOutput> CreateSoundOutput() {
    return std::make_unique<MixerSoundOutput>(os::SharedMixer());
}

}  // namespace velquin
