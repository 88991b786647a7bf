// A conversation: a graph of entries by id, its speakers, and the plug-in
// whose functions the entries name. Read from a file, binary or text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "program/text/conversations/conversation_line.h"
#include "program/text/conversations/speaker_table.h"

namespace velquin {

class Conversation {
  public:
    static constexpr int32_t kUnreadVersion = 3;

    Conversation() = default;
    ~Conversation() { Clear(); }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // Takes the entry, which is stored under its id unless that id is taken
    // (the earlier entry stays and this one is deleted). With `link` the entry
    // added last leads on to this one.
    void AddEntry(std::unique_ptr<ConversationLine> entry, bool link);
    ConversationLine* FindEntry(uint32_t id) const;
    // Deletes every entry and every speaker.
    void Clear();

    // A name containing ".txt" (in these lower-case letters) is read as a
    // text file, any other as a binary one. False when the file cannot be
    // opened or a binary file's magic differs.
    bool Load(const std::string& fileName);
    static bool IsTextFileName(std::string_view fileName) {
        return fileName.find(".txt") != std::string_view::npos;
    }
    bool LoadText(const std::string& fileName);
    // The readers behind them, on a whole file's bytes; `fileName` names the
    // file in the debug log. A binary file that ends early keeps what was
    // read; a text file that ends early or holds a count it cannot hold is
    // refused and leaves the conversation as it was.
    bool ReadBinary(std::span<const uint8_t> bytes, std::string_view fileName);
    bool ReadText(std::span<const uint8_t> bytes, std::string_view fileName);

    const std::map<uint32_t, std::unique_ptr<ConversationLine>>& Entries() const {
        return entries_;
    }
    SpeakerTable& Speakers() { return speakers_; }
    const SpeakerTable& Speakers() const { return speakers_; }
    uint32_t FirstEntryId() const { return firstId_; }
    uint32_t LastEntryId() const { return lastId_; }

    // The file name of the conversation's plug-in; empty: none.
    std::string pluginName;
    // The export called when the conversation mode enters.
    std::string startFunction;
    // The binary file's version.
    int32_t version = kUnreadVersion;

  private:
    uint32_t firstId_ = 0;
    uint32_t lastId_ = 0;
    std::map<uint32_t, std::unique_ptr<ConversationLine>> entries_;
    SpeakerTable speakers_;
};

}  // namespace velquin
