/*
 * Turns the listed sources into 16-bit output. Mix holds the lock for the whole request and splits
 * it into blocks; each block clears a float buffer, adds the playing sources and clips only the
 * finished sum. Voices are resampled by stepping a fractional position through their bytes, while
 * streams deliver frames at the output rate. Ends and passed offsets are only flagged here, for
 * the mixer to report later.
 */
#include "os/audio/mixing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace os::mixing {
namespace {

float FiniteOrSilent(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// One sample of a voice's buffer, from -1 to 1.
float SampleAt(const SourceState& voice, size_t frame, int channel) {
    const uint8_t* at = voice.bytes.data() + frame * voice.format.blockAlign;
    switch (voice.format.bitsPerSample) {
        case 8:
            // Maps 0 to -1, 128 to 0 and 255 to about 0.992.
            return (static_cast<float>(at[channel]) - 128.0f) / 128.0f;
        case 16: {
            int16_t sample;
            // Copied because the bytes need not be aligned for the sample's type.
            std::memcpy(&sample, at + channel * 2, sizeof sample);
            return static_cast<float>(sample) / 32768.0f;
        }
        default: {
            float sample;
            std::memcpy(&sample, at + channel * 4, sizeof sample);
            return FiniteOrSilent(sample);
        }
    }
}

float Between(float from, float to, double fraction) {
    return from + (to - from) * static_cast<float>(fraction);
}

int16_t ToSample16(float mixed) {
    // Clamped before the conversion, since a full 1.0 gives 32768, one more than 16 bits hold.
    return static_cast<int16_t>(std::lrint(std::clamp(mixed * 32768.0f, -32768.0f, 32767.0f)));
}

// Moves a voice on by one output frame: wraps a looping voice, stops one that
// reached its end (rewound, so that a later play starts over) and marks the
// passing of its notify offset.
void Advance(SourceState& voice) {
    const double before = voice.position;
    double after = before + voice.step;
    const auto notifyAt = static_cast<double>(voice.notifyFrame);
    // Excluding the start and including the end counts a landing once: with the offset at 10,
    // moving from 9 to 10 passes it, and 10 to 11 does not.
    bool passed = voice.notifyFrame != kNoNotify && before < notifyAt && notifyAt <= after;
    const auto end = static_cast<double>(voice.frames);
    if (after >= end) {
        if (voice.looping) {
            // One step can exceed a short buffer, so a single subtraction would not do: in 3
            // frames, 1 plus a step of 4 is 5, which wraps to 2.
            after = std::fmod(after, end);
            // Catches offsets near the start: in 10 frames, 9 plus 2 wraps to 1, passing offsets 0
            // and 1.
            passed = passed || (voice.notifyFrame != kNoNotify && notifyAt <= after);
        } else {
            after = 0;
            voice.playing = false;
            voice.endPending = true;
        }
    }
    voice.position = after;
    voice.notifyPending = voice.notifyPending || passed;
}

}  // namespace

void Core::AddVoice(SourceState& voice, size_t frames) {
    const bool stereo = voice.format.channels == 2;
    // Advance can clear `playing` in mid-block; the rest of the block then gets nothing from this
    // voice.
    for (size_t i = 0; i < frames && voice.playing; ++i) {
        const auto frame = static_cast<size_t>(voice.position);
        const double fraction = voice.position - static_cast<double>(frame);
        size_t next = frame + 1;
        if (next >= voice.frames) {
            // The last frame blends into the first when looping, and otherwise into itself, so
            // nothing past the buffer is read.
            next = voice.looping ? 0 : frame;
        }
        const float left = Between(SampleAt(voice, frame, 0), SampleAt(voice, next, 0), fraction);
        const float right =
            stereo ? Between(SampleAt(voice, frame, 1), SampleAt(voice, next, 1), fraction) : left;
        mix[2 * i] += left * voice.leftGain;
        mix[2 * i + 1] += right * voice.rightGain;
        Advance(voice);
    }
    voice.cursorBytes.store(static_cast<size_t>(voice.position) * voice.format.blockAlign,
                            std::memory_order_relaxed);
}

void Core::AddStream(SourceState& stream, size_t frames) {
    // The cap keeps a fill that answers too much from sending the loop past the block.
    const size_t made = std::min(stream.fill(streamFrames.data(), frames), frames);
    for (size_t i = 0; i < made; ++i) {
        mix[2 * i] += FiniteOrSilent(streamFrames[2 * i]) * stream.leftGain;
        mix[2 * i + 1] += FiniteOrSilent(streamFrames[2 * i + 1]) * stream.rightGain;
    }
    // One short block ends the stream, so a fill that has to wait for data must pad with silence.
    if (made < frames) {
        stream.playing = false;
        stream.endPending = true;
    }
}

void Core::MixBlock(int16_t* out, size_t frames) {
    std::fill_n(mix.begin(), frames * 2, 0.0f);
    for (const std::shared_ptr<SourceState>& source : sources) {
        if (!source->playing) {
            continue;
        }
        if (source->fill) {
            AddStream(*source, frames);
        } else {
            AddVoice(*source, frames);
        }
    }
    std::transform(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(frames * 2), out,
                   ToSample16);
}

void Core::Mix(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex);
    // 1200 frames become blocks of 512, 512 and 176, which is what the two float buffers have room
    // for.
    for (size_t done = 0; done < frames; done += kBlockFrames) {
        MixBlock(out + done * 2, std::min(kBlockFrames, frames - done));
    }
}

}  // namespace os::mixing
