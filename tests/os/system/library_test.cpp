// Exports looked up in one library that is loaded already: never in another
// library, never in what the library links, and nothing is loaded to find
// them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/library.h"

namespace {

constexpr const char* kProbeA = "LibraryProbeA.dll";
constexpr const char* kProbeB = "LibraryProbeB.dll";

using ProbeFunction = int (*)();

// Points the game directory at the folder of the probe libraries and frees what a test leaves
// loaded, so that the next test starts with neither probe in the process.
class LoadedExports : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = os::GameDirectory();
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    }
    void TearDown() override {
        for (os::LibraryHandle library : loaded_) {
            os::FreeLibrary(library);
        }
        os::SetGameDirectory(previous_);
    }

    os::LibraryHandle Load(const char* name) {
        os::LibraryHandle library = os::LoadLibrary(name);
        EXPECT_NE(library, nullptr) << name;
        loaded_.push_back(library);
        return library;
    }
    void Free(os::LibraryHandle library) {
        // Forgotten before it is freed, or TearDown would free the same handle again.
        std::erase(loaded_, library);
        os::FreeLibrary(library);
    }

    // Whether the process has the library loaded, asked without loading it.
    static bool IsLoaded(const char* name) {
        std::optional<std::filesystem::path> path = os::FindLibraryFile(name);
        // RTLD_NOLOAD yields a handle only when the library is in the process already. That handle
        // counts as one more reference, so it has to be closed or the library would stay loaded
        // after the test frees it.
        void* library = path ? dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
        if (library != nullptr) {
            dlclose(library);
        }
        return library != nullptr;
    }

  private:
    std::filesystem::path previous_;
    std::vector<os::LibraryHandle> loaded_;
};

TEST_F(LoadedExports, OnlyWhileTheLibraryIsLoadedAndWithoutLoadingIt) {
    // Without the probe file the null answers below would prove nothing.
    ASSERT_TRUE(os::FindLibraryFile(kProbeA).has_value()) << "the probe library is not built";
    EXPECT_EQ(os::FindLoadedExport(kProbeA, "ProbeA"), nullptr);
    EXPECT_FALSE(IsLoaded(kProbeA)) << "the look-up loaded the library";

    os::LibraryHandle library = Load(kProbeA);
    // The name is matched without regard to case, as file names are on Windows.
    void* found = os::FindLoadedExport("libraryprobea.DLL", "ProbeA");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, os::GetProcAddress(library, "ProbeA"));
    EXPECT_EQ(reinterpret_cast<ProbeFunction>(found)(), 1);
    EXPECT_EQ(os::FindLoadedExport(kProbeA, "NoSuchExport"), nullptr);
    EXPECT_EQ(os::FindLoadedExport(kProbeA, nullptr), nullptr);
    // A name with a path is refused even though the file it ends in is loaded.
    EXPECT_EQ(os::FindLoadedExport("../LibraryProbeA.dll", "ProbeA"), nullptr);

    Free(library);
    EXPECT_EQ(os::FindLoadedExport(kProbeA, "ProbeA"), nullptr);
}

TEST_F(LoadedExports, AnExportOfAnotherLoadedLibraryIsNotFound) {
    Load(kProbeA);
    os::LibraryHandle other = Load(kProbeB);
    ASSERT_NE(os::FindLoadedExport(kProbeB, "ProbeB"), nullptr);
    // Both libraries are in the process here, so a null answer means that the look-up keeps to the
    // library named.
    EXPECT_EQ(os::FindLoadedExport(kProbeA, "ProbeB"), nullptr);
    EXPECT_EQ(os::FindLoadedExport(kProbeB, "ProbeA"), nullptr);
    EXPECT_EQ(reinterpret_cast<ProbeFunction>(os::GetProcAddress(other, "ProbeB"))(), 2);
}

// dlsym answers with the C library's function through the probe, which links
// it but does not define it.
TEST_F(LoadedExports, WhatTheLibraryLinksIsNotItsExport) {
    os::LibraryHandle library = Load(kProbeA);
    // Makes sure that the plain look-up does reach malloc through the probe; otherwise the null
    // below could have another cause.
    ASSERT_NE(os::GetProcAddress(library, "malloc"), nullptr);
    EXPECT_EQ(os::FindLoadedExport(kProbeA, "malloc"), nullptr);
}

}  // namespace
