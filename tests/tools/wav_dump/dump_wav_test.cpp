// dump_wav on files that sox wrote: its frame counts, formats, peaks and RMS
// levels against sox's own "stat" of each channel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/captured_run.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after the process, so that test processes running side by side do
// not remove each other's files. SetUp clears the folder first, because an earlier run may have
// been stopped before TearDown.
class DumpWavTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::path(::testing::TempDir()) / ("dump_wav_" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Commands run inside the work folder, so tests can name their files without a path, and a
    // failed cd stops the command from running.
    CapturedRun Shell(const std::string& command) {
        return RunCapturing("cd '" + work_.string() + "' && " + command, work_);
    }
    // A figure of sox's "stat" for one channel of a file, such as "RMS amplitude".
    double SoxStat(const std::string& file, int channel, const std::string& figure) {
        // sox counts channels from 1, hence the + 1. The effect prints its figures on the error
        // stream, and -n throws the sound itself away.
        const std::string err =
            Shell("sox " + file + " -n remix " + std::to_string(channel + 1) + " stat").err;
        std::smatch match;
        // The figure goes into the expression unescaped, so a caller can pass \s+ where sox pads a
        // name with several spaces.
        EXPECT_TRUE(std::regex_search(err, match, std::regex(figure + R"(:\s+(-?[0-9.]+))")))
            << err;
        return match.empty() ? NAN : std::stod(match[1]);
    }

    fs::path work_;
};

// Takes the first match in the output and converts the pattern's first group, so a pattern must
// have a group that captures a number. A miss is recorded as a failure and returned as NAN, which
// compares equal to nothing, so the caller's check fails too.
double Figure(const std::string& out, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(out, match, std::regex(pattern))) {
        ADD_FAILURE() << "no " << pattern << " in\n" << out;
        return NAN;
    }
    return std::stod(match[1]);
}

TEST_F(DumpWavTest, FramesFormatAndLevelsAreThoseSoxFindsInTheFile) {
    // The expected numbers follow from the options and the 0.2 seconds made below: 44100 * 0.2 is
    // 8820 frames, and 44100 frames of 2 channels of 2 bytes are 176400 bytes per second. Format 1
    // is integer PCM and 3 is floating point.
    const struct {
        const char* file;
        const char* options;
        const char* format;
        int channels;
        int frames;
    } cases[] = {
        {"u8.wav", "-r 22050 -b 8 -c 1", "format 1, 1 channels, 22050 Hz, 22050 bytes per second",
         1, 4410},
        {"s16.wav", "-r 44100 -b 16 -c 2",
         "format 1, 2 channels, 44100 Hz, 176400 bytes per second", 2, 8820},
        {"f32.wav", "-r 8000 -e floating-point -b 32 -c 2",
         "format 3, 2 channels, 8000 Hz, 64000 bytes per second", 2, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Channels at different levels and shapes: a sine and a square.
        ASSERT_EQ(Shell(std::string("sox -n ") + c.options + " " + c.file +
                        " synth 0.2 sine 440 square 220 vol 0.5")
                      .exitCode,
                  0);
        const CapturedRun run = Shell(std::string(TOOL_dump_wav) + " " + c.file);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.format), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("chunk \"fmt \""), std::string::npos) << run.out;
        EXPECT_EQ(Figure(run.out, R"((\d+) frames)"), c.frames);
        EXPECT_EQ(Figure(run.out, R"((\d+) ms)"), 200);
        // The size in the chunk list and the size in the summary are printed separately and must
        // agree.
        const double dataBytes = Figure(run.out, R"(chunk "data" at \d+, (\d+) bytes)");
        EXPECT_EQ(dataBytes, Figure(run.out, R"((\d+) data bytes)"));
        for (int channel = 0; channel < c.channels; ++channel) {
            SCOPED_TRACE(channel);
            const std::string prefix = "channel " + std::to_string(channel) + ": ";
            // sox gives signed extremes, so the peak is the larger distance from zero: a maximum
            // of 0.3 and a minimum of -0.5 make 0.5.
            const double peak = std::max(std::fabs(SoxStat(c.file, channel, "Maximum amplitude")),
                                         std::fabs(SoxStat(c.file, channel, "Minimum amplitude")));
            EXPECT_NEAR(Figure(run.out, prefix + R"(peak ([0-9.]+))"), peak, 2e-4);
            // The prefix and the peak stand in the pattern so that the RMS is read from this
            // channel's line and not from the first one printed.
            EXPECT_NEAR(Figure(run.out, prefix + R"(peak [0-9.]+, rms ([0-9.]+))"),
                        SoxStat(c.file, channel, "RMS\\s+amplitude"), 2e-4);
        }
    }
}

// IMA ADPCM has format tag 17. The tool must still succeed and describe the header and chunks, so
// exit code 0 is required along with the absence of a channel line.
TEST_F(DumpWavTest, AFormatTheMixerDoesNotPlayIsDescribedWithoutLevels) {
    ASSERT_EQ(Shell("sox -n -r 8000 -e ima-adpcm -c 1 adpcm.wav synth 0.1 sine 440").exitCode, 0);
    const CapturedRun run = Shell(std::string(TOOL_dump_wav) + " adpcm.wav");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("format 17, 1 channels, 8000 Hz"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 extension bytes"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("chunk \"fact\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("does not play"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("channel 0:"), std::string::npos) << run.out;
}

TEST_F(DumpWavTest, ARefusedFileIsReportedByNameAndReason) {
    // A sox file cut off inside its data.
    ASSERT_EQ(Shell("sox -n -r 8000 -b 16 cut.wav synth 0.1 sine 440 && truncate -s 100 cut.wav")
                  .exitCode,
              0);
    const CapturedRun run = Shell(std::string(TOOL_dump_wav) + " cut.wav");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cut.wav: the sound data ends before its size (10003)"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace velquin::testing
