/*
 * Checks the mixer by the samples it puts out. A typical test makes a voice from a few known
 * frames, starts it, renders a set number of frames offline and compares the interleaved left and
 * right samples. Rendering is what moves the play cursors and queues events, while receivers run
 * only in a later drain, so the order of these calls is part of what is checked. The last tests
 * cover the shared mixer, a WAV file and SDL's disk driver; those that choose an SDL driver do it
 * through environment variables, which stay set for the process.
 */
#include "os/audio/mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace os {
namespace {

namespace fs = std::filesystem;

// Derives the two dependent fields: stereo at 44100 Hz and 16 bits gives a block of 2 * 16 / 8 = 4
// bytes and 176400 bytes a second. Bad formats pass through unchecked, which the refusal test
// relies on.
WaveFormat FormatOf(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat format;
    format.formatTag = tag;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

// A voice holding `samples` (interleaved when stereo) in the sample type T.
template <typename T>
std::unique_ptr<Voice> VoiceOf(Mixer& mixer, const std::vector<T>& samples, uint16_t channels,
                               uint32_t rate = kMixRate) {
    // The sample type decides the format: float gives the float tag with 32 bits, int16_t and
    // uint8_t give PCM with 16 and 8 bits.
    const uint16_t tag = std::is_floating_point_v<T> ? kWaveFormatIeeeFloat : kWaveFormatPcm;
    const size_t bytes = samples.size() * sizeof(T);
    std::unique_ptr<Voice> voice =
        mixer.CreateVoice(FormatOf(tag, channels, rate, sizeof(T) * 8), bytes);
    // A refused format or size is passed on as null, for the caller to check.
    if (voice != nullptr) {
        voice->Write(0, samples.data(), bytes);
    }
    return voice;
}

std::vector<int16_t> Rendered(Mixer& mixer, size_t frames) {
    // Filled with 12345 and not 0, so that frames Render leaves untouched cannot pass for silence.
    std::vector<int16_t> out(frames * 2, 12345);
    EXPECT_TRUE(mixer.Render(out.data(), frames));
    return out;
}

// Stereo frames: left and right.
std::vector<int16_t> Frames(std::initializer_list<std::array<int16_t, 2>> frames) {
    std::vector<int16_t> out;
    for (const auto& frame : frames) {
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

void ExpectNear(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected) {
    // The assertion leaves only this helper, before the loop could index past the shorter vector;
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        // One step of difference is allowed for rounding between float and 16-bit samples.
        EXPECT_NEAR(actual[i], expected[i], 1) << "at sample " << i;
    }
}

class MixerTest : public testing::Test {
  protected:
    // Each test gets a fresh mixer. Voices are locals of the test body, so they are gone before
    // this member is destroyed.
    std::unique_ptr<Mixer> mixer_ = Mixer::Open(MixerBackend::Offline);
};

TEST_F(MixerTest, OneVoicePlaysItsFramesAndThenSilence) {
    const std::vector<int16_t> samples = Frames({{1000, -2000}, {3000, -4000}, {32767, -32768}});
    std::unique_ptr<Voice> voice = VoiceOf(*mixer_, samples, 2);
    ASSERT_NE(voice, nullptr);
    voice->Play(false);
    // Two frames more than the voice holds: the surplus has to be silence, and the voice has to
    // stop by itself.
    ExpectNear(Rendered(*mixer_, 5),
               Frames({{1000, -2000}, {3000, -4000}, {32767, -32768}, {0, 0}, {0, 0}}));
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(MixerTest, TwoVoicesAddUpAndClipAtSixteenBits) {
    std::unique_ptr<Voice> first =
        VoiceOf(*mixer_, Frames({{1000, 20000}, {-30000, 100}, {5, 5}}), 2);
    std::unique_ptr<Voice> second =
        VoiceOf(*mixer_, Frames({{2000, 20000}, {-30000, -300}, {-5, -5}}), 2);
    first->Play(false);
    second->Play(false);
    // 20000 + 20000 = 40000 is held at 32767 and -60000 at -32768, where 16-bit addition would
    // wrap. 100 - 300 = -200 passes unchanged.
    ExpectNear(Rendered(*mixer_, 3), Frames({{3000, 32767}, {-32768, -200}, {0, 0}}));
}

TEST_F(MixerTest, GainsScaleEachSide) {
    struct Case {
        float left;
        float right;
        std::array<int16_t, 2> expected;
    };
    // A mono voice feeds both sides, each with its own gain. The last case expects gains that are
    // not finite numbers to count as 0.
    for (const Case& c :
         {Case{1, 1, {10000, 10000}}, Case{0.5f, 0.5f, {5000, 5000}}, Case{0, 0, {0, 0}},
          Case{1, 0, {10000, 0}}, Case{0, 1, {0, 10000}}, Case{NAN, INFINITY, {0, 0}}}) {
        // The voice ends with each round of the loop, so it adds nothing to the next case.
        std::unique_ptr<Voice> voice = VoiceOf(*mixer_, std::vector<int16_t>{10000}, 1);
        voice->SetGains(c.left, c.right);
        voice->Play(false);
        ExpectNear(Rendered(*mixer_, 1), Frames({c.expected}));
    }
}

TEST_F(MixerTest, EightBitAndFloatSamplesAreScaledToSixteenBits) {
    std::unique_ptr<Voice> bytes = VoiceOf(*mixer_, std::vector<uint8_t>{128, 200, 0, 255}, 1);
    bytes->Play(false);
    // Eight-bit samples are unsigned with 128 as silence: (200 - 128) * 256 = 18432, 0 gives
    // -32768 and 255 gives 127 * 256 = 32512.
    ExpectNear(Rendered(*mixer_, 4),
               Frames({{0, 0}, {18432, 18432}, {-32768, -32768}, {32512, 32512}}));
    std::unique_ptr<Voice> floats =
        VoiceOf(*mixer_, std::vector<float>{0.25f, -0.5f, 2.0f, NAN}, 2);
    floats->Play(false);
    // Floats are scaled by 32768, so 0.25 gives 8192. 2.0 is clipped to 32767 and NAN becomes
    // silence. The byte voice has played its four frames by now and adds nothing.
    ExpectNear(Rendered(*mixer_, 2), Frames({{8192, -16384}, {32767, 0}}));
}

TEST_F(MixerTest, ALoopingVoiceStartsOverWithoutAGap) {
    std::vector<int16_t> samples;
    for (int i = 0; i < 100; ++i) {
        // The values run from 1 to 991, so a gap of silence at the seam cannot be taken for a
        // sample.
        samples.push_back(static_cast<int16_t>(i * 10 + 1));
    }
    std::unique_ptr<Voice> voice = VoiceOf(*mixer_, samples, 1);
    voice->Play(true);
    EXPECT_TRUE(voice->IsLooping());
    const std::vector<int16_t> out = Rendered(*mixer_, 1250);
    for (size_t frame = 0; frame < 1250; ++frame) {
        ASSERT_EQ(out[frame * 2], samples[frame % 100]) << "at frame " << frame;
    }
    EXPECT_TRUE(voice->IsPlaying());
    // 1250 frames are 12 passes of 100 and 50 more; the cursor counts bytes, two for each mono
    // frame.
    EXPECT_EQ(voice->PlayCursor(), 50u * 2);
}

TEST_F(MixerTest, AHalfRateVoiceIsResampledBetweenItsFrames) {
    std::unique_ptr<Voice> voice =
        VoiceOf(*mixer_, std::vector<int16_t>{1000, 3000, -1000}, 1, kMixRate / 2);
    voice->Play(false);
    // At half the mix rate each source frame lasts two output frames, and the odd ones lie midway:
    // (1000 + 3000) / 2 = 2000. After the last frame there is nothing to blend with, so -1000 is
    // held once before silence.
    ExpectNear(Rendered(*mixer_, 7), Frames({{1000, 1000},
                                             {2000, 2000},
                                             {3000, 3000},
                                             {1000, 1000},
                                             {-1000, -1000},
                                             {-1000, -1000},
                                             {0, 0}}));
}

TEST_F(MixerTest, ANewFrequencyChangesTheSpeed) {
    std::unique_ptr<Voice> voice =
        VoiceOf(*mixer_, std::vector<int16_t>{100, 200, 300, 400, 500, 600}, 1);
    EXPECT_FALSE(voice->SetFrequency(99));
    EXPECT_FALSE(voice->SetFrequency(200001));
    ASSERT_TRUE(voice->SetFrequency(kMixRate * 2));
    voice->Play(false);
    // Twice the mix rate steps two source frames for each output frame, so 200, 400 and 600 are
    // passed over. The two refused frequencies must leave the voice usable.
    ExpectNear(Rendered(*mixer_, 4), Frames({{100, 100}, {300, 300}, {500, 500}, {0, 0}}));
}

// A ring: the part behind the play cursor is written again while it plays,
// and the next pass plays what was written.
TEST_F(MixerTest, ARingWrittenBehindItsCursorPlaysTheNewFrames) {
    constexpr size_t kFrames = 1024;
    std::unique_ptr<Voice> ring = VoiceOf(*mixer_, std::vector<int16_t>(kFrames, 1000), 1);
    ring->Play(true);
    Rendered(*mixer_, kFrames / 2);
    // Half the ring is 512 frames of two bytes, so the cursor in bytes equals kFrames.
    ASSERT_EQ(ring->PlayCursor(), kFrames);
    const std::vector<int16_t> fresh(kFrames / 2, -2000);
    // The size is in bytes as well: kFrames bytes are the 512 new samples, which fill just the
    // half already played.
    ASSERT_TRUE(ring->Write(0, fresh.data(), kFrames));
    const std::vector<int16_t> out = Rendered(*mixer_, kFrames);
    for (size_t frame = 0; frame < kFrames; ++frame) {
        // The render begins in the middle: 512 old frames up to the end, then 512 new ones from
        // the start, which brings the cursor back to the middle.
        ASSERT_EQ(out[frame * 2], frame < kFrames / 2 ? 1000 : -2000) << "at frame " << frame;
    }
    EXPECT_EQ(ring->PlayCursor(), kFrames);
}

TEST_F(MixerTest, WritesPastTheEndAndCursorsPastTheEndAreRefused) {
    // 16 stereo samples are 8 frames of 4 bytes, 32 bytes in all.
    std::unique_ptr<Voice> voice = VoiceOf(*mixer_, std::vector<int16_t>(16, 1), 2);
    const std::array<uint8_t, 8> bytes{};
    // 24 + 8 = 32 just fits and 25 + 8 = 33 does not. With SIZE_MAX the sum would wrap to 7, so a
    // check made on the plain sum would let it through.
    EXPECT_TRUE(voice->Write(24, bytes.data(), 8));
    EXPECT_FALSE(voice->Write(25, bytes.data(), 8));
    EXPECT_FALSE(voice->Write(SIZE_MAX, bytes.data(), 8));
    EXPECT_FALSE(voice->SetPlayCursor(32));
    EXPECT_FALSE(voice->SetNotify(32, [] {}));
    ASSERT_TRUE(voice->SetPlayCursor(13));
    // A cursor inside a frame goes back to the frame's start, 13 to 12; otherwise left and right
    // would be read out of step.
    EXPECT_EQ(voice->PlayCursor(), 12u);
}

TEST_F(MixerTest, StopKeepsTheCursorAndPlayGoesOnFromIt) {
    std::unique_ptr<Voice> voice = VoiceOf(*mixer_, std::vector<int16_t>{1, 2, 3, 4}, 1);
    voice->Play(false);
    ExpectNear(Rendered(*mixer_, 2), Frames({{1, 1}, {2, 2}}));
    voice->Stop();
    // A stopped voice gives silence and its cursor stays at byte 4, after two frames of two bytes.
    ExpectNear(Rendered(*mixer_, 1), Frames({{0, 0}}));
    EXPECT_EQ(voice->PlayCursor(), 4u);
    voice->Play(false);
    ExpectNear(Rendered(*mixer_, 3), Frames({{3, 3}, {4, 4}, {0, 0}}));
    // Playing to the end puts the cursor back to the start, unlike Stop.
    EXPECT_EQ(voice->PlayCursor(), 0u);
}

TEST_F(MixerTest, FormatsTheMixerCannotPlayMakeNoVoice) {
    struct Case {
        const char* what;
        WaveFormat format;
    };
    WaveFormat misaligned = FormatOf(kWaveFormatPcm, 2, 22050, 16);
    // Two channels of 16 bits need 4 bytes, so only this field is wrong.
    misaligned.blockAlign = 3;
    for (const Case& c : {Case{"ADPCM", FormatOf(2, 1, 22050, 4)},
                          Case{"24 bits", FormatOf(kWaveFormatPcm, 2, 44100, 24)},
                          Case{"64-bit float", FormatOf(kWaveFormatIeeeFloat, 1, 44100, 64)},
                          Case{"three channels", FormatOf(kWaveFormatPcm, 3, 44100, 16)},
                          Case{"no channel", FormatOf(kWaveFormatPcm, 0, 44100, 16)},
                          Case{"rate 0", FormatOf(kWaveFormatPcm, 1, 0, 16)},
                          Case{"rate 99", FormatOf(kWaveFormatPcm, 1, 99, 16)},
                          Case{"block alignment 3", misaligned}}) {
        // The check and the creation must agree, so both are asked about each format.
        EXPECT_FALSE(IsMixable(c.format)) << c.what;
        EXPECT_EQ(mixer_->CreateVoice(c.format, 4096), nullptr) << c.what;
    }
    const WaveFormat good = FormatOf(kWaveFormatPcm, 2, 44100, 16);
    EXPECT_TRUE(IsMixable(good));
    EXPECT_EQ(mixer_->CreateVoice(good, 3), nullptr) << "less than a frame";
    // The extra 4 bytes are one whole frame, so the size limit alone can be the reason for the
    // refusal.
    EXPECT_EQ(mixer_->CreateVoice(good, (size_t{256} << 20) + 4), nullptr) << "over 256 MiB";
}

TEST_F(MixerTest, PlayedOutAndNotifyEventsRunTheirReceiversOnDrain) {
    std::unique_ptr<Voice> voice = VoiceOf(*mixer_, std::vector<int16_t>(600, 7), 1);
    int ends = 0;
    int notifies = 0;
    voice->SetOnEnd([&] { ++ends; });
    // Byte 800 is frame 400. 399 rendered frames must not reach it and the next one must.
    ASSERT_TRUE(voice->SetNotify(800, [&] { ++notifies; }));
    voice->Play(false);
    Rendered(*mixer_, 399);
    EXPECT_EQ(mixer_->DrainEvents(), 0u);
    Rendered(*mixer_, 1);
    EXPECT_EQ(notifies, 0) << "receivers wait for the drain";
    // The drain returns how many events it delivered; the second drain further down must find none
    // left.
    EXPECT_EQ(mixer_->DrainEvents(), 1u);
    EXPECT_EQ(notifies, 1);
    Rendered(*mixer_, 200);
    EXPECT_EQ(mixer_->DrainEvents(), 1u);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(mixer_->DrainEvents(), 0u);
    EXPECT_EQ(notifies, 1);
}

TEST_F(MixerTest, ALoopingVoiceNotifiesEveryPassAndNeverEnds) {
    std::unique_ptr<Voice> voice = VoiceOf(*mixer_, std::vector<int16_t>(100, 7), 1);
    int ends = 0;
    int notifies = 0;
    voice->SetOnEnd([&] { ++ends; });
    voice->SetNotify(0, [&] { ++notifies; });
    voice->Play(true);
    for (int pass = 0; pass < 3; ++pass) {
        // One render is exactly one pass, and position 0 is met once in each, so three passes give
        // three notifications.
        Rendered(*mixer_, 100);
        mixer_->DrainEvents();
    }
    EXPECT_EQ(notifies, 3);
    EXPECT_EQ(ends, 0);
}

TEST_F(MixerTest, AReceiverThatDeletesAnotherSourceSilencesItsEvents) {
    std::unique_ptr<Voice> first = VoiceOf(*mixer_, std::vector<int16_t>{1}, 1);
    std::unique_ptr<Voice> second = VoiceOf(*mixer_, std::vector<int16_t>{1}, 1);
    int secondEnds = 0;
    // Both voices end in the same render, so the second one's event is already waiting when the
    // first receiver deletes it. That event must be dropped and not counted.
    first->SetOnEnd([&] { second.reset(); });
    second->SetOnEnd([&] { ++secondEnds; });
    first->Play(false);
    second->Play(false);
    Rendered(*mixer_, 2);
    EXPECT_EQ(mixer_->DrainEvents(), 1u);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(secondEnds, 0);
}

TEST_F(MixerTest, AStreamIsPulledUntilItMakesTooFewFrames) {
    size_t left = 1000;
    std::unique_ptr<Stream> stream = mixer_->CreateStream([&](float* out, size_t frames) {
        // Gives what is asked for until 1000 frames have been made. A return value below `frames`
        // is what ends the stream.
        const size_t made = std::min(frames, left);
        for (size_t i = 0; i < made; ++i) {
            out[2 * i] = 0.5f;
            out[2 * i + 1] = -0.25f;
        }
        left -= made;
        return made;
    });
    ASSERT_NE(stream, nullptr);
    bool ended = false;
    stream->SetOnEnd([&] { ended = true; });
    stream->SetGains(1, 0.5f);
    stream->Play();
    const std::vector<int16_t> out = Rendered(*mixer_, 1500);
    for (size_t frame = 0; frame < 1500; ++frame) {
        // Left is 0.5 * 32768 = 16384 and right is -0.25 * 0.5 * 32768 = -4096. These values are
        // exact, so no tolerance is needed.
        ASSERT_EQ(out[frame * 2], frame < 1000 ? 16384 : 0) << "at frame " << frame;
        ASSERT_EQ(out[frame * 2 + 1], frame < 1000 ? -4096 : 0) << "at frame " << frame;
    }
    EXPECT_FALSE(stream->IsPlaying());
    mixer_->DrainEvents();
    EXPECT_TRUE(ended);
}

// No back end, or a sound card that cannot be opened (a driver SDL lacks).
TEST(MixerWithoutDevice, IsNotReadyAndMakesNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    for (MixerBackend backend : {MixerBackend::None, MixerBackend::Device}) {
        // Open still hands out an object in both cases; it refuses work by null, false or 0, so
        // callers need not test the mixer pointer itself.
        std::unique_ptr<Mixer> mixer = Mixer::Open(backend);
        EXPECT_FALSE(mixer->IsReady());
        EXPECT_EQ(mixer->CreateVoice(WaveFormat{}, 4096), nullptr);
        EXPECT_EQ(mixer->CreateStream([](float*, size_t frames) { return frames; }), nullptr);
        int16_t frame[2];
        EXPECT_FALSE(mixer->Render(frame, 1));
        EXPECT_FALSE(mixer->RenderToWav((fs::temp_directory_path() / "none.wav").string(), 1));
        EXPECT_EQ(mixer->DrainEvents(), 0u);
    }
}

TEST(MixerLifetime, AVoiceOutlivesItsMixerSilently) {
    std::unique_ptr<Mixer> mixer = Mixer::Open(MixerBackend::Offline);
    std::unique_ptr<Voice> voice = mixer->CreateVoice(WaveFormat{}, 64);
    ASSERT_NE(voice, nullptr);
    mixer.reset();
    // With its mixer gone the voice still keeps its state, but nothing renders it, so the cursor
    // stays at 0.
    voice->Play(true);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(voice->PlayCursor(), 0u);
}

TEST(SharedMixer, AnInstalledMixerIsTheOneSharedAndDrainedByTheMainLoop) {
    auto installed = Mixer::Open(MixerBackend::Offline);
    // Taken before the move, which leaves `installed` empty.
    Mixer* expected = installed.get();
    InstallSharedMixer(std::move(installed));
    ASSERT_EQ(&SharedMixer(), expected);
    std::unique_ptr<Voice> voice = SharedMixer().CreateVoice(WaveFormat{}, 4);
    bool ended = false;
    voice->SetOnEnd([&] { ended = true; });
    voice->Play(false);
    int16_t frame[2];
    SharedMixer().Render(frame, 1);
    DrainSharedMixerEvents();
    EXPECT_TRUE(ended);
    voice.reset();
    InstallSharedMixer(nullptr);
}

// The written file is read back by Python's own WAV reader.
TEST(MixerWavFile, AnOfflineRenderIsAWavFileOthersRead) {
    // The process id keeps test runs at the same time from sharing a file.
    const fs::path path =
        fs::temp_directory_path() / ("mixer_" + std::to_string(getpid()) + ".wav");
    std::unique_ptr<Mixer> mixer = Mixer::Open(MixerBackend::Offline);
    std::unique_ptr<Voice> voice = VoiceOf(*mixer, Frames({{1234, -4321}}), 2);
    // A loop of a single frame makes all 300 frames alike, so the last four bytes of the data must
    // again be 1234 and -4321.
    voice->Play(true);
    ASSERT_TRUE(mixer->RenderToWav(path.string(), 300));
    const std::string command =
        "python3 -c \"import wave,struct,sys; w=wave.open(sys.argv[1]); "
        "print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes(), "
        "*struct.unpack('<2h', w.readframes(300)[-4:]))\" " +
        path.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // pclose waits for Python to finish with the file. The file is removed before the assertions
    // so that a failure does not leave it behind.
    pclose(pipe);
    fs::remove(path);
    ASSERT_TRUE(read);
    EXPECT_STREQ(line, "2 44100 2 300 1234 -4321\n");
}

// SDL's disk driver writes what the device played to a file: the tone the
// mixer played on the real back end lands there, frame for frame.
TEST(MixerDevice, TheSdlBackEndPlaysIntoTheDiskDriversFile) {
    const fs::path path = fs::temp_directory_path() / ("mixer_disk_" + std::to_string(getpid()));
    // Both variables must be set before Open, since SDL looks at them when it starts its audio.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    std::unique_ptr<Mixer> mixer = Mixer::Open(MixerBackend::Device);
    ASSERT_TRUE(mixer->IsReady());
    std::vector<int16_t> tone;
    for (int i = 1; i <= 100; ++i) {
        // No sample is 0, so zeros at the start can only be silence from before the voice played.
        tone.push_back(static_cast<int16_t>(i * 100));
        tone.push_back(static_cast<int16_t>(-i * 100));
    }
    std::unique_ptr<Voice> voice = VoiceOf(*mixer, tone, 2);
    voice->Play(true);
    constexpr uintmax_t kEnoughBytes = 44100;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for twice the bytes that are compared, to leave room for silence at the start; the
    // deadline keeps a stalled device from hanging the test.
    while ((!fs::exists(path) || fs::file_size(path) < kEnoughBytes * 2) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    voice.reset();
    mixer.reset();
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    fs::remove(path);
    std::vector<int16_t> played(bytes.size() / 2);
    std::memcpy(played.data(), bytes.data(), played.size() * 2);
    size_t start = 0;
    // Finds the first sample of the tone. The comparison then needs 22050 samples from there.
    while (start < played.size() && played[start] == 0) {
        ++start;
    }
    ASSERT_GE(played.size() - start, kEnoughBytes / 2) << "too little of the tone was played";
    for (size_t i = 0; i < kEnoughBytes / 2; ++i) {
        // 22050 samples are a little over 110 passes of the 200 in the tone, so the seams of the
        // loop are compared too.
        ASSERT_EQ(played[start + i], tone[i % tone.size()]) << "at sample " << i;
    }
}

}  // namespace
}  // namespace os
