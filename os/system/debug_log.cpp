/*
 * DebugLog formats a line once and hands it to the newest capture, to standard error, or to both.
 * One mutex guards the capture pointer and the collected lines. Captures form a chain through
 * previous_, so ending the newest one resumes the one before it.
 */
#include "os/system/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace os {
namespace {

std::mutex logMutex;
DebugLogCapture* capture = nullptr;

bool WritesToStandardError() {
    static const bool enabled = [] {
        const char* value = std::getenv("VELQUIN_LOG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

std::string FormatLine(const char* format, va_list arguments) {
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // real formatting.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        return {};
    }
    // One byte more for the terminator that vsnprintf writes; the resize below cuts it off again.
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, arguments);
    line.resize(static_cast<size_t>(length));
    // Callers may end their text with a line end; the log adds its own.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    for (char& c : line) {
        // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is
        // signed and turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return line;
}

}  // namespace

void DebugLog(const char* format, ...) {
    const bool toStandardError = WritesToStandardError();
    std::lock_guard<std::mutex> lock(logMutex);
    // With nobody to receive the line, the formatting is skipped.
    if (format == nullptr || (!toStandardError && capture == nullptr)) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::string line = FormatLine(format, arguments);
    va_end(arguments);
    if (capture != nullptr) {
        capture->lines_.push_back(line);
    }
    if (toStandardError) {
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

DebugLogCapture::DebugLogCapture() {
    std::lock_guard<std::mutex> lock(logMutex);
    previous_ = capture;
    capture = this;
}

DebugLogCapture::~DebugLogCapture() {
    std::lock_guard<std::mutex> lock(logMutex);
    if (capture == this) {
        capture = previous_;
    }
}

std::vector<std::string> DebugLogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(logMutex);
    return lines_;
}

}  // namespace os
