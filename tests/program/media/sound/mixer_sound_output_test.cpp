/*
 * Checks the sound buffers that play through the mixer, using an offline mixer whose output is
 * read back as samples. A buffer gets its format from CreateBuffer and its sound from Create;
 * bytes are then written between a lock and its unlock, and Play starts them. Time passes only
 * when the fixture renders frames, so each test places the play cursor exactly. Without a format
 * of its own a buffer uses 4 bytes a frame, which is why byte offsets here are frame counts times
 * 4. The last tests cover a mixer without a device, where no buffer can be made.
 */
#include "program/media/sound/mixer_sound_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "os/audio/mixer.h"
#include "program/media/sound/sound_output.h"

namespace velquin {
namespace {

// In the default format of 176400 bytes a second this is 1.25 seconds of sound, or 55125 whole
// frames.
constexpr uint32_t kMovieBufferBytes = 220500;

// The last two fields are derived: 2 channels of 16 bits at 22050 Hz give 4 bytes a frame and
// 88200 a second. The division drops fractions, so 1 channel of 4 bits gives 0 for both.
os::WaveFormat FormatOf(uint16_t channels, uint32_t rate, uint16_t bits) {
    os::WaveFormat format;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

// The output is built on the mixer, so the mixer is declared first and destroyed last. Buffers are
// locals of the tests and are gone before either.
class MixerSoundBufferTest : public testing::Test {
  protected:
    // Plays `frames` frames of the mixer, moving the play cursors on.
    void Play(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        // A failed assertion leaves only this helper, not the test that called it; played_ then
        // still holds the previous mix.
        ASSERT_TRUE(mixer_->Render(out.data(), frames));
        played_ = std::move(out);
    }

    std::unique_ptr<os::Mixer> mixer_ = os::Mixer::Open(os::MixerBackend::Offline);
    MixerSoundOutput output_{*mixer_};
    std::vector<int16_t> played_;
};

// The bare types override nothing, so they show what a caller gets from an operation that a kind
// of sound does not provide: false, null or zero, without a failure.
TEST(SoundBase, EveryOperationAnswersNothing) {
    struct BareBuffer : SoundBuffer {};
    struct BareOutput : SoundOutput {};
    BareBuffer buffer;
    uint32_t length = 7;
    void* first = &length;
    void* second = &length;
    uint32_t firstLength = 7;
    uint32_t secondLength = 7;
    EXPECT_FALSE(buffer.Release());
    EXPECT_FALSE(buffer.Create(4096, 0));
    EXPECT_FALSE(buffer.Play(kSoundPlayLooping));
    EXPECT_EQ(buffer.Lock(&length), nullptr);
    EXPECT_FALSE(buffer.Unlock());
    EXPECT_EQ(buffer.GetFormat(), nullptr);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetPlayPosition(), 0u);
    EXPECT_FALSE(buffer.Stop());
    EXPECT_FALSE(buffer.Rewind());
    EXPECT_EQ(buffer.LockAhead(0, &first, &firstLength, &second, &secondLength), 0u);
    buffer.UnlockRegions(first, firstLength, second, secondLength);
    EXPECT_EQ(buffer.BytesToSeconds(176400), 0.0);
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_FALSE(buffer.IsLooping());
    EXPECT_FALSE(buffer.SetNotify(0, [] {}));
    BareOutput output;
    EXPECT_FALSE(output.IsReady());
    EXPECT_EQ(output.CreateBuffer(nullptr, 0), nullptr);
}

// The lockable part runs from the offset forward to the play cursor. With the cursor at 1000,
// offset 500 gives one region of 500 bytes, while offset 5000 gives 215500 bytes up to the end and
// 1000 more from the start. An offset equal to the cursor means the whole ring, not nothing:
// 219500 bytes and then 1000.
TEST_F(MixerSoundBufferTest, LockAheadLocksFromTheOffsetRoundToThePlayCursor) {
    struct Case {
        uint32_t cursor;
        uint32_t offset;
        uint32_t firstStart;
        uint32_t firstLength;
        uint32_t secondLength;  // from the buffer's start
    };
    for (const Case& c :
         {Case{1000, 5000, 5000, kMovieBufferBytes - 5000, 1000}, Case{1000, 500, 500, 500, 0},
          Case{1000, 1000, 1000, kMovieBufferBytes - 1000, 1000},
          Case{0, 0, 0, kMovieBufferBytes, 0},
          Case{1000, kMovieBufferBytes - 4, kMovieBufferBytes - 4, 4, 1000}}) {
        std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
        ASSERT_TRUE(buffer->Create(kMovieBufferBytes, 0));
        uint32_t size = 0;
        // The address from a full lock is kept to compare with the regions below, so both ways of
        // locking must hand out the same memory.
        auto* base = static_cast<uint8_t*>(buffer->Lock(&size));
        ASSERT_TRUE(buffer->Unlock());
        ASSERT_EQ(size, kMovieBufferBytes);
        buffer->Play(kSoundPlayLooping);
        // Cursors are given in bytes and the mixer counts frames: 1000 bytes are 250 frames.
        Play(c.cursor / 4);
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstLength = 0;
        uint32_t secondLength = 0;
        EXPECT_EQ(buffer->LockAhead(c.offset, &first, &firstLength, &second, &secondLength),
                  c.cursor);
        EXPECT_EQ(first, base + c.firstStart) << "offset " << c.offset;
        EXPECT_EQ(firstLength, c.firstLength) << "offset " << c.offset;
        // An empty second region is a null pointer, not the start of the buffer. With cursor and
        // offset both 0, the first region already covers the whole ring.
        EXPECT_EQ(second, c.secondLength != 0 ? base : nullptr) << "offset " << c.offset;
        EXPECT_EQ(secondLength, c.secondLength) << "offset " << c.offset;
    }
}

// Offsets run from 0 to 4095 here, so 4096 is the first one refused. The lengths start at 1 to
// show that a refusal clears them.
TEST_F(MixerSoundBufferTest, LockAheadPastTheEndLocksNothing) {
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
    ASSERT_TRUE(buffer->Create(4096, 0));
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 1;
    uint32_t secondLength = 1;
    EXPECT_EQ(buffer->LockAhead(4096, &first, &firstLength, &second, &secondLength), 0u);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(firstLength + secondLength, 0u);
}

// The movie's use: fill the whole ring, play it looping, and refill what was
// played while the rest plays.
TEST_F(MixerSoundBufferTest, ARingRefilledAheadOfItsCursorPlaysTheNewSound) {
    constexpr uint32_t kBytes = 4096;
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
    ASSERT_TRUE(buffer->Create(kBytes, 0));
    uint32_t size = 0;
    auto* samples = static_cast<int16_t*>(buffer->Lock(&size));
    std::fill(samples, samples + size / 2, int16_t{1000});
    ASSERT_TRUE(buffer->Unlock());
    ASSERT_TRUE(buffer->Play(kSoundPlayLooping));
    // 512 frames are 2048 bytes, so the cursor stands at the middle and the first half of the ring
    // has been played.
    Play(kBytes / 8);
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 0;
    uint32_t secondLength = 0;
    ASSERT_EQ(buffer->LockAhead(0, &first, &firstLength, &second, &secondLength), kBytes / 2);
    ASSERT_EQ(firstLength, kBytes / 2);
    std::fill_n(static_cast<int16_t*>(first), firstLength / 2, int16_t{-2000});
    buffer->UnlockRegions(first, firstLength, second, secondLength);
    // A full round of 1024 frames from the middle: 512 frames of the old second half, then past
    // the end into the 512 refilled ones.
    Play(kBytes / 4);
    for (size_t frame = 0; frame < kBytes / 4; ++frame) {
        ASSERT_EQ(played_[frame * 2], frame < kBytes / 8 ? 1000 : -2000) << "at frame " << frame;
    }
}

// Samples written into locked memory are heard only once they are unlocked. The buffer holds 4
// frames, enough for the two rendered here one at a time.
TEST_F(MixerSoundBufferTest, OnlyUnlockedBytesReachTheSound) {
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
    ASSERT_TRUE(buffer->Create(16, 0));
    EXPECT_FALSE(buffer->Unlock()) << "nothing was locked";
    uint32_t size = 0;
    auto* samples = static_cast<int16_t*>(buffer->Lock(&size));
    std::fill(samples, samples + size / 2, int16_t{500});
    int16_t elsewhere[8] = {};
    // The pointer belongs to another array, so this call must pass on neither that array nor the
    // samples still waiting in the locked buffer.
    buffer->UnlockRegions(elsewhere, sizeof elsewhere, nullptr, 0);
    buffer->Play(0);
    Play(1);
    EXPECT_EQ(played_[0], 0) << "a region outside the buffer is not its own";
    // The sound is already playing, with its cursor at the second frame; the unlocked samples
    // reach it without a new Play.
    ASSERT_TRUE(buffer->Unlock());
    Play(1);
    EXPECT_EQ(played_[0], 500);
}

TEST_F(MixerSoundBufferTest, ABufferWithoutAFormatPlaysCdQualityAndOwnsIt) {
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
    const os::WaveFormat* format = buffer->GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->formatTag, os::kWaveFormatPcm);
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->samplesPerSec, 44100u);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_EQ(format->blockAlign, 4);
    EXPECT_EQ(format->avgBytesPerSec, 44100u * 4);
}

