/*
 * Takes the bytes of a WAV file as samples the mixer can play, checking the format but leaving the
 * data unconverted. Loading reads the file; decoding then accepts one of three encodings, cuts the
 * data to whole frames and moves the buffer out of the WaveFile. A sample becomes a float when
 * Sample is asked for it, by the encoding that decoding stored.
 */
#include "program/media/sound/wave_samples.h"

#include <cstring>
#include <utility>

#include "os/system/debug_log.h"

namespace velquin {
namespace {

size_t BytesPerSample(SampleEncoding encoding) {
    switch (encoding) {
        case SampleEncoding::Unsigned8:
            return 1;
        case SampleEncoding::Signed16:
            return 2;
        case SampleEncoding::Float32:
            return 4;
    }
    return 0;
}

bool EncodingOf(const os::WaveFormat& format, SampleEncoding& encoding) {
    if (format.formatTag == kWaveFormatPcm && format.bitsPerSample == 8) {
        encoding = SampleEncoding::Unsigned8;
    } else if (format.formatTag == kWaveFormatPcm && format.bitsPerSample == 16) {
        encoding = SampleEncoding::Signed16;
    } else if (format.formatTag == kWaveFormatIeeeFloat && format.bitsPerSample == 32) {
        encoding = SampleEncoding::Float32;
    } else {
        return false;
    }
    return true;
}

// The encoding of a format the mixer plays: one or two channels of whole
// samples side by side.
bool PlayableEncoding(const os::WaveFormat& format, SampleEncoding& encoding) {
    SampleEncoding found;
    // EncodingOf must succeed before `found` is read by the alignment test. 16-bit stereo, for
    // example, needs a block alignment of 2 x 2 = 4.
    if ((format.channels != 1 && format.channels != 2) || !EncodingOf(format, found) ||
        format.blockAlign != BytesPerSample(found) * format.channels) {
        return false;
    }
    encoding = found;
    return true;
}

}  // namespace

size_t WaveSamples::BytesPerFrame() const {
    return format.blockAlign;
}

float WaveSamples::Sample(uint32_t frame, uint16_t channel) const {
    const uint8_t* at = bytes.data() + frame * BytesPerFrame() + channel * BytesPerSample(encoding);
    switch (encoding) {
        case SampleEncoding::Unsigned8:
            // Unsigned samples have their middle at 128: 0 gives -1, 128 gives 0 and 255 gives
            // 127/128.
            return (at[0] - 128) / 128.0f;
        case SampleEncoding::Signed16:
            // The cast brings the sign back: bytes 00 80 join to 0x8000, which becomes -32768 and
            // so -1.
            return static_cast<int16_t>(at[0] | at[1] << 8) / 32768.0f;
        case SampleEncoding::Float32: {
            // The top byte is widened to unsigned first, so that its high bit is not shifted into
            // the sign of an int.
            const uint32_t bits = at[0] | at[1] << 8 | at[2] << 16 | uint32_t{at[3]} << 24;
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
    return 0.0f;
}

int32_t DecodeWave(WaveFile& wave, WaveSamples& samples) {
    SampleEncoding encoding;
    if (!PlayableEncoding(wave.format, encoding)) {
        return kWaveBadFormat;
    }
    samples.encoding = encoding;
    samples.format = wave.format;
    // The division rounds down and the resize cuts the rest: 10 bytes in 4-byte frames leave 2
    // frames and 8 bytes.
    samples.frames = static_cast<uint32_t>(wave.data.size() / wave.format.blockAlign);
    wave.data.resize(size_t{samples.frames} * wave.format.blockAlign);
    samples.bytes = std::move(wave.data);
    return kWaveOk;
}

int32_t LoadWaveSamples(std::string_view name, WaveSamples& samples) {
    WaveFile wave;
    if (int32_t code = ReadWaveFile(name, wave); code != kWaveOk) {
        // ReadWaveFile has already written its log line; the one below covers a refused format.
        return code;
    }
    const int32_t code = DecodeWave(wave, samples);
    if (code != kWaveOk) {
        const os::WaveFormat& format = wave.format;
        os::DebugLog("%.*s: no sound: format %u of %u bits in %u channels is not played (%d)",
                     static_cast<int>(name.size()), name.data(), format.formatTag,
                     format.bitsPerSample, format.channels, code);
    }
    return code;
}

}  // namespace velquin
