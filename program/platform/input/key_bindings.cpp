#include "program/platform/input/key_bindings.h"

#include <algorithm>

#include "os/system/debug_log.h"
#include "program/platform/input/key_table.h"

namespace velquin {
namespace {

constexpr size_t kMaxWordLength = 255;

bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string LowerCased(std::string word) {
    for (char& c : word) {
        c = LowerCase(c);
    }
    return word;
}

// White-space separated words of a text file, refusing what is not text.
class WordReader {
  public:
    explicit WordReader(FILE* file) : file_(file) {}

    // The next word; false at the end of the file or when the file is damaged.
    bool Next(std::string& word) {
        word.clear();
        int c = std::fgetc(file_);
        while (c != EOF && IsSpace(c)) {
            c = std::fgetc(file_);
        }
        wordStart_ = std::ftell(file_) - 1;
        for (; c != EOF && !IsSpace(c); c = std::fgetc(file_)) {
            if (c == 0 || word.size() == kMaxWordLength) {
                MarkDamaged(std::ftell(file_) - 1);
                return false;
            }
            word.push_back(static_cast<char>(c));
        }
        // The white space that ended the word stays unread: when it is the
        // newline, a comment word has nothing left of its line to skip.
        if (c != EOF) {
            std::ungetc(c, file_);
        }
        return !word.empty();
    }

    void SkipLine() {
        int c = std::fgetc(file_);
        while (c != EOF && c != '\n') {
            c = std::fgetc(file_);
        }
    }

    bool Damaged() const { return damaged_; }
    void MarkDamaged(long offset) {
        damaged_ = true;
        damagedAt_ = offset;
    }
    // Offsets in the file: the first byte of the last word read, the byte
    // where the damage was found.
    long WordStart() const { return wordStart_; }
    long DamagedAt() const { return damagedAt_; }

  private:
    FILE* file_;
    bool damaged_ = false;
    long wordStart_ = 0;
    long damagedAt_ = 0;
};

// Where a binding's key and action names stand, for the log lines of the ones
// that are skipped.
struct BindingLine {
    const char* fileName;
    long keyAt;
    long actionAt;
};

void AddBinding(ActionBindings& bindings, const std::string& keyName, const std::string& actionName,
                const BindingLine& line) {
    int action = ActionIndexOfVariable(actionName.c_str());
    if (action < 0 || action >= kActionCount) {
        os::DebugLog("%s: unknown action \"%s\" at byte %ld, binding skipped", line.fileName,
                     actionName.c_str(), line.actionAt);
        return;
    }
    int slot = bindings.counts[action];
    if (slot >= kBindingSlots) {
        return;  // a fourth line for one action is ignored
    }
    int row = KeyIndexFromName(keyName.c_str());
    if (row == 0 && keyName != KeyName(0)) {
        os::DebugLog("%s: unknown key name \"%s\" at byte %ld, binding skipped", line.fileName,
                     keyName.c_str(), line.keyAt);
    }
    KeyCode code = KeyCodeOfRow(row);
    if (code == 0) {
        bindings.codes[action][slot] = 0;
        return;
    }
    bindings.Store(action, slot, code, KeyName(row), actionName);
    ++bindings.counts[action];
}

}  // namespace

void ActionBindings::Store(int action, int slot, KeyCode code, const char* keyName,
                           std::string_view actionName) {
    codes[action][slot] = code;
    keyNames[action][slot] = keyName;
    actionNames[action] = actionName;
}

bool ReadBindings(FILE* file, const char* fileName, ActionBindings& bindings) {
    WordReader words(file);
    std::string word;
    std::string keyName;
    std::string actionName;
    while (words.Next(word)) {
        if (word[0] == ';') {
            words.SkipLine();
        } else if (LowerCased(word) == "bind") {
            BindingLine line{fileName, 0, 0};
            const bool hasKey = words.Next(keyName);
            line.keyAt = words.WordStart();
            if (!hasKey || !words.Next(actionName)) {
                if (!words.Damaged()) {
                    words.MarkDamaged(std::ftell(file));
                }
                break;
            }
            line.actionAt = words.WordStart();
            AddBinding(bindings, LowerCased(keyName), actionName, line);
        }
    }
    if (words.Damaged()) {
        os::DebugLog("%s: damaged at byte %ld, the bindings stay as they were", fileName,
                     words.DamagedAt());
    } else if (std::ferror(file) != 0) {
        os::DebugLog("%s: not readable, the bindings stay as they were", fileName);
    }
    return !words.Damaged() && std::ferror(file) == 0;
}

bool WriteBindings(FILE* file, const ActionBindings& bindings) {
    bool written = true;
    for (int action = 0; action < kActionCount; ++action) {
        int bound = std::min(bindings.counts[action], kBindingSlots);
        for (int slot = 0; slot < bound; ++slot) {
            const char* keyName = bindings.keyNames[action][slot];
            if (keyName != nullptr) {
                written &= std::fprintf(file, "BIND\t%s\t%s\n", keyName,
                                        bindings.actionNames[action].c_str()) > 0;
            }
        }
    }
    return written && std::fflush(file) == 0 && std::ferror(file) == 0;
}

}  // namespace velquin
