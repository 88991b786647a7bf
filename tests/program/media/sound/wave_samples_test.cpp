// Decoding WAV files into the mixer's samples: files that sox writes, their
// samples against sox's own decoding of them, and the formats refused.
#include "program/media/sound/wave_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "tests/captured_run.h"
#include "tests/program/media/sound/riff_bytes.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, named after the process and set as the game directory,
// so the same file is reached by sox as a plain name and by the reader as "sounds\\" and the name.
// The previous directory is put back before the folder is deleted.
class WaveSamplesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = os::GameDirectory();
        folder_ = fs::path(::testing::TempDir()) / ("wave_samples_" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "sounds");
        os::SetGameDirectory(folder_);
    }
    void TearDown() override {
        os::SetGameDirectory(previous_);
        fs::remove_all(folder_);
    }
    CapturedRun Sox(const std::string& arguments) {
        // The arguments reach a shell as they stand, so file names and options here must need no
        // quoting.
        return RunCapturing("cd '" + (folder_ / "sounds").string() + "' && sox " + arguments,
                            folder_);
    }
    // Sox's own reading of a file: one line per frame, the time and then each
    // channel's sample from -1 to 1.
    std::vector<std::vector<double>> SoxFrames(const std::string& file) {
        const CapturedRun run = Sox(file + " -t dat -");
        std::vector<std::vector<double>> frames;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            // Sox heads this format with lines that begin with a semicolon; they hold no samples.
            if (line.empty() || line[0] == ';') {
                continue;
            }
            std::istringstream fields(line);
            double time;
            // The time has to be read to get past it, and is then dropped.
            fields >> time;
            std::vector<double> channels;
            // Reading stops at the first field that is not there, so the number of channels comes
            // from the line itself.
            for (double sample; fields >> sample;) {
                channels.push_back(sample);
            }
            frames.push_back(channels);
        }
        return frames;
    }

    fs::path previous_;
    fs::path folder_;
};

TEST_F(WaveSamplesTest, SoxFilesDecodeToTheSamplesSoxReadsInThem) {
    const struct {
        const char* file;
        const char* options;
        SampleEncoding encoding;
        uint16_t channels;
        uint32_t rate;
    } cases[] = {
        {"u8.wav", "-r 22050 -b 8 -c 1", SampleEncoding::Unsigned8, 1, 22050},
        {"s16.wav", "-r 44100 -b 16 -c 2", SampleEncoding::Signed16, 2, 44100},
        {"f32.wav", "-r 8000 -e floating-point -b 32 -c 1", SampleEncoding::Float32, 1, 8000},
        {"f32s.wav", "-r 11025 -e floating-point -b 32 -c 2", SampleEncoding::Float32, 2, 11025},
        {"odd.wav", "-r 12345 -b 8 -c 2", SampleEncoding::Unsigned8, 2, 12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // 0.1 s of a chord, with the channels apart.
        ASSERT_EQ(Sox(std::string("-n ") + c.options + " " + c.file +
                      " synth 0.1 sine 440 sine 660 vol 0.8")
                      .exitCode,
                  0);
        WaveSamples samples;
        ASSERT_EQ(LoadWaveSamples(std::string("sounds\\") + c.file, samples), kWaveOk);
        EXPECT_EQ(samples.encoding, c.encoding);
        EXPECT_EQ(samples.format.channels, c.channels);
        EXPECT_EQ(samples.format.samplesPerSec, c.rate);
        const std::vector<std::vector<double>> expected = SoxFrames(c.file);
        // The counts must agree before the loop below, which indexes sox's frames by the decoder's
        // frame number.
        ASSERT_EQ(samples.frames, expected.size());
        // A tenth of a second is rounded to the nearest frame, halves upwards: 12345 / 10 is
        // 1234.5 and gives 1235, which is (12345 + 5) / 10 in whole numbers.
        EXPECT_EQ(samples.frames, (c.rate + 5) / 10);
        EXPECT_EQ(samples.bytes.size(), samples.frames * samples.BytesPerFrame());
        double peak = 0;
        for (uint32_t frame = 0; frame < samples.frames; ++frame) {
            ASSERT_EQ(expected[frame].size(), c.channels);
            for (uint16_t channel = 0; channel < c.channels; ++channel) {
                // 1e-4 is far below one step of an 8-bit sample, 1/128, so a decoder that is off
                // by one step or uses another midpoint fails.
                ASSERT_NEAR(samples.Sample(frame, channel), expected[frame][channel], 1e-4)
                    << "frame " << frame << " channel " << channel;
                peak = std::max(peak, std::fabs(expected[frame][channel]));
            }
        }
        // Two silent decodings would agree with each other, so the chord must also be heard in
        // sox's samples.
        EXPECT_GT(peak, 0.3);
    }
}

TEST_F(WaveSamplesTest, FormatsTheMixerDoesNotPlayAreReadThenRefused) {
    const struct {
        const char* file;
        const char* options;
    } cases[] = {
        {"adpcm.wav", "-r 8000 -e ima-adpcm -c 1"},
        {"s24.wav", "-r 8000 -b 24 -c 1"},
        {"quad.wav", "-r 8000 -b 16 -c 4"},
        {"ulaw.wav", "-r 8000 -e u-law -c 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(
            Sox(std::string("-n ") + c.options + " " + c.file + " synth 0.1 sine 440").exitCode, 0);
        const std::string name = std::string("sounds\\") + c.file;
        WaveFile wave;
        // The reader accepts these files; the refusal comes from decoding. This separates a format
        // that cannot be played from a file that cannot be read.
        ASSERT_EQ(ReadWaveFile(name, wave), kWaveOk);
        EXPECT_FALSE(wave.data.empty());
        // Capturing starts after the plain read, so the one line belongs to LoadWaveSamples.
        os::DebugLogCapture log;
        WaveSamples samples;
        EXPECT_EQ(LoadWaveSamples(name, samples), kWaveBadFormat);
        EXPECT_EQ(samples.frames, 0u);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(name), std::string::npos) << log.Lines()[0];
    }
}

