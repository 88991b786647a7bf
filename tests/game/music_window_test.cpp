// The real program's music: recorded through SDL's disk driver, a new game on
// the sample town plays the town's song as the MIDI player renders it alone;
// with the disc found, the disc's track in its place; and with no sound card
// at all the game plays, silent, and ends well.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "program/media/sound/wave_file.h"
#include "program/media/sound/wave_samples.h"
#include "tests/game/game_window_fixture.h"
#include "tests/program/media/music/song_render.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kBytesPerFrame = 4;
// How much of the song is held against the render.
constexpr size_t kComparedFrames = 3 * kMusicSampleRate;
// The coarse search looks at sums of this many frames, mono.
constexpr size_t kCoarse = 8;

uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

Samples ReadRecording(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    Samples samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Sums of kCoarse frames of both channels: enough of the song's shape to find
// where it begins at an eighth of the cost.
Samples Coarse(const Samples& samples) {
    Samples coarse;
    for (size_t first = 0; first + kCoarse * 2 <= samples.size(); first += kCoarse * 2) {
        int sum = 0;
        for (size_t i = first; i < first + kCoarse * 2; ++i) {
            sum += samples[i];
        }
        coarse.push_back(static_cast<int16_t>(sum / static_cast<int>(kCoarse * 2)));
    }
    return coarse;
}

struct Alignment {
    size_t frame = 0;
    double correlation = -1.0;
};

// Where in [firstFrame, lastFrame] of the recording the reference fits best:
// coarse first, then frame by frame around the coarse answer.
Alignment Align(const Samples& recording, const Samples& reference, size_t firstFrame,
                size_t lastFrame) {
    const Samples coarseRecording = Coarse(recording);
    const Samples coarseReference = Coarse(reference);
    Alignment coarse;
    for (size_t at = firstFrame / kCoarse; at <= lastFrame / kCoarse; ++at) {
        const double c = Correlation(coarseRecording, at, coarseReference);
        if (c > coarse.correlation) {
            coarse = {at * kCoarse, c};
        }
    }
    Alignment fine;
    const size_t from = coarse.frame > 2 * kCoarse ? coarse.frame - 2 * kCoarse : 0;
    for (size_t frame = from; frame <= coarse.frame + 2 * kCoarse; ++frame) {
        const double c = Correlation(recording, frame * 2, reference);
        if (c > fine.correlation) {
            fine = {frame, c};
        }
    }
    return fine;
}

// The first frames of a 16-bit stereo WAV track of the disc.
Samples TrackStart(const fs::path& track, size_t frames) {
    std::ifstream in(track, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    WaveFile wave;
    const char* reason = nullptr;
    WaveSamples decoded;
    if (ReadWave(bytes, wave, reason) != kWaveOk || DecodeWave(wave, decoded) != kWaveOk ||
        decoded.format.bitsPerSample != 16 || decoded.format.channels != 2) {
        return {};
    }
    Samples samples(std::min<size_t>(frames, decoded.frames) * 2);
    std::memcpy(samples.data(), decoded.bytes.data(), samples.size() * 2);
    return samples;
}

class MusicWindowTest : public GameWindowTest {
  protected:
    // Starts a new game with the sound recorded by SDL's disk driver, and
    // holds the recording against `reference` from where the town's music
    // may start: between the key press and the first sight of the town.
    void ExpectTheTownPlays(const Samples& reference, std::vector<std::string> environment = {}) {
        ASSERT_FALSE(Silent(reference));
        const fs::path recording = work_ / "sound.raw";
        audio_ = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording.string()};
        audio_.insert(audio_.end(), environment.begin(), environment.end());
        ASSERT_NO_FATAL_FAILURE(StartGame());
        const uintmax_t beforeKey = SizeOf(recording);
        Press("Return");
        ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
        const uintmax_t townSeen = SizeOf(recording);
        const uintmax_t enough = townSeen + kComparedFrames * kBytesPerFrame;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (SizeOf(recording) < enough && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectEndsWhenAskedTo());
        const Samples recorded = ReadRecording(recording);
        ASSERT_GE(recorded.size() * 2, enough) << "too little sound was recorded";
        const Alignment found =
            Align(recorded, reference, beforeKey / kBytesPerFrame, townSeen / kBytesPerFrame);
        EXPECT_GT(found.correlation, 0.9) << "best fit at frame " << found.frame;
    }
};

TEST_F(MusicWindowTest, TheTownPlaysItsSongOnTheSoundCard) {
    ExpectTheTownPlays(RenderSongAlone((fs::path(VELQUIN_GAME_DIR) / "music" / "town.mid").string(),
                                       kComparedFrames));
}

// With a disc where the look-up searches, the town plays the disc's track 2
// in place of its song. The sample disc's track 2 is the town's song itself,
// so the test's disc has the sample's track 3 there: only the disc plays that.
TEST_F(MusicWindowTest, WithTheDiscFoundTheTownPlaysItsTrack) {
    const fs::path sample = VELQUIN_SAMPLE_DISC;
    const fs::path disc = work_ / "mounts" / "QUESSA";
    fs::create_directories(disc);
    fs::copy_file(sample / "volume.label", disc / "volume.label");
    fs::copy_file(sample / "track03.wav", disc / "track02.wav");
    ExpectTheTownPlays(TrackStart(disc / "track02.wav", kComparedFrames),
                       {"VELQUIN_CD_DIRS=" + disc.string()});
}

TEST_F(MusicWindowTest, WithoutASoundCardTheGamePlaysAndEndsWell) {
    audio_ = {"SDL_AUDIODRIVER=no-such-driver"};
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    ExpectEndsWhenAskedTo();
}

}  // namespace
}  // namespace velquin::testing
