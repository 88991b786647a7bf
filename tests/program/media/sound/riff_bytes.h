// WAV files for tests, put together by hand from the RIFF layout: a chunk is
// its four-letter identifier, its size as 4 little-endian bytes and its data,
// with a pad byte after data of odd size; a WAV file is the chunk "RIFF"
// holding the form type "WAVE" and the chunks "fmt " and "data".
#pragma once

#include <cstdint>
#include <string>

namespace velquin::testing {

inline std::string Le16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

inline std::string Le32(uint32_t value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// A chunk whose header gives `size`, for chunks that lie about their size.
inline std::string ChunkClaiming(const std::string& id, uint32_t size, const std::string& data) {
    return id + Le32(size) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}

inline std::string Chunk(const std::string& id, const std::string& data) {
    return ChunkClaiming(id, static_cast<uint32_t>(data.size()), data);
}

inline std::string Riff(const std::string& form, const std::string& chunks) {
    return Chunk("RIFF", form + chunks);
}

struct FormatFields {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // 0: worked out from the others.
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
};

// The 16 bytes that every format chunk starts with.
inline std::string FormatBody(const FormatFields& f) {
    const uint16_t align = f.blockAlign ? f.blockAlign : f.channels * f.bits / 8;
    const uint32_t average = f.averageBytesPerSecond ? f.averageBytesPerSecond : f.rate * align;
    return Le16(f.tag) + Le16(f.channels) + Le32(f.rate) + Le32(average) + Le16(align) +
           Le16(f.bits);
}

// A format chunk with the extension size and the extension bytes after it.
inline std::string ExtendedFormat(const FormatFields& f, const std::string& extension) {
    return Chunk("fmt ", FormatBody(f) + Le16(static_cast<uint32_t>(extension.size())) + extension);
}

// A plain WAV file: the format chunk, then the data.
inline std::string WaveBytes(const FormatFields& f, const std::string& data) {
    return Riff("WAVE", Chunk("fmt ", FormatBody(f)) + Chunk("data", data));
}

}  // namespace velquin::testing