// Deleting a caller's format that is not handed over would free memory the
// buffer does not own (here a local); one handed over that stayed would leak.
// The sanitizer build sees both.
TEST_F(MixerSoundBufferTest, AFormatIsDeletedOnlyWhenHandedOver) {
    os::WaveFormat kept = FormatOf(1, 22050, 8);
    {
        std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(&kept, 0);
        // The buffer answers the caller's own object, not a copy, so a format that is not handed
        // over has to outlive the buffer.
        EXPECT_EQ(buffer->GetFormat(), &kept);
        ASSERT_TRUE(buffer->Create(1024, 0));
    }
    EXPECT_EQ(kept.samplesPerSec, 22050u);
    auto* handedOver = new os::WaveFormat(FormatOf(2, 22050, 16));
    // From here on the buffer deletes the format, so the test must not.
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(handedOver, kSoundBufferOwnsFormat);
    EXPECT_EQ(buffer->GetFormat(), handedOver);
}

TEST_F(MixerSoundBufferTest, BytesToSecondsDividesByTheAverageBytesPerSecond) {
    struct Case {
        os::WaveFormat format;
        uint32_t bytes;
        double seconds;
    };
    os::WaveFormat noRate = FormatOf(2, 44100, 16);
    // A rate of zero must answer 0 seconds instead of dividing by it.
    noRate.avgBytesPerSec = 0;
    for (Case c :
         {Case{FormatOf(2, 44100, 16), 176400, 1.0}, Case{FormatOf(2, 44100, 16), 44100, 0.25},
          Case{FormatOf(1, 22050, 8), 11025, 0.5}, Case{noRate, 44100, 0.0}}) {
        std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(&c.format, 0);
        EXPECT_DOUBLE_EQ(buffer->BytesToSeconds(c.bytes), c.seconds)
            << c.bytes << " bytes at " << c.format.avgBytesPerSec << " a second";
    }
}

