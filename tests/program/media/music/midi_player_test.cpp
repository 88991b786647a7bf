/*
 * Renders short songs and judges them by when sound is heard and by comparing frames. The songs
 * start as bytes and go through the reader and converter; the sequencer tests then drive a synth
 * directly, while the player tests load them from a temporary game folder. Where two players are
 * compared, both get the same blocks, so that any difference comes from the one call under test.
 * The last tests cover the shared player under different SoundFont settings and the sample songs.
 * The default SoundFont has to be present for most of this.
 */
#include "program/media/music/midi_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "os/audio/mixer.h"
#include "os/files/registry.h"
#include "os/system/debug_log.h"
#include "program/media/music/midi_file.h"
#include "program/media/music/midi_synth.h"
#include "program/media/music/song_sequencer.h"
#include "tests/program/media/music/midi_bytes.h"
#include "tests/program/platform/game_dir_fixture.h"

namespace velquin {
namespace {

using testing::Bytes;
using testing::SongFile;

constexpr int kRate = 44100;
// Quieter than this counts as silence.
constexpr float kAudible = 1e-4f;

using Frames = std::vector<float>;

// A piano note on at tick 120 (0.50 s at the default tempo), off at tick 240.
const Bytes kLateNote = {0, 0xC0, 0, 0x78, 0x90, 60, 100, 0x78, 0x80, 60, 64};
// An organ chord held for two seconds (tick 480), then the track ends.
const Bytes kHeldChord = {0,    0xC0, 19,   0,  0x90, 60, 100,  0,  64, 100,
                          0x83, 0x60, 0x80, 60, 64,   0,  0x80, 64, 64};
// A piano note for a quarter of a second, and the loop event at two seconds.
const Bytes kTwoSecondLoop = {0,    0xC0, 0,  0,    0x90, 60,   100,  60,
                              0x80, 60,   64, 0x83, 0x24, 0xB0, 0x7B, 0};

// The result can be null, so it has to be tested before use.
std::unique_ptr<MidiSynth> MakeSynth(int rate = kRate) {
    return MidiSynth::Create(kDefaultSoundFont, rate);
}

// A track that is refused gives an empty song instead of a failure here; it shows up in the
// caller's checks.
StreamSong Convert(const Bytes& track) {
    const std::optional<MidiFile> file = ReadMidiFile(SongFile(track), "test.mid");
    const std::optional<StreamSong> song = file ? ConvertMidiFile(*file, "test.mid") : std::nullopt;
    return song.value_or(StreamSong{});
}

// The first frame from `from` on where either channel is audible, or -1.
int64_t FirstSound(const Frames& frames, size_t from = 0) {
    // Samples alternate left and right, so frame n begins at sample 2n, and sample 7 is the right
    // channel of frame 3.
    for (size_t i = from * 2; i < frames.size(); ++i) {
        if (std::fabs(frames[i]) > kAudible) {
            return static_cast<int64_t>(i / 2);
        }
    }
    return -1;
}

bool Silent(const Frames& frames) {
    return FirstSound(frames) < 0;
}

// Counts in frames, not samples. The caller must keep first + count within the buffer, as the
// iterators are not checked.
Frames Slice(const Frames& frames, size_t first, size_t count) {
    return Frames(frames.begin() + static_cast<std::ptrdiff_t>(first * 2),
                  frames.begin() + static_cast<std::ptrdiff_t>((first + count) * 2));
}

Frames Render(MidiPlayer& player, size_t frames) {
    // Filled with full-scale sound first, so a player that left the buffer untouched would not
    // pass as silent.
    Frames out(frames * 2, 1.0f);
    player.Render(out.data(), frames);
    return out;
}

Frames RenderSong(MidiSynth& synth, const StreamSong& song, bool loop, size_t frames) {
    // The sequencer lasts for this call only, but the synth keeps its state: whoever plays several
    // songs on one synth has to reset it in between.
    SongSequencer sequencer(synth);
    sequencer.Start(song, loop);
    // Starts at zero because the sequencer can give fewer frames than asked for; what it leaves
    // out then counts as silence.
    Frames out(frames * 2, 0.0f);
    sequencer.Render(out.data(), frames);
    return out;
}

TEST(SongSequencer, ANoteAtTick120SoundsAtHalfASecond) {
    std::unique_ptr<MidiSynth> synth = MakeSynth();
    ASSERT_NE(synth, nullptr);
    const Frames frames = RenderSong(*synth, Convert(kLateNote), false, kRate);
    const int64_t onset = FirstSound(frames);
    // Tick 120 is one quarter note, which takes half a second at the default tempo: frame 22050,
    // give or take 441.
    EXPECT_NEAR(static_cast<double>(onset) / kRate, 0.50, 0.010);
}

TEST(SongSequencer, FollowsTheSongsTempo) {
    std::unique_ptr<MidiSynth> synth = MakeSynth();
    ASSERT_NE(synth, nullptr);
    // A quarter note of a quarter second: tick 120 falls at 0.25 s.
    Bytes track = {0, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90};
    // kLateNote begins with its own delta of 0, so it can follow the tempo event as it is.
    track.insert(track.end(), kLateNote.begin(), kLateNote.end());
    const Frames frames = RenderSong(*synth, Convert(track), false, kRate);
    EXPECT_NEAR(static_cast<double>(FirstSound(frames)) / kRate, 0.25, 0.010);
}

TEST(SongSequencer, ALoopingSongStartsAgainAtItsLastEventAndSoundsTheSame) {
    // At 48000 frames a second every pass begins on a block of the synth's
    // 64 frames, so a pass can be the one before it frame for frame.
    constexpr int kLoopRate = 48000;
    std::unique_ptr<MidiSynth> synth = MakeSynth(kLoopRate);
    ASSERT_NE(synth, nullptr);
    const StreamSong song = Convert(kTwoSecondLoop);
    // The loop event is at tick 60 + 420 = 480, which is two seconds or 96000 frames: exactly 1500
    // blocks of 64. At 44100 Hz a pass would be 88200 frames, which is not a whole number of
    // blocks.
    const size_t pass = 2 * kLoopRate;
    const Frames frames = RenderSong(*synth, song, true, 3 * pass);
    EXPECT_NEAR(static_cast<double>(FirstSound(frames)) / kLoopRate, 0.0, 0.010);
    // Silence well before the loop point, so the second note's start shows.
    EXPECT_TRUE(Silent(Slice(frames, pass - kLoopRate / 4, kLoopRate / 4)));
    // The search starts a quarter of a second before the loop point, inside the silence just
    // checked, so it finds the start of the second note and not the rest of the first.
    EXPECT_NEAR(static_cast<double>(FirstSound(frames, pass - kLoopRate / 4)) / kLoopRate, 2.00,
                0.010);
    const Frames first = Slice(frames, 0, pass);
    const Frames second = Slice(frames, pass, pass);
    // Both later passes reuse voices, so they must agree exactly; the first pass is held to a
    // looser measure below.
    EXPECT_EQ(Slice(frames, 2 * pass, pass), second);
    // The synth's very first voice ramps in from nothing where a reused voice
    // ramps from where it ended: the first pass differs from the later ones
    // by a few steps of 16-bit sound at most.
    float largest = 0.0f;
    for (size_t i = 0; i < first.size(); ++i) {
        largest = std::max(largest, std::fabs(first[i] - second[i]));
    }
    EXPECT_LT(largest, 1e-4f);
}

TEST(SongSequencer, ASongWhoseEventsHaveNoLengthPlaysOutEvenWhenLooping) {
    std::unique_ptr<MidiSynth> synth = MakeSynth();
    ASSERT_NE(synth, nullptr);
    // Both deltas are 0, so a pass takes no time. Looping it would start again endlessly within
    // one Render call, so the song has to count as played out, with no frames given.
    const StreamSong song = Convert({0, 0x90, 60, 100, 0, 0x80, 60, 64});
    SongSequencer sequencer(*synth);
    sequencer.Start(song, true);
    Frames out(2 * 512);
    EXPECT_EQ(sequencer.Render(out.data(), 512), 0u);
    EXPECT_TRUE(sequencer.PlayedOut());
}

class MidiPlayerTest : public testing::TempGameDir {
  protected:
    void SetUp() override {
        // Comes first because the songs below are written into the folder it sets up.
        TempGameDir::SetUp();
        WriteSong("music/chord.mid", kHeldChord);
        WriteSong("music/late.mid", kLateNote);
    }
    void WriteSong(const std::string& name, const Bytes& track) {
        const Bytes bytes = SongFile(track);
        WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    // The player takes over the synth, so two players in one test share no voices. Null if there
    // is no synth.
    std::unique_ptr<MidiPlayer> MakePlayer() {
        std::unique_ptr<MidiSynth> synth = MakeSynth();
        if (synth == nullptr) {
            return nullptr;
        }
        return std::make_unique<MidiPlayer>(std::move(synth));
    }
};

TEST_F(MidiPlayerTest, StartsPausedAndSilentWithNoSong) {
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    // A new player is Paused, not Stopped, but Resume still fails because there is no song to go
    // on with.
    EXPECT_EQ(player->GetState(), MidiPlayer::State::Paused);
    EXPECT_STREQ(player->GetSongName(), "None");
    EXPECT_FALSE(player->Play(true));
    EXPECT_FALSE(player->Resume());
    EXPECT_TRUE(Silent(Render(*player, 1024)));
}

TEST_F(MidiPlayerTest, LoadsUnderTheNameOrInTheMusicFolder) {
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->Load(""));
    EXPECT_FALSE(player->Load(nullptr));
    EXPECT_FALSE(player->Load("missing.mid"));
    EXPECT_FALSE(player->IsLoaded());
    // A path with a backslash is taken from the game folder, while the bare "chord.mid" below is
    // found in its music folder.
    EXPECT_TRUE(player->Load("music\\late.mid"));
    EXPECT_TRUE(player->Load("chord.mid"));
    ASSERT_TRUE(player->Play(false));
    EXPECT_STREQ(player->GetSongName(), "chord.mid");
    EXPECT_EQ(player->GetState(), MidiPlayer::State::Playing);
}

TEST_F(MidiPlayerTest, AFormatOneSongDoesNotLoad) {
    // The track is the one that loads from late.mid, so the refusal is down to the format alone.
    const Bytes bytes = testing::Join({testing::Header(1, 1), testing::Chunk("MTrk", kLateNote)});
    WriteFile("music/multi.mid", std::string(bytes.begin(), bytes.end()));
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    os::DebugLogCapture log;
    EXPECT_FALSE(player->Load("multi.mid"));
    EXPECT_FALSE(player->IsLoaded());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(MidiPlayerTest, ASongThatPlaysOutStops) {
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Load("late.mid"));
    ASSERT_TRUE(player->Play(false));
    // Its last event, the note off, is at one second.
    const Frames first = Render(*player, kRate * 3 / 2);
    EXPECT_GE(FirstSound(first), 0);
    EXPECT_EQ(player->GetState(), MidiPlayer::State::Stopped);
    EXPECT_TRUE(Silent(Render(*player, kRate)));
}

TEST_F(MidiPlayerTest, APauseInsertsExactlyItsLengthOfSilence) {
    // That is 0.3 s, 0.2 s and 1 s, all within the two seconds of the chord. 13230 is 206 * 64 +
    // 46, so the pause falls inside one of the synth's blocks and the rest of that block has to be
    // kept for the resume.
    constexpr size_t kBefore = 13230, kPause = 8820, kAfter = kRate;
    std::unique_ptr<MidiPlayer> paused = MakePlayer();
    std::unique_ptr<MidiPlayer> straight = MakePlayer();
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(straight, nullptr);
    for (MidiPlayer* player : {paused.get(), straight.get()}) {
        ASSERT_TRUE(player->Load("chord.mid"));
        ASSERT_TRUE(player->Play(false));
    }
    const Frames pausedBefore = Render(*paused, kBefore);
    ASSERT_TRUE(paused->Pause());
    EXPECT_EQ(paused->GetState(), MidiPlayer::State::Paused);
    // Nothing may move on during this block: the chord would otherwise have decayed or advanced by
    // 8820 frames, and the comparison at the end would fail.
    EXPECT_TRUE(Silent(Render(*paused, kPause)));
    ASSERT_TRUE(paused->Resume());
    const Frames pausedAfter = Render(*paused, kAfter);

    const Frames straightBefore = Render(*straight, kBefore);
    const Frames straightAfter = Render(*straight, kAfter);
    EXPECT_FALSE(Silent(pausedBefore));
    EXPECT_EQ(pausedBefore, straightBefore);
    EXPECT_EQ(pausedAfter, straightAfter);
}

TEST_F(MidiPlayerTest, AfterStopTheNextBlockIsSilentAndNothingReplays) {
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Load("chord.mid"));
    ASSERT_TRUE(player->Play(true));
    ASSERT_FALSE(Silent(Render(*player, kRate / 2)));
    EXPECT_TRUE(player->Stop(true));
    // The first call has already stopped the song, so there is nothing left to stop.
    EXPECT_FALSE(player->Stop(true));
    // Even the first block after the stop has to be silent: the chord is cut off and does not ring
    // out.
    EXPECT_TRUE(Silent(Render(*player, 512)));
    // Three seconds are longer than the two-second song, so a loop that had survived the stop
    // would be heard.
    EXPECT_TRUE(Silent(Render(*player, 3 * kRate)));
    EXPECT_EQ(player->GetState(), MidiPlayer::State::Stopped);
}

TEST_F(MidiPlayerTest, LoadingThePlayingSongAgainChangesNothing) {
    std::unique_ptr<MidiPlayer> reloaded = MakePlayer();
    std::unique_ptr<MidiPlayer> straight = MakePlayer();
    ASSERT_NE(reloaded, nullptr);
    ASSERT_NE(straight, nullptr);
    for (MidiPlayer* player : {reloaded.get(), straight.get()}) {
        ASSERT_TRUE(player->Load("chord.mid"));
        ASSERT_TRUE(player->Play(true));
    }
    const Frames reloadedBefore = Render(*reloaded, kRate / 2);
    // A name that differs only in case is the same song. Neither this call nor the Play after it
    // may start it again, and the name from the first Load stays.
    EXPECT_TRUE(reloaded->Load("CHORD.MID"));
    EXPECT_TRUE(reloaded->Play(true));
    EXPECT_EQ(reloaded->GetState(), MidiPlayer::State::Playing);
    EXPECT_STREQ(reloaded->GetSongName(), "chord.mid");
    const Frames reloadedAfter = Render(*reloaded, kRate);

    EXPECT_EQ(reloadedBefore, Render(*straight, kRate / 2));
    EXPECT_EQ(reloadedAfter, Render(*straight, kRate));
}

TEST_F(MidiPlayerTest, LoadingAnotherSongStopsAndUnloadsTheOne) {
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Load("chord.mid"));
    ASSERT_TRUE(player->Play(true));
    ASSERT_FALSE(Silent(Render(*player, 1024)));
    ASSERT_TRUE(player->Load("late.mid"));
    // Play is not called for the new song, so the player rests at Stopped and the old chord must
    // not ring on.
    EXPECT_EQ(player->GetState(), MidiPlayer::State::Stopped);
    EXPECT_TRUE(Silent(Render(*player, 1024)));
}

