/*
 * Turns the bytes of a Standard MIDI file into the timed events the player plays. ReadMidiFile
 * cuts the file into a header and copied tracks, and ConvertMidiFile pulls events from the first
 * track through TrackEventReader until none is returned. The reader keeps its position, running
 * status and damage flag between calls. A bad chunk refuses the whole file, while damage inside a
 * track keeps the events read before it.
 */
#include "program/media/music/midi_file.h"

#include <algorithm>
#include <limits>
#include <string>

#include "os/system/debug_log.h"

namespace velquin {
namespace {

constexpr uint32_t kHeaderLength = 6;
constexpr size_t kChunkHeaderBytes = 8;
// A variable-length quantity has at most four bytes of seven bits.
constexpr int kLongestQuantity = 4;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSetTempo = 0x51;
constexpr uint8_t kSystemExclusive = 0xF0;
constexpr uint8_t kSystemExclusiveContinued = 0xF7;

// The first byte is the most significant: 01 E0 gives 480. Callers pass at most four bytes, which
// is what the result can hold.
uint32_t BigEndian(std::span<const uint8_t> bytes) {
    uint32_t value = 0;
    for (uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

// A chunk's four-letter identifier and its data, checked against the bytes
// that are left before anything is copied.
struct Chunk {
    // Both members view the file's bytes, so a chunk must not outlive them.
    std::string_view id;
    std::span<const uint8_t> data;
};

std::optional<Chunk> ReadChunk(std::span<const uint8_t> bytes, size_t& position) {
    if (bytes.size() - position < kChunkHeaderBytes) {
        return std::nullopt;
    }
    const std::span<const uint8_t> header = bytes.subspan(position, kChunkHeaderBytes);
    const uint32_t length = BigEndian(header.subspan(4));
    // The check above leaves at least eight bytes, so this subtraction cannot wrap; adding the
    // length to the position instead could overflow where size_t has 32 bits.
    if (length > bytes.size() - position - kChunkHeaderBytes) {
        return std::nullopt;
    }
    Chunk chunk{std::string_view(reinterpret_cast<const char*>(header.data()), 4),
                bytes.subspan(position + kChunkHeaderBytes, length)};
    // The position moves only when the chunk is whole, so the next call starts at the following
    // chunk.
    position += kChunkHeaderBytes + length;
    return chunk;
}

std::optional<MidiFile> Refuse(std::string_view name, const std::string& reason) {
    // A string_view need not end in a null byte, hence the explicit length.
    os::DebugLog("%.*s: %s", static_cast<int>(name.size()), name.data(), reason.c_str());
    return std::nullopt;
}

int DataBytesOf(uint8_t status) {
    // The low four bits are the channel: C5 becomes C0, a program change, which like channel
    // pressure (D0) carries one data byte.
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

std::optional<MidiFile> ReadMidiFile(std::span<const uint8_t> bytes, std::string_view name) {
    size_t position = 0;
    const std::optional<Chunk> header = ReadChunk(bytes, position);
    if (!header || header->id != "MThd") {
        return Refuse(name, "no MIDI header chunk");
    }
    if (header->data.size() != kHeaderLength) {
        return Refuse(name, "a header chunk of " + std::to_string(header->data.size()) +
                                " bytes (6 expected)");
    }
    MidiFile file;
    file.format = static_cast<uint16_t>(BigEndian(header->data.subspan(0, 2)));
    const uint32_t trackCount = BigEndian(header->data.subspan(2, 2));
    file.division = static_cast<uint16_t>(BigEndian(header->data.subspan(4, 2)));
    if (file.format > 2) {
        return Refuse(name, "format " + std::to_string(file.format));
    }
    // The header's count decides how many chunks are read: too few refuse the file, and bytes
    // after the last counted track are ignored.
    for (uint32_t track = 0; track < trackCount; ++track) {
        const std::optional<Chunk> chunk = ReadChunk(bytes, position);
        if (!chunk) {
            return Refuse(name, "track " + std::to_string(track) + " runs past the end");
        }
        if (chunk->id != "MTrk") {
            return Refuse(name, "track " + std::to_string(track) + " is not an MTrk chunk");
        }
        file.tracks.emplace_back(chunk->data.begin(), chunk->data.end());
    }
    return file;
}

std::optional<StreamEvent> TrackEventReader::ReadEvent() {
    // Sums the delta times of dropped events: a text event at delta 10 followed by a note at delta
    // 20 gives the note a delta of 30.
    uint64_t delta = 0;
    while (position_ < track_.size()) {
        uint32_t eventDelta = 0;
        uint8_t status = 0;
        if (!ReadQuantity(eventDelta) || !ReadByte(status)) {
            Damage();
            return std::nullopt;
        }
        delta += eventDelta;
        StreamEvent event;
        const Step step = status == kMetaEvent ? ReadMeta(event) : ReadMessage(status, event);
        if (step == Step::End) {
            return std::nullopt;
        }
        if (step == Step::Event) {
            // The sum is kept in 64 bits and capped here, so a very long wait cannot wrap round to
            // a short one.
            event.delta = static_cast<uint32_t>(
                std::min<uint64_t>(delta, std::numeric_limits<uint32_t>::max()));
            return event;
        }
    }
    return std::nullopt;
}

TrackEventReader::Step TrackEventReader::ReadMessage(uint8_t status, StreamEvent& event) {
    if (status == kSystemExclusive || status == kSystemExclusiveContinued) {
        uint32_t length = 0;
        // The length counts the bytes that follow it, so the message is stepped over whole and
        // only its delta time survives.
        return ReadQuantity(length) && SkipBytes(length) ? Step::Dropped : Damage();
    }
    uint8_t first = 0;
    if (status < 0x80) {
        // A data byte: the message repeats the running status.
        if (runningStatus_ == 0) {
            // Zero means that no status has been seen yet, as a stored status is at least 0x80.
            return Damage();
        }
        // After 90 3C 40, an event that starts with 3E is another 90 message, and 3E is already
        // its first data byte.
        first = status;
        status = runningStatus_;
    } else if (status < kSystemExclusive) {
        runningStatus_ = status;
        if (!ReadDataByte(first)) {
            return Damage();
        }
    } else {
        // System common and real-time bytes do not belong in a file: their
        // length is unknown, so the track cannot be read on.
        return Damage();
    }
    uint8_t second = 0;
    // For a one-byte message nothing more is read and the second byte stays zero in the word.
    if (DataBytesOf(status) == 2 && !ReadDataByte(second)) {
        return Damage();
    }
    // The bytes 90 3C 64 give 0x00643C90.
    event.word = static_cast<uint32_t>(StreamEventKind::ShortMessage) << 24 | status |
                 uint32_t{first} << 8 | uint32_t{second} << 16;
    return Step::Event;
}

TrackEventReader::Step TrackEventReader::ReadMeta(StreamEvent& event) {
    uint8_t type = 0;
    uint32_t length = 0;
    // The length is checked once here, so the tempo read and the skips below stay inside the
    // track.
    if (!ReadByte(type) || !ReadQuantity(length) || length > track_.size() - position_) {
        return Damage();
    }
    if (type == kEndOfTrack) {
        // Moving to the end makes later calls return nothing too, without marking the track as
        // damaged.
        position_ = track_.size();
        return Step::End;
    }
    // A tempo is its first three bytes; a longer event's other bytes are skipped.
    if (type == kSetTempo && length >= 3) {
        // The bytes 07 A1 20 give 500000 microseconds per quarter note.
        const uint32_t tempo = BigEndian(track_.subspan(position_, 3));
        event.word = static_cast<uint32_t>(StreamEventKind::Tempo) << 24 | tempo;
        SkipBytes(length);
        return Step::Event;
    }
    SkipBytes(length);
    return Step::Dropped;
}

bool TrackEventReader::ReadByte(uint8_t& byte) {
    if (position_ >= track_.size()) {
        return false;
    }
    byte = track_[position_++];
    return true;
}

// On failure an unsuitable byte has already been consumed; the callers treat that as damage and
// read no further.
bool TrackEventReader::ReadDataByte(uint8_t& byte) {
    return ReadByte(byte) && byte < 0x80;
}

bool TrackEventReader::ReadQuantity(uint32_t& value) {
    value = 0;
    for (int count = 0; count < kLongestQuantity; ++count) {
        uint8_t byte = 0;
        if (!ReadByte(byte)) {
            return false;
        }
        // Seven bits a byte, high bit set while more follow: 81 48 gives 1 * 128 + 72 = 200.
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    // The fourth byte still announced another, so the quantity is too long.
    return false;
}

bool TrackEventReader::SkipBytes(uint32_t count) {
    if (count > track_.size() - position_) {
        return false;
    }
    position_ += count;
    return true;
}

// Returns End so that a reading step can report damage and stop in one statement.
TrackEventReader::Step TrackEventReader::Damage() {
    damaged_ = true;
    position_ = track_.size();
    return Step::End;
}

std::optional<StreamSong> ConvertMidiFile(const MidiFile& file, std::string_view name) {
    const std::string shown(name);
    if (file.format != 0) {
        os::DebugLog("%s: format %u cannot be played (format 0 only)", shown.c_str(),
                     unsigned{file.format});
        return std::nullopt;
    }
    if (file.tracks.empty()) {
        os::DebugLog("%s: no track", shown.c_str());
        return std::nullopt;
    }
    StreamSong song;
    TrackEventReader reader(file.tracks.front());
    while (const std::optional<StreamEvent> event = reader.ReadEvent()) {
        if (event->Kind() == StreamEventKind::Tempo) {
            // Each tempo event overwrites the last one here, but also stays in the stream so that
            // the change happens at its own time.
            song.tempo = event->Value();
        }
        song.events.push_back(*event);
    }
    // Damage does not refuse the song; if it came at the first event, the song is returned without
    // events.
    if (reader.Damaged()) {
        os::DebugLog("%s: the track is damaged after %zu events; the song ends there",
                     shown.c_str(), song.events.size());
    }
    return song;
}

}  // namespace velquin
