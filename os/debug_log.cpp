#include "os/debug_log.h"

namespace os {

void DebugLog(const char* /*format*/, ...) {}

}  // namespace os
