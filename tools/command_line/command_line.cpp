/*
 * Checks a tool's arguments and moves its input and output files. The constructor deals with help
 * and unknown options before the tool's own code runs; the checking methods after it end in
 * Refuse, which leaves the process. The file functions instead report on standard error and return
 * an empty value or false, and CompileSourceFile chains them into an exit code.
 */
#include "tools/command_line/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace velquin::tools {
namespace {

bool IsHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// A lone "-" is no option: it is left to the tool as an ordinary argument.
bool LooksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

// from_chars skips no blanks and stops at the first character that does not fit, so comparing stop
// with end refuses "12x", where it stops at the x.
template <typename T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// %g drops trailing zeros, so a bound of 0.5 reads "0.5" in a message where std::to_string would
// give "0.500000".
std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// min(argc, 1) skips the program's name and still gives a valid, empty range when argc is 0.
CommandLine::CommandLine(int argc, char** argv, std::string_view name, std::string_view usage,
                         std::initializer_list<std::string_view> options)
    : name_(name), usage_(usage), arguments_(argv + std::min(argc, 1), argv + argc) {
    // Help is looked for in the whole command line before anything is refused, so an unknown
    // option beside "--help" still prints the usage and exits with 0.
    if (std::any_of(arguments_.begin(), arguments_.end(), IsHelp)) {
        std::fputs(usage_.c_str(), stdout);
        std::exit(0);
    }
    for (const std::string& argument : arguments_) {
        // The whole argument has to match: with "--size" among the options, "--size=3" is still
        // unknown.
        if (LooksLikeOption(argument) &&
            std::find(options.begin(), options.end(), argument) == options.end()) {
            Refuse("unknown option " + argument);
        }
    }
}

const std::string& CommandLine::Operand(size_t index) const {
    // Refuse does not return, so the index is in range from here on.
    if (index >= arguments_.size()) {
        Refuse("too few arguments");
    }
    if (LooksLikeOption(arguments_[index])) {
        Refuse("option " + arguments_[index] + " where a name or value is meant");
    }
    return arguments_[index];
}

void CommandLine::ExpectCount(size_t least, size_t most) const {
    if (arguments_.size() < least || arguments_.size() > most) {
        Refuse(arguments_.size() < least ? "too few arguments" : "too many arguments");
    }
}

int64_t CommandLine::Integer(std::string_view what, const std::string& text, int64_t least,
                             int64_t most) const {
    int64_t value = 0;
    // A number too large for int64_t makes from_chars report an error, so it is refused here and
    // does not wrap into the range.
    if (!ParseWhole(text, value) || value < least || value > most) {
        Refuse(std::string(what) + " \"" + text + "\" is not a whole number from " +
               std::to_string(least) + " to " + std::to_string(most));
    }
    return value;
}

double CommandLine::Number(std::string_view what, const std::string& text, double least,
                           double most) const {
    double value = 0;
    // from_chars takes "inf" and "nan" too: only finite values pass the range.
    if (!ParseWhole(text, value) || !std::isfinite(value) || value < least || value > most) {
        Refuse(std::string(what) + " \"" + text + "\" is not a number from " + Shown(least) +
               " to " + Shown(most));
    }
    return value;
}

// std::exit does not unwind the stack: destructors of the callers' local objects do not run.
void CommandLine::Refuse(const std::string& reason) const {
    std::fprintf(stderr, "%s: %s\n%s", name_.c_str(), reason.c_str(), usage_.c_str());
    std::exit(2);
}

std::optional<std::string> ReadInputFile(const std::string& path) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        std::cerr << path << ": cannot be read\n";
        return std::nullopt;
    }
    std::ostringstream contents;
    // For an empty file this insertion sets the stream's failbit, but str() still gives an empty
    // string, so an empty file counts as read.
    contents << input.rdbuf();
    return std::move(contents).str();
}

std::optional<std::vector<uint8_t>> ReadInputBytes(const std::string& path) {
    const std::optional<std::string> contents = ReadInputFile(path);
    if (!contents) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(contents->begin(), contents->end());
}

bool WriteOutputFile(const std::string& path, std::string_view bytes) {
    // Opening empties a file that already exists, so the bytes must be complete before this call.
    std::ofstream output(path, std::ios::binary);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check has to come after it to catch a late
    // write error. A failed open shows up in the same check, as the stream stays failed.
    output.close();
    if (!output) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

int CompileSourceFile(const std::string& sourcePath, const std::string& filePath,
                      const MakeFileBytes& make) {
    const std::optional<std::string> source = ReadInputFile(sourcePath);
    if (!source) {
        return 1;
    }
    std::string error;
    // make runs before the output is opened, so a refused source leaves an existing file at
    // filePath as it was.
    const std::optional<std::vector<uint8_t>> bytes = make(*source, error);
    if (!bytes) {
        std::cerr << sourcePath << ": " << error << "\n";
        return 1;
    }
    const std::string_view written(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return WriteOutputFile(filePath, written) ? 0 : 1;
}

}  // namespace velquin::tools
