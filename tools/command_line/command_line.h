// The command line of a tool. "--help" (or "-h") anywhere prints the usage on
// standard output and exits with 0. An argument that starts with '-' and is
// not one of the tool's options, a wrong number of arguments or a bad number
// prints the reason and the usage on standard error and exits with 2, before
// the tool has written anything.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::tools {

class CommandLine {
  public:
    // `usage` starts with "usage: NAME"; `options` are the arguments starting
    // with '-' that the tool understands.
    CommandLine(int argc, char** argv, std::string_view name, std::string_view usage,
                std::initializer_list<std::string_view> options = {});

    // Every argument after the program's name, options included, in order.
    const std::vector<std::string>& Arguments() const { return arguments_; }
    // The argument at `index` where a name or value is meant; an option there
    // refuses the command line.
    const std::string& Operand(size_t index) const;
    // Refuses the command line unless it holds from `least` to `most` arguments.
    void ExpectCount(size_t least, size_t most) const;

    // The whole of `text` as a decimal integer from `least` to `most`;
    // anything else refuses the command line.
    int64_t Integer(std::string_view what, const std::string& text, int64_t least,
                    int64_t most) const;
    // The whole of `text` as a decimal number from `least` to `most`.
    double Number(std::string_view what, const std::string& text, double least, double most) const;

    // The reason and the usage on standard error, and exit code 2.
    [[noreturn]] void Refuse(const std::string& reason) const;

  private:
    std::string name_;
    std::string usage_;
    std::vector<std::string> arguments_;
};

// The whole of an input file; nothing, with "<path>: cannot be read" on
// standard error, when it does not open.
std::optional<std::string> ReadInputFile(const std::string& path);
// The same, as bytes: what the dump tools hand their readers.
std::optional<std::vector<uint8_t>> ReadInputBytes(const std::string& path);

// Writes the bytes as the whole of the file; false, with "<path>: cannot be
// written" on standard error, when that fails.
bool WriteOutputFile(const std::string& path, std::string_view bytes);

// Makes a file from a readable source: reads the source, has `make` turn it
// into the file's bytes (nothing, with the reason in its second argument,
// when the source is refused) and writes them. The exit code of a compiler
// tool: 0, or 1 with the reason on standard error.
using MakeFileBytes = std::function<std::optional<std::vector<uint8_t>>(const std::string& source,
                                                                        std::string& error)>;
int CompileSourceFile(const std::string& sourcePath, const std::string& filePath,
                      const MakeFileBytes& make);

}  // namespace velquin::tools
