// Prints a WAV file's chunks, its format, its length and frame count, and the
// peak and RMS of each channel's samples (from 0 to 1), as the game's reader
// sees them.
//
// Usage: dump_wav FILE.wav

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program/media/sound/wave_file.h"
#include "program/media/sound/wave_samples.h"
#include "tools/command_line/command_line.h"

namespace {

// Goes through all frames once per channel. Samples of 0.5 and -0.5 give a peak of 0.5 and, from a
// sum of squares of 0.5 over 2 frames, an RMS of 0.5.
void PrintLevels(const velquin::WaveSamples& samples) {
    for (uint16_t channel = 0; channel < samples.format.channels; ++channel) {
        double peak = 0;
        double squares = 0;
        for (uint32_t frame = 0; frame < samples.frames; ++frame) {
            const double sample = samples.Sample(frame, channel);
            // The absolute value lets a negative swing set the peak as well as a positive one.
            peak = std::max(peak, std::fabs(sample));
            squares += sample * sample;
        }
        // Without frames the division would be 0 by 0 and print as not a number, so silence is
        // reported instead.
        const double rms = samples.frames ? std::sqrt(squares / samples.frames) : 0;
        std::printf("channel %u: peak %.6f, rms %.6f\n", channel, peak, rms);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "dump_wav", "usage: dump_wav FILE.wav\n");
    line.ExpectCount(1, 1);
    const std::string& path = line.Operand(0);
    const std::optional<std::vector<uint8_t>> bytes = velquin::tools::ReadInputBytes(path);
    if (!bytes) {
        return 1;
    }
    // The chunks are listed before the file is interpreted, so the listing still appears for a
    // file that ReadWave then refuses.
    for (const velquin::RiffChunk& chunk : velquin::ListRiffChunks(*bytes)) {
        std::printf("chunk \"%s\" at %llu, %u bytes\n", chunk.id.c_str(),
                    static_cast<unsigned long long>(chunk.dataOffset), chunk.size);
    }
    velquin::WaveFile wave;
    const char* reason = nullptr;
    // Any code other than kWaveOk ends the run with status 1, with the reason and the code on
    // standard error, apart from the listing on standard output.
    if (int32_t code = velquin::ReadWave(*bytes, wave, reason); code != velquin::kWaveOk) {
        std::fprintf(stderr, "dump_wav: %s: %s (%d)\n", path.c_str(), reason, code);
        return 1;
    }
    const os::WaveFormat& format = wave.format;
    std::printf(
        "format %u, %u channels, %u Hz, %u bytes per second, %u bytes per block, %u bits, "
        "%zu extension bytes\n",
        format.formatTag, format.channels, format.samplesPerSec, format.avgBytesPerSec,
        format.blockAlign, format.bitsPerSample, wave.extension.size());
    std::printf("%zu data bytes, %u ms\n", wave.data.size(), wave.lengthMs);
    velquin::WaveSamples samples;
    // Failing to decode is not treated as an error: the format and length above are already a
    // useful answer, so the program says why no levels follow and returns 0.
    if (velquin::DecodeWave(wave, samples) != velquin::kWaveOk) {
        std::printf("samples: a format the mixer does not play\n");
        return 0;
    }
    std::printf("%u frames\n", samples.frames);
    PrintLevels(samples);
    return 0;
}
