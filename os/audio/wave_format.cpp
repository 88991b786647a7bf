/*
 * Tests the fields against fixed limits and against each other; avgBytesPerSec and extraSize are
 * not looked at.
 */
#include "os/audio/wave_format.h"

namespace os {

bool IsMixable(const WaveFormat& format) {
    const bool pcm = format.formatTag == kWaveFormatPcm &&
                     (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    const bool floats = format.formatTag == kWaveFormatIeeeFloat && format.bitsPerSample == 32;
    // 16-bit stereo needs a blockAlign of 2 * 16 / 8 = 4.
    return (pcm || floats) && (format.channels == 1 || format.channels == 2) &&
           format.samplesPerSec >= 100 && format.samplesPerSec <= 200000 &&
           format.blockAlign == format.channels * format.bitsPerSample / 8;
}

}  // namespace os
