// The WAV reader on files put together byte by byte from the RIFF layout.
#include "program/media/sound/wave_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "tests/program/media/sound/riff_bytes.h"

namespace velquin::testing {
namespace {

// The span points into the string and owns nothing, so the string must outlive each use. A
// temporary passed in lasts until the end of the full expression, which is enough for a call that
// copies what it keeps.
std::span<const uint8_t> Bytes(const std::string& file) {
    return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

// The eight bytes all differ, so a reader that starts at a wrong offset or stops early cannot pass
// by chance.
const std::string kSound = "\x01\x02\x03\x04\x05\x06\x07\x08";
const FormatFields kPcm16;
const FormatFields kFloat{.tag = 3, .channels = 2, .rate = 11025, .bits = 32};
// The chunks are built when the program starts, in the order they are declared, so kSound and the
// format fields have to stay above them.
const std::string kPcmFormat = Chunk("fmt ", FormatBody(kPcm16));
const std::string kData = Chunk("data", kSound);

TEST(WaveFile, FilesThatReadGiveTheirFormatDataAndLength) {
    struct Case {
        const char* what;
        std::string file;
        uint16_t tag;
        uint16_t channels;
        size_t extensionBytes;
    };
    // Two bytes of 505 and 30 of 0x11 make the 32 bytes the case expects. 505 is 0x1F9, so the
    // first byte must be its low half, 0xF9, and the last 0x11; together they catch an extension
    // that is shifted or cut.
    const std::string adpcmExtension = Le16(505) + std::string(30, '\x11');
    // Chunks may come in either order, unknown ones are passed over with their padding byte, and a
    // form size larger than the file is accepted as long as the chunks themselves are whole.
    const Case cases[] = {
        {"format, then data", WaveBytes(kPcm16, kSound), 1, 1, 0},
        {"data before the format", Riff("WAVE", kData + kPcmFormat), 1, 1, 0},
        {"an unknown chunk of odd size, padded, first",
         Riff("WAVE", Chunk("LIST", "abc") + kPcmFormat + Chunk("cue ", "") + kData), 1, 1, 0},
        {"PCM with an extension size of 0", Riff("WAVE", ExtendedFormat(kPcm16, "") + kData), 1, 1,
         0},
        {"float with an extension size of 0", Riff("WAVE", ExtendedFormat(kFloat, "") + kData), 3,
         2, 0},
        {"ADPCM with its extension",
         Riff("WAVE", ExtendedFormat({.tag = 2, .bits = 4, .blockAlign = 256}, adpcmExtension) +
                          Chunk("fact", Le32(500)) + kData),
         2, 1, 32},
        {"a form whose size runs past the file", "RIFF" + Le32(1000) + "WAVE" + kPcmFormat + kData,
         1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFile wave;
        const char* reason = nullptr;
        ASSERT_EQ(ReadWave(Bytes(c.file), wave, reason), kWaveOk) << reason;
        EXPECT_EQ(wave.format.formatTag, c.tag);
        EXPECT_EQ(wave.format.channels, c.channels);
        EXPECT_EQ(wave.data, std::vector<uint8_t>(kSound.begin(), kSound.end()));
        ASSERT_EQ(wave.extension.size(), c.extensionBytes);
        EXPECT_EQ(wave.format.extraSize, c.extensionBytes);
        // back() and [0] need a byte to be there, so the formats without an extension stop at the
        // size.
        if (c.extensionBytes) {
            EXPECT_EQ(wave.extension[0], 505 & 0xFF);
            EXPECT_EQ(wave.extension.back(), 0x11);
        }
        EXPECT_EQ(wave.lengthMs, kSound.size() * 1000 / wave.format.avgBytesPerSec);
    }
}

// The division drops the fraction: 3 * 1000 / 7 is 428.57 and gives 428. With 5000000 bytes the
// product is 5000000000, past the 4294967295 that 32 bits hold, so it must be made in 64 bits;
// wrapped, it would give 705032.
TEST(WaveFile, TheLengthIsDataBytesTimesAThousandOverAverageBytesPerSecond) {
    // The second product passes 32 bits.
    const struct {
        uint32_t dataBytes;
        uint32_t averageBytesPerSecond;
        uint32_t lengthMs;
    } cases[] = {{3, 7, 428}, {44100, 88200, 500}, {5000000, 1000, 5000000}};
    for (const auto& c : cases) {
        // With 8 bits a sample is one byte, so the 3 bytes of the first case are whole samples.
        // The average is not fitted to the rate, which shows that the length rests on the average
        // field alone.
        const std::string file =
            WaveBytes({.bits = 8, .averageBytesPerSecond = c.averageBytesPerSecond},
                      std::string(c.dataBytes, '\x80'));
        WaveFile wave;
        const char* reason = nullptr;
        ASSERT_EQ(ReadWave(Bytes(file), wave, reason), kWaveOk);
        EXPECT_EQ(wave.lengthMs, c.lengthMs);
    }
}

TEST(WaveFile, EveryRefusalHasItsCode) {
    // The bodies are cut and spliced at known places: bytes 8 to 11 hold the average bytes per
    // second, 12 and 13 the block alignment, and a format needs 16 bytes in full.
    const std::string pcm = FormatBody(kPcm16);
    const std::string floatBody = FormatBody(kFloat);
    // Similar damage gets different codes. A format chunk holding fewer than its 16 fixed bytes is
    // a bad format, while one with those bytes whose claimed 1000 run past the file cannot be
    // left. A size of 0xFFFFFFFF must not wrap to a small step when the walk moves on, or the
    // chunks after it would be found. Chunks outside the form's size do not count, even when their
    // bytes are there.
    const struct {
        const char* what;
        std::string file;
        int32_t code;
    } cases[] = {
        {"empty", "", kWaveChunkMissing},
        {"shorter than a chunk header", "RIFF\x04", kWaveChunkMissing},
        {"not RIFF", "RIFX" + Le32(4) + "WAVE", kWaveDamaged},
        {"no form type", "RIFF" + Le32(2) + "WA", kWaveDamaged},
        {"another form", Riff("AVI ", kPcmFormat + kData), kWaveDamaged},
        {"no format", Riff("WAVE", kData), kWaveChunkMissing},
        {"no data", Riff("WAVE", kPcmFormat + Chunk("LIST", "info")), kWaveChunkMissing},
        {"a format of 14 bytes", Riff("WAVE", Chunk("fmt ", pcm.substr(0, 14)) + kData),
         kWaveBadFormat},
        {"a format cut short by the file's end",
         "RIFF" + Le32(40) + "WAVE" + kData + "fmt " + Le32(16) + pcm.substr(0, 10),
         kWaveBadFormat},
        {"float without an extension size", Riff("WAVE", Chunk("fmt ", floatBody) + kData),
         kWaveBadFormat},
        {"an extension shorter than its size",
         Riff("WAVE", Chunk("fmt ", floatBody + Le16(6) + "abcd") + kData), kWaveDamaged},
        {"0 average bytes per second",
         Riff("WAVE", Chunk("fmt ", pcm.substr(0, 8) + Le32(0) + pcm.substr(12)) + kData),
         kWaveBadFormat},
        {"a rate of 0", WaveBytes({.rate = 0, .averageBytesPerSecond = 44100}, kSound),
         kWaveBadFormat},
        {"no channels", WaveBytes({.channels = 0, .blockAlign = 2}, kSound), kWaveBadFormat},
        {"a block alignment of 0",
         Riff("WAVE", Chunk("fmt ", pcm.substr(0, 12) + Le16(0) + Le16(16)) + kData),
         kWaveBadFormat},
        {"a format chunk past the file's end",
         "RIFF" + Le32(2000) + "WAVE" + kData + "fmt " + Le32(1000) + pcm, kWaveCannotLeaveFormat},
        {"data past the file's end",
         Riff("WAVE", kPcmFormat + ChunkClaiming("data", 0xFFFFFFF0u, kSound)), kWaveDamaged},
        {"a chunk claiming 4 GB before the format",
         Riff("WAVE", ChunkClaiming("junk", 0xFFFFFFFFu, "") + kPcmFormat + kData),
         kWaveChunkMissing},
        {"chunks beyond the form's size",
         "RIFF" + Le32(4 + static_cast<uint32_t>(kPcmFormat.size())) + "WAVE" + kPcmFormat + kData,
         kWaveChunkMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFile wave;
        // 77 stands in for an earlier result: a refusal has to set a reason but leave the caller's
        // wave untouched.
        wave.lengthMs = 77;
        const char* reason = nullptr;
        EXPECT_EQ(ReadWave(Bytes(c.file), wave, reason), c.code);
        EXPECT_NE(reason, nullptr);
        EXPECT_EQ(wave.lengthMs, 77u) << "a refused file leaves the wave as it was";
    }
}

TEST(WaveFile, TheChunkListWalksOverOddSizesAndStopsAtTheEnd) {
    const std::string file = Riff("WAVE", Chunk("LIST", "abc") + kPcmFormat + kData) +
                             ChunkClaiming("tail", 0xFFFFFFFFu, "");
    const std::vector<RiffChunk> chunks = ListRiffChunks(Bytes(file));
    // The tail lies behind the form that Riff closed, so three chunks are listed and its huge size
    // is never followed.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].id, "LIST");
    EXPECT_EQ(chunks[0].size, 3u);
    // 12 bytes of RIFF header and 8 of chunk header put the first data at 20. The 3 bytes there
    // are padded to 4, so the next header starts at 24 and its data at 32.
    EXPECT_EQ(chunks[0].dataOffset, 20u);
    EXPECT_EQ(chunks[1].id, "fmt ");
    EXPECT_EQ(chunks[1].dataOffset, 32u);
    EXPECT_EQ(chunks[2].id, "data");
    EXPECT_EQ(chunks[2].size, kSound.size());
    EXPECT_TRUE(ListRiffChunks(Bytes("RIFX" + Le32(4) + "WAVE")).empty());
}

class WaveGameFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game directory is one setting for the whole program, so the old one is kept and put
        // back for the tests that follow.
        previous_ = os::GameDirectory();
        // The process number in the name keeps test runs that go on at the same time out of each
        // other's folder.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("wave_file_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Sounds");
        os::SetGameDirectory(folder_);
    }
    void TearDown() override {
        os::SetGameDirectory(previous_);
        std::filesystem::remove_all(folder_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete before a test reads it.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

TEST_F(WaveGameFile, AGameNameReadsInAnyCase) {
    Write("Sounds/Money.wav", WaveBytes(kPcm16, kSound));
    WaveFile wave;
    // Folder, name and ending each differ in case from the file written, and the separator is a
    // backslash, so the name has to be matched and not just handed to the file system.
    EXPECT_EQ(ReadWaveFile("sounds\\money.WAV", wave), kWaveOk);
    EXPECT_EQ(wave.data.size(), kSound.size());
}

TEST_F(WaveGameFile, AFailureWritesOneLineNamingTheFileAndTheReason) {
    // The data chunk claims 1000 bytes where 8 follow.
    Write("Sounds/bad.wav", Riff("WAVE", kPcmFormat + ChunkClaiming("data", 1000, kSound)));
    const struct {
        const char* name;
        int32_t code;
        const char* reason;
    } cases[] = {{"sounds\\missing.wav", kWaveCannotOpen, "cannot be opened"},
                 {"sounds\\bad.wav", kWaveDamaged, "the sound data ends before its size"}};
    for (const auto& c : cases) {
        // A new capture for each case keeps the count to that case's line.
        os::DebugLogCapture log;
        WaveFile wave;
        EXPECT_EQ(ReadWaveFile(c.name, wave), c.code);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.name), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
    }
}

}  // namespace
}  // namespace velquin::testing
