/*
 * Writes strings through the os registry functions and reads them back, with XDG_CONFIG_HOME
 * pointed at a new temporary folder so that the user's own file is not touched. The folder starts
 * empty, so a value that a test reads must come from that same test.
 */
#include "os/files/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

class Registry : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/velquin-registry-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }
    fs::path root_;
};

constexpr const char* kKey = "Software\\Gildmoor\\Velquin";

TEST_F(Registry, LivesInTheUsersConfigurationFolder) {
    EXPECT_EQ(os::RegistryFilePath(), root_ / "velquin" / "registry");
}

TEST_F(Registry, MissingValueReadsAsNothing) {
    EXPECT_FALSE(os::ReadRegistryString(kKey, "CD Path").has_value());
}

TEST_F(Registry, StoresAndReplacesValuesMatchedIgnoringCase) {
    ASSERT_TRUE(os::WriteRegistryString(kKey, "CD Path", "/media/disc"));
    // This second value has to survive the replacement of the first, tab included.
    ASSERT_TRUE(os::WriteRegistryString(kKey, "Other", "x\ty"));
    EXPECT_EQ(os::ReadRegistryString("software\\gildmoor\\velquin", "cd path"), "/media/disc");
    ASSERT_TRUE(os::WriteRegistryString(kKey, "CD PATH", "/mnt/cd"));
    EXPECT_EQ(os::ReadRegistryString(kKey, "CD Path"), "/mnt/cd");
    EXPECT_EQ(os::ReadRegistryString(kKey, "Other"), "x\ty");
}

TEST_F(Registry, RefusesNamesThatWouldBreakTheFile) {
    EXPECT_FALSE(os::WriteRegistryString(kKey, "bad\nname", "x"));
    EXPECT_FALSE(os::WriteRegistryString(kKey, "name", "two\nlines"));
    // The refused write must leave no value behind.
    EXPECT_FALSE(os::ReadRegistryString(kKey, "name").has_value());
}

}  // namespace