TEST_F(MidiPlayerTest, LeftAndRightVolumesAreGains) {
    std::unique_ptr<MidiPlayer> loud = MakePlayer();
    std::unique_ptr<MidiPlayer> leftOnly = MakePlayer();
    ASSERT_NE(loud, nullptr);
    ASSERT_NE(leftOnly, nullptr);
    // Set before the song is loaded, and it has to last through Load and Play. 300 is accepted but
    // makes the left channel no louder than the default volume does, as the exact comparison below
    // shows.
    EXPECT_TRUE(leftOnly->SetVolume(300, 0));
    for (MidiPlayer* player : {loud.get(), leftOnly.get()}) {
        ASSERT_TRUE(player->Load("chord.mid"));
        ASSERT_TRUE(player->Play(false));
    }
    const Frames full = Render(*loud, kRate / 4);
    const Frames left = Render(*leftOnly, kRate / 4);
    ASSERT_FALSE(Silent(full));
    for (size_t frame = 0; frame < full.size() / 2; ++frame) {
        ASSERT_EQ(left[frame * 2], full[frame * 2]) << frame;
        ASSERT_EQ(left[frame * 2 + 1], 0.0f) << frame;
    }
}

TEST_F(MidiPlayerTest, MusicSwitchedOffDoesNotPlay) {
    std::unique_ptr<MidiPlayer> player = MakePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsEnabled());
    player->SetEnabled(false);
    ASSERT_TRUE(player->Load("chord.mid"));
    // The switch stops Play, not Load: the song is loaded and still does not start.
    EXPECT_FALSE(player->Play(true));
    EXPECT_TRUE(Silent(Render(*player, 1024)));
}

