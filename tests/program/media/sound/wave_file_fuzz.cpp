// libFuzzer target for the WAV reader: any bytes are read, listed and, when
// they read, decoded and every sample visited, without harm.
#include <cstddef>
#include <cstdint>

#include "program/media/sound/wave_file.h"
#include "program/media/sound/wave_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::ListRiffChunks({data, size});
    velquin::WaveFile wave;
    const char* reason = nullptr;
    if (velquin::ReadWave({data, size}, wave, reason) != velquin::kWaveOk) {
        return 0;
    }
    velquin::WaveSamples samples;
    if (velquin::DecodeWave(wave, samples) != velquin::kWaveOk) {
        return 0;
    }
    float sum = 0;
    for (uint32_t frame = 0; frame < samples.frames; ++frame) {
        for (uint16_t channel = 0; channel < samples.format.channels; ++channel) {
            sum += samples.Sample(frame, channel);
        }
    }
    // Kept, so that the reads are not optimised away.
    volatile float sink = sum;
    (void)sink;
    return 0;
}