// The buffer holds 100 frames. Looping for 150 goes round once and stops 50 frames in, at byte
// 200; after the rewind, 100 frames without looping play it exactly to its end.
TEST_F(MixerSoundBufferTest, PlayingAndLoopingFollowTheRequests) {
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
    EXPECT_FALSE(buffer->Play(0)) << "no sound before Create";
    ASSERT_TRUE(buffer->Create(400, 0));
    EXPECT_FALSE(buffer->IsPlaying());
    ASSERT_TRUE(buffer->Play(kSoundPlayLooping));
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_TRUE(buffer->IsLooping());
    Play(150);
    EXPECT_TRUE(buffer->IsPlaying()) << "a loop goes round";
    EXPECT_EQ(buffer->GetPlayPosition(), 200u);
    ASSERT_TRUE(buffer->Stop());
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_FALSE(buffer->IsLooping());
    ASSERT_TRUE(buffer->Rewind());
    EXPECT_EQ(buffer->GetPlayPosition(), 0u);
    ASSERT_TRUE(buffer->Play(0));
    EXPECT_FALSE(buffer->IsLooping());
    Play(100);
    EXPECT_FALSE(buffer->IsPlaying()) << "played out";
    ASSERT_TRUE(buffer->Release());
    // The first Release took the sound away, so a second has nothing to release.
    EXPECT_FALSE(buffer->Release());
    EXPECT_EQ(buffer->GetSize(), 0u);
}

