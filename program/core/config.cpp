/*
 * Reads the file as a plain stream of words, three at a time, and applies the first and third of
 * each group to settings that start as the defaults. Line breaks carry no meaning, so one missing
 * or extra word shifts every group after it. When a key occurs twice, the later entry wins.
 */
#include "program/core/config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"

namespace velquin {
namespace {

constexpr size_t kMaxWord = 255;

enum class WordResult { Word, End, TooLong };

struct Word {
    std::string text;
    long offset = 0;  // of its first byte
};

// The next white-space separated word of the file.
WordResult ReadWord(FILE* file, Word& word) {
    word.text.clear();
    int c;
    do {
        c = std::fgetc(file);
    } while (c != EOF && std::isspace(c));
    // The first byte is already read, hence the step back: a word at byte 12 leaves the position
    // at 13.
    word.offset = std::ftell(file) - 1;
    while (c != EOF && !std::isspace(c)) {
        // A word of exactly 255 characters passes; the 256th stops the reading with the rest of
        // the word still in the file.
        if (word.text.size() == kMaxWord) {
            return WordResult::TooLong;
        }
        word.text += static_cast<char>(c);
        c = std::fgetc(file);
    }
    return word.text.empty() ? WordResult::End : WordResult::Word;
}

bool IsNumber(const std::string& text) {
    char* end = nullptr;
    // Leading digits are enough: "12abc" counts as a number, and atoi reads it as 12.
    std::strtol(text.c_str(), &end, 10);
    return end != text.c_str();
}

// False for a key that is not one of the three.
bool ApplyEntry(DisplayConfig& config, const std::string& key, int number) {
    if (key == "fullscreen") {
        config.fullScreen = number != 0;
    } else if (key == "screenx") {
        config.screenWidth = number;
    } else if (key == "screeny") {
        config.screenHeight = number;
    } else {
        return false;
    }
    return true;
}

void ReadEntry(DisplayConfig& config, const char* path, const Word& key, const Word& value) {
    // The value is stored before it is checked, so "fullscreen = yes" sets false and then logs.
    if (!ApplyEntry(config, key.text, std::atoi(value.text.c_str()))) {
        os::DebugLog("%s: unknown key \"%s\" at byte %ld, ignored", path, key.text.c_str(),
                     key.offset);
    } else if (!IsNumber(value.text)) {
        os::DebugLog("%s: value \"%s\" of %s at byte %ld is not a number, read as 0", path,
                     value.text.c_str(), key.text.c_str(), value.offset);
    }
}

}  // namespace

DisplayConfig ReadConfig(const char* path) {
    DisplayConfig config;
    FILE* file = os::OpenGameFile(path, "r");
    if (file == nullptr) {
        os::DebugLog("%s: missing, the defaults apply", path);
        return config;
    }
    Word words[3];
    for (;;) {
        WordResult results[3];
        for (int i = 0; i < 3; ++i) {
            results[i] = ReadWord(file, words[i]);
        }
        // The tail of an overlong word may fill the later slots, so the first match marks where
        // the damage begins.
        const auto tooLong = std::find(results, results + 3, WordResult::TooLong);
        if (tooLong != results + 3) {
            os::DebugLog(
                "%s: damaged at byte %ld, a word longer than %zu characters; the "
                "defaults apply",
                path, words[tooLong - results].offset, kMaxWord);
            // Drops the entries already applied too.
            config = DisplayConfig{};
            break;
        }
        // After the end every further word is End as well, so testing the third suffices; an
        // incomplete last group is dropped.
        if (results[2] != WordResult::Word) {
            break;
        }
        ReadEntry(config, path, words[0], words[2]);
    }
    std::fclose(file);
    return config;
}

}  // namespace velquin
