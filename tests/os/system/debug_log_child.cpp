// Writes two debug-log lines, the second after asking for the log in its own
// environment: debug_log_test runs it to see what reaches standard error.
#include <cstdlib>

#include "os/system/debug_log.h"

int main() {
    os::DebugLog("maps\\town.map: damaged at byte %d\n", 42);
    setenv("VELQUIN_LOG", "1", 1);
    os::DebugLog("written after the first line");
    return 0;
}
