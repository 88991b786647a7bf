// WAV files: the RIFF "WAVE" form with its "fmt " and "data" chunks, read
// whole into memory. Any format is read with its extension bytes; which of
// them can be played is wave_samples.h's business.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/audio/wave_format.h"

namespace velquin {

// The reader's result codes, kept as a sound's last error.
inline constexpr int32_t kWaveOk = 0;
// The file cannot be opened or read.
inline constexpr int32_t kWaveCannotOpen = 10001;
// No RIFF chunk, or no "fmt " or "data" chunk inside it.
inline constexpr int32_t kWaveChunkMissing = 10002;
// Not a RIFF "WAVE" form, a format extension shorter than its size, or sound
// data that ends before its size.
inline constexpr int32_t kWaveDamaged = 10003;
// A format chunk of fewer than 16 bytes, a format other than PCM without its
// extension size, or a format that cannot describe sound: no channels, a rate
// or average bytes per second of 0, a block alignment of 0, or one that is
// not whole samples for the mixer (wave_samples.h).
inline constexpr int32_t kWaveBadFormat = 10004;
// The format chunk claims to run past the end of the file.
inline constexpr int32_t kWaveCannotLeaveFormat = 10005;
// No memory for the format copy or the sound data.
inline constexpr int32_t kWaveNoMemory = 10008;

using os::kWaveFormatIeeeFloat;
using os::kWaveFormatPcm;

struct WaveFile {
    // The mixer's own description of the samples, as the file gives it; its
    // extension size counts the bytes of `extension`.
    os::WaveFormat format;
    // The bytes that follow the extension size; empty for PCM.
    std::vector<uint8_t> extension;
    std::vector<uint8_t> data;
    // Milliseconds of sound: data bytes x 1000 / average bytes per second.
    uint32_t lengthMs = 0;
};

// One chunk directly inside the RIFF form: its identifier, where its data
// starts in the file and the size its header gives.
struct RiffChunk {
    std::string id;
    uint64_t dataOffset = 0;
    uint32_t size = 0;
};

// Reads a whole WAV file held in memory into `wave`. Answers a code above;
// on failure `reason` says why, for the debug log, and `wave` is left as it was.
int32_t ReadWave(std::span<const uint8_t> file, WaveFile& wave, const char*& reason);

// The same for a game file ("sounds\money.wav"); a failure writes one debug-log
// line naming the file and the reason.
int32_t ReadWaveFile(std::string_view name, WaveFile& wave);

// The chunks of a RIFF form in file order, as far as their headers lie within
// the form and the file; empty when the bytes are not a RIFF form.
std::vector<RiffChunk> ListRiffChunks(std::span<const uint8_t> file);

}  // namespace velquin
