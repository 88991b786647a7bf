// MIDI files put together byte by byte from the file's layout, for tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace velquin::testing {

using Bytes = std::vector<uint8_t>;

inline void PutBigEndian(Bytes& out, uint32_t value, int count) {
    while (count-- > 0) {
        out.push_back(static_cast<uint8_t>(value >> (count * 8)));
    }
}

// A chunk: its identifier, its length as given (the data's own by default).
inline Bytes Chunk(const char* id, const Bytes& data, int64_t length = -1) {
    Bytes out(id, id + 4);
    PutBigEndian(
        out, length < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(length), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division = 96) {
    Bytes data;
    PutBigEndian(data, format, 2);
    PutBigEndian(data, tracks, 2);
    PutBigEndian(data, division, 2);
    return Chunk("MThd", data);
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A format-0 file of one track.
inline Bytes SongFile(const Bytes& track) {
    return Join({Header(0, 1), Chunk("MTrk", track)});
}

}  // namespace velquin::testing
