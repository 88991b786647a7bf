/*
 * Starts the program from its command line. With no arguments it hands over to WinMain and returns
 * that exit code; a lone --help prints the usage to standard output and returns 0. Anything else
 * names the refused argument and prints the usage on standard error, returning 2, without a window
 * being opened.
 */
#include <cstdio>
#include <cstring>

#include "os/files/game_files.h"
#include "program/main/main_window.h"

namespace {

// What the program is, where it finds its game and what it reads from the
// environment; the game folder goes in place of the %s.
constexpr const char* kUsage =
    R"(Velquin: a 2-D action role-playing game engine. It plays the game in its
game folder, in a window.

Usage: Velquin [--help]

The game folder is the program's own folder, here
  %s
with the config, maps, art, sounds, music, conversations, scripts, menu and
save folders, and the plug-ins (<Name>.so) beside the program.

Environment:
  DISPLAY, WAYLAND_DISPLAY  the display the window opens on; with none the
                            program ends at once with exit code 0
  XDG_RUNTIME_DIR           where a Wayland display is found
  SDL_VIDEODRIVER           an SDL video driver to take instead ("dummy" runs
                            without a display, showing nothing)
  SDL_AUDIODRIVER           an SDL sound driver to take instead
  XDG_CONFIG_HOME, HOME     where the settings file is:
                            $XDG_CONFIG_HOME/velquin/registry, else
                            $HOME/.config/velquin/registry
  VELQUIN_LOG=1             diagnostic lines on standard error
  VELQUIN_PIXEL_FORMAT=555  a 5-5-5 screen picture instead of 5-6-5
  VELQUIN_FRAME_DUMP=FILE   the last frame shown is written to FILE (BMP) at
                            the end
)";

// kUsage serves as the format string, so its single %s must match the one argument, and a literal
// percent sign added to the text would have to be doubled.
void PrintUsage(FILE* stream) {
    std::fprintf(stream, kUsage, os::GameDirectory().c_str());
}

// The first argument other than a lone --help.
const char* FirstRefusedArgument(int argc, char** argv) {
    // For "--help extra" this gives "extra", since --help alone is accepted; for "extra --help" it
    // gives "extra" as the first argument.
    return argc > 2 && std::strcmp(argv[1], "--help") == 0 ? argv[2] : argv[1];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        return velquin::WinMain();
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "Velquin: unknown argument \"%s\"\n\n", FirstRefusedArgument(argc, argv));
    PrintUsage(stderr);
    return 2;
}
