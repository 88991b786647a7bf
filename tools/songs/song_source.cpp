/*
 * Turns the text of a note list into the bytes of a format-0 MIDI file. CompileSong splits the
 * source into lines, and ParseLine reads them through LineFields, adding events with absolute
 * ticks and finished message bytes to one shared vector. Lines may stand in any tick order,
 * because WriteFile sorts the events before it converts ticks to delta times. The loop is kept
 * apart until all lines are read, since it has to be checked against the complete set of events. A
 * step that fails puts its reason in `error` and returns false, and compilation stops there.
 */
#include "tools/songs/song_source.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

namespace velquin::tools {
namespace {

constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kTrackName = 0x03;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kTempo = 0x51;
constexpr uint8_t kAllNotesOff = 0x7B;
// The largest number that fits four groups of seven bits. Event ticks stay within it, so the
// differences between them also fit the delta times PutQuantity writes.
constexpr uint32_t kLongestTick = 0x0FFFFFFF;

// One event of the file: its tick, its place among the events of that tick,
// and its bytes after the delta time.
struct TimedEvent {
    uint32_t tick = 0;
    int rank = 0;
    std::vector<uint8_t> bytes;
};
// Lower ranks come first within a tick. When a note ends at tick 480 and the same key is struck
// again at 480, the note off must precede the new note on or it would silence it. An "off" line
// has kLineRank instead and keeps its place among the other lines.
constexpr int kNoteOffRank = 0;
constexpr int kLineRank = 1;
constexpr int kLoopRank = 2;

// Collects groups of seven bits from the low end, then writes them in reverse with the top bit set
// on all but the last: 200 gives the groups 48 and 01 and is written as 81 48. The do loop makes 0
// come out as one byte. Bits above the 28th would be lost, so values must not exceed kLongestTick.
void PutQuantity(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count-- > 0) {
        out.push_back(static_cast<uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
    }
}

// Writes the lowest `bytes` bytes of the value, highest first: 120 in two bytes is 00 78. Higher
// bits are dropped, so callers choose a width that holds the value.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    while (bytes-- > 0) {
        out.push_back(static_cast<uint8_t>(value >> (bytes * 8)));
    }
}

// Reads the fields of one line, each checked against its range.
class LineFields {
  public:
    LineFields(std::string_view text, int number) : in_(std::string(text)), number_(number) {}

    // Takes the next field and accepts it if it is a whole decimal number up to `most`. `value`
    // may have been changed even when this returns false.
    bool Number(const char* what, uint32_t most, uint32_t& value, std::string& error) {
        std::string field;
        if (!(in_ >> field)) {
            error = At() + "no " + what;
            return false;
        }
        const char* end = field.data() + field.size();
        const auto [stop, code] = std::from_chars(field.data(), end, value);
        // Three failures meet here: text that is no unsigned number or overflows 32 bits, such as
        // "-1"; characters left over, as in "12x"; and a value above the limit, such as 128 for a
        // key.
        if (code != std::errc() || stop != end || value > most) {
            error = At() + what + " \"" + field + "\" is not a number from 0 to " +
                    std::to_string(most);
            return false;
        }
        return true;
    }
    bool Word(std::string& word) { return static_cast<bool>(in_ >> word); }
    std::string Rest() {
        std::string rest;
        // Skips the blanks between the word and the text, but keeps spaces inside the text and at
        // its end.
        std::getline(in_ >> std::ws, rest);
        return rest;
    }
    bool End(std::string& error) {
        std::string extra;
        if (in_ >> extra) {
            error = At() + "\"" + extra + "\" after the last field";
            return false;
        }
        return true;
    }
    std::string At() const { return "line " + std::to_string(number_) + ": "; }

  private:
    std::istringstream in_;
    int number_;
};

// The message of a channel line ("program", "control", "on", "off").
bool ParseChannelMessage(const std::string& word, LineFields& fields, uint32_t tick,
                         std::vector<TimedEvent>& events, std::string& error) {
    struct Kind {
        const char* word;
        uint8_t status;
        const char* first;
        // Null marks a message with a single data byte, for which no second field is read or
        // written.
        const char* second;
    };
    static constexpr Kind kKinds[] = {{"program", 0xC0, "program", nullptr},
                                      {"control", 0xB0, "controller", "value"},
                                      {"on", 0x90, "key", "velocity"},
                                      {"off", 0x80, "key", "velocity"}};
    const Kind* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const Kind& k) { return word == k.word; });
    if (kind == std::end(kKinds)) {
        error = fields.At() + "unknown event \"" + word + "\"";
        return false;
    }
    uint32_t channel = 0, first = 0, second = 0;
    if (!fields.Number("channel", 15, channel, error) ||
        !fields.Number(kind->first, 127, first, error) ||
        (kind->second != nullptr && !fields.Number(kind->second, 127, second, error))) {
        return false;
    }
    // The range checks above make the narrowing casts exact and keep the channel inside the low
    // four bits: "control" on channel 2 starts with B2.
    TimedEvent event{tick,
                     kLineRank,
                     {static_cast<uint8_t>(kind->status | channel), static_cast<uint8_t>(first)}};
    if (kind->second != nullptr) {
        event.bytes.push_back(static_cast<uint8_t>(second));
    }
    events.push_back(std::move(event));
    return fields.End(error);
}

