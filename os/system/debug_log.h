// Diagnostic lines of the program and the plug-ins, one line per call.
//
// The log is silent unless the environment holds VELQUIN_LOG=1 when the first
// line is written; then every line goes to standard error. Control characters
// in a line (a newline inside a name from a damaged file) become '?', so one
// call always writes one line.
#pragma once

#include <string>
#include <vector>

namespace os {

[[gnu::format(printf, 1, 2)]] void DebugLog(const char* format, ...);

// Collects the lines written while it lives, whether or not the log writes to
// standard error, so that tests can see them. Only the newest capture collects.
class DebugLogCapture {
  public:
    DebugLogCapture();
    ~DebugLogCapture();
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    std::vector<std::string> Lines() const;

  private:
    friend void DebugLog(const char* format, ...);
    DebugLogCapture* previous_;
    std::vector<std::string> lines_;
};

}  // namespace os
