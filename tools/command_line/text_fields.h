// Text helpers that the tools' readable sources and dumps share.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace velquin::tools {

// `text` without the blanks (spaces, tabs, carriage returns) around it.
std::string_view Trim(std::string_view text);

// In double quotes; quotes, backslashes and bytes outside printable ASCII as
// escapes, so that every byte of a name from a file shows.
std::string Quoted(std::string_view text);

// A refusal of a readable source: the line it belongs to and why.
struct SourceFault {
    size_t line;
    std::string reason;
};

// "line N: reason".
std::string Describe(const SourceFault& fault);

// Hands each line of the source to `take` without the blanks around it, with
// its number from 1; blank lines and lines starting with '#' are skipped.
// Returns the first fault `take` answers.
std::optional<SourceFault> ForEachSourceLine(
    std::string_view source,
    const std::function<std::optional<SourceFault>(std::string_view text, size_t line)>& take);

// The key and the value of a "key = value" line, each without the blanks
// around it; nothing without a '='.
std::optional<std::pair<std::string_view, std::string_view>> SplitKeyValue(std::string_view text);

// A whole number of the type, in decimal, with nothing around it.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Sets `field` to the value's number; a value that is not a number of the
// field's type is a fault that names the type's range.
template <typename Number>
std::optional<SourceFault> SetNumber(std::string_view value, size_t line, Number& field) {
    const std::optional<Number> number = ParseNumber<Number>(value);
    if (!number) {
        return SourceFault{line, "a number from " +
                                     std::to_string(std::numeric_limits<Number>::min()) + " to " +
                                     std::to_string(std::numeric_limits<Number>::max()) +
                                     " expected, not \"" + std::string(value) + "\""};
    }
    field = *number;
    return std::nullopt;
}

// Walks a source of sections as ForEachSourceLine does: a line starting with
// '[' goes to `open`, a "key = value" line to `set` with its key and value,
// and any other line is a fault.
std::optional<SourceFault> ForEachSectionedLine(
    std::string_view source,
    const std::function<std::optional<SourceFault>(std::string_view text, size_t line)>& open,
    const std::function<std::optional<SourceFault>(std::string_view key, std::string_view value,
                                                   size_t line)>& set);

}  // namespace velquin::tools
