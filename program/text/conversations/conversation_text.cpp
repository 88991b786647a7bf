// The text conversation file: the speaker count and each speaker's id and
// name line, then the entry count and each entry (type, id, speaker position,
// the text, on-show and on-leave lines, next id, and for a choice the answer
// count and ids). Numbers are decimal and take all the white space after them,
// so a line after a number loses its leading blanks and an empty line there is
// skipped. No magic, no version, no plug-in; every entry is enabled.
//
// The whole file is checked before anything is kept: a file that ends early,
// holds a count it has no room for, or something else where a number belongs
// is refused and the conversation stays as it was.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "os/system/debug_log.h"
#include "program/text/conversations/conversation.h"

namespace velquin {

// Reads the fields of a text conversation file, remembering the first reason
// to refuse it; after that every read fails.
class ConversationTextReader {
  public:
    explicit ConversationTextReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return reason_ == nullptr; }
    const char* Reason() const { return reason_; }
    // The line, from 1, where the first refused field begins.
    size_t RefusedLine() const {
        return 1 + static_cast<size_t>(std::count(
                       bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(refusedAt_),
                       uint8_t{'\n'}));
    }

    // A decimal number that fits 32 bits, signed or unsigned, and the white
    // space after it.
    bool Number(int64_t& value) {
        SkipSpace();
        if (!Ok()) {
            return false;
        }
        const size_t start = position_;
        const bool negative = Peek() == '-';
        if (Peek() == '-' || Peek() == '+') {
            ++position_;
        }
        int64_t magnitude = 0;
        size_t digits = 0;
        for (; std::isdigit(Peek()) != 0; ++position_, ++digits) {
            magnitude = std::min(magnitude * 10 + (Peek() - '0'), kTooLarge);
        }
        if (digits == 0) {
            return Refuse(start, AtEnd() ? "the file ends early" : "a number expected");
        }
        value = negative ? -magnitude : magnitude;
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<uint32_t>::max()) {
            return Refuse(start, "a number out of range");
        }
        SkipSpace();
        return true;
    }

    // An id or a position: a number taken as 32 bits unsigned.
    bool Id(uint32_t& field) {
        int64_t value = 0;
        if (!Number(value)) {
            return false;
        }
        field = static_cast<uint32_t>(value);
        return true;
    }

    // A count of records that follow, each taking at least one byte.
    bool Count(size_t& count) {
        const size_t start = position_;
        int64_t value = 0;
        if (!Number(value)) {
            return false;
        }
        if (value < 0) {
            return Refuse(start, "a negative count");
        }
        if (static_cast<uint64_t>(value) > bytes_.size() - position_) {
            return Refuse(start, "a count larger than the rest of the file can hold");
        }
        count = static_cast<size_t>(value);
        return true;
    }

    // A line up to its line feed or the end of the file, without a carriage
    // return before the line feed; past kLongestLine characters the rest of
    // the line is dropped.
    bool Line(std::string& text) {
        if (!Ok()) {
            return false;
        }
        if (AtEnd()) {
            return Refuse(position_, "the file ends early");
        }
        const size_t start = position_;
        while (!AtEnd() && Peek() != '\n') {
            ++position_;
        }
        size_t end = position_;
        if (!AtEnd()) {
            ++position_;
            if (end > start && bytes_[end - 1] == '\r') {
                --end;
            }
        }
        text.assign(
            bytes_.begin() + static_cast<std::ptrdiff_t>(start),
            bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(end, start + kLongestLine)));
        return true;
    }

  private:
    static constexpr size_t kLongestLine = 255;
    static constexpr int64_t kTooLarge = int64_t{1} << 40;

    bool AtEnd() const { return position_ >= bytes_.size(); }
    int Peek() const { return AtEnd() ? -1 : bytes_[position_]; }
    void SkipSpace() {
        while (Ok() && !AtEnd() && std::isspace(Peek()) != 0) {
            ++position_;
        }
    }
    bool Refuse(size_t at, const char* reason) {
        if (Ok()) {
            reason_ = reason;
            refusedAt_ = at;
        }
        return false;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    size_t refusedAt_ = 0;
    const char* reason_ = nullptr;
};

namespace {

struct TextSpeaker {
    uint32_t id = 0;
    std::string name;
};

std::string Decimal(int64_t value) {
    return std::to_string(value) + "\n";
}

bool ReadSpeakers(ConversationTextReader& file, std::vector<TextSpeaker>& speakers) {
    size_t count = 0;
    if (!file.Count(count)) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        TextSpeaker& speaker = speakers.emplace_back();
        if (!file.Id(speaker.id) || !file.Line(speaker.name)) {
            return false;
        }
    }
    return true;
}

bool ReadEntries(ConversationTextReader& file,
                 std::vector<std::unique_ptr<ConversationLine>>& entries) {
    size_t count = 0;
    if (!file.Count(count)) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t type = 0;
        if (!file.Id(type)) {
            return false;
        }
        std::unique_ptr<ConversationLine> entry = MakeConversationEntry(static_cast<int32_t>(type));
        if (entry == nullptr) {
            continue;
        }
        if (!entry->ReadText(file)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool ConversationLine::ReadText(ConversationTextReader& file) {
    return file.Id(id) && file.Id(speaker) && file.Line(text_) && file.Line(showFunction_) &&
           file.Line(leaveFunction_) && file.Id(nextId);
}

bool ConversationChoice::ReadText(ConversationTextReader& file) {
    size_t count = 0;
    if (!ConversationLine::ReadText(file) || !file.Count(count)) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t answer = 0;
        if (!file.Id(answer)) {
            return false;
        }
        answers.push_back(answer);
    }
    return true;
}

void ConversationLine::WriteText(std::string& file) const {
    file += Decimal(static_cast<int32_t>(Type())) + Decimal(id) + Decimal(speaker);
    file += text_ + "\n" + showFunction_ + "\n" + leaveFunction_ + "\n";
    file += Decimal(nextId);
}

void ConversationChoice::WriteText(std::string& file) const {
    ConversationLine::WriteText(file);
    file += Decimal(static_cast<int64_t>(answers.size()));
    for (const uint32_t answer : answers) {
        file += Decimal(answer);
    }
}

bool Conversation::ReadText(std::span<const uint8_t> bytes, std::string_view fileName) {
    ConversationTextReader file(bytes);
    std::vector<TextSpeaker> speakers;
    std::vector<std::unique_ptr<ConversationLine>> entries;
    if (!ReadSpeakers(file, speakers) || !ReadEntries(file, entries)) {
        os::DebugLog("%.*s: not read, line %zu: %s", static_cast<int>(fileName.size()),
                     fileName.data(), file.RefusedLine(), file.Reason());
        return false;
    }
    for (const TextSpeaker& speaker : speakers) {
        speakers_.AddSpeakerWithId(speaker.id, speaker.name, false, "");
    }
    for (std::unique_ptr<ConversationLine>& entry : entries) {
        AddEntry(std::move(entry), false);
    }
    return true;
}

}  // namespace velquin
