/*
 * Prints a conversation as indented text: a header, the speakers, then the entries, in the order
 * its tables iterate. Text taken from the conversation goes through Quoted, which keeps line
 * breaks inside a string from breaking the layout. References are looked up as they are printed,
 * and one that matches nothing is marked, not refused, so an incomplete graph still dumps to its
 * end.
 */
#include "tools/conversation/conversation_dump.h"

#include "tools/command_line/text_fields.h"

namespace velquin::tools {
namespace {

// An id that FindEntry does not know is kept and marked, as in "7 (no entry)". This also holds for
// 0 when no entry has that id.
std::string EntryId(const Conversation& conversation, uint32_t id) {
    return std::to_string(id) + (conversation.FindEntry(id) == nullptr ? " (no entry)" : "");
}

// An entry names its speaker by position in the table, not by id. When no speaker is found there
// the position still shows: a source with two speakers stores 2 for nobody, printed as "2 (none)".
std::string SpeakerField(const Conversation& conversation, uint32_t position) {
    const ConversationSpeaker* speaker = conversation.Speakers().GetByIndex(position);
    return std::to_string(position) + " " +
           (speaker == nullptr ? std::string("(none)") : Quoted(speaker->GetName()));
}

std::string FormatSpeakers(const SpeakerTable& speakers) {
    std::string text = "speakers: " + std::to_string(speakers.Count()) + "\n";
    uint32_t position = 0;
    for (const auto& [id, speaker] : speakers.Speakers()) {
        // Position and id are both printed because they differ: speakers with the ids 10 and 20
        // stand at 0 and 1, and the entries' speaker fields show the position.
        text += "  " + std::to_string(position++) + ": id " + std::to_string(id) + " " +
                Quoted(speaker->GetName()) + ", " +
                (speaker->FacePicture().empty() ? std::string("no face")
                                                : "face " + Quoted(speaker->FacePicture())) +
                ", name " + (speaker->ShowName() ? "shown" : "hidden") + "\n";
    }
    return text;
}

// Gives one line such as "answers: 3, 5 (no entry)", or "answers: none" for an empty list.
std::string FormatAnswers(const Conversation& conversation, const ConversationChoice& choice) {
    std::string text = "    answers:";
    if (choice.answers.empty()) {
        text += " none";
    }
    for (size_t i = 0; i < choice.answers.size(); ++i) {
        text += (i == 0 ? " " : ", ") + EntryId(conversation, choice.answers[i]);
    }
    return text + "\n";
}

std::string FormatEntry(const Conversation& conversation, const ConversationLine& entry) {
    std::string text = std::string("  ") + (entry.IsChoice() ? "choice " : "line ") +
                       std::to_string(entry.id) + (entry.enabled ? ", enabled" : ", disabled") +
                       "\n";
    text += "    speaker: " + SpeakerField(conversation, entry.speaker) + "\n";
    text += "    text: " + Quoted(entry.GetText()) + "\n";
    text += "    on show: " + Quoted(entry.GetShowFunction()) + "\n";
    text += "    on leave: " + Quoted(entry.GetLeaveFunction()) + "\n";
    text += "    next: " + EntryId(conversation, entry.nextId) + "\n";
    if (entry.IsChoice()) {
        // The cast is unchecked: it relies on IsChoice() being true only for a ConversationChoice.
        text += FormatAnswers(conversation, static_cast<const ConversationChoice&>(entry));
    }
    return text;
}

}  // namespace

std::string FormatConversation(const Conversation& conversation, std::string_view form) {
    std::string text = "conversation: " + std::string(form) + "\n";
    text +=
        "plug-in: " +
        (conversation.pluginName.empty() ? std::string("none") : Quoted(conversation.pluginName)) +
        "\n";
    text += "start function: " + Quoted(conversation.startFunction) + "\n";
    text += FormatSpeakers(conversation.Speakers());
    text += "entries: " + std::to_string(conversation.Entries().size()) + "\n";
    for (const auto& [id, entry] : conversation.Entries()) {
        text += FormatEntry(conversation, *entry);
    }
    return text;
}

}  // namespace velquin::tools
