// A loaded plug-in's own copy of the generator, seeded by the test, and the
// draws it then makes, computed with the same generator in the test.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "os/system/library.h"
#include "os/system/random.h"

namespace velquin::testing {

// Seeds the generator of the plug-in's own copy, as loaded.
inline void SeedPlugin(const char* library, unsigned seed) {
    const std::optional<std::filesystem::path> path = os::FindLibraryFile(library);
    ASSERT_TRUE(path.has_value()) << library;
    void* plugin = dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(plugin, nullptr) << library << " is not loaded";
    auto seed_random = reinterpret_cast<void (*)(unsigned)>(dlsym(plugin, "SeedRandom"));
    ASSERT_NE(seed_random, nullptr);
    seed_random(seed);
    dlclose(plugin);
}

// The draws a plug-in makes after SeedPlugin(seed).
inline std::vector<int> DrawsFrom(unsigned seed, int count) {
    os::SeedRandom(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(os::Random());
    }
    return draws;
}

// The first seed from which the first `count` draws satisfy `wanted`.
template <typename Wanted>
unsigned SeedWhoseDraws(int count, Wanted wanted) {
    for (unsigned seed = 1;; ++seed) {
        if (wanted(DrawsFrom(seed, count))) {
            return seed;
        }
    }
}

}  // namespace velquin::testing
