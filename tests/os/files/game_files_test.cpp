/*
 * Checks how game names, written with backslashes and in any case, are matched to files on disk,
 * and that names leading out of the game directory are refused. Each fixture builds a real folder
 * tree under /tmp and points the process-wide game directory at it. The tests compare quick
 * lookups with a plain walk through the folders, and lookups inside a FolderListingScope with
 * those made outside it. The trees with twin names need a file system that tells upper from lower
 * case.
 */
#include "os/files/game_files.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "os/system/library.h"

namespace fs = std::filesystem;

namespace {

class GameFiles : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/velquin-files-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ / "Art" / "faces");
        std::ofstream(root_ / "Art" / "faces" / "Thael.PCX") << "picture";
        std::ofstream(root_ / "Player.so") << "not a library";
        // Read before it is replaced, so that TearDown can give the process its former directory
        // back.
        previous_ = os::GameDirectory();
        os::SetGameDirectory(root_);
    }
    void TearDown() override {
        os::SetGameDirectory(previous_);
        fs::remove_all(root_);
    }
    fs::path root_;
    fs::path previous_;
};

TEST_F(GameFiles, FindsNamesWithBackslashesInAnyCase) {
    struct Case {
        const char* name;
        bool found;
    };
    // A doubled separator counts as one. ".." is refused even where it would lead back to the same
    // file, and the empty name finds nothing.
    const Case cases[] = {
        {"art\\faces\\thael.pcx", true},
        {"ART\\FACES\\THAEL.PCX", true},
        {"Art/faces/Thael.PCX", true},
        {"art\\\\faces\\thael.pcx", true},
        {"art\\faces\\koplio.pcx", false},
        {"art\\..\\art\\faces\\thael.pcx", false},
        {"", false},
    };
    for (const Case& c : cases) {
        auto path = os::FindGameFile(c.name);
        EXPECT_EQ(path.has_value(), c.found) << c.name;
        if (c.found) {
            // The path returned has the spelling on disk, not the one asked for.
            EXPECT_EQ(*path, root_ / "Art" / "faces" / "Thael.PCX") << c.name;
        }
    }
}

TEST_F(GameFiles, OpensForReadingOnlyWhatExists) {
    FILE* file = os::OpenGameFile("ART\\Faces\\thael.pcx", "rb");
    ASSERT_NE(file, nullptr);
    // Seven bytes read into eight zeroed ones leave the zero that ends the string.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 7, file), 7u);
    EXPECT_STREQ(text, "picture");
    std::fclose(file);
    EXPECT_EQ(os::OpenGameFile("art\\missing.pcx", "rb"), nullptr);
}

TEST_F(GameFiles, WritingFindsExistingFoldersAndKeepsNewNamesAsSpelt) {
    FILE* file = os::OpenGameFile("art\\FACES\\New.pcx", "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The folders are matched to the existing "Art/faces", while the new file keeps the case it
    // was asked for with.
    EXPECT_TRUE(fs::exists(root_ / "Art" / "faces" / "New.pcx"));
    // A path is given even though there is no "save" folder yet.
    EXPECT_EQ(os::GameFilePath("save\\slot.sav"), root_ / "save" / "slot.sav");
}

TEST_F(GameFiles, NamesNeverLeaveTheGameDirectory) {
    EXPECT_TRUE(os::GameFilePath("save\\..\\..\\escape.sav").empty());
    EXPECT_EQ(os::OpenGameFile("..\\escape.sav", "wb"), nullptr);
    EXPECT_EQ(os::OpenGameFile("art\\..\\art\\faces\\thael.pcx", "rb"), nullptr);
    // A refused write must also leave nothing behind beside the game directory.
    EXPECT_FALSE(fs::exists(root_.parent_path() / "escape.sav"));
}

// A file in a folder beside the game directory, which no game name may reach.
class OutsideFile : public GameFiles {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last.
        GameFiles::SetUp();
        char pattern[] = "/tmp/velquin-outside-XXXXXX";
        outside_ = mkdtemp(pattern);
        std::ofstream(outside_ / "secret.txt") << "secret";
    }
    void TearDown() override {
        fs::remove_all(outside_);
        GameFiles::TearDown();
    }
    std::string SecretText() const {
        std::ifstream file(outside_ / "secret.txt");
        return {std::istreambuf_iterator<char>(file), {}};
    }
    fs::path outside_;
};

