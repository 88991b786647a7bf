/*
 * Reads the readable source of a conversation in three stages. ForEachSectionedLine first feeds
 * headers to OpenSection and keys to SetKey, which collect everything in a Source;
 * CheckIdsAndCounts then compares the sections with each other, and Build fills the Conversation.
 * Holding plain records in between keeps the line numbers for messages and lets an entry name a
 * speaker defined further down. The first fault at any stage ends the work.
 */
#include "tools/conversation/conversation_source.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "os/files/game_files.h"
#include "tools/command_line/text_fields.h"
#include "tools/conversation/conversation_file_writer.h"

namespace velquin::tools {
namespace {

// The file writer stores a length in one byte and cuts longer strings, so refusing them here keeps
// text from being lost silently. SetAnswers uses the same number as its limit on answers.
constexpr size_t kLongestString = 255;

// A refusal: the line it belongs to and why.
using Fault = SourceFault;

// Holds a [speaker] section as written. The line is that of its header, which the messages about
// duplicates and too many speakers point to.
struct SpeakerSource {
    size_t line = 0;
    uint32_t id = 0;
    std::string name;
    std::string face;
    bool showName = false;
};

// Holds a [line] or [choice] section. Keys left out keep these defaults: the entry is enabled, its
// next id is 0 and it has no speaker.
struct EntrySource {
    size_t line = 0;
    bool choice = false;
    uint32_t id = 0;
    // The speaker as written, and its line; empty: nobody.
    std::string speaker;
    size_t speakerLine = 0;
    std::string text;
    std::string onShow;
    std::string onLeave;
    uint32_t next = 0;
    bool enabled = true;
    std::vector<uint32_t> answers;
};

// Everything read so far, in source order. While section is kSpeaker or kEntry, the matching
// vector is not empty and its last element is the one that takes the keys.
struct Source {
    std::string plugin;
    std::string start;
    std::vector<SpeakerSource> speakers;
    std::vector<EntrySource> entries;
    // Which section the keys go to: none yet, the last speaker, the last entry.
    enum class Section { kConversation, kSpeaker, kEntry } section = Section::kConversation;
};

// The text has to be digits only and fit 32 bits: "4294967295" passes, while "4294967296", "-1"
// and "+1" do not.
std::optional<uint32_t> ParseId(std::string_view text) {
    return ParseNumber<uint32_t>(text);
}

std::optional<Fault> SetId(std::string_view value, size_t line, uint32_t& field) {
    return SetNumber(value, line, field);
}

// The spelling is exact, so "Yes" or an empty value is a fault, and field then keeps what it had.
std::optional<Fault> SetFlag(std::string_view value, size_t line, bool& field) {
    if (value != "yes" && value != "no") {
        return Fault{line, "yes or no expected, not \"" + std::string(value) + "\""};
    }
    field = value == "yes";
    return std::nullopt;
}

// The limit counts bytes, not characters, so text with multi-byte characters reaches it sooner. An
// empty value is accepted, and a key given twice keeps its last value.
std::optional<Fault> SetString(std::string_view value, size_t line, std::string& field) {
    if (value.size() > kLongestString) {
        return Fault{line, "longer than 255 bytes"};
    }
    field = value;
    return std::nullopt;
}

// Takes ids separated by blanks. For "3 5", the first round finds the blank at 1, stores 3 and
// leaves " 5"; the next trims that, finds no blank, stores 5 and leaves nothing. An empty value
// gives an empty list.
std::optional<Fault> SetAnswers(std::string_view value, size_t line, std::vector<uint32_t>& field) {
    // A second "answers" line in a section replaces the first one's list; it does not add to it.
    field.clear();
    while (!(value = Trim(value)).empty()) {
        const size_t end = value.find_first_of(" \t");
        uint32_t id = 0;
        if (std::optional<Fault> fault = SetId(value.substr(0, end), line, id)) {
            return fault;
        }
        field.push_back(id);
        value = end == std::string_view::npos ? std::string_view() : value.substr(end);
    }
    if (field.size() > kLongestString) {
        return Fault{line, "more than 255 answers"};
    }
    return std::nullopt;
}

// Takes keys only ahead of the first header, since no header leads back to the conversation's own
// section.
std::optional<Fault> SetConversationKey(Source& source, std::string_view key,
                                        std::string_view value, size_t line) {
    if (key == "plugin") {
        return SetString(value, line, source.plugin);
    }
    if (key == "start") {
        return SetString(value, line, source.start);
    }
    return Fault{line, "unknown key \"" + std::string(key) + "\" (plugin or start expected)"};
}

std::optional<Fault> SetSpeakerKey(SpeakerSource& speaker, std::string_view key,
                                   std::string_view value, size_t line) {
    if (key == "name") {
        return SetString(value, line, speaker.name);
    }
    if (key == "face") {
        // An empty value skips the name check, so "face =" is a way to write that there is no
        // picture.
        if (!value.empty() && !os::IsPlainName(value)) {
            return Fault{line, "the face picture must be a plain file name"};
        }
        return SetString(value, line, speaker.face);
    }
    if (key == "show-name") {
        return SetFlag(value, line, speaker.showName);
    }
    return Fault{line, "unknown speaker key \"" + std::string(key) + "\""};
}

std::optional<Fault> SetEntryKey(EntrySource& entry, std::string_view key, std::string_view value,
                                 size_t line) {
    if (key == "speaker") {
        // The speaker is looked up only in Build, long after this line has been read, so its
        // number is kept for the fault.
        entry.speakerLine = line;
        return SetString(value, line, entry.speaker);
    }
    if (key == "text") {
        return SetString(value, line, entry.text);
    }
    if (key == "on-show") {
        return SetString(value, line, entry.onShow);
    }
    if (key == "on-leave") {
        return SetString(value, line, entry.onLeave);
    }
    if (key == "next") {
        return SetId(value, line, entry.next);
    }
    if (key == "enabled") {
        return SetFlag(value, line, entry.enabled);
    }
    // In a [line] section this test fails, so "answers" ends as an unknown key there.
    if (key == "answers" && entry.choice) {
        return SetAnswers(value, line, entry.answers);
    }
    return Fault{line, "unknown " + std::string(entry.choice ? "choice" : "line") + " key \"" +
                           std::string(key) + "\""};
}

// "[speaker ID]", "[line ID]" or "[choice ID]".
std::optional<Fault> OpenSection(Source& source, std::string_view header, size_t line) {
    // Drops the first and last characters: "[speaker 3]" leaves "speaker 3". The last one is cut
    // unseen and checked for ']' below. For a lone "[" the length wraps to the largest size_t,
    // substr clips it to an empty view, and the header is refused.
    const std::string_view inside = Trim(header.substr(1, header.size() - 2));
    const size_t space = inside.find_first_of(" \t");
    const std::string_view kind = inside.substr(0, space);
    const std::optional<uint32_t> id =
        space == std::string_view::npos ? std::nullopt : ParseId(Trim(inside.substr(space)));
    if (header.back() != ']' || !id || (kind != "speaker" && kind != "line" && kind != "choice")) {
        return Fault{line, "[speaker ID], [line ID] or [choice ID] expected"};
    }
    // The check above has returned when id is empty, so the fallback 0 is not used.
    const uint32_t number = id.value_or(0);
    if (kind == "speaker") {
        // The reference holds only until the vector grows again, so it is not kept past this call;
        // SetKey asks for back() each time.
        SpeakerSource& speaker = source.speakers.emplace_back();
        speaker.line = line;
        speaker.id = number;
        source.section = Source::Section::kSpeaker;
    } else {
        EntrySource& entry = source.entries.emplace_back();
        entry.line = line;
        entry.choice = kind == "choice";
        entry.id = number;
        source.section = Source::Section::kEntry;
    }
    return std::nullopt;
}

// A "key = value" line of the section open.
std::optional<Fault> SetKey(Source& source, std::string_view key, std::string_view value,
                            size_t line) {
    // back() needs a non-empty vector, which holds because OpenSection adds the element before it
    // switches the section.
    switch (source.section) {
        case Source::Section::kSpeaker:
            return SetSpeakerKey(source.speakers.back(), key, value, line);
        case Source::Section::kEntry:
            return SetEntryKey(source.entries.back(), key, value, line);
        default:
            return SetConversationKey(source, key, value, line);
    }
}

std::optional<Fault> CheckIdsAndCounts(const Source& source) {
    std::map<uint32_t, size_t> speakerLines;
    for (const SpeakerSource& speaker : source.speakers) {
        // emplace leaves an existing id alone and returns its element, so at->second is the line
        // of the first definition, for the message.
        if (const auto [at, added] = speakerLines.emplace(speaker.id, speaker.line); !added) {
            return Fault{speaker.line, "speaker " + std::to_string(speaker.id) +
                                           " is already defined at line " +
                                           std::to_string(at->second)};
        }
        // Tested after adding, so the 256th speaker is the first to exceed the limit and the fault
        // carries its line.
        if (speakerLines.size() > kMostConversationSpeakers) {
            return Fault{speaker.line, "more than 255 speakers"};
        }
    }
    std::map<uint32_t, size_t> entryLines;
    for (const EntrySource& entry : source.entries) {
        if (const auto [at, added] = entryLines.emplace(entry.id, entry.line); !added) {
            return Fault{entry.line, "entry " + std::to_string(entry.id) +
                                         " is already defined at line " +
                                         std::to_string(at->second)};
        }
        // The limit is one lower than for speakers because the file stores the entry count plus
        // one in a byte.
        if (entryLines.size() > kMostConversationEntries) {
            return Fault{entry.line, "more than 254 entries"};
        }
    }
    return std::nullopt;
}

// The entry's speaker position in ascending id order: by id when the
// reference is a number, else by a name that only one speaker has; the
// speaker count for nobody.
std::optional<Fault> SpeakerPosition(const Conversation& conversation, const EntrySource& entry,
                                     uint32_t& position) {
    const SpeakerTable& speakers = conversation.Speakers();
    position = speakers.Count();
    if (entry.speaker.empty()) {
        return std::nullopt;
    }
    // Text that reads as a number is taken as an id only, so a speaker named "12" cannot be
    // reached by that name.
    const std::optional<uint32_t> id = ParseId(entry.speaker);
    uint32_t matches = 0;
    uint32_t at = 0;
    // The loop runs to the end even after a match, so that a second speaker with the same name is
    // noticed. With the ids 10, 20 and 30, a reference to "20" matches when at is 1, and that
    // becomes the position.
    for (const auto& [speakerId, speaker] : speakers.Speakers()) {
        if (id ? speakerId == *id : speaker->GetName() == entry.speaker) {
            position = at;
            ++matches;
        }
        ++at;
    }
    if (matches == 0) {
        return Fault{entry.speakerLine, "no speaker " + entry.speaker};
    }
    if (matches > 1) {
        return Fault{entry.speakerLine,
                     "more than one speaker is named " + entry.speaker + ": name it by its id"};
    }
    return std::nullopt;
}

// Fills the conversation from checked records. A speaker reference that cannot be resolved stops
// it midway, with the speakers and the earlier entries already added.
std::optional<Fault> Build(const Source& source, Conversation& conversation) {
    conversation.pluginName = source.plugin;
    conversation.startFunction = source.start;
    // All speakers go in before the first entry, because positions depend on the complete table:
    // adding id 5 after id 10 would move 10 from position 0 to 1.
    for (const SpeakerSource& speaker : source.speakers) {
        conversation.Speakers().AddSpeakerWithId(speaker.id, speaker.name, speaker.showName,
                                                 speaker.face);
    }
    for (const EntrySource& entry : source.entries) {
        std::unique_ptr<ConversationLine> built;
        if (entry.choice) {
            auto choice = std::make_unique<ConversationChoice>();
            // Answers are set while the pointer still has the choice type; built, a pointer to
            // ConversationLine, no longer shows them.
            choice->answers = entry.answers;
            built = std::move(choice);
        } else {
            built = std::make_unique<ConversationLine>();
        }
        uint32_t position = 0;
        if (std::optional<Fault> fault = SpeakerPosition(conversation, entry, position)) {
            return fault;
        }
        built->id = entry.id;
        built->SetText(entry.text, position);
        built->SetShowFunction(entry.onShow);
        built->SetLeaveFunction(entry.onLeave);
        // The id is stored without looking for its entry, so it may name one defined later in the
        // source.
        built->nextId = entry.next;
        built->enabled = entry.enabled;
        conversation.AddEntry(std::move(built), false);
    }
    return std::nullopt;
}

// The id check has to run between reading and building, as SpeakerPosition relies on ids being
// unique: two speakers with one id would look like an ambiguous name.
std::optional<Fault> Parse(std::string_view text, Conversation& conversation) {
    Source source;
    if (std::optional<Fault> fault = ForEachSectionedLine(
            text,
            [&source](std::string_view content, size_t line) {
                return OpenSection(source, content, line);
            },
            [&source](std::string_view key, std::string_view value, size_t line) {
                return SetKey(source, key, value, line);
            })) {
        return fault;
    }
    if (std::optional<Fault> fault = CheckIdsAndCounts(source)) {
        return fault;
    }
    return Build(source, conversation);
}

}  // namespace

// error is set only on failure. Faults in syntax, ids or counts leave conversation untouched, but
// an unresolved speaker is found when it is already partly filled, so a caller should use it only
// after true.
bool ParseConversationSource(std::string_view source, Conversation& conversation,
                             std::string& error) {
    if (std::optional<Fault> fault = Parse(source, conversation)) {
        error = Describe(*fault);
        return false;
    }
    return true;
}

}  // namespace velquin::tools