class SoundFontSetting : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X characters, so this must be an array of its
        // own and not a pointer to a literal.
        char pattern[] = "/tmp/velquin-soundfont-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // The shared player plays into the shared mixer: one that is ready.
        os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::Offline));
    }
    void TearDown() override {
        // The tests give the shared player back before they end, so nothing plays into the mixer
        // when it is taken away.
        os::InstallSharedMixer(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
};

TEST_F(SoundFontSetting, WithoutASoundFontThereIsNoPlayer) {
    const std::filesystem::path notAFont = root_ / "words.sf2";
    std::ofstream(notAFont) << "not a SoundFont";
    // Two ways to fail: a path where no file is, and a file that exists but holds something else.
    // The second round overwrites the setting of the first, so the path is read anew each time.
    for (const std::filesystem::path& font : {root_ / "missing.sf2", notAFont}) {
        ASSERT_TRUE(
            os::WriteRegistryString("Software\\Gildmoor\\Velquin", "SoundFont", font.string()));
        EXPECT_EQ(MusicSoundFontPath(), font.string());
        os::DebugLogCapture log;
        // No player was handed out, so there is nothing to release.
        EXPECT_EQ(AcquireMidiPlayer(), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(font.string()), std::string::npos);
    }
}

TEST_F(SoundFontSetting, TheDefaultSoundFontGivesOneSharedPlayer) {
    // The settings folder is new and empty, so this is the path used when nothing is set.
    EXPECT_EQ(MusicSoundFontPath(), kDefaultSoundFont);
    MidiPlayer* first = AcquireMidiPlayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireMidiPlayer(), first);
    EXPECT_EQ(first->SampleRate(), kMusicSampleRate);
    // One release for each of the two acquires, so the shared player is given up before TearDown
    // removes the mixer.
    ReleaseMidiPlayer();
    ReleaseMidiPlayer();
}