TEST(WaveSamples, ABlockAlignmentThatIsNotWholeSamplesIsRefusedAndAPartFrameDropped) {
    // Two channels of 16 bits make frames of 4 bytes, so 9 bytes hold 2 frames and the odd byte is
    // dropped. An alignment of 6 does not fit those 4 bytes, 12 bits are no whole number of bytes,
    // and float is refused at 64 bits.
    const struct {
        FormatFields format;
        std::string data;
        int32_t code;
        uint32_t frames;
    } cases[] = {
        {{.channels = 2, .bits = 16}, std::string(9, '\0'), kWaveOk, 2},
        {{.channels = 1, .bits = 8}, std::string(5, '\x80'), kWaveOk, 5},
        {{.channels = 2, .bits = 16, .blockAlign = 6}, std::string(12, '\0'), kWaveBadFormat, 0},
        {{.channels = 1, .bits = 12}, std::string(4, '\0'), kWaveBadFormat, 0},
        {{.tag = 3, .channels = 1, .bits = 64}, std::string(8, '\0'), kWaveBadFormat, 0},
    };
    for (const auto& c : cases) {
        // The extension size is written for each case because a float format is not read without
        // one, and PCM is read with it too.
        const std::string file = Riff("WAVE", ExtendedFormat(c.format, "") + Chunk("data", c.data));
        WaveFile wave;
        const char* reason = nullptr;
        // Reading must succeed, so that a bad format in the next check can come from DecodeWave
        // alone.
        ASSERT_EQ(
            ReadWave({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, wave, reason),
            kWaveOk);
        WaveSamples samples;
        EXPECT_EQ(DecodeWave(wave, samples), c.code);
        EXPECT_EQ(samples.frames, c.frames);
        // For a refused format this is 0 times the frame size, so no bytes may be left behind
        // either.
        EXPECT_EQ(samples.bytes.size(), c.frames * samples.BytesPerFrame());
    }
}

}  // namespace
}  // namespace velquin::testing
