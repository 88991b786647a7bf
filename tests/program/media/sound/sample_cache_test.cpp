// The sample cache: one read per file while its size and modification time
// stay, a new read when either changes, and a byte budget that drops the
// sounds requested longest ago first.
#include "program/media/sound/sample_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/files/game_files.h"
#include "tests/program/media/sound/riff_bytes.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// 8-bit mono sounds: one sample byte a frame.
constexpr FormatFields kU8{.bits = 8};

class SampleCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = os::GameDirectory();
        folder_ = fs::path(::testing::TempDir()) / ("sample_cache_" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "sounds");
        os::SetGameDirectory(folder_);
    }
    void TearDown() override {
        os::SetGameDirectory(previous_);
        fs::remove_all(folder_);
    }
    // A sound of `frames` frames all of value `sample`, as "sounds\<name>.wav".
    fs::path WriteSound(const std::string& name, size_t frames, char sample) {
        const fs::path path = folder_ / "sounds" / (name + ".wav");
        std::ofstream(path, std::ios::binary) << WaveBytes(kU8, std::string(frames, sample));
        return path;
    }
    std::shared_ptr<const WaveSamples> Get(SampleCache& cache, const std::string& name) {
        int32_t code = -1;
        std::shared_ptr<const WaveSamples> samples = cache.Get("sounds\\" + name + ".wav", code);
        EXPECT_EQ(samples != nullptr, code == kWaveOk);
        return samples;
    }

    fs::path previous_;
    fs::path folder_;
};

TEST_F(SampleCacheTest, AFileIsReadAgainOnlyWhenItsSizeOrTimeChanges) {
    SampleCache cache(1000);
    const fs::path path = WriteSound("chime", 10, 'a');
    const auto first = Get(cache, "chime");
    ASSERT_NE(first, nullptr);
    const fs::file_time_type time = fs::last_write_time(path);

    // New samples of the same size and time: the cached sound stands.
    WriteSound("chime", 10, 'b');
    fs::last_write_time(path, time);
    const auto same = Get(cache, "chime");
    EXPECT_EQ(same, first);
    EXPECT_EQ(same->bytes[0], 'a');

    // The time changes: read again.
    fs::last_write_time(path, time + std::chrono::seconds(5));
    const auto newer = Get(cache, "chime");
    ASSERT_NE(newer, first);
    EXPECT_EQ(newer->bytes[0], 'b');

    // The size changes at the same time: read again.
    WriteSound("chime", 12, 'c');
    fs::last_write_time(path, time + std::chrono::seconds(5));
    const auto longer = Get(cache, "chime");
    ASSERT_NE(longer, newer);
    EXPECT_EQ(longer->frames, 12u);
    EXPECT_EQ(cache.CachedCount(), 1u);
    EXPECT_EQ(cache.CachedBytes(), 12u);
    EXPECT_EQ(first->bytes[0], 'a') << "a sound handed out outlives its entry";
}

TEST_F(SampleCacheTest, TheBudgetDropsTheSoundsRequestedLongestAgoFirst) {
    SampleCache cache(250);
    for (const char* name : {"a", "b", "c", "d"}) {
        WriteSound(name, 100, 'x');
    }
    const auto a = Get(cache, "a");
    const auto b = Get(cache, "b");
    EXPECT_EQ(Get(cache, "a"), a) << "a request makes a sound the newest";
    const auto c = Get(cache, "c");  // b, requested longest ago, gives way
    EXPECT_EQ(cache.CachedCount(), 2u);
    EXPECT_EQ(cache.CachedBytes(), 200u);
    EXPECT_EQ(Get(cache, "a"), a);
    EXPECT_EQ(Get(cache, "c"), c);
    EXPECT_NE(Get(cache, "b"), b) << "b was dropped and is read again";
    EXPECT_EQ(cache.CachedBytes(), 200u);
}

TEST_F(SampleCacheTest, ASoundLargerThanTheBudgetIsHandedOutButNotKept) {
    SampleCache cache(250);
    WriteSound("small", 100, 'x');
    WriteSound("huge", 300, 'y');
    const auto small = Get(cache, "small");
    const auto huge = Get(cache, "huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->frames, 300u);
    EXPECT_EQ(cache.CachedCount(), 1u);
    EXPECT_EQ(Get(cache, "small"), small);
    EXPECT_NE(Get(cache, "huge"), huge);
}

TEST_F(SampleCacheTest, AFileThatGoesOrBreaksIsNotAnsweredFromTheCache) {
    SampleCache cache(1000);
    const fs::path gone = WriteSound("gone", 10, 'x');
    const fs::path broken = WriteSound("broken", 10, 'x');
    ASSERT_NE(Get(cache, "gone"), nullptr);
    ASSERT_NE(Get(cache, "broken"), nullptr);
    fs::remove(gone);
    std::ofstream(broken, std::ios::binary) << "not a wave";

    int32_t code = 0;
    EXPECT_EQ(cache.Get("sounds\\gone.wav", code), nullptr);
    EXPECT_EQ(code, kWaveCannotOpen);
    EXPECT_EQ(cache.Get("sounds\\broken.wav", code), nullptr);
    EXPECT_EQ(code, kWaveDamaged);
    EXPECT_EQ(cache.CachedCount(), 0u);
    EXPECT_EQ(cache.CachedBytes(), 0u);
}

}  // namespace
}  // namespace velquin::testing
