// make_song <source> <file>: writes a format-0 MIDI file at 120 ticks per
// quarter note from a note list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/command_line/command_line.h"
#include "tools/songs/song_source.h"

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(
        argc, argv, "make_song",
        "usage: make_song <source> <file>\n"
        "Writes a format-0 MIDI file at 120 ticks per quarter note from a note list:\n"
        "name, tempo, program, control, note, on, off and loop lines, one a line.\n"
        "The notation is described in tools/songs/song_source.h; dump_song prints a file.\n");
    line.ExpectCount(2, 2);
    return velquin::tools::CompileSourceFile(line.Operand(0), line.Operand(1),
                                             velquin::tools::CompileSong);
}
