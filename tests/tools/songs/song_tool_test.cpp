/*
 * Checks the song notation in both directions: CompileSong turns text into MIDI bytes and DumpSong
 * turns bytes back into text. Hand-laid byte arrays serve as the reference, so the two functions
 * are not judged merely by each other. The compiled layout is also passed through ReadMidiFile and
 * ConvertMidiFile to see where the player's stream ends. The last tests run the built tools on
 * files, for the sample songs and for refused input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/media/music/midi_file.h"
#include "tests/program/media/music/midi_bytes.h"
#include "tests/tools/tool_run_fixture.h"
#include "tools/songs/song_source.h"

namespace velquin::tools {
namespace {

using velquin::testing::Bytes;
using velquin::testing::Chunk;
using velquin::testing::Header;
using velquin::testing::Join;

// The first note lasts from tick 0 to 120 and the second from 60 for 60 ticks, so both end at tick
// 120. The comments and the blank line must leave no bytes behind.
constexpr const char* kList =
    "# two notes on a guitar\n"
    "tempo 0 500000\n"
    "program 0 1 24\n"
    "note 0 1 60 100 120\n"
    "note 60 1 64 90 60   # ends with the first\n"
    "\n"
    "loop 240\n";

// The file of kList, by the layout: header, then the track's events with
// their deltas, the note offs first at their tick and the loop event last.
Bytes ListFile() {
    // Deltas count from the event before: the second note comes 60 ticks after the first, its
    // release shares tick 120 with delta 0, and 0x78 (120) more reaches the loop at 240. The tempo
    // 500000 is stored as 07 A1 20, and channel 1 is the low digit of C1, 91 and 81.
    return Join({Header(0, 1, 120),
                 Chunk("MTrk", {0,  0xFF, 0x51, 3,    0x07, 0xA1, 0x20, 0,    0xC1, 24, 0, 0x91,
                                60, 100,  60,   0x91, 64,   90,   60,   0x81, 60,   64, 0, 0x81,
                                64, 64,   0x78, 0xB0, 0x7B, 0,    0,    0xFF, 0x2F, 0})});
}

TEST(SongSource, CompilesANoteListToTheFilesBytes) {
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = CompileSong(kList, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, ListFile());
}

// Summing the deltas gives the absolute tick of the last event, which must be the loop at 240. Its
// value 0x007BB0 holds the file's bytes B0 7B 00 with the status lowest, so nothing may follow the
// loop event in the stream.
TEST(SongSource, ThePlayersStreamEndsOnTheLoopTick) {
    const std::optional<MidiFile> file = ReadMidiFile(ListFile(), "list.mid");
    ASSERT_TRUE(file);
    const std::optional<StreamSong> song = ConvertMidiFile(*file, "list.mid");
    ASSERT_TRUE(song);
    uint32_t tick = 0;
    for (const StreamEvent& event : song->events) {
        tick += event.delta;
    }
    EXPECT_EQ(tick, 240u);
    EXPECT_EQ(song->events.back().Value(), 0x007BB0u);
}

TEST(SongSource, RefusesALineItCannotReadNamingIt) {
    struct Case {
        const char* source;
        const char* error;
    };
    // Numbers just past the range are used: channel 16 where 15 is the highest, key 128 where 127
    // is. In the loop 20 case the note starts before the loop, but its release at tick 30 falls
    // after it.
    for (const Case& c : {Case{"tempo 0 500000\nbeep 0 1\n", "line 2: unknown event \"beep\""},
                          Case{"note 0 16 60 100 10\n", "line 1: channel \"16\""},
                          Case{"on 0 0 128 100\n", "line 1: key \"128\""},
                          Case{"program 0 0\n", "line 1: no program"},
                          Case{"program 0 0 1 2\n", "line 1: \"2\" after the last field"},
                          Case{"loop 10\nloop 20\n", "line 2: a second loop"},
                          Case{"note 0 0 60 100 30\nloop 20\n", "an event at tick 30 after"},
                          Case{"tempo x 1\n", "line 1: tick \"x\""}}) {
        std::string error;
        EXPECT_FALSE(CompileSong(c.source, error)) << c.source;
        // Finding the text at position 0 makes this a prefix match, so a message may go on after
        // the part given here.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The delta 81 00 is a two-byte variable-length number, 1 * 128 + 0 = 128, and 0x20 adds 32 to
// give the release at 160. Compiling the dump again must restore the same bytes, including the
// release velocity 0.
TEST(SongDump, PrintsEveryEventOfAFileWrittenByTheLayout) {
    const Bytes bytes =
        Join({Header(0, 1, 120),
              Chunk("MTrk", {0,    0xFF, 0x03, 4,  'T',  'o',  'w', 'n', 0, 0xB2, 7,    90, 0x81,
                             0x00, 0x92, 50,   80, 0x20, 0x82, 50,  0,   0, 0xFF, 0x2F, 0})});
    std::string error;
    const std::optional<std::string> list = DumpSong(bytes, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(*list, "name Town\ncontrol 0 2 7 90\non 128 2 50 80\noff 160 2 50 0\n");
    const std::optional<std::vector<uint8_t>> again = CompileSong(*list, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, bytes);
}

TEST(SongDump, RefusesWhatTheNotationCannotHold) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The end of track follows with delta 0, as in the accepted files, so the format and division
    // cases differ from those in their header. The late end has delta 5 instead, and the last case
    // announces 40 bytes of text but carries one.
    const Bytes noteTrack = {0, 0x90, 60, 100, 0, 0xFF, 0x2F, 0};
    for (const Case& c :
         {Case{"format 1", Join({Header(1, 1, 120), Chunk("MTrk", noteTrack)})},
          Case{"division 96", Join({Header(0, 1, 96), Chunk("MTrk", noteTrack)})},
          Case{"pitch bend",
               Join({Header(0, 1, 120), Chunk("MTrk", {0, 0xE0, 0, 64, 0, 0xFF, 0x2F, 0})})},
          Case{"no end of track", Join({Header(0, 1, 120), Chunk("MTrk", {0, 0x90, 60, 100})})},
          Case{"a late end of track",
               Join({Header(0, 1, 120), Chunk("MTrk", {0, 0x90, 60, 100, 5, 0xFF, 0x2F, 0})})},
          Case{"a track past the file", Join({Header(0, 1, 120), Chunk("MTrk", noteTrack, 99)})},
          Case{"a meta past the track",
               Join({Header(0, 1, 120), Chunk("MTrk", {0, 0xFF, 0x01, 40, 'x'})})}}) {
        std::string error;
        EXPECT_FALSE(DumpSong(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

class SongTools : public testing::ToolRunTest {};

// Goes from song to MIDI, to list and to MIDI again, then compares the two MIDI files. The texts
// are not compared, as a source's comments have no place in the MIDI bytes.
TEST_F(SongTools, DumpAndCompileGiveEverySampleSongBackByteForByte) {
    const std::filesystem::path music = std::filesystem::path(VELQUIN_SOURCE_DIR) / "sample/music";
    int songs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(music)) {
        if (entry.path().extension() != ".song") {
            continue;
        }
        ++songs;
        const std::string name = entry.path().stem().string();
        const std::filesystem::path made = work_ / (name + ".mid");
        ASSERT_EQ(Run(TOOL_make_song, entry.path(), made).exitCode, 0) << name;
        const testing::CapturedRun dump = Run(TOOL_dump_song, made);
        ASSERT_EQ(dump.exitCode, 0) << name << dump.err;
        const std::filesystem::path list = Write(name + ".list", dump.out);
        const std::filesystem::path again = work_ / (name + "-again.mid");
        ASSERT_EQ(Run(TOOL_make_song, list, again).exitCode, 0) << name;
        EXPECT_EQ(testing::FileContents(again), testing::FileContents(made)) << name;
    }
    // Without a minimum, a folder holding no songs would pass with the loop body never reached.
    EXPECT_GE(songs, 5);
}

TEST_F(SongTools, ReportARefusedFileOrListAndFail) {
    const std::filesystem::path list = Write("bad.song", "note 0 0 60 100\n");
    const testing::CapturedRun made = Run(TOOL_make_song, list, work_ / "bad.mid");
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_NE(made.err.find("line 1: no length"), std::string::npos) << made.err;
    // This must come before the next step, which writes a bad.mid of its own into the same folder.
    EXPECT_FALSE(std::filesystem::exists(work_ / "bad.mid"));
    const testing::CapturedRun dump = Run(TOOL_dump_song, Write("bad.mid", "MThd"));
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.err.find("no MIDI header"), std::string::npos) << dump.err;
}

}  // namespace
}  // namespace velquin::tools
