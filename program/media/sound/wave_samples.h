// The sounds the mixer plays: PCM of 8 or 16 bits and IEEE float of 32 bits,
// mono or stereo, at any rate, decoded from a WAV file into whole frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "os/audio/wave_format.h"
#include "program/media/sound/wave_file.h"

namespace velquin {

enum class SampleEncoding : uint8_t { Unsigned8, Signed16, Float32 };

struct WaveSamples {
    SampleEncoding encoding = SampleEncoding::Signed16;
    // The format as the file gives it, which the mixer plays as it stands.
    os::WaveFormat format;
    uint32_t frames = 0;
    // frames x channels samples, little-endian, the channels of a frame side by side.
    std::vector<uint8_t> bytes;

    size_t BytesPerFrame() const;
    // One sample from -1 up to 1 (a float sample as it is stored); frame and
    // channel must lie within the sound.
    float Sample(uint32_t frame, uint16_t channel) const;
};

// Moves the data of a wave whose format the mixer plays into `samples`; a
// trailing part frame is dropped. kWaveOk, or kWaveBadFormat with both left
// as they were.
int32_t DecodeWave(WaveFile& wave, WaveSamples& samples);

// Reads and decodes a game file; a failure writes one debug-log line naming
// the file and the reason, and answers its code.
int32_t LoadWaveSamples(std::string_view name, WaveSamples& samples);

}  // namespace velquin