bool ParseNote(LineFields& fields, uint32_t tick, std::vector<TimedEvent>& events,
               std::string& error) {
    uint32_t channel = 0, key = 0, velocity = 0, length = 0;
    // The limit on the length depends on the tick, so that the note off stays in range too: at
    // tick 268435000 the length may be at most 455. The tick has already been checked, so the
    // subtraction cannot wrap.
    if (!fields.Number("channel", 15, channel, error) || !fields.Number("key", 127, key, error) ||
        !fields.Number("velocity", 127, velocity, error) ||
        !fields.Number("length", kLongestTick - tick, length, error)) {
        return false;
    }
    const auto k = static_cast<uint8_t>(key);
    events.push_back({tick,
                      kLineRank,
                      {static_cast<uint8_t>(0x90 | channel), k, static_cast<uint8_t>(velocity)}});
    // The notation gives no release velocity for a "note" line, so a fixed 64 is written. The
    // event is out of tick order here until WriteFile sorts it.
    events.push_back({tick + length, kNoteOffRank, {static_cast<uint8_t>(0x80 | channel), k, 64}});
    return fields.End(error);
}

bool ParseLine(std::string_view text, int number, std::vector<TimedEvent>& events,
               std::optional<uint32_t>& loop, std::string& error) {
    LineFields fields(text, number);
    std::string word;
    // Blank lines and lines holding just a comment produce no event and are not errors.
    if (!fields.Word(word)) {
        return true;
    }
    uint32_t tick = 0;
    // Handled before the tick is read, because a name line has none. The rest of the line is the
    // name, spaces included, so there is no check for extra fields.
    if (word == "name") {
        const std::string name = fields.Rest();
        TimedEvent event{0, kLineRank, {kMeta, kTrackName}};
        PutQuantity(event.bytes, static_cast<uint32_t>(name.size()));
        event.bytes.insert(event.bytes.end(), name.begin(), name.end());
        events.push_back(std::move(event));
        return true;
    }
    if (!fields.Number("tick", kLongestTick, tick, error)) {
        return false;
    }
    if (word == "loop") {
        if (loop) {
            error = fields.At() + "a second loop";
            return false;
        }
        // Kept as a tick rather than an event, so that CompileSong can compare it with events from
        // later lines as well.
        loop = tick;
        return fields.End(error);
    }
    if (word == "tempo") {
        uint32_t tempo = 0;
        // The tempo event has three data bytes, hence the limit of 0xFFFFFF.
        if (!fields.Number("tempo", 0xFFFFFF, tempo, error)) {
            return false;
        }
        TimedEvent event{tick, kLineRank, {kMeta, kTempo, 3}};
        PutBigEndian(event.bytes, tempo, 3);
        events.push_back(std::move(event));
        return fields.End(error);
    }
    if (word == "note") {
        return ParseNote(fields, tick, events, error);
    }
    return ParseChannelMessage(word, fields, tick, events, error);
}

std::vector<uint8_t> WriteFile(std::vector<TimedEvent> events) {
    // The sort must be stable: events with equal tick and rank keep the order of their lines, so a
    // program change written above a note still takes effect before it.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });
    std::vector<uint8_t> track;
    uint32_t tick = 0;
    for (const TimedEvent& event : events) {
        // Sorted ticks never fall, so the difference cannot wrap. Events at ticks 0, 120 and 120
        // get the deltas 0, 120 and 0.
        PutQuantity(track, event.tick - tick);
        tick = event.tick;
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    }
    // The end of track follows with delta 0, as DumpSong requires. It is added before the track's
    // length is taken, because that length includes it.
    track.insert(track.end(), {0x00, kMeta, kEndOfTrack, 0x00});
    std::vector<uint8_t> file{'M', 'T', 'h', 'd'};
    // The header's data is 6 bytes long: format 0, one track and the division, two bytes each.
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 0, 2);
    PutBigEndian(file, 1, 2);
    PutBigEndian(file, kSongDivision, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace

std::optional<std::vector<uint8_t>> CompileSong(const std::string& source, std::string& error) {
    std::vector<TimedEvent> events;
    std::optional<uint32_t> loop;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. Names are cut as well,
        // so they cannot contain '#'.
        line = line.substr(0, line.find('#'));
        if (!ParseLine(line, number, events, loop, error)) {
            return std::nullopt;
        }
    }
    if (loop) {
        for (const TimedEvent& event : events) {
            // The note offs made by "note" lines count too: a note at tick 400 with length 100
            // ends at 500 and conflicts with a loop at 480. An event at the loop's own tick is
            // allowed, as kLoopRank sorts the loop behind it.
            if (event.tick > *loop) {
                error = "an event at tick " + std::to_string(event.tick) + " after the loop at " +
                        std::to_string(*loop);
                return std::nullopt;
            }
        }
        events.push_back({*loop, kLoopRank, {0xB0, kAllNotesOff, 0}});
    }
    return WriteFile(std::move(events));
}

}  // namespace velquin::tools
