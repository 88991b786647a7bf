/*
 * Feeds hand-made MIDI bytes to the reader and the converter and checks the events, the tempo and
 * the log lines that come out. ReadMidiFile splits a file into its header fields and raw tracks;
 * ConvertMidiFile then turns the track of a format-0 file into stream events. The two treat damage
 * differently: a file whose chunks are wrong is refused whole, while a damaged track still gives a
 * song of the events before the damage.
 */
#include "program/media/music/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/system/debug_log.h"
#include "tests/program/media/music/midi_bytes.h"

namespace velquin {
namespace {

using testing::Bytes;
using testing::Chunk;
using testing::Header;
using testing::Join;
using testing::SongFile;

// Packs a message with the status in the low byte and the data bytes above it: 0x90, 0x3C, 0x40
// becomes 0x00403C90. A message with one data byte leaves the third byte 0.
StreamEvent Message(uint32_t delta, uint8_t status, uint8_t first, uint8_t second = 0) {
    return {delta, uint32_t{status} | uint32_t{first} << 8 | uint32_t{second} << 16};
}
// The 1 in the top byte marks a tempo; the low 24 bits hold the microseconds of a quarter note, so
// 500000 becomes 0x0107A120. A MIDI tempo has three bytes and cannot reach the mark.
StreamEvent Tempo(uint32_t delta, uint32_t tempo) {
    return {delta, 0x01000000 | tempo};
}

struct ConversionCase {
    const char* what;
    Bytes track;
    std::vector<StreamEvent> events;
    // The last tempo in the track: the case with 500000 and then 1000000 expects 1000000. A track
    // without a usable one keeps kDefaultSongTempo.
    uint32_t tempo;
    // The song is still returned; damage shows as one log line and as events that end early.
    bool damaged;
};

// Damage ends the conversion where it is met, and nothing after it is taken up again: in "a meta
// length past the track" the complete note that follows is lost too. Lengths are checked against
// the bytes left in the track; the system-exclusive case claims 33554431 bytes where three follow.
// A delta may take at most four bytes.
class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheStreamEvents) {
    const ConversionCase& c = GetParam();
    const std::optional<MidiFile> file = ReadMidiFile(SongFile(c.track), "case.mid");
    ASSERT_TRUE(file);
    // Begins after the file was read, so the lines counted below are the converter's own.
    os::DebugLogCapture log;
    const std::optional<StreamSong> song = ConvertMidiFile(*file, "case.mid");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->events, c.events);
    EXPECT_EQ(song->tempo, c.tempo);
    EXPECT_EQ(log.Lines().size(), c.damaged ? 1u : 0u);
}

