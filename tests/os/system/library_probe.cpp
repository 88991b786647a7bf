// A library for the library tests, built twice under two names: each build
// exports one function of its own name, which answers that build's number.
#include "plugins/include/plugin_export.h"

VELQUIN_EXPORT int LIBRARY_PROBE_EXPORT() {
    return LIBRARY_PROBE_ANSWER;
}
