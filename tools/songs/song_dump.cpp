// The note list of a song file, in the notation that CompileSong reads.
#include <cstddef>
#include <string>

#include "tools/songs/song_source.h"

namespace velquin::tools {
namespace {

// Reads a file's bytes from the front; every read checks what is left.
class SongBytes {
  public:
    explicit SongBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Leaves `value` unchanged and the position where it was when the bytes have run out.
    bool Byte(uint8_t& value) {
        if (at_ >= bytes_.size()) {
            return false;
        }
        value = bytes_[at_++];
        return true;
    }
    // Shifts the earlier bytes up by eight for each new one, so 00 78 read with a count of 2 gives
    // 120. `value` has room for a count of up to 4.
    bool BigEndian(int count, uint32_t& value) {
        value = 0;
        uint8_t byte = 0;
        for (int i = 0; i < count; ++i) {
            if (!Byte(byte)) {
                return false;
            }
            value = value << 8 | byte;
        }
        return true;
    }
    // Reads a MIDI variable-length number: seven bits a byte, highest group first, with the top
    // bit set on all but the last. 81 48 gives 1 * 128 + 72 = 200. `byte` starts as 0x80 so that
    // the loop is entered, and a fourth byte that still has its top bit set makes the read fail.
    bool Quantity(uint32_t& value) {
        value = 0;
        uint8_t byte = 0x80;
        for (int i = 0; i < 4 && (byte & 0x80) != 0; ++i) {
            if (!Byte(byte)) {
                return false;
            }
            value = value << 7 | (byte & 0x7F);
        }
        return (byte & 0x80) == 0;
    }
    bool Take(size_t count, std::span<const uint8_t>& taken) {
        // Comparing with what is left, rather than adding `count` to `at_`, keeps a huge length
        // from wrapping around and passing. `at_` never exceeds the size, so the subtraction
        // cannot wrap either.
        if (count > bytes_.size() - at_) {
            return false;
        }
        // The result is a view into the caller's bytes, not a copy, so it must not outlive them.
        taken = bytes_.subspan(at_, count);
        at_ += count;
        return true;
    }
    bool Done() const { return at_ == bytes_.size(); }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Consumes the bytes as it compares them. After a mismatch the position is somewhere inside the
// identifier, so callers give up rather than try another one.
bool Expect(SongBytes& in, std::string_view id) {
    for (char c : id) {
        uint8_t byte = 0;
        if (!in.Byte(byte) || byte != static_cast<uint8_t>(c)) {
            return false;
        }
    }
    return true;
}

// Writes the word, the tick and then the fields, separated by single spaces. With no fields it
// gives a line such as "loop 1920".
std::string Line(const char* word, uint32_t tick, std::initializer_list<uint32_t> fields) {
    std::string line = std::string(word) + " " + std::to_string(tick);
    for (uint32_t field : fields) {
        line += " " + std::to_string(field);
    }
    return line + "\n";
}

// The line of one meta event; false for one the notation has no word for.
bool MetaLine(uint8_t type, std::span<const uint8_t> data, uint32_t tick, std::string& line) {
    if (type == 0x51 && data.size() == 3) {
        // The three bytes are a big-endian number of microseconds: 07 A1 20 gives 500000.
        line = Line("tempo", tick, {uint32_t{data[0]} << 16 | uint32_t{data[1]} << 8 | data[2]});
        return true;
    }
    // A "name" line has no tick field and is compiled at tick 0, so a name event at a later tick
    // cannot be expressed.
    if (type == 0x03 && tick == 0) {
        const std::string name(data.begin(), data.end());
        // The name has to survive being read back as text: a line feed would split the line, '#'
        // would start a comment, and leading spaces are skipped by the reader.
        if (name.find_first_of("\r\n#") != std::string::npos ||
            (!name.empty() && (name.front() == ' ' || name.back() == ' '))) {
            return false;
        }
        line = "name " + name + "\n";
        return true;
    }
    return false;
}

// The line of one channel message; false for one the notation has no word for.
bool MessageLine(uint8_t status, uint8_t first, uint8_t second, uint32_t tick, std::string& line) {
    // The low four bits of a status byte are the channel and the high four the kind of message, so
    // 0x93 is a note on for channel 3.
    const uint32_t channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            line = Line("off", tick, {channel, first, second});
            return true;
        case 0x90:
            line = Line("on", tick, {channel, first, second});
            return true;
        case 0xB0:
            line = Line("control", tick, {channel, first, second});
            return true;
        case 0xC0:
            line = Line("program", tick, {channel, first});
            return true;
        default:
            return false;
    }
}

// Turns the events into lines until the end-of-track event, the one way to succeed. On failure
// `out` may already hold some lines, which DumpSong discards.
bool DumpTrack(std::span<const uint8_t> track, std::string& out, std::string& error) {
    SongBytes in(track);
    uint32_t tick = 0;
    uint8_t running = 0;
    // The line of the event before the current one, empty until the first has been read. It is
    // held back because its wording depends on whether the track ends next.
    std::string last;
    for (;;) {
        uint32_t delta = 0;
        uint8_t status = 0;
        if (!in.Quantity(delta) || !in.Byte(status)) {
            error = "the track ends without an end-of-track event";
            return false;
        }
        // The file stores the distance from the previous event; the notation wants ticks from the
        // start, so the distances are summed.
        tick += delta;
        std::string line;
        if (status == 0xFF) {
            uint8_t type = 0;
            uint32_t length = 0;
            std::span<const uint8_t> data;
            if (!in.Byte(type) || !in.Quantity(length) || !in.Take(length, data)) {
                error = "a meta event runs past the track";
                return false;
            }
            if (type == 0x2F) {
                // CompileSong puts the end of track directly after the last event, and the
                // notation has no line for a later end, so a gap here could not be reproduced.
                if (delta != 0) {
                    error =
                        "the track ends " + std::to_string(delta) + " ticks after its last event";
                    return false;
                }
                // With a delta of 0, `tick` is still the last event's tick. A closing "control
                // 1920 0 123 0" therefore matches and is written as "loop 1920", which compiles to
                // the same message.
                out += last == Line("control", tick, {0, 0x7B, 0}) ? Line("loop", tick, {}) : last;
                return true;
            }
            if (!MetaLine(type, data, tick, line)) {
                error = "meta event " + std::to_string(type) + " at tick " + std::to_string(tick) +
                        " has no line in the notation";
                return false;
            }
        } else {
            // A byte below 0x80 in the status position is already the first data byte, and the
            // message reuses the previous status. After 90 3C 40, the bytes 3C 00 behind the next
            // delta are another note on for key 60, with velocity 0.
            uint8_t first = status;
            if (status & 0x80) {
                running = status;
                if (status >= 0xF0 || !in.Byte(first)) {
                    error = "event " + std::to_string(status) + " at tick " + std::to_string(tick) +
                            " has no line in the notation";
                    return false;
                }
            }
            const uint8_t kind = running & 0xF0;
            uint8_t second = 0;
            // `running` is 0 until a first channel message has given a status, so data bytes
            // before that are refused. Kinds 0xC0 and 0xD0 carry one data byte; reading a second
            // would swallow the next delta time.
            if (running == 0 || ((kind != 0xC0 && kind != 0xD0) && !in.Byte(second)) ||
                !MessageLine(running, first, second, tick, line)) {
                error =
                    "a message at tick " + std::to_string(tick) + " has no line in the notation";
                return false;
            }
        }
        // The last event waits: all notes off on channel 0 there is the loop.
        out += last;
        last = line;
    }
}

}  // namespace

std::optional<std::string> DumpSong(std::span<const uint8_t> bytes, std::string& error) {
    SongBytes in(bytes);
    uint32_t length = 0, format = 0, tracks = 0, division = 0;
    if (!Expect(in, "MThd") || !in.BigEndian(4, length) || length != 6 ||
        !in.BigEndian(2, format) || !in.BigEndian(2, tracks) || !in.BigEndian(2, division)) {
        error = "no MIDI header";
        return std::nullopt;
    }
    // Ticks are copied into the list unscaled, so another division would change the song's speed
    // once compiled at 120.
    if (format != 0 || tracks != 1 || division != kSongDivision) {
        error = "format " + std::to_string(format) + " with " + std::to_string(tracks) +
                " tracks at " + std::to_string(division) +
                " ticks per quarter (one track of format 0 at 120 only)";
        return std::nullopt;
    }
    std::span<const uint8_t> track;
    // `length` now holds the track's size instead of the header's. Bytes behind the track are
    // refused because the list could not carry them.
    if (!Expect(in, "MTrk") || !in.BigEndian(4, length) || !in.Take(length, track) || !in.Done()) {
        error = "the track chunk does not fill the rest of the file";
        return std::nullopt;
    }
    std::string out;
    if (!DumpTrack(track, out, error)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace velquin::tools