// Deltas carry seven bits a byte, the high bit meaning that more follow: 0x81 0x48 is 1 * 128 + 72
// = 200, and 0x82 0x2C is 2 * 128 + 44 = 300. A dropped event still takes its time, so its delta
// is added to the next event kept: the track name gives 10 + 5 = 15, the two system-exclusive
// parts 7 + 2 + 1 = 10. Under running status a data byte right after the delta reuses the last
// status. A track may stop without an end event, as long as it stops between events.
INSTANTIATE_TEST_SUITE_P(
    Tracks, Conversion,
    ::testing::Values(
        ConversionCase{
            "long deltas",
            {0x81, 0x48, 0x90, 0x3C, 0x40, 0x82, 0x2C, 0x80, 0x3C, 0x40, 0, 0xFF, 0x2F, 0},
            {Message(200, 0x90, 0x3C, 0x40), Message(300, 0x80, 0x3C, 0x40)},
            kDefaultSongTempo,
            false},
        ConversionCase{"running status",
                       {0, 0x80, 0x3C, 0x40, 4, 0x3E, 0x40, 0, 0xFF, 0x2F, 0},
                       {Message(0, 0x80, 0x3C, 0x40), Message(4, 0x80, 0x3E, 0x40)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"one data byte, running",
                       {0, 0xC1, 5, 2, 6, 0, 0xD1, 0x50},
                       {Message(0, 0xC1, 5), Message(2, 0xC1, 6), Message(0, 0xD1, 0x50)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"a track name's delta goes to the next event",
                       {10, 0xFF, 0x03, 3, 'a', 'b', 'c', 5, 0x90, 0x40, 0x50},
                       {Message(15, 0x90, 0x40, 0x50)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"running status survives a meta event",
                       {0, 0x90, 0x3C, 0x40, 1, 0xFF, 0x01, 0, 1, 0x3E, 0x41},
                       {Message(0, 0x90, 0x3C, 0x40), Message(2, 0x90, 0x3E, 0x41)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"system exclusive is dropped",
                       {7, 0xF0, 3, 0x7E, 0x01, 0xF7, 2, 0xF7, 1, 0x00, 1, 0xB0, 7, 100},
                       {Message(10, 0xB0, 7, 100)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"tempo",
                       {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 60, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40},
                       {Tempo(0, 500000), Tempo(60, 1000000)},
                       1000000,
                       false},
        ConversionCase{"a long tempo event uses its first three bytes",
                       {0, 0xFF, 0x51, 5, 0x03, 0xD0, 0x90, 0x11, 0x22, 3, 0x90, 0x30, 0x40},
                       {Tempo(0, 250000), Message(3, 0x90, 0x30, 0x40)},
                       250000,
                       false},
        ConversionCase{"a short tempo event is dropped",
                       {4, 0xFF, 0x51, 2, 0x07, 0xA1, 1, 0x90, 0x30, 0x40},
                       {Message(5, 0x90, 0x30, 0x40)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"nothing after the end of the track",
                       {0, 0x90, 0x30, 0x40, 0, 0xFF, 0x2F, 0, 0, 0x80, 0x30, 0x40},
                       {Message(0, 0x90, 0x30, 0x40)},
                       kDefaultSongTempo,
                       false},
        ConversionCase{"a message cut short",
                       {0, 0x90, 0x30, 0x40, 0, 0x90, 0x3C},
                       {Message(0, 0x90, 0x30, 0x40)},
                       kDefaultSongTempo,
                       true},
        ConversionCase{"a tempo cut short", {0, 0xFF, 0x51, 3, 0x07}, {}, kDefaultSongTempo, true},
        ConversionCase{"a meta length past the track",
                       {0, 0xFF, 0x01, 0x7F, 'x', 0, 0x90, 0x30, 0x40},
                       {},
                       kDefaultSongTempo,
                       true},
        ConversionCase{"a system-exclusive length past the track",
                       {0, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 1, 2, 3},
                       {},
                       kDefaultSongTempo,
                       true},
        ConversionCase{"a delta cut short", {0x81}, {}, kDefaultSongTempo, true},
        ConversionCase{"a delta of five bytes",
                       {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x30, 0x40},
                       {},
                       kDefaultSongTempo,
                       true},
        ConversionCase{"data before any status", {0, 0x30, 0x40}, {}, kDefaultSongTempo, true},
        ConversionCase{"a status byte where data belongs",
                       {0, 0x90, 0x30, 0x90, 0x30, 0x40},
                       {},
                       kDefaultSongTempo,
                       true},
        ConversionCase{"a system common byte", {0, 0xF2, 0x10, 0x10}, {}, kDefaultSongTempo, true},
        ConversionCase{"an empty track", {}, {}, kDefaultSongTempo, false}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "long deltas"
        // becomes long_deltas. Two descriptions that differ only in their punctuation would clash.
        // The cast matters because isalnum is undefined for a negative char.
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(MidiFileReader, ReadsEveryTrackOfAnyFormatButConvertsFormatZeroOnly) {
    const Bytes bytes = Join({Header(1, 2, 480), Chunk("MTrk", {0, 0x90, 0x30, 0x40}),
                              Chunk("MTrk", {0, 0xFF, 0x2F, 0})});
    const std::optional<MidiFile> file = ReadMidiFile(bytes, "two.mid");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->format, 1);
    EXPECT_EQ(file->division, 480);
    ASSERT_EQ(file->tracks.size(), 2u);
    // The reader hands tracks on as raw bytes, the end event included; decoding is left to the
    // converter.
    EXPECT_EQ(file->tracks[1], (Bytes{0, 0xFF, 0x2F, 0}));
    os::DebugLogCapture log;
    // Reading a format-1 file succeeds, so the refusal and its log line come from the conversion.
    EXPECT_FALSE(ConvertMidiFile(*file, "two.mid"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("two.mid"), std::string::npos);
}

TEST(MidiFileReader, ConvertsAtItsOwnDivisionWhateverTheFileSays) {
    // The header says 960 where SongFile would write 96, yet the delta of 0x60 comes out unscaled.
    const std::optional<MidiFile> file =
        ReadMidiFile(Join({Header(0, 1, 960), Chunk("MTrk", {0x60, 0x90, 0x30, 0x40})}), "x.mid");
    ASSERT_TRUE(file);
    const std::optional<StreamSong> song = ConvertMidiFile(*file, "x.mid");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->events, std::vector<StreamEvent>{Message(0x60, 0x90, 0x30, 0x40)});
}

struct RefusedFile {
    const char* what;
    Bytes bytes;
};

class RefusedFiles : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFiles, FailWithOneLineNamingTheFile) {
    os::DebugLogCapture log;
    EXPECT_FALSE(ReadMidiFile(GetParam().bytes, "bad.mid")) << GetParam().what;
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind from position 0 can match only at the very start, so this checks that the line begins
    // with the file's name.
    EXPECT_EQ(log.Lines()[0].rfind("bad.mid: ", 0), 0u) << log.Lines()[0];
}

// In "a header cut short" the length says 6 but 4 bytes follow. The length 0xFFFFFFF0 tests the
// bounds check itself: the track's data begins at byte 22, and 22 + 0xFFFFFFF0 wraps round to 6 in
// 32 bits, which would look as if it fitted.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFiles,
    ::testing::Values(
        RefusedFile{"empty", {}},
        RefusedFile{"another chunk first", Chunk("RIFF", {0, 0, 0, 0, 0, 0})},
        RefusedFile{"a header of 7 bytes", Chunk("MThd", {0, 0, 0, 1, 0, 96, 0})},
        RefusedFile{"a header cut short", Chunk("MThd", {0, 0, 0, 1}, 6)},
        RefusedFile{"format 3", Join({Header(3, 1), Chunk("MTrk", {})})},
        RefusedFile{"a track that is not MTrk", Join({Header(0, 1), Chunk("MTrx", {})})},
        RefusedFile{"fewer tracks than counted", Join({Header(1, 3), Chunk("MTrk", {})})},
        RefusedFile{"a track longer than the file",
                    Join({Header(0, 1), Chunk("MTrk", {0, 0x90, 0x30, 0x40}, 0xFFFFFFF0)})}));

}  // namespace
}  // namespace velquin
