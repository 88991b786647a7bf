#include "program/platform/input/key_bindings.h"

#include <algorithm>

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
        for (; c != EOF && !IsSpace(c); c = std::fgetc(file_)) {
            if (c == 0 || word.size() == kMaxWordLength) {
                damaged_ = true;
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
    void MarkDamaged() { damaged_ = true; }

  private:
    FILE* file_;
    bool damaged_ = false;
};

void AddBinding(ActionBindings& bindings, const std::string& keyName,
                const std::string& actionName) {
    int action = ActionIndexOfVariable(actionName.c_str());
    if (action < 0 || action >= kActionCount) {
        return;
    }
    int slot = bindings.counts[action];
    if (slot >= kBindingSlots) {
        return;  // a fourth line for one action is ignored
    }
    int row = KeyIndexFromName(keyName.c_str());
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

bool ReadBindings(FILE* file, ActionBindings& bindings) {
    WordReader words(file);
    std::string word;
    std::string keyName;
    std::string actionName;
    while (words.Next(word)) {
        if (word[0] == ';') {
            words.SkipLine();
        } else if (LowerCased(word) == "bind") {
            if (!words.Next(keyName) || !words.Next(actionName)) {
                words.MarkDamaged();
                break;
            }
            AddBinding(bindings, LowerCased(keyName), actionName);
        }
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
