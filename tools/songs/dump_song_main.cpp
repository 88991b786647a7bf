// dump_song <file>: prints a format-0 MIDI file as the note list make_song reads.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/command_line/command_line.h"
#include "tools/songs/song_source.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "dump_song",
        "usage: dump_song <file>\n"
        "Prints a format-0 MIDI file at 120 ticks per quarter note as a note list, one\n"
        "event a line, from which make_song writes the same file again.\n");
    line.ExpectCount(1, 1);
    const std::string& path = line.Operand(0);
    const std::optional<std::vector<uint8_t>> bytes = velquin::tools::ReadInputBytes(path);
    // Exit status 1 marks a failure here as it does below, so a calling script can tell it from a
    // printed list.
    if (!bytes) {
        return 1;
    }
    std::string error;
    const std::optional<std::string> list = velquin::tools::DumpSong(*bytes, error);
    if (!list) {
        std::cerr << path << ": " << error << "\n";
        return 1;
    }
    // The list is printed once the whole file has been converted, so a failure leaves standard
    // output empty. Its lines carry their own newlines.
    std::cout << *list;
    return 0;
}
