// The layout of sound samples, as WAV files and the system's sound buffers
// describe it: the fields of a WAV file's "fmt " chunk, the extension bytes
// left to whoever reads them.
#pragma once

#include <cstdint>

namespace os {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatIeeeFloat = 3;

struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 2;
    uint32_t samplesPerSec = 44100;
    uint32_t avgBytesPerSec = 44100 * 4;
    uint16_t blockAlign = 4;
    uint16_t bitsPerSample = 16;
    uint16_t extraSize = 0;  // bytes of extension that follow the format in its file
};

// What the mixer plays: PCM of 8 (unsigned) or 16 (signed) bits, or 32-bit
// IEEE float; one or two channels; a rate of 100 to 200000 frames a second;
// whole frames (block alignment = channels x bytes per sample).
bool IsMixable(const WaveFormat& format);

}  // namespace os
