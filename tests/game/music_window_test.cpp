// The real program's music: recorded through SDL's disk driver, a new game on
// the sample town plays the town's song as the MIDI player renders it alone;
// and with no sound card at all the game plays, silent, and ends well.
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

class MusicWindowTest : public GameWindowTest {};

TEST_F(MusicWindowTest, TheTownPlaysItsSongOnTheSoundCard) {
    const fs::path recording = work_ / "sound.raw";
    audio_ = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording.string()};
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The town's song starts between the key press and the first sight of
    // the town.
    const uintmax_t beforeKey = SizeOf(recording);
    Press("Return");
    ASSERT_TRUE(WaitForGrass()) << "the sample map did not appear";
    const uintmax_t townSeen = SizeOf(recording);
    const uintmax_t enough = townSeen + kComparedFrames * kBytesPerFrame;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (SizeOf(recording) < enough && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectEndsWhenAskedTo());
    const Samples recorded = ReadRecording(recording);
    ASSERT_GE(recorded.size() * 2, enough) << "too little sound was recorded";

    const Samples town = RenderSongAlone(
        (fs::path(VELQUIN_GAME_DIR) / "music" / "town.mid").string(), kComparedFrames);
    ASSERT_FALSE(Silent(town));
    const Alignment found =
        Align(recorded, town, beforeKey / kBytesPerFrame, townSeen / kBytesPerFrame);
    EXPECT_GT(found.correlation, 0.9) << "best fit at frame " << found.frame;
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
