#include "program/text/conversations/tag_substitution.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "plugins/include/game_object.h"
#include "plugins/include/messages.h"
#include "plugins/include/player_data.h"
#include "program/core/program_state.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

struct GenderedTag {
    std::string_view name;
    std::string_view male;
    std::string_view female;
};

constexpr std::array<GenderedTag, 6> kGenderedTags = {{
    {"BOYGIRL", "boy", "girl"},
    {"MISTERMISS", "Mister", "Miss"},
    {"MANWOMAN", "man", "woman"},
    {"HESHE", "he", "she"},
    {"HIMHER", "him", "her"},
    {"GENTLEMANLADY", "gentleman", "lady"},
}};
constexpr std::string_view kSpeakerTag = "SPEAKER";
// The settings holding the party members' names, by character index.
constexpr std::array<const char*, 4> kNameSettings = {"ThaelName", "KoplioName", "QuessaName",
                                                      "CassiaName"};
constexpr std::string_view kStranger = "stranger";

// The speaker's character index; none unless the speaker is a player object
// with a whole player block. The class is compared as the object table
// compares class names: exactly.
std::optional<int32_t> SpeakerCharacter() {
    const uint32_t speaker = Program().speaker;
    const GameObject* record = services::GetGameObject(speaker);
    if (record == nullptr || record->privateData == nullptr ||
        record->privateSize < sizeof(PlayerData)) {
        return std::nullopt;
    }
    const char* className = services::GetObjectClassName(speaker);
    if (className == nullptr || std::strcmp(className, msg::kPlayerClass) != 0) {
        return std::nullopt;
    }
    return static_cast<const PlayerData*>(record->privateData)->character;
}

std::string_view TextOrNothing(const char* text) {
    return text != nullptr ? text : "";
}

std::string_view SpeakerName(int32_t character) {
    if (character < 0 || character >= static_cast<int32_t>(kNameSettings.size())) {
        return kStranger;
    }
    return TextOrNothing(services::GetStringVariable(kSettingsScope, kNameSettings[character]));
}

// A tag's name, upper-cased and 0-terminated for the variable look-up.
class TagName {
  public:
    explicit TagName(std::string_view raw) : length_(raw.size()) {
        std::transform(raw.begin(), raw.end(), chars_.begin(), [](char character) {
            return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                        : character;
        });
    }
    std::string_view View() const { return {chars_.data(), length_}; }
    const char* Text() const { return chars_.data(); }

  private:
    std::array<char, kLongestTagName + 1> chars_{};
    size_t length_;
};

// What a tag gives: nothing when it names nothing.
std::string_view TagWords(const TagName& name, int32_t character) {
    if (name.View().empty()) {
        return "%";
    }
    const bool male = character == 0 || character == 1;
    for (const GenderedTag& tag : kGenderedTags) {
        if (tag.name == name.View()) {
            return male ? tag.male : tag.female;
        }
    }
    if (name.View() == kSpeakerTag) {
        return SpeakerName(character);
    }
    return TextOrNothing(services::GetStringVariable(kGameScope, name.Text()));
}

// The result of one substitution, cut at its 254 characters.
class TaggedText {
  public:
    void Append(std::string_view words) {
        const size_t taken = std::min(words.size(), kCapacity - length_);
        std::memcpy(chars_.data() + length_, words.data(), taken);
        length_ += taken;
    }
    bool Full() const { return length_ == kCapacity; }
    void CopyTo(char* text) const {
        std::memcpy(text, chars_.data(), length_);
        text[length_] = '\0';
    }

  private:
    static constexpr size_t kCapacity = kTaggedTextSize - 1;
    std::array<char, kCapacity> chars_{};
    size_t length_ = 0;
};

}  // namespace

void SetSpeaker(uint32_t object) {
    Program().speaker = object;
}

uint32_t GetSpeaker() {
    return Program().speaker;
}

// A '%' opens a tag that runs to the next '%' or to the end of the text; the
// walk goes on after its closing '%'.
char* SubstituteTextTags(char* text) {
    const std::optional<int32_t> character = text != nullptr ? SpeakerCharacter() : std::nullopt;
    if (!character) {
        return text;
    }
    const std::string_view source(text);
    TaggedText result;
    size_t index = 0;
    while (index < source.size() && !result.Full()) {
        const size_t opening = std::min(source.find('%', index), source.size());
        result.Append(source.substr(index, opening - index));
        if (opening == source.size()) {
            break;
        }
        const size_t closing = std::min(source.find('%', opening + 1), source.size());
        const std::string_view raw = source.substr(opening + 1, closing - opening - 1);
        if (raw.size() <= kLongestTagName) {
            result.Append(TagWords(TagName(raw), *character));
        }
        index = closing + 1;
    }
    result.CopyTo(text);
    return text;
}

}  // namespace velquin
