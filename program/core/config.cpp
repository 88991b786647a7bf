#include "program/core/config.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os/game_files.h"

namespace velquin {
namespace {

constexpr size_t kMaxWord = 255;

enum class WordResult { Word, End, TooLong };

// The next white-space separated word of the file.
WordResult ReadWord(FILE* file, std::string& word) {
    word.clear();
    int c;
    do {
        c = std::fgetc(file);
    } while (c != EOF && std::isspace(c));
    while (c != EOF && !std::isspace(c)) {
        if (word.size() == kMaxWord) {
            return WordResult::TooLong;
        }
        word += static_cast<char>(c);
        c = std::fgetc(file);
    }
    return word.empty() ? WordResult::End : WordResult::Word;
}

void ApplyEntry(DisplayConfig& config, const std::string& key, const std::string& value) {
    int number = std::atoi(value.c_str());
    if (key == "fullscreen") {
        config.fullScreen = number != 0;
    } else if (key == "screenx") {
        config.screenWidth = number;
    } else if (key == "screeny") {
        config.screenHeight = number;
    }
}

}  // namespace

DisplayConfig ReadConfig(const char* path) {
    DisplayConfig config;
    FILE* file = os::OpenGameFile(path, "r");
    if (file == nullptr) {
        return config;
    }
    std::string words[3];
    for (;;) {
        WordResult results[3];
        for (int i = 0; i < 3; ++i) {
            results[i] = ReadWord(file, words[i]);
        }
        bool damaged = results[0] == WordResult::TooLong || results[1] == WordResult::TooLong ||
                       results[2] == WordResult::TooLong;
        if (damaged) {
            config = DisplayConfig{};
            break;
        }
        if (results[2] != WordResult::Word) {
            break;
        }
        ApplyEntry(config, words[0], words[2]);
    }
    std::fclose(file);
    return config;
}

}  // namespace velquin
