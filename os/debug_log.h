// Diagnostic lines of the program and the plug-ins. They are discarded, as the
// release build always did; the routine exists so that callers need no #ifdef.
#pragma once

namespace os {

[[gnu::format(printf, 1, 2)]] void DebugLog(const char* format, ...);

}  // namespace os
