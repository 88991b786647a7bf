/*
 * Cuts readable sources into lines, keys and values, and formats text for dumps and messages.
 * ForEachSectionedLine is built on ForEachSourceLine and SplitKeyValue; the first fault from a
 * callback ends the walk and travels back unchanged. The pieces handed out are views into the
 * caller's text, which has to outlive them.
 */
#include "tools/command_line/text_fields.h"

#include <cstdio>

namespace velquin::tools {

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // A first non-blank exists here, so the search for the last one succeeds too: "  ab " has them
    // at 2 and 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Without the unsigned type, a byte such as 0xe9 could be negative and print with extra
        // leading f digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte > 0x7e) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Describe(const SourceFault& fault) {
    return "line " + std::to_string(fault.line) + ": " + fault.reason;
}

std::optional<SourceFault> ForEachSourceLine(
    std::string_view source,
    const std::function<std::optional<SourceFault>(std::string_view text, size_t line)>& take) {
    size_t line = 0;
    while (!source.empty()) {
        // Counted before the skip below, so blank and comment lines keep their numbers.
        ++line;
        const size_t end = source.find('\n');
        const std::string_view content = Trim(source.substr(0, end));
        // A last line without a newline has end at npos: substr took all that was left, and the
        // empty view ends the loop.
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        if (std::optional<SourceFault> fault = take(content, line)) {
            return fault;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<std::string_view, std::string_view>> SplitKeyValue(std::string_view text) {
    // Only the first '=' splits, so "text = a=b" has the value "a=b".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::optional<SourceFault> ForEachSectionedLine(
    std::string_view source,
    const std::function<std::optional<SourceFault>(std::string_view text, size_t line)>& open,
    const std::function<std::optional<SourceFault>(std::string_view key, std::string_view value,
                                                   size_t line)>& set) {
    return ForEachSourceLine(source, [&](std::string_view text, size_t line) {
        // front() needs a character, and ForEachSourceLine hands on no empty line.
        if (text.front() == '[') {
            return open(text, line);
        }
        const auto pair = SplitKeyValue(text);
        if (!pair) {
            return std::optional<SourceFault>(
                SourceFault{line, "\"key = value\" or a [section] expected"});
        }
        return set(pair->first, pair->second, line);
    });
}

}  // namespace velquin::tools
