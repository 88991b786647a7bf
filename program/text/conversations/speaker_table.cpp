/*
 * Issues speaker ids from one counter shared by all tables, so clearing or destroying a table does
 * not bring its ids back. Lookups hand out plain pointers to speakers the table owns, which die
 * with Clear or with the table. A speaker holds its face and a use of the sprite cache as a pair:
 * both are set or both are null.
 */
#include "program/text/conversations/speaker_table.h"

#include <iterator>

#include "program/platform/sprites/sprite_cache.h"

namespace velquin {

namespace {
uint32_t speakerCounter = 1;
}  // namespace

void ResetSpeakerCounter() {
    speakerCounter = 1;
}

ConversationSpeaker::ConversationSpeaker(uint32_t id, std::string_view name, bool showName,
                                         std::string_view facePicture)
    : showName_(showName), facePicture_(facePicture), name_(name), id_(id) {}

ConversationSpeaker::~ConversationSpeaker() {
    ReleaseFace();
}

void ConversationSpeaker::TakeFace(Surface* face) {
    ReleaseFace();
    if (face != nullptr) {
        face_ = face;
        cache_ = AcquireSpriteCache(nullptr);
    }
}

void ConversationSpeaker::ReleaseFace() {
    if (face_ == nullptr) {
        return;
    }
    // The image goes back first, while this speaker's own use still holds the cache.
    cache_->ReleaseImage(face_);
    ReleaseSpriteCache();
    face_ = nullptr;
    cache_ = nullptr;
}

int32_t SpeakerTable::AddSpeaker(std::string_view name) {
    const uint32_t id = speakerCounter++;
    speakers_.try_emplace(id, std::make_unique<ConversationSpeaker>(id, name, false, ""));
    return static_cast<int32_t>(speakerCounter);
}

uint32_t SpeakerTable::AddSpeakerWithId(uint32_t id, std::string_view name, bool showName,
                                        std::string_view facePicture) {
    if (!speakers_.contains(id)) {
        speakers_.emplace(id,
                          std::make_unique<ConversationSpeaker>(id, name, showName, facePicture));
    }
    // Lifts the counter past the given id, whether or not it was taken: with the counter at 3, id
    // 7 makes it 8 and id 2 leaves it at 3.
    if (id >= speakerCounter) {
        speakerCounter = id + 1;
    }
    return id;
}

ConversationSpeaker* SpeakerTable::GetByIndex(uint32_t index) const {
    if (index >= speakers_.size()) {
        return nullptr;
    }
    // Walks the map from its start, so the cost grows with the index.
    return std::next(speakers_.begin(), index)->second.get();
}

ConversationSpeaker* SpeakerTable::FindById(uint32_t id) const {
    auto found = speakers_.find(id);
    return found == speakers_.end() ? nullptr : found->second.get();
}

}  // namespace velquin