TEST_F(MixerSoundBufferTest, PassingTheNotifyOffsetRunsTheReceiverOnTheDrain) {
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(nullptr, 0);
    ASSERT_TRUE(buffer->Create(4000, 0));
    int passed = 0;
    ASSERT_TRUE(buffer->SetNotify(2000, [&] { ++passed; }));
    // An offset equal to the size lies outside the buffer and is refused. The notification set
    // before it stays in force, as the count at the end shows.
    EXPECT_FALSE(buffer->SetNotify(4000, [] {}));
    buffer->Play(kSoundPlayLooping);
    // Byte 2000 is frame 500. After 499 frames the cursor is at byte 1996, and one more frame
    // brings it to the offset.
    Play(499);
    mixer_->DrainEvents();
    EXPECT_EQ(passed, 0);
    Play(1);
    mixer_->DrainEvents();
    EXPECT_EQ(passed, 1);
}

// The format is refused by Create, not by CreateBuffer: the buffer object exists, but with no
// sound behind it there is nothing to lock or play.
TEST_F(MixerSoundBufferTest, AFormatTheMixerCannotPlayMakesNoSound) {
    os::WaveFormat adpcm = FormatOf(1, 22050, 4);
    adpcm.formatTag = 2;
    std::unique_ptr<SoundBuffer> buffer = output_.CreateBuffer(&adpcm, 0);
    EXPECT_FALSE(buffer->Create(4096, 0));
    uint32_t length = 0;
    EXPECT_EQ(buffer->Lock(&length), nullptr);
    EXPECT_FALSE(buffer->Play(0));
}

TEST(SoundOutputWithoutDevice, IsNotReadyAndMakesNoBuffer) {
    os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::None));
    std::unique_ptr<SoundOutput> output = CreateSoundOutput();
    // The output object itself is still made, so callers have to ask whether it is ready rather
    // than test for null.
    EXPECT_FALSE(output->IsReady());
    EXPECT_EQ(output->CreateBuffer(nullptr, 0), nullptr);
    // The installed mixer is shared by the whole program and would otherwise stay for the tests
    // that follow.
    os::InstallSharedMixer(nullptr);
}

// A format handed over is freed although no buffer took it (the sanitizer
// build sees a leak otherwise).
TEST(SoundOutputWithoutDevice, FreesAFormatHandedOverForNoBuffer) {
    std::unique_ptr<os::Mixer> none = os::Mixer::Open(os::MixerBackend::None);
    MixerSoundOutput output(*none);
    EXPECT_EQ(output.CreateBuffer(new os::WaveFormat(), kSoundBufferOwnsFormat), nullptr);
}

}  // namespace
}  // namespace velquin
