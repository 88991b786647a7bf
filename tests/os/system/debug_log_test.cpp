/*
 * Checks the debug log from two sides: a child program run through the shell shows what reaches
 * standard error, and DebugLogCapture shows the lines logged inside this process. The child is
 * needed because the choice made at a process's first line sticks, so each environment takes a new
 * process.
 */
#include "os/system/debug_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace os {
namespace {

// Standard error of the child program run with `environment` in front.
std::string ChildStandardError(const std::string& environment) {
    // The order of the redirections matters: standard error joins the pipe first, then standard
    // output alone is thrown away. Swapped, both would go to /dev/null.
    const std::string command = environment + " " DEBUG_LOG_CHILD " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) {
        return {};
    }
    std::string output;
    char buffer[256];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    // Also catches a child that could not be started, since the shell then exits with a non-zero
    // status.
    EXPECT_EQ(pclose(pipe), 0);
    return output;
}

TEST(DebugLogTest, StandardErrorGetsLinesOnlyWhenTheEnvironmentAsksAtTheFirstLine) {
    const struct {
        const char* environment;
        const char* expected;
    } cases[] = {
        {"env -u VELQUIN_LOG", ""},
        {"env VELQUIN_LOG=0", ""},
        {"env VELQUIN_LOG=yes", ""},
        {"env VELQUIN_LOG=1", "maps\\town.map: damaged at byte 42\nwritten after the first line\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChildStandardError(c.environment), c.expected) << c.environment;
    }
}

TEST(DebugLogTest, CaptureCollectsOneLinePerCall) {
    DebugLogCapture capture;
    DebugLog("%s: missing", "config\\config.cfg");
    // Newline and tab inside an argument come out as question marks, so that one call stays one
    // line, while the newline that ends the format is dropped.
    DebugLog("Warning: Can't find image %s\n", "a\nb\tc.pcx");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"config\\config.cfg: missing",
                                                         "Warning: Can't find image a?b?c.pcx"}));
}

TEST(DebugLogTest, OnlyTheNewestCaptureCollects) {
    DebugLogCapture outer;
    {
        DebugLogCapture inner;
        DebugLog("inner");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inner"});
    }
    DebugLog("outer");
    EXPECT_EQ(outer.Lines(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace os
