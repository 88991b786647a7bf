// The binary conversation file: "conv", a version byte, the plug-in and its
// start function (version 5 on), the speakers (version 2 on; faces and the
// show-name flag from version 4), then an entry count N and N - 1 entry
// records. Strings are a length byte and that many bytes; from version 6 on
// the three strings of an entry are stored substituted.
//
// A file that ends early keeps what was read before the end: a count or a
// string length that is not there counts as 0, and a number that is not there
// leaves its field as it was.
#include <algorithm>
#include <cstring>

#include "os/files/game_files.h"
#include "os/system/debug_log.h"
#include "plugins/include/scramble.h"
#include "program/core/file_bytes.h"
#include "program/text/conversations/conversation.h"

namespace velquin {
namespace {

constexpr char kMagic[] = "conv";
constexpr size_t kMagicSize = 4;
constexpr size_t kLongestString = 255;

// The version from which each part of the file is there.
constexpr int32_t kSpeakersSince = 2;
constexpr int32_t kEntryFunctionsSince = 3;
constexpr int32_t kFacesSince = 4;
constexpr int32_t kPluginAndEnabledSince = 5;
constexpr int32_t kSubstitutedSince = 6;

uint8_t ReadByte(ByteReader& file) {
    std::span<const uint8_t> byte = file.Bytes(1);
    return byte.empty() ? 0 : byte[0];
}

void ReadU32(ByteReader& file, uint32_t& field) {
    const uint32_t value = file.U32();
    if (file.Ok()) {
        field = value;
    }
}

void ReadFlag(ByteReader& file, bool& field) {
    const uint8_t value = ReadByte(file);
    if (file.Ok()) {
        field = value != 0;
    }
}

std::string ReadString(ByteReader& file) {
    std::span<const uint8_t> bytes = file.Bytes(ReadByte(file));
    return {bytes.begin(), bytes.end()};
}

std::string ReadEntryString(ByteReader& file, int32_t version) {
    std::string text = ReadString(file);
    if (version >= kSubstitutedSince) {
        ScrambleBytes(text.data(), text.size());
    }
    return text;
}

void AppendU32(std::vector<uint8_t>& file, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        file.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void AppendEntryString(std::vector<uint8_t>& file, const std::string& text) {
    const size_t length = std::min(text.size(), kLongestString);
    file.push_back(static_cast<uint8_t>(length));
    const size_t start = file.size();
    file.insert(file.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    ScrambleBytes(file.data() + start, length);
}

}  // namespace

bool SpeakerTable::ReadBinary(ByteReader& file, int32_t version, std::string_view fileName) {
    const uint8_t count = ReadByte(file);
    for (uint8_t i = 0; i < count && file.Ok(); ++i) {
        const uint32_t id = file.U32();
        if (!file.Ok()) {
            break;
        }
        const std::string name = ReadString(file);
        std::string face;
        bool showName = false;
        if (version >= kFacesSince) {
            face = ReadString(file);
            ReadFlag(file, showName);
        }
        if (!face.empty() && !os::IsPlainName(face)) {
            os::DebugLog("%.*s: speaker %u has no face: \"%s\" is not a plain file name",
                         static_cast<int>(fileName.size()), fileName.data(), id, face.c_str());
            face.clear();
        }
        AddSpeakerWithId(id, name, showName, face);
    }
    return file.Ok();
}

bool ConversationLine::ReadBinary(ByteReader& file) {
    const int32_t version = owner != nullptr ? owner->version : Conversation::kUnreadVersion;
    ReadU32(file, id);
    if (version >= kPluginAndEnabledSince) {
        ReadFlag(file, enabled);
    }
    ReadU32(file, speaker);
    text_ = ReadEntryString(file, version);
    if (version >= kEntryFunctionsSince) {
        showFunction_ = ReadEntryString(file, version);
        leaveFunction_ = ReadEntryString(file, version);
    }
    ReadU32(file, nextId);
    return file.Ok();
}

bool ConversationChoice::ReadBinary(ByteReader& file) {
    ConversationLine::ReadBinary(file);
    const uint8_t count = ReadByte(file);
    for (uint8_t i = 0; i < count; ++i) {
        const uint32_t answer = file.U32();
        if (!file.Ok()) {
            break;
        }
        answers.push_back(answer);
    }
    return file.Ok();
}

void ConversationLine::WriteBinary(std::vector<uint8_t>& file) const {
    AppendU32(file, static_cast<uint32_t>(Type()));
    AppendU32(file, id);
    file.push_back(enabled ? 1 : 0);
    AppendU32(file, speaker);
    AppendEntryString(file, text_);
    AppendEntryString(file, showFunction_);
    AppendEntryString(file, leaveFunction_);
    AppendU32(file, nextId);
}

void ConversationChoice::WriteBinary(std::vector<uint8_t>& file) const {
    ConversationLine::WriteBinary(file);
    const size_t count = std::min(answers.size(), kLongestString);
    file.push_back(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        AppendU32(file, answers[i]);
    }
}

bool Conversation::ReadBinary(std::span<const uint8_t> bytes, std::string_view fileName) {
    ByteReader file(bytes);
    const std::span<const uint8_t> magic = file.Bytes(kMagicSize);
    if (magic.empty() || std::memcmp(magic.data(), kMagic, kMagicSize) != 0) {
        os::DebugLog("%.*s: not a conversation file (it does not start with \"conv\")",
                     static_cast<int>(fileName.size()), fileName.data());
        return false;
    }
    const uint8_t fileVersion = ReadByte(file);
    if (file.Ok()) {
        version = fileVersion;
    }
    if (version >= kPluginAndEnabledSince) {
        pluginName = ReadString(file);
        startFunction = ReadString(file);
    }
    if (version >= kSpeakersSince) {
        speakers_.ReadBinary(file, version, fileName);
    }
    // The count includes one entry more than the file holds.
    const uint8_t count = ReadByte(file);
    for (int i = 1; i < count; ++i) {
        const uint32_t type = file.U32();
        if (!file.Ok()) {
            break;
        }
        std::unique_ptr<ConversationLine> entry = MakeConversationEntry(static_cast<int32_t>(type));
        if (entry == nullptr) {
            continue;
        }
        entry->owner = this;
        entry->ReadBinary(file);
        AddEntry(std::move(entry), false);
    }
    if (!file.Ok()) {
        os::DebugLog("%.*s: ends early at byte %zu; what comes before it is kept",
                     static_cast<int>(fileName.size()), fileName.data(), file.FailedAt());
    }
    return true;
}

}  // namespace velquin
