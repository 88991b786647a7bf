/*
 * Lays a conversation out as bytes in one SaveBuffer, with each count ahead of what it counts,
 * while the entries supply their own bytes through WriteBinary. Both limits are checked before the
 * first byte is written, which keeps the later casts to one byte from losing bits.
 */
#include "tools/conversation/conversation_file_writer.h"

#include <algorithm>

#include "program/core/saved_file.h"

namespace velquin::tools {
namespace {

constexpr size_t kLongestString = 255;

// The header's and the speakers' strings are stored plain.
void AppendString(SaveBuffer& file, const std::string& text) {
    // The length is one byte, and the same cut length drives the copy, so the two agree: a text of
    // 300 bytes is stored as 255 and its first 255 bytes.
    const uint8_t length = static_cast<uint8_t>(std::min(text.size(), kLongestString));
    file.Bytes(&length, 1);
    file.Bytes(text.data(), length);
}

void AppendByte(SaveBuffer& file, uint8_t byte) {
    file.Bytes(&byte, 1);
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeConversationFile(const Conversation& conversation,
                                                           std::string& error) {
    const SpeakerTable& speakers = conversation.Speakers();
    if (speakers.Count() > kMostConversationSpeakers) {
        error = "more than " + std::to_string(kMostConversationSpeakers) + " speakers";
        return std::nullopt;
    }
    if (conversation.Entries().size() > kMostConversationEntries) {
        error = "more than " + std::to_string(kMostConversationEntries) + " entries";
        return std::nullopt;
    }
    SaveBuffer file;
    // The size of 4 leaves out the literal's closing zero.
    file.Bytes("conv", 4);
    AppendByte(file, kConversationFileVersion);
    AppendString(file, conversation.pluginName);
    AppendString(file, conversation.startFunction);
    AppendByte(file, static_cast<uint8_t>(speakers.Count()));
    // SpeakerPosition in conversation_source.cpp counts through this same table to find an entry's
    // speaker, so the order written here must stay that of the table.
    for (const auto& [id, speaker] : speakers.Speakers()) {
        file.U32(id);
        AppendString(file, speaker->GetName());
        AppendString(file, speaker->FacePicture());
        AppendByte(file, speaker->ShowName() ? 1 : 0);
    }
    // With the most entries allowed, 254, this is 255 and just fits; 255 entries would wrap to 0.
    AppendByte(file, static_cast<uint8_t>(conversation.Entries().size() + 1));
    std::vector<uint8_t> entries;
    for (const auto& [id, entry] : conversation.Entries()) {
        entry->WriteBinary(entries);
    }
    file.Bytes(entries.data(), entries.size());
    // The span does not own its bytes and file ends with this function, so they are copied out.
    const std::span<const uint8_t> contents = file.Contents();
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

}  // namespace velquin::tools