TEST(SampleSongs, EveryOneSounds) {
    const std::filesystem::path music = std::filesystem::path(VELQUIN_TEST_GAME_DIR) / "music";
    std::unique_ptr<MidiSynth> synth = MakeSynth();
    ASSERT_NE(synth, nullptr);
    for (const char* name :
         {"SetupGM.mid", "town.mid", "Village3.mid", "title.mid", "gameover.mid"}) {
        std::ifstream in(music / name, std::ios::binary);
        // The extra parentheses keep this from being read as the declaration of a function. A song
        // that cannot be opened gives no bytes, which the reader refuses, so the assertion below
        // names it.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<MidiFile> file = ReadMidiFile(bytes, name);
        ASSERT_TRUE(file) << name;
        const std::optional<StreamSong> song = ConvertMidiFile(*file, name);
        ASSERT_TRUE(song) << name;
        // One synth plays all the songs, and each is cut off after a second. Notes still sounding
        // would otherwise count towards the next song's peak and hide that it is silent.
        synth->Reset();
        const Frames frames = RenderSong(*synth, *song, false, kRate);
        // The projection only decides which sample is the largest; the sample itself is returned
        // with its sign, -0.3 rather than 0.3, so the check below takes the absolute value again.
        const float peak = std::ranges::max(frames, {}, [](float x) { return std::fabs(x); });
        EXPECT_GT(std::fabs(peak), 0.01f) << name;
    }
}

}  // namespace
}  // namespace velquin
