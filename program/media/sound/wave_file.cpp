#include "program/media/sound/wave_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "os/system/debug_log.h"
#include "program/core/file_bytes.h"

namespace velquin {
namespace {

constexpr uint64_t kChunkHeaderBytes = 8;
// The first chunk inside the form: past "RIFF", its size and the form type.
constexpr uint64_t kFirstChunk = 12;
constexpr uint64_t kPcmFormatBytes = 16;
constexpr uint64_t kExtendedFormatBytes = 18;

bool IdAt(std::span<const uint8_t> file, uint64_t at, const char* id) {
    return at + 4 <= file.size() && std::memcmp(file.data() + at, id, 4) == 0;
}

uint32_t U32At(std::span<const uint8_t> file, uint64_t at) {
    ByteReader reader(file);
    reader.Seek(at);
    return reader.U32();
}

// Where the form's chunks end: at the size its header gives, or at the end of
// the file when that comes first.
uint64_t FormEnd(std::span<const uint8_t> file) {
    return std::min<uint64_t>(kChunkHeaderBytes + U32At(file, 4), file.size());
}

// Calls `visit` with each chunk of the form in turn until it answers true;
// answers that chunk. Every step moves on by at least a header, so any bytes
// end the walk.
template <typename Visit>
std::optional<RiffChunk> WalkChunks(std::span<const uint8_t> file, Visit visit) {
    const uint64_t end = FormEnd(file);
    for (uint64_t at = kFirstChunk; at + kChunkHeaderBytes <= end;) {
        RiffChunk chunk{std::string(reinterpret_cast<const char*>(file.data() + at), 4),
                        at + kChunkHeaderBytes, U32At(file, at + 4)};
        if (visit(chunk)) {
            return chunk;
        }
        // An odd-sized chunk is followed by a pad byte.
        at = chunk.dataOffset + chunk.size + (chunk.size & 1);
    }
    return std::nullopt;
}

std::optional<RiffChunk> FindChunk(std::span<const uint8_t> file, const char* id) {
    return WalkChunks(file, [id](const RiffChunk& chunk) { return chunk.id == id; });
}

int32_t Refuse(int32_t code, const char* why, const char*& reason) {
    reason = why;
    return code;
}

// Reads the format chunk as far as both the chunk and the file hold it.
int32_t ReadFormat(std::span<const uint8_t> file, const RiffChunk& chunk, WaveFile& wave,
                   const char*& reason) {
    os::WaveFormat& format = wave.format;
    const uint64_t held = std::min<uint64_t>(chunk.size, file.size() - chunk.dataOffset);
    if (held < kPcmFormatBytes) {
        return Refuse(kWaveBadFormat, "the format chunk holds fewer than 16 bytes", reason);
    }
    ByteReader reader(file.subspan(chunk.dataOffset, held));
    format.formatTag = reader.U16();
    format.channels = reader.U16();
    format.samplesPerSec = reader.U32();
    format.avgBytesPerSec = reader.U32();
    format.blockAlign = reader.U16();
    format.bitsPerSample = reader.U16();
    format.extraSize = 0;
    if (format.formatTag != kWaveFormatPcm) {
        if (held < kExtendedFormatBytes) {
            return Refuse(kWaveBadFormat, "the format has no extension size", reason);
        }
        const uint16_t extensionSize = reader.U16();
        std::span<const uint8_t> extension = reader.Bytes(extensionSize);
        if (!reader.Ok()) {
            return Refuse(kWaveDamaged, "the format extension is shorter than its size", reason);
        }
        format.extraSize = extensionSize;
        wave.extension.assign(extension.begin(), extension.end());
    }
    // The length and the frame count divide by these.
    if (format.channels == 0 || format.samplesPerSec == 0 || format.avgBytesPerSec == 0 ||
        format.blockAlign == 0) {
        return Refuse(kWaveBadFormat,
                      "the format gives 0 channels, rate, bytes per second or block alignment",
                      reason);
    }
    return kWaveOk;
}

int32_t ReadForm(std::span<const uint8_t> file, WaveFile& wave, const char*& reason) {
    if (file.size() < kChunkHeaderBytes) {
        return Refuse(kWaveChunkMissing, "no RIFF chunk", reason);
    }
    if (!IdAt(file, 0, "RIFF") || !IdAt(file, 8, "WAVE")) {
        return Refuse(kWaveDamaged, "not a RIFF WAVE form", reason);
    }
    const std::optional<RiffChunk> formatChunk = FindChunk(file, "fmt ");
    if (!formatChunk) {
        return Refuse(kWaveChunkMissing, "no \"fmt \" chunk", reason);
    }
    if (int32_t code = ReadFormat(file, *formatChunk, wave, reason); code != kWaveOk) {
        return code;
    }
    if (formatChunk->dataOffset + formatChunk->size > file.size()) {
        return Refuse(kWaveCannotLeaveFormat, "the format chunk runs past the end of the file",
                      reason);
    }
    // The data may come before the format: the search starts over at the
    // form's first chunk.
    const std::optional<RiffChunk> dataChunk = FindChunk(file, "data");
    if (!dataChunk) {
        return Refuse(kWaveChunkMissing, "no \"data\" chunk", reason);
    }
    // Checked before anything is allocated for it.
    if (dataChunk->dataOffset + dataChunk->size > file.size()) {
        return Refuse(kWaveDamaged, "the sound data ends before its size", reason);
    }
    const uint8_t* data = file.data() + dataChunk->dataOffset;
    wave.data.assign(data, data + dataChunk->size);
    const uint64_t lengthMs = uint64_t{dataChunk->size} * 1000 / wave.format.avgBytesPerSec;
    wave.lengthMs = static_cast<uint32_t>(std::min<uint64_t>(lengthMs, UINT32_MAX));
    return kWaveOk;
}

}  // namespace

int32_t ReadWave(std::span<const uint8_t> file, WaveFile& wave, const char*& reason) {
    WaveFile read;
    try {
        if (int32_t code = ReadForm(file, read, reason); code != kWaveOk) {
            return code;
        }
    } catch (const std::bad_alloc&) {
        return Refuse(kWaveNoMemory, "no memory for the sound", reason);
    }
    wave = std::move(read);
    return kWaveOk;
}

int32_t ReadWaveFile(std::string_view name, WaveFile& wave) {
    const char* reason = "cannot be opened";
    int32_t code = kWaveCannotOpen;
    if (std::optional<std::vector<uint8_t>> file = ReadGameFileBytes(name)) {
        code = ReadWave(*file, wave, reason);
    }
    if (code != kWaveOk) {
        os::DebugLog("%.*s: no sound: %s (%d)", static_cast<int>(name.size()), name.data(), reason,
                     code);
    }
    return code;
}

std::vector<RiffChunk> ListRiffChunks(std::span<const uint8_t> file) {
    std::vector<RiffChunk> chunks;
    if (file.size() >= kFirstChunk && IdAt(file, 0, "RIFF")) {
        WalkChunks(file, [&chunks](const RiffChunk& chunk) {
            chunks.push_back(chunk);
            return false;
        });
    }
    return chunks;
}

}  // namespace velquin
