// Standard MIDI files and the stream of events the player plays.
//
// A file is a header chunk ("MThd", length 6, format, track count, division)
// and its track chunks ("MTrk"), all numbers big-endian. Only a one-track
// (format 0) song converts: its channel messages and tempo changes become
// stream events at 120 ticks per quarter note, whatever division the file
// names; other meta events and system-exclusive messages are dropped, their
// delta times carried into the next event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velquin {

inline constexpr uint32_t kSongTicksPerQuarter = 120;
// Microseconds per quarter note until a song sets its tempo.
inline constexpr uint32_t kDefaultSongTempo = 500000;

// The kind of a stream event, in the top byte of its event word.
enum class StreamEventKind : uint8_t { ShortMessage = 0x00, Tempo = 0x01 };

// A converted event: the ticks since the event before it, and the event word:
// the kind in the top byte, below it a channel message packed as status |
// first data byte << 8 | second data byte << 16, or a tempo in microseconds
// per quarter note.
struct StreamEvent {
    uint32_t delta = 0;
    uint32_t word = 0;

    StreamEventKind Kind() const { return static_cast<StreamEventKind>(word >> 24); }
    uint32_t Value() const { return word & 0xFFFFFF; }
    bool operator==(const StreamEvent&) const = default;
};

struct MidiFile {
    uint16_t format = 0;
    uint16_t division = 0;
    std::vector<std::vector<uint8_t>> tracks;
};

// The header and every track chunk, or nothing (with one debug-log line that
// names the file) when a chunk is not what it claims or runs past the end.
std::optional<MidiFile> ReadMidiFile(std::span<const uint8_t> bytes, std::string_view name);

struct StreamSong {
    std::vector<StreamEvent> events;
    // The tempo of the song's last tempo event.
    uint32_t tempo = kDefaultSongTempo;
};

// Reads one event after another from a track, every read bounded by the
// track's end: a message cut short, or a length past the end, ends the track.
class TrackEventReader {
  public:
    explicit TrackEventReader(std::span<const uint8_t> track) : track_(track) {}

    // The next channel message or tempo change, or nothing at the track's end
    // (its end-of-track event, its last byte, or a damaged event).
    std::optional<StreamEvent> ReadEvent();
    // Whether the track ended on a damaged event rather than at its end.
    bool Damaged() const { return damaged_; }

  private:
    enum class Step { Event, Dropped, End };

    Step ReadMessage(uint8_t status, StreamEvent& event);
    Step ReadMeta(StreamEvent& event);
    bool ReadByte(uint8_t& byte);
    bool ReadDataByte(uint8_t& byte);
    bool ReadQuantity(uint32_t& value);
    bool SkipBytes(uint32_t count);
    Step Damage();

    std::span<const uint8_t> track_;
    size_t position_ = 0;
    uint8_t runningStatus_ = 0;
    bool damaged_ = false;
};

// The stream of a format-0 file's track; nothing (with one debug-log line)
// for any other format or a file without a track.
std::optional<StreamSong> ConvertMidiFile(const MidiFile& file, std::string_view name);

}  // namespace velquin
