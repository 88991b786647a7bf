// Prints a sprite file's frame time, its sequences (animations) and their
// frames, as the game's reader sees them.
//
// Usage: dump_npx FILE.npx

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "program/platform/sprites/sprite_set.h"
#include "tools/command_line/command_line.h"

// Exits with 1 when the file cannot be opened or parsed, and with 0 once the listing is printed;
// frames that give no picture do not change the status.
int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "dump_npx", "usage: dump_npx FILE.npx\n");
    line.ExpectCount(1, 1);
    const char* path = line.Operand(0).c_str();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dump_npx: cannot open %s\n", path);
        return 1;
    }
    // The extra parentheses around the first iterator make this a variable; without them the line
    // would declare a function named bytes.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    size_t damagedAt = 0;
    // On failure the optional is empty and damagedAt goes into the message, so nothing of a
    // damaged file is listed.
    std::optional<velquin::NpxContents> contents = velquin::ParseNpx(bytes, &damagedAt);
    if (!contents) {
        std::fprintf(stderr, "dump_npx: %s: damaged at byte %zu\n", path, damagedAt);
        return 1;
    }
    std::printf("frame time %g ms, %zu sequences\n", contents->frameTime,
                contents->sequences.size());
    for (size_t s = 0; s < contents->sequences.size(); ++s) {
        const auto& frames = contents->sequences[s];
        std::printf("sequence %zu: %zu frames\n", s, frames.size());
        for (size_t f = 0; f < frames.size(); ++f) {
            const velquin::NpxFrame& frame = frames[f];
            std::printf("  %zu \"%s\" %ux%u, %u plane%s, %u bytes per line, %zu bytes", f,
                        frame.name.c_str(), frame.width, frame.height, frame.planes,
                        frame.planes == 1 ? "" : "s", frame.bytesPerLine, frame.data.size());
            // A refusal joins the line already printed for the frame, so its sizes show beside the
            // reason, and the loop goes on to the next frame.
            if (const char* refusal = velquin::FrameRefusal(frame)) {
                std::printf(", no picture: %s", refusal);
            }
            std::putchar('\n');
        }
    }
    return 0;
}
