// The display settings of "config\config.cfg".
#pragma once

namespace velquin {

struct DisplayConfig {
    bool fullScreen = false;
    int screenWidth = 512;
    int screenHeight = 384;
};

// Entries of three words: a key, a word that is ignored, a value. Keys are
// "fullscreen", "screenx" and "screeny"; others are skipped. A missing file
// leaves the defaults, and so does a damaged one (a word over 255 characters).
// Those, unknown keys and values that are not numbers write a debug-log line.
DisplayConfig ReadConfig(const char* path);

}  // namespace velquin
