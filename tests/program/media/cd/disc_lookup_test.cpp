/*
 * Builds folders with label files below a temporary root and checks where the lookup finds the
 * disc and which path it leaves in the registry. A case makes its folders, may store a remembered
 * path, and then asks the lookup before, during and after a search. The fixture keeps the settings
 * inside the same root, so one case leaves nothing for the next. Two further tests cover an
 * oversized label and the environment variable that lists folders.
 */
#include "program/media/cd/disc_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "os/files/registry.h"
#include "os/system/debug_log.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

// A folder that may hold a label file ("" = none) below the test's root.
struct Folder {
    std::string path;
    std::string label;
};

struct LookupCase {
    const char* name;
    std::vector<Folder> folders;
    std::string cdPath;  // relative to the root; "" leaves it unset
    std::vector<std::string> listed;
    std::string expectedFolder;  // "" = not found
};

class DiscFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velquin_disc_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "config");
        // Must come before the first registry call, or the tests would work on the settings of
        // whoever runs them.
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }

    void Make(const Folder& folder) {
        fs::create_directories(root_ / folder.path);
        if (!folder.label.empty()) {
            std::ofstream(root_ / folder.path / "volume.label") << folder.label;
        }
    }

    DiscPlaces Places(const std::vector<std::string>& listed) {
        DiscPlaces places;
        for (const std::string& folder : listed) {
            places.listed.push_back(root_ / folder);
        }
        // The number is the depth at which mounts lie below the root: media/user/QUESSA is two
        // levels down and is found, while mnt/a/cdrom is one level too deep for mnt.
        places.mountRoots = {{root_ / "media", 2}, {root_ / "mnt", 1}};
        return places;
    }

    std::string CdPath() {
        // A value that is not there reads as "", the same as remembered in a case that stores
        // none, so one comparison serves both.
        return os::ReadRegistryString(kDiscRegistryKey, kDiscPathValue).value_or("");
    }

    fs::path root_;
};

class DiscLookupTest : public DiscFoldersTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(DiscLookupTest, FindsTheDiscWhereItIs) {
    const LookupCase& c = GetParam();
    for (const Folder& folder : c.folders) {
        Make(folder);
    }
    // Joining root_ with an empty path would give the root itself, so an unset cdPath is kept
    // apart as "".
    const std::string remembered = c.cdPath.empty() ? "" : (root_ / c.cdPath).string();
    if (!remembered.empty()) {
        ASSERT_TRUE(os::WriteRegistryString(kDiscRegistryKey, kDiscPathValue, remembered));
    }
    DiscLookup lookup(Places(c.listed));
    // Find(false) does not search: it says no here even where the disc is present, and after
    // Find(true) it repeats that result.
    EXPECT_FALSE(lookup.Find(false));
    const bool expected = !c.expectedFolder.empty();
    EXPECT_EQ(lookup.Find(true), expected);
    EXPECT_EQ(lookup.Find(false), expected);
    if (expected) {
        EXPECT_EQ(lookup.Folder(), root_ / c.expectedFolder);
        // A find replaces what was stored: with "unmounted" remembered, mnt/cd is in the registry
        // afterwards.
        EXPECT_EQ(CdPath(), (root_ / c.expectedFolder).string());
    } else {
        EXPECT_TRUE(lookup.Folder().empty());
        // A failed search leaves the stored path as it was.
        EXPECT_EQ(CdPath(), remembered);
    }
}

// The remembered folder comes first, then the listed ones, then the mounts. A remembered folder
// that is gone lets the search go on, but one holding another disc ends it, even with the right
// disc in a listed folder. Labels match without regard to case and surrounding white space: "
// quessa\r\n" counts, "QUESSA 2" does not.
INSTANTIATE_TEST_SUITE_P(
    Places, DiscLookupTest,
    testing::Values(
        LookupCase{"ListedFolder", {{"disc", "QUESSA\n"}}, "", {"disc"}, "disc"},
        LookupCase{"LabelInLowerCase", {{"disc", "  quessa\r\n"}}, "", {"disc"}, "disc"},
        LookupCase{"WrongLabel", {{"disc", "OTHERDISC"}}, "", {"disc"}, ""},
        LookupCase{"NoLabelFile", {{"disc", ""}}, "", {"disc"}, ""},
        LookupCase{"LabelWithMoreAfterIt", {{"disc", "QUESSA 2"}}, "", {"disc"}, ""},
        LookupCase{"ListedFolderMissing", {}, "", {"gone"}, ""},
        LookupCase{"SecondOfTwoMounts",
                   {{"media/user/OTHER", "OTHER"}, {"media/user/QUESSA", "QUESSA"}},
                   "",
                   {},
                   "media/user/QUESSA"},
        LookupCase{"OneLevelMount", {{"mnt/cdrom", "QUESSA"}}, "", {}, "mnt/cdrom"},
        LookupCase{"TooDeepForTheMount", {{"mnt/a/cdrom", "QUESSA"}}, "", {}, ""},
        LookupCase{"ListedBeforeMounts",
                   {{"media/u/QUESSA", "QUESSA"}, {"copy", "QUESSA"}},
                   "",
                   {"copy"},
                   "copy"},
        LookupCase{"RememberedFolderHoldsIt", {{"old", "QUESSA"}}, "old", {}, "old"},
        LookupCase{"RememberedFolderHoldsAnotherDisc",
                   {{"old", "OTHER"}, {"disc", "QUESSA"}},
                   "old",
                   {"disc"},
                   ""},
        LookupCase{"RememberedFolderStale", {{"mnt/cd", "QUESSA"}}, "unmounted", {}, "mnt/cd"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(DiscFoldersTest, AnOversizedLabelFileIsNoDiscAndIsLogged) {
    Make({"disc", std::string(200, 'Q')});
    os::DebugLogCapture log;
    DiscLookup lookup(Places({"disc"}));
    EXPECT_FALSE(lookup.Find(true));
    // The mount roots were not created here either; the single line shows that their absence is
    // not logged.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("volume.label"), std::string::npos);
}

TEST_F(DiscFoldersTest, TheSettingListsFoldersSeparatedByColons) {
    Make({"b", "QUESSA"});
    // The doubled colon makes an empty entry, which must be dropped and not become an empty path.
    setenv("VELQUIN_CD_DIRS", ((root_ / "a").string() + "::" + (root_ / "b").string()).c_str(), 1);
    const DiscPlaces places = SystemDiscPlaces();
    unsetenv("VELQUIN_CD_DIRS");
    EXPECT_EQ(places.listed, (std::vector<fs::path>{root_ / "a", root_ / "b"}));
    DiscLookup lookup(places);
    // Folder a does not exist, so the lookup has to pass over it to reach b.
    EXPECT_TRUE(lookup.Find(true));
    EXPECT_EQ(lookup.Folder(), root_ / "b");
}

}  // namespace
}  // namespace velquin
