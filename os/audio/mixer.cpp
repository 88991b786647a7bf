/*
 * Joins handles and mixing through one core: each source handle holds a state that the core also
 * lists, and the SDL callback or Render sums that list under the core's mutex. Handles change
 * their state under the same mutex. Events travel the other way: mixing sets pending flags, and
 * DrainEvents turns them into receiver calls on its caller's thread. Open decides whether a mixer
 * is ready, and without that no source can be created.
 */
#include "os/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "os/audio/mixing.h"
#include "os/system/debug_log.h"

namespace os {
namespace {

constexpr size_t kLargestVoice = size_t{256} << 20;
constexpr uint32_t kLowestFrequency = 100;
constexpr uint32_t kHighestFrequency = 200000;

// SDL counts `length` in bytes, and a stereo 16-bit frame takes 4, so 2048 bytes ask for 512
// frames.
void AudioCallback(void* core, Uint8* stream, int length) {
    static_cast<mixing::Core*>(core)->Mix(reinterpret_cast<int16_t*>(stream),
                                          static_cast<size_t>(length) / 4);
}

// Shifting makes the result independent of the machine's byte order: 44100 (0xAC44) in 4 bytes
// gives 44 AC 00 00.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A 16-bit stereo WAV file's header for `dataBytes` bytes of frames.
std::vector<uint8_t> WavHeader(uint32_t dataBytes) {
    std::vector<uint8_t> header;
    auto tag = [&](const char* name) { header.insert(header.end(), name, name + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 are 36.
    PutLittleEndian(header, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(header, 16, 4);
    PutLittleEndian(header, kWaveFormatPcm, 2);
    PutLittleEndian(header, 2, 2);
    PutLittleEndian(header, kMixRate, 4);
    PutLittleEndian(header, kMixRate * 4, 4);
    PutLittleEndian(header, 4, 2);
    PutLittleEndian(header, 16, 2);
    tag("data");
    PutLittleEndian(header, dataBytes, 4);
    return header;
}

std::unique_ptr<Mixer>& SharedSlot() {
    static std::unique_ptr<Mixer> mixer;
    return mixer;
}

}  // namespace

Source::Source(std::shared_ptr<mixing::Core> core, std::shared_ptr<mixing::SourceState> state)
    : core_(std::move(core)), state_(std::move(state)) {}

// The lock keeps a mix from running while the state leaves the list. DrainEvents may still hold
// the state, so `removed` tells it to run no more receivers. The guard lets go before the members
// are destroyed, so the mutex is free even when this handle is the core's last owner.
Source::~Source() {
    std::lock_guard lock(core_->mutex);
    state_->removed = true;
    std::erase(core_->sources, state_);
}

void Source::Start(bool loop) {
    std::lock_guard lock(core_->mutex);
    state_->looping = loop;
    state_->playing = true;
}

// Position and pending flags stay as they are, so an event that already waits is still delivered.
void Source::Stop() {
    std::lock_guard lock(core_->mutex);
    state_->playing = false;
}

bool Source::IsPlaying() const {
    std::lock_guard lock(core_->mutex);
    return state_->playing;
}

// A gain that is not a number would make the whole mix one.
void Source::SetGains(float left, float right) {
    std::lock_guard lock(core_->mutex);
    state_->leftGain = std::isfinite(left) ? left : 0.0f;
    state_->rightGain = std::isfinite(right) ? right : 0.0f;
}

// A pending end is kept and goes to the new receiver, unlike in SetNotify.
void Source::SetOnEnd(std::function<void()> receiver) {
    std::lock_guard lock(core_->mutex);
    state_->onEnd = std::move(receiver);
}

Voice::Voice(std::shared_ptr<mixing::Core> core, std::shared_ptr<mixing::SourceState> state,
             const WaveFormat& format, size_t size)
    : Source(std::move(core), std::move(state)), format_(format), size_(size) {}

void Voice::Play(bool loop) {
    Start(loop);
}

bool Voice::IsLooping() const {
    std::lock_guard lock(core_->mutex);
    return state_->looping;
}

bool Voice::Write(size_t offset, const void* data, size_t length) {
    // Subtracting avoids the overflow that `offset + length` could have: in 100 bytes, offset 90
    // takes 10 bytes but not 11.
    if (offset > size_ || length > size_ - offset) {
        return false;
    }
    std::lock_guard lock(core_->mutex);
    std::memcpy(state_->bytes.data() + offset, data, length);
    return true;
}

size_t Voice::PlayCursor() const {
    return state_->cursorBytes.load(std::memory_order_relaxed);
}

bool Voice::SetPlayCursor(size_t offset) {
    if (offset >= size_) {
        return false;
    }
    // Bytes after the last whole frame belong to no frame, hence the clamp: 10 bytes of 4-byte
    // frames hold 2, and offset 9 gives frame 2, brought back to 1. CreateVoice guarantees at
    // least one frame, so the subtraction cannot wrap.
    const size_t frame = std::min(offset / format_.blockAlign, state_->frames - 1);
    std::lock_guard lock(core_->mutex);
    state_->position = static_cast<double>(frame);
    // Stored here too, so that PlayCursor shows the move before the next mix, even on a stopped
    // voice.
    state_->cursorBytes.store(frame * format_.blockAlign, std::memory_order_relaxed);
    return true;
}

bool Voice::SetFrequency(uint32_t framesPerSecond) {
    if (framesPerSecond < kLowestFrequency || framesPerSecond > kHighestFrequency) {
        return false;
    }
    std::lock_guard lock(core_->mutex);
    // At 22050 the step is 0.5, so each buffer frame lasts two output frames.
    state_->step = static_cast<double>(framesPerSecond) / kMixRate;
    return true;
}

bool Voice::SetNotify(size_t offset, std::function<void()> receiver) {
    if (offset >= size_) {
        return false;
    }
    std::lock_guard lock(core_->mutex);
    state_->notifyFrame = offset / format_.blockAlign;
    // A passing of the former offset must not run the new receiver.
    state_->notifyPending = false;
    state_->onNotify = std::move(receiver);
    return true;
}

// Looping means nothing to a stream: it goes on until its fill comes up short.
void Stream::Play() {
    Start(false);
}

Mixer::Mixer(MixerBackend backend) : core_(std::make_shared<mixing::Core>()), backend_(backend) {}

std::unique_ptr<Mixer> Mixer::Open(MixerBackend backend) {
    std::unique_ptr<Mixer> mixer(new Mixer(backend));
    if (backend == MixerBackend::Offline) {
        mixer->ready_ = true;
    } else if (backend == MixerBackend::Device) {
        mixer->ready_ = mixer->OpenDevice();
    }
    return mixer;
}

bool Mixer::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DebugLog("sound: no audio (%s); playing without sound", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = mixing::kBlockFrames;
    wanted.callback = AudioCallback;
    // The callback gets a bare pointer that owns nothing, so the device must be closed before the
    // mixer gives up its core.
    wanted.userdata = core_.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        DebugLog("sound: no audio device (%s); playing without sound", SDL_GetError());
        // Undone here because the destructor quits the subsystem only when a device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

Mixer::~Mixer() {
    if (device_ != 0) {
        // Closing ends the callbacks, so none can use the core once `core_` is released after this
        // body.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<Voice> Mixer::CreateVoice(const WaveFormat& format, size_t bytes) {
    if (!ready_ || !IsMixable(format) || bytes < format.blockAlign || bytes > kLargestVoice) {
        return nullptr;
    }
    auto state = std::make_shared<mixing::SourceState>();
    state->format = format;
    // 8-bit samples are unsigned, with their middle at 128, which SampleAt turns into 0.
    const uint8_t silence = format.bitsPerSample == 8 ? 128 : 0;
    state->bytes.assign(bytes, silence);
    // Rounds down: 10 bytes of 4-byte frames make 2 frames, and the last 2 bytes are not played.
    state->frames = bytes / format.blockAlign;
    state->step = static_cast<double>(format.samplesPerSec) / kMixRate;
    {
        // Listed only once it is filled in, since the audio thread may mix the list as soon as the
        // lock is free.
        std::lock_guard lock(core_->mutex);
        core_->sources.push_back(state);
    }
    return std::unique_ptr<Voice>(new Voice(core_, std::move(state), format, bytes));
}

std::unique_ptr<Stream> Mixer::CreateStream(StreamFill fill) {
    // MixBlock knows a stream by its fill; without one the state would be mixed as a voice.
    if (!ready_ || !fill) {
        return nullptr;
    }
    auto state = std::make_shared<mixing::SourceState>();
    state->fill = std::move(fill);
    {
        std::lock_guard lock(core_->mutex);
        core_->sources.push_back(state);
    }
    return std::unique_ptr<Stream>(new Stream(core_, std::move(state)));
}

// Each receiver runs without the lock, so that it may use the mixer; one that
// deletes another source keeps that source's receivers from running.
size_t Mixer::DrainEvents() {
    // Weak, so that waiting here does not keep alive a source that an earlier receiver deletes.
    std::vector<std::weak_ptr<mixing::SourceState>> waiting;
    {
        std::lock_guard lock(core_->mutex);
        for (const std::shared_ptr<mixing::SourceState>& source : core_->sources) {
            if (source->notifyPending || source->endPending) {
                waiting.push_back(source);
            }
        }
    }
    size_t ran = 0;
    for (const std::weak_ptr<mixing::SourceState>& weak : waiting) {
        // When both wait, the notify receiver runs before the end receiver.
        for (const bool notify : {true, false}) {
            const std::shared_ptr<mixing::SourceState> source = weak.lock();
            std::function<void()> receiver;
            {
                std::lock_guard lock(core_->mutex);
                if (source == nullptr || source->removed) {
                    break;
                }
                bool& pending = notify ? source->notifyPending : source->endPending;
                if (pending) {
                    // Cleared before the call, so that a passing during the receiver is kept for
                    // later. It is a flag and not a count: two passings between drains run the
                    // receiver once.
                    pending = false;
                    // A copy, so that the receiver may replace itself while it runs.
                    receiver = notify ? source->onNotify : source->onEnd;
                }
            }
            if (receiver) {
                receiver();
                ++ran;
            }
        }
    }
    return ran;
}

bool Mixer::Render(int16_t* out, size_t frames) {
    if (backend_ != MixerBackend::Offline) {
        return false;
    }
    core_->Mix(out, frames);
    return true;
}

bool Mixer::RenderToWav(const std::string& path, size_t frames) {
    // Keeps the header's `36 + dataBytes` within 32 bits: at most 1073741814 frames, nearly seven
    // hours.
    if (backend_ != MixerBackend::Offline || frames > (UINT32_MAX - 36) / 4) {
        return false;
    }
    std::vector<int16_t> samples(frames * 2);
    Render(samples.data(), frames);
    const auto dataBytes = static_cast<uint32_t>(frames * 4);
    const std::vector<uint8_t> header = WavHeader(dataBytes);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // Writing zero bytes would answer 0 items and look like a failure, so an empty render writes
    // the header alone.
    const bool written = std::fwrite(header.data(), header.size(), 1, file) == 1 &&
                         (frames == 0 || std::fwrite(samples.data(), dataBytes, 1, file) == 1);
    // Closing comes first so that it happens even after a failed write; it can also report
    // buffered data that did not reach the file.
    return std::fclose(file) == 0 && written;
}

Mixer& SharedMixer() {
    std::unique_ptr<Mixer>& mixer = SharedSlot();
    if (mixer == nullptr) {
        // Open answers a mixer even when the device fails, so the slot is filled and the card is
        // not tried again at each call.
        mixer = Mixer::Open(MixerBackend::Device);
    }
    return *mixer;
}

void InstallSharedMixer(std::unique_ptr<Mixer> mixer) {
    // Replacing destroys the former mixer, so a reference got earlier from SharedMixer must not be
    // used after this.
    SharedSlot() = std::move(mixer);
}

void DrainSharedMixerEvents() {
    // Looks at the slot directly, because SharedMixer would open the card.
    if (const std::unique_ptr<Mixer>& mixer = SharedSlot()) {
        mixer->DrainEvents();
    }
}

}  // namespace os