TEST_F(OutsideFile, IsNeitherReadNorWrittenThroughAnyName) {
    const std::string absolute = (outside_ / "secret.txt").string();
    const std::string folder = outside_.filename().string();
    std::string backslashed = absolute;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // The relative names would really arrive: both folders lie in /tmp, so one step up from the
    // game directory and down into `folder` reaches the file.
    for (const std::string& name :
         {absolute, "//" + absolute, backslashed, "..\\" + folder + "\\secret.txt",
          "art\\..\\..\\" + folder + "\\secret.txt", "art/../../" + folder + "/secret.txt"}) {
        EXPECT_EQ(os::OpenGameFile(name, "rb"), nullptr) << name;
        // Opening with "wb" would empty the file, which the later look at its text would show even
        // if the result were null.
        EXPECT_EQ(os::OpenGameFile(name, "wb"), nullptr) << name;
        EXPECT_FALSE(os::FindGameFile(name).has_value()) << name;
        EXPECT_TRUE(os::GameFilePath(name).empty()) << name;
    }
    EXPECT_EQ(SecretText(), "secret");
    EXPECT_EQ(os::OpenGameFile((outside_ / "new.txt").string(), "w+"), nullptr);
    EXPECT_FALSE(fs::exists(outside_ / "new.txt"));
}

TEST_F(GameFiles, RootAndDriveFormsAreRefusedInsideTheGameDirectoryToo) {
    // A real folder named "C:" makes the file exist under the game directory, so the refusal must
    // come from the form of the name and not from a missing file.
    fs::create_directories(root_ / "C:");
    std::ofstream(root_ / "C:" / "boot.ini") << "boot";
    for (const char* name :
         {"C:\\boot.ini", "c:boot.ini", "\\Art\\faces\\Thael.PCX", "/Art/faces/Thael.PCX"}) {
        EXPECT_EQ(os::OpenGameFile(name, "rb"), nullptr) << name;
        EXPECT_TRUE(os::GameFilePath(name).empty()) << name;
    }
    // The same name without its leading separator is found, which shows that the separator alone
    // was refused.
    EXPECT_NE(os::FindGameFile("Art\\faces\\Thael.PCX"), std::nullopt);
}

// Folders where two entries differ only in case, beside files and folders
// found only in another case: every answer the exact spelling gives at once
// is the one walking the components gives.
class CaseTwins : public GameFiles {
  protected:
    void SetUp() override {
        GameFiles::SetUp();
        // "Maps" and "maps" are two separate folders. Each holds a "Town.map" with a text of its
        // own, so a test can tell which one was opened.
        fs::create_directories(root_ / "Maps" / "old");
        fs::create_directories(root_ / "maps");
        std::ofstream(root_ / "Maps" / "Town.map") << "upper";
        std::ofstream(root_ / "maps" / "town.map") << "lower";
        std::ofstream(root_ / "maps" / "Town.map") << "lower, capital";
        std::ofstream(root_ / "Maps" / "only upper.map") << "upper only";
        std::ofstream(root_ / "readme") << "a file";
    }
};

// Spellings as on disk, other spellings, missing and refused names.
const char* const kTwinNames[] = {
    "Maps\\Town.map",
    "maps\\town.map",
    "maps\\Town.map",
    "MAPS\\TOWN.MAP",
    "maps\\only upper.map",
    "Maps\\only upper.map",
    "Maps\\old",
    "maps/old",
    "maps\\old\\x.map",
    "Maps\\",
    "readme",
    "README\\x",
    "readme\\x",
    "Art\\faces\\Thael.PCX",
    "art\\Faces\\new.pcx",
    "new\\Folder\\x",
    "maps\\\\town.map",
    "..\\maps\\town.map",
    "C:maps\\town.map",
    "",
};

TEST_F(CaseTwins, ExactSpellingsAnswerAsTheWalkDoes) {
    for (const char* name : kTwinNames) {
        // Compares results only, so refused and missing names must agree as well as found ones.
        EXPECT_EQ(os::FindGameFile(name), os::FindGameFileByWalking(name)) << name;
        EXPECT_EQ(os::GameFilePath(name), os::GameFilePathByWalking(name)) << name;
    }
}

TEST_F(CaseTwins, KeptListingsGiveTheAnswersOfFreshOnes) {
    std::vector<std::optional<fs::path>> found;
    std::vector<fs::path> paths;
    for (const char* name : kTwinNames) {
        // The expected answers are collected before the scope opens, so they cannot come from a
        // listing it keeps.
        found.push_back(os::FindGameFileByWalking(name));
        paths.push_back(os::GameFilePathByWalking(name));
    }
    os::FolderListingScope listings;
    // Twice: the second round reads only kept listings.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(kTwinNames); ++i) {
            EXPECT_EQ(os::FindGameFile(kTwinNames[i]), found[i]) << kTwinNames[i];
            EXPECT_EQ(os::GameFilePath(kTwinNames[i]), paths[i]) << kTwinNames[i];
        }
    }
}

TEST_F(GameFiles, ListingsAreReadAfreshOnceTheScopeEnds) {
    {
        os::FolderListingScope listings;
        // This miss makes the scope look through the folder before the file exists. The file is
        // then written past the os calls, so nothing tells the scope about it; what a lookup would
        // give at that point is left open.
        EXPECT_EQ(os::FindGameFile("ART\\FACES\\KOPLIO.PCX"), std::nullopt);
        std::ofstream(root_ / "Art" / "faces" / "Koplio.pcx") << "made by another program";
    }
    // Nothing kept by the first scope reaches the next one.
    os::FolderListingScope listings;
    EXPECT_EQ(os::FindGameFile("ART\\FACES\\KOPLIO.PCX"), root_ / "Art" / "faces" / "Koplio.pcx");
}

