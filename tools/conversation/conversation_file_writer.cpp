#include "tools/conversation/conversation_file_writer.h"

#include <algorithm>

namespace velquin::tools {
namespace {

constexpr size_t kLongestString = 255;

void AppendU32(std::vector<uint8_t>& file, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        file.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The header's and the speakers' strings are stored plain.
void AppendString(std::vector<uint8_t>& file, const std::string& text) {
    const size_t length = std::min(text.size(), kLongestString);
    file.push_back(static_cast<uint8_t>(length));
    file.insert(file.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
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
    std::vector<uint8_t> file = {'c', 'o', 'n', 'v', kConversationFileVersion};
    AppendString(file, conversation.pluginName);
    AppendString(file, conversation.startFunction);
    file.push_back(static_cast<uint8_t>(speakers.Count()));
    for (const auto& [id, speaker] : speakers.Speakers()) {
        AppendU32(file, id);
        AppendString(file, speaker->GetName());
        AppendString(file, speaker->FacePicture());
        file.push_back(speaker->ShowName() ? 1 : 0);
    }
    file.push_back(static_cast<uint8_t>(conversation.Entries().size() + 1));
    for (const auto& [id, entry] : conversation.Entries()) {
        entry->WriteBinary(file);
    }
    return file;
}

}  // namespace velquin::tools
