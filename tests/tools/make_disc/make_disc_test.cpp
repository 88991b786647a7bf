/*
 * Runs the built make_disc on songs and inspects the disc folder it leaves. The fixture keeps the
 * disc and the registry inside the test's work folder, builds the command line and captures the
 * exit code and output. Finished tracks are decoded and measured against song lengths worked out
 * from the compiled MIDI files, and one is compared sample by sample with a render by MidiPlayer.
 * The refusal tests check that a failed run names its cause and leaves neither a new disc nor a
 * ".partial" folder, and that an older disc stays as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/files/registry.h"
#include "program/media/cd/disc_lookup.h"
#include "program/media/cd/disc_track.h"
#include "program/media/music/midi_file.h"
#include "program/media/music/midi_player.h"
#include "program/media/music/midi_synth.h"
#include "program/media/sound/wave_file.h"
#include "program/media/sound/wave_samples.h"
#include "tests/program/media/music/midi_bytes.h"
#include "tests/tools/tool_run_fixture.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
// A track's second after the song's last event.
constexpr size_t kTailFrames = kRate;
// FluidSynth takes a message at the start of its next block of 64 frames.
constexpr double kSynthBlock = 64;
// A peak of -40 dB: the quietest sample song peaks ten dB above it.
constexpr double kAudible = 0.01;

const fs::path kSampleMusic = fs::path(VELQUIN_SOURCE_DIR) / "sample" / "music";
const fs::path kGameMusic = fs::path(VELQUIN_TEST_GAME_DIR) / "music";

std::vector<uint8_t> FileBytes(const fs::path& path) {
    const std::string text = FileContents(path);
    return {text.begin(), text.end()};
}

// Seconds from a song's start to its last event: each delta at the tempo
// that holds before the event.
double SongSeconds(const fs::path& midi) {
    const std::vector<uint8_t> bytes = FileBytes(midi);
    const std::optional<MidiFile> file = ReadMidiFile(bytes, midi.string());
    const std::optional<StreamSong> song =
        file ? ConvertMidiFile(*file, midi.string()) : std::nullopt;
    // This failure does not stop the function: a song that cannot be read counts as one without
    // events and gives 0 seconds.
    EXPECT_TRUE(song.has_value()) << midi;
    double seconds = 0;
    uint32_t tempo = kDefaultSongTempo;
    for (const StreamEvent& event : song.value_or(StreamSong{}).events) {
        // Tempo is in microseconds per quarter note, so a delta of kSongTicksPerQuarter at tempo
        // 500000 adds 0.5 seconds. The sum comes before the tempo change below because a Tempo
        // event's own delta still runs at the old tempo.
        seconds += static_cast<double>(event.delta) * tempo / 1e6 / kSongTicksPerQuarter;
        if (event.Kind() == StreamEventKind::Tempo) {
            tempo = event.Value();
        }
    }
    return seconds;
}

// Records a test failure and returns nothing if the file cannot be parsed or decoded; callers
// still have to stop themselves, as they do with ASSERT_TRUE.
std::optional<WaveSamples> ReadTrack(const fs::path& path) {
    WaveFile wave;
    WaveSamples samples;
    const char* reason = "";
    const std::vector<uint8_t> bytes = FileBytes(path);
    if (ReadWave(bytes, wave, reason) != kWaveOk || DecodeWave(wave, samples) != kWaveOk) {
        ADD_FAILURE() << path << ": " << reason;
        return std::nullopt;
    }
    return samples;
}

// The largest absolute sample of all channels in frames first up to, but not including, end. An
// empty range gives 0, which fails the kAudible checks. The range must lie within the samples, as
// it is not checked here.
double Peak(const WaveSamples& samples, uint32_t first, uint32_t end) {
    double peak = 0;
    for (uint32_t frame = first; frame < end; ++frame) {
        for (uint16_t channel = 0; channel < samples.format.channels; ++channel) {
            peak = std::max(peak, std::fabs(static_cast<double>(samples.Sample(frame, channel))));
        }
    }
    return peak;
}

class MakeDiscTest : public ToolRunTest {
  protected:
    void SetUp() override {
        ToolRunTest::SetUp();
        // The tool and the player find the SoundFont through a registry of
        // the test's own.
        setenv("XDG_CONFIG_HOME", work_.c_str(), 1);
        // Only the path is set. The folder is left for the tool to create, which the test without
        // a SoundFont relies on when it checks that none exists.
        disc_ = work_ / "QUESSA";
    }
    void TearDown() override {
        // The variable belongs to the whole test process, so it is cleared lest later tests look
        // for their registry in this test's folder.
        unsetenv("XDG_CONFIG_HOME");
        ToolRunTest::TearDown();
    }

    CapturedRun MakeDisc(const std::vector<fs::path>& songs) const {
        // Single quotes let paths hold spaces, but a path with a single quote in it would break
        // the command.
        std::string command = std::string("'") + TOOL_make_disc + "' '" + disc_.string() + "'";
        for (const fs::path& song : songs) {
            command += " '" + song.string() + "'";
        }
        return RunCapturing(command, captured_);
    }

    fs::path disc_;
};

TEST_F(MakeDiscTest, TheSampleSongsBecomeTheDiscsTracksInOrder) {
    const std::vector<std::string> songs = {"town", "Village3", "title", "gameover", "SetupGM"};
    std::vector<fs::path> sources;
    for (const std::string& song : songs) {
        sources.push_back(kSampleMusic / (song + ".song"));
    }
    const CapturedRun run = MakeDisc(sources);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    for (size_t index = 0; index < songs.size(); ++index) {
        // Songs are numbered from track 2, so the five songs become tracks 2 to 6 and track 7 must
        // not exist.
        const int track = static_cast<int>(index) + 2;
        SCOPED_TRACE(songs[index]);
        const std::optional<WaveSamples> samples = ReadTrack(TrackFilePath(disc_, track));
        ASSERT_TRUE(samples.has_value());
        EXPECT_EQ(samples->format.formatTag, kWaveFormatPcm);
        EXPECT_EQ(samples->format.channels, 2);
        EXPECT_EQ(samples->format.samplesPerSec, static_cast<uint32_t>(kRate));
        EXPECT_EQ(samples->format.bitsPerSample, 16);
        // The compiled song of the same note list, as the game loads it.
        const double songFrames = SongSeconds(kGameMusic / (songs[index] + ".mid")) * kRate;
        EXPECT_NEAR(static_cast<double>(samples->frames), songFrames + kTailFrames, 2.0);
        // Only the song itself is measured, so sound in the tail alone would not pass.
        EXPECT_GT(Peak(*samples, 0, static_cast<uint32_t>(songFrames)), kAudible);
    }
    EXPECT_FALSE(fs::exists(TrackFilePath(disc_, 7)));
    EXPECT_FALSE(fs::exists(disc_.string() + ".partial"));

    EXPECT_TRUE(FolderHasLabel(disc_, kGameDiscLabel));
    // The first listed place is never created, so the lookup has to pass over it to reach the
    // disc.
    DiscLookup lookup(DiscPlaces{.listed = {work_ / "elsewhere", disc_}, .mountRoots = {}});
    ASSERT_TRUE(lookup.Find(true));
    EXPECT_EQ(lookup.Folder(), disc_);
}

TEST_F(MakeDiscTest, ATrackIsTheMidiPlayersOwnRenderOfTheSong) {
    const fs::path song = kGameMusic / "town.mid";
    const CapturedRun run = MakeDisc({song});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<WaveSamples> track = ReadTrack(TrackFilePath(disc_, 2));
    ASSERT_TRUE(track.has_value());

    std::unique_ptr<MidiSynth> synth = MidiSynth::Create(MusicSoundFontPath(), kRate);
    ASSERT_NE(synth, nullptr);
    MidiPlayer player(std::move(synth));
    os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    ASSERT_TRUE(player.Load("town.mid"));
    ASSERT_TRUE(player.Play(false));
    // The player stops at the song's last event; the track goes on ringing.
    const auto songFrames = static_cast<uint32_t>(SongSeconds(song) * kRate - kSynthBlock);
    // The loop below reads the track up to songFrames, so a shorter track has to end the test
    // here.
    ASSERT_LE(songFrames, track->frames);
    // Pieces of a size unlike the tool's, which the sound does not depend on.
    constexpr uint32_t kPiece = 1000;
    // Two interleaved floats per frame. In the piece that starts at frame 1000, channel 1 of frame
    // 1003 is at index 3 * 2 + 1 = 7.
    std::vector<float> played(kPiece * 2);
    float largest = 0;
    for (uint32_t first = 0; first < songFrames; first += kPiece) {
        player.Render(played.data(), kPiece);
        // The last piece is rendered whole but compared only as far as songFrames.
        for (uint32_t frame = first; frame < std::min(first + kPiece, songFrames); ++frame) {
            for (uint16_t channel = 0; channel < 2; ++channel) {
                // The synth's floats may go beyond full scale, which 16-bit samples cannot hold,
                // so the expected value is limited in the same way.
                const float expected = std::clamp(played[(frame - first) * 2 + channel], -1.f, 1.f);
                largest = std::max(largest, std::fabs(track->Sample(frame, channel) - expected));
            }
        }
    }
    // Within the rounding to 16 bits.
    EXPECT_LE(largest, 1.0f / 32768 + 1e-6f);
    // Two silent renders would also agree, so the track must be heard as well.
    EXPECT_GT(Peak(*track, 0, songFrames), kAudible);
}

// A disc there before the run, which a refused song leaves as it was.
void WriteOldDisc(const fs::path& disc) {
    fs::create_directories(disc);
    std::ofstream(disc / "volume.label") << "OLD\n";
    // These nine bytes are what the refusal test later recognises by file size.
    std::ofstream(TrackFilePath(disc, 2)) << "old track";
}

// One song the tool must refuse. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores. Empty bytes mean that the file is not written at
// all.
struct RefusedSong {
    const char* name;
    const char* file;
    Bytes bytes;
    const char* reason;  // null: the song tools' own reason
};

// GoogleTest finds this by argument-dependent lookup and shows the file name instead of the
// struct's raw bytes.
void PrintTo(const RefusedSong& song, std::ostream* out) {
    *out << song.file;
}

class RefusedSongTest : public MakeDiscTest, public ::testing::WithParamInterface<RefusedSong> {};

TEST_P(RefusedSongTest, IsNamedAndLeavesTheDiscThatWasThere) {
    const RefusedSong& refused = GetParam();
    // A song that renders comes first, so that a disc was under way.
    const fs::path good = work_ / "good.mid";
    // A program change, then note 60 struck at once and released after 0x78 = 120 ticks.
    const Bytes goodBytes = SongFile({0, 0xC0, 0, 0, 0x90, 60, 100, 0x78, 0x80, 60, 64});
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(goodBytes.data()),
               static_cast<std::streamsize>(goodBytes.size()));
    const fs::path bad = work_ / refused.file;
    if (!refused.bytes.empty()) {
        std::ofstream(bad, std::ios::binary)
            .write(reinterpret_cast<const char*>(refused.bytes.data()),
                   static_cast<std::streamsize>(refused.bytes.size()));
    }
    WriteOldDisc(disc_);

    const CapturedRun run = MakeDisc({good, bad});
    EXPECT_EQ(run.exitCode, 1);
    const std::string named = "make_disc: " + bad.string() + ": ";
    // The message must open with the refused file's path, not that of the good song before it.
    EXPECT_EQ(run.err.substr(0, named.size()), named);
    if (refused.reason != nullptr) {
        EXPECT_EQ(run.err, named + refused.reason + "\n");
    }
    EXPECT_EQ(FileContents(disc_ / "volume.label"), "OLD\n");
    EXPECT_EQ(fs::file_size(TrackFilePath(disc_, 2)), 9u) << "the old track02.wav";
    // The good song would have been track 2 and the bad one track 3. With the old track 2
    // unchanged in size and no track 3, nothing of this run has reached the disc.
    EXPECT_FALSE(fs::exists(TrackFilePath(disc_, 3)));
    EXPECT_FALSE(fs::exists(disc_.string() + ".partial"));
}

Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

const char* const kNotASong = "not a one-track MIDI song the game plays";

INSTANTIATE_TEST_SUITE_P(
    Damaged, RefusedSongTest,
    ::testing::Values(
        RefusedSong{"TrackPastTheEnd", "cut.mid",
                    Join({Header(0, 1), Chunk("MTrk", {0, 0x90, 60, 100}, 400)}), kNotASong},
        RefusedSong{"TwoTracks", "two.mid",
                    Join({Header(1, 2), Chunk("MTrk", {0, 0xFF, 0x2F, 0}),
                          Chunk("MTrk", {0, 0x90, 60, 100})}),
                    kNotASong},
        RefusedSong{"NotMidi", "text.mid", Text("RIFF and nothing else"), kNotASong},
        RefusedSong{"Missing", "missing.mid", {}, "cannot be read"},
        RefusedSong{"BadNoteList", "bad.song", Text("note 0 0 60 100\n"), nullptr},
        RefusedSong{"LongerThanATrack", "long.mid",
                    SongFile({0, 0x90, 60, 100, 0x8F, 0xFF, 0xFF, 0x7F, 0x80, 60, 64}),
                    "plays longer than a track may last"}),
    [](const ::testing::TestParamInfo<RefusedSong>& info) { return info.param.name; });

TEST_F(MakeDiscTest, WithoutTheSoundFontNoDiscIsMade) {
    const fs::path missing = work_ / "none.sf2";
    // The setting lands under the XDG_CONFIG_HOME that SetUp chose, and the tool inherits that
    // variable, so it reads the same registry.
    ASSERT_TRUE(
        os::WriteRegistryString("Software\\Gildmoor\\Velquin", "SoundFont", missing.string()));
    const CapturedRun run = MakeDisc({kSampleMusic / "SetupGM.song"});
    EXPECT_EQ(run.exitCode, 1);
    // The message names the SoundFont rather than the song, and it is all that is written to the
    // error output.
    EXPECT_EQ(run.err, "make_disc: " + missing.string() + ": the SoundFont does not load\n");
    EXPECT_FALSE(fs::exists(disc_));
    EXPECT_FALSE(fs::exists(disc_.string() + ".partial"));
}

}  // namespace
}  // namespace velquin::testing