TEST_F(GameFiles, AFileWrittenInsideTheScopeIsFoundInAnyCase) {
    os::FolderListingScope listings;
    // Looks for the file first so that the folder has been searched without it. The write through
    // OpenGameFile must then make it visible in the same scope, also under another spelling.
    EXPECT_EQ(os::OpenGameFile("ART\\FACES\\KOPLIO.PCX", "rb"), nullptr);
    FILE* written = os::OpenGameFile("art\\faces\\Koplio.pcx", "wb");
    ASSERT_NE(written, nullptr);
    std::fclose(written);
    FILE* read = os::OpenGameFile("ART\\FACES\\KOPLIO.PCX", "rb");
    EXPECT_NE(read, nullptr);
    if (read != nullptr) {
        std::fclose(read);
    }
}

// The entry the folder lists first among those equal to `name` ignoring case.
fs::path FirstListedIgnoringCase(const fs::path& folder, const std::string& name) {
    // The order of a directory listing is unspecified, so the tests ask the folder itself instead
    // of naming the entry they expect.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) {
            return entry.path();
        }
    }
    return {};
}

TEST_F(CaseTwins, AnotherSpellingFindsTheFirstEntryTheFolderLists) {
    // "MAPS" is the exact name of neither folder, so the first one listed wins, and the rest of
    // the name is looked up in that folder alone.
    const fs::path folder = FirstListedIgnoringCase(root_, "MAPS");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(os::FindGameFile("MAPS"), folder);
    EXPECT_EQ(os::FindGameFile("MAPS\\TOWN.MAP"), FirstListedIgnoringCase(folder, "TOWN.MAP"));
    // A new file goes into that same folder and keeps its own spelling.
    EXPECT_EQ(os::GameFilePath("MAPS\\New.map"), folder / "New.map");
}

TEST_F(CaseTwins, EachSpellingOnDiskOpensItsOwnEntry) {
    struct Case {
        const char* name;
        const char* text;
    };
    // A null text means that the file must not open: "maps" matches exactly, so the search does
    // not turn to "Maps", where the file is.
    const Case cases[] = {
        {"Maps\\Town.map", "upper"},
        {"maps\\town.map", "lower"},
        {"maps\\Town.map", "lower, capital"},
        {"maps\\only upper.map", nullptr},
        {"Maps\\only upper.map", "upper only"},
    };
    for (const Case& c : cases) {
        FILE* file = os::OpenGameFile(c.name, "rb");
        EXPECT_EQ(file != nullptr, c.text != nullptr) << c.name;
        if (file == nullptr) {
            continue;
        }
        char text[32] = {};
        // One byte less than the array, so the text stays terminated.
        EXPECT_GT(std::fread(text, 1, sizeof text - 1, file), 0u) << c.name;
        std::fclose(file);
        EXPECT_STREQ(text, c.text) << c.name;
    }
    // "maps" exists as spelt, so the walk stays in it and the file is new there.
    EXPECT_EQ(os::GameFilePath("maps\\only upper.map"), root_ / "maps" / "only upper.map");
}

TEST(PlainNames, RefuseFoldersAndDots) {
    EXPECT_TRUE(os::IsPlainName("Player.DLL"));
    EXPECT_TRUE(os::IsPlainName("my save"));
    // Either kind of slash makes a name more than a plain one, even at its end, and so do the two
    // dot names.
    for (const char* name : {"", ".", "..", "../x.dll", "a\\b.dll", "/etc/passwd", "x/"}) {
        EXPECT_FALSE(os::IsPlainName(name)) << name;
    }
}

TEST_F(GameFiles, LibraryNamesMapToOneSharedObjectIgnoringCase) {
    // Compared in canonical form, since the temporary folder may itself be reached through a
    // symbolic link.
    fs::path expected = fs::canonical(root_ / "Player.so");
    // With the extension of either system, or none, the name leads to the one "Player.so".
    for (const char* name : {"Player.DLL", "player.dll", "PLAYER", "player.so"}) {
        auto path = os::FindLibraryFile(name);
        ASSERT_TRUE(path.has_value()) << name;
        EXPECT_EQ(*path, expected) << name;
    }
    // The first two hold a folder part and are refused for it; the last is a plain name with no
    // file behind it.
    for (const char* name : {"../Player.DLL", "sub\\Player.dll", "Bandit.dll"}) {
        EXPECT_FALSE(os::FindLibraryFile(name).has_value()) << name;
    }
    // Exists but is no library: refused like a missing one.
    EXPECT_EQ(os::LoadLibrary("Player.DLL"), nullptr);
}

}  // namespace
