/*
 * Steps a wrapping 32-bit state and returns its bits 16 to 30; seed 1 gives 41 first.
 */
#include "os/system/random.h"

#include <cstdint>

namespace os {
namespace {
uint32_t g_next = 1;
}

int Random() {
    g_next = g_next * 214013U + 2531011U;
    return static_cast<int>((g_next >> 16) & 0x7FFF);
}

void SeedRandom(unsigned seed) {
    g_next = seed;
}

}  // namespace os
