// The entries of a conversation. A line shows one text by one speaker and
// names the entry that follows; a choice offers other entries as answers,
// each answer's text being the label shown for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

class ByteReader;
class Conversation;
class ConversationTextReader;

enum class EntryType : int32_t { kLine = 0, kChoice = 1 };

class ConversationLine {
  public:
    // Enabled, empty, with the next value of the program-wide entry counter
    // as its id (readers overwrite it with the file's).
    ConversationLine();
    virtual ~ConversationLine() = default;
    ConversationLine(const ConversationLine&) = delete;
    ConversationLine& operator=(const ConversationLine&) = delete;

    virtual bool IsChoice() const { return false; }
    EntryType Type() const { return IsChoice() ? EntryType::kChoice : EntryType::kLine; }

    const std::string& GetText() const { return text_; }
    const std::string& GetShowFunction() const { return showFunction_; }
    const std::string& GetLeaveFunction() const { return leaveFunction_; }
    // Replaces the text and the speaker position.
    void SetText(std::string_view text, uint32_t speaker);
    void SetShowFunction(std::string_view name) { showFunction_ = name; }
    void SetLeaveFunction(std::string_view name) { leaveFunction_ = name; }

    // The record after its type word, in the form of the owner's file
    // version. Fields the file ends before keep their values; false then.
    virtual bool ReadBinary(ByteReader& file);
    // The record after its type number; false when the file is refused.
    virtual bool ReadText(ConversationTextReader& file);
    // Append the record, type first: the binary one in the newest version's
    // form, strings cut to 255 bytes and substituted.
    virtual void WriteBinary(std::vector<uint8_t>& file) const;
    virtual void WriteText(std::string& file) const;

    // The position of the speaker in the conversation's speaker table, in
    // ascending order of speaker ids (not the speaker's id).
    uint32_t speaker = 0;
    uint32_t id;
    uint32_t nextId = 0;
    bool enabled = true;
    // Set when the entry is read or added.
    Conversation* owner = nullptr;

  private:
    std::string text_;
    std::string showFunction_;
    std::string leaveFunction_;
};

class ConversationChoice : public ConversationLine {
  public:
    bool IsChoice() const override { return true; }
    bool ReadBinary(ByteReader& file) override;
    bool ReadText(ConversationTextReader& file) override;
    void WriteBinary(std::vector<uint8_t>& file) const override;
    void WriteText(std::string& file) const override;

    // The ids of the answer entries, in file order.
    std::vector<uint32_t> answers;
};

// A line for type 0, a choice for type 1, nothing for any other type.
std::unique_ptr<ConversationLine> MakeConversationEntry(int32_t type);

// The program-wide counter that gives entries built without an id their id;
// it starts at 1. Raising keeps it above every id added to a conversation.
uint32_t NextEntryId();
void RaiseEntryCounterAbove(uint32_t id);
// Back to 1, for tests that start from a fresh program.
void ResetEntryCounter();

}  // namespace velquin
