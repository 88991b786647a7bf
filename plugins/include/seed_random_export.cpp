// Built into every plug-in: sets the seed of the plug-in's own copy of the
// C library's generator, so that a test can make its draws come out as it
// needs them.
#include "os/system/random.h"
#include "plugin_export.h"

VELQUIN_EXPORT void SeedRandom(unsigned seed) {
    os::SeedRandom(seed);
}
