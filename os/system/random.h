// The C library's classic pseudo-random generator: values 0 to 32767, seeded 1
// until seeded. Every module links its own copy, so each plug-in and the
// program draw from separate sequences, as they did with their own runtimes.
#pragma once

namespace os {

int Random();
void SeedRandom(unsigned seed);

}  // namespace os
