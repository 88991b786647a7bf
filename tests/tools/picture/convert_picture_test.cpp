// convert_picture turns the game's pictures into PNG wherever they lie: the
// PCX and TIFF files here are ImageMagick's, and so is the PNG that each
// conversion must match pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/captured_run.h"

namespace velquin::testing {
namespace {

namespace fs = std::filesystem;

class ConvertPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::path(::testing::TempDir()) / ("convert_picture_" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_ / "pictures" / "faces");
        fs::create_directories(work_ / "elsewhere");
    }
    void TearDown() override { fs::remove_all(work_); }

    CapturedRun Shell(const std::string& command) {
        return RunCapturing("(cd '" + (work_ / "elsewhere").string() + "' && " + command + ")",
                            work_);
    }
    // The number of pixels in which two pictures differ, by ImageMagick.
    std::string Difference(const fs::path& a, const fs::path& b) {
        return Shell("compare -metric AE '" + a.string() + "' '" + b.string() + "' null: 2>&1").out;
    }

    fs::path work_;
};

TEST_F(ConvertPictureTest, PicturesByAnyPathBecomeThePngsImageMagickMakesOfThem) {
    const fs::path source = work_ / "source.png";
    ASSERT_EQ(
        Shell("convert -size 37x21 gradient:'#c04010-#2060e0' -depth 8 '" + source.string() + "'")
            .exitCode,
        0);
    struct Case {
        const char* file;
        const char* argument;  // as the tool is given it, from "elsewhere"
    };
    const Case cases[] = {
        {"pictures/faces/face.pcx", "ABSOLUTE"},
        {"pictures/faces/face.pcx", "../pictures/faces/face.pcx"},
        {"pictures/plain.tif", "ABSOLUTE"},
        {"pictures/plain.tif", "../pictures/plain.tif"},
    };
    for (const Case& c : cases) {
        const fs::path picture = work_ / c.file;
        SCOPED_TRACE(std::string(c.file) + " as " + c.argument);
        // 24-bit pictures, run-length coded PCX and uncompressed TIFF, as the
        // game's readers take them.
        const std::string format = picture.extension() == ".pcx" ? "PCX:" : "-compress None TIFF:";
        ASSERT_EQ(Shell("convert '" + source.string() + "' -type TrueColor " + format + "'" +
                        picture.string() + "'")
                      .exitCode,
                  0);
        const std::string argument =
            std::string(c.argument) == "ABSOLUTE" ? picture.string() : c.argument;
        const fs::path out = work_ / "out.png";
        fs::remove(out);
        const CapturedRun run =
            Shell(std::string(TOOL_convert_picture) + " '" + argument + "' '" + out.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Difference(out, source), "0");
    }
}

TEST_F(ConvertPictureTest, AFileThatIsNotThereIsReportedByName) {
    const CapturedRun run = Shell(std::string(TOOL_convert_picture) + " ../missing.pcx out.png");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing.pcx"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(work_ / "elsewhere" / "out.png"));
}

}  // namespace
}  // namespace velquin::testing
