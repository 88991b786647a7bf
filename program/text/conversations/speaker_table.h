// The speakers of one conversation, kept in ascending order of their ids.
// Entries name a speaker by its position in that order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace velquin {

class ByteReader;
class SpriteCache;
class Surface;

class ConversationSpeaker {
  public:
    ConversationSpeaker() = default;
    ConversationSpeaker(uint32_t id, std::string_view name, bool showName,
                        std::string_view facePicture);
    // Gives back the face and the use of the sprite cache it came with.
    ~ConversationSpeaker();
    ConversationSpeaker(const ConversationSpeaker&) = delete;
    ConversationSpeaker& operator=(const ConversationSpeaker&) = delete;

    const std::string& GetName() const { return name_; }
    const std::string& FacePicture() const { return facePicture_; }
    uint32_t Id() const { return id_; }
    bool ShowName() const { return showName_; }

    // The face loaded from the sprite cache on first use; none until then.
    Surface* Face() const { return face_; }
    // Takes over one use of a picture loaded through the program's sprite
    // cache, and holds a use of the cache itself until the face is given back.
    void TakeFace(Surface* face);

  private:
    void ReleaseFace();

    bool showName_ = false;
    Surface* face_ = nullptr;
    SpriteCache* cache_ = nullptr;
    std::string facePicture_;
    std::string name_;
    uint32_t id_ = 0;
};

class SpeakerTable {
  public:
    SpeakerTable() = default;
    SpeakerTable(const SpeakerTable&) = delete;
    SpeakerTable& operator=(const SpeakerTable&) = delete;

    // A speaker with the next value of the program-wide speaker counter as
    // its id; returns the counter's new value.
    int32_t AddSpeaker(std::string_view name);
    // A speaker with these values, unless the id is taken already (the first
    // one keeps it). Returns the id.
    uint32_t AddSpeakerWithId(uint32_t id, std::string_view name, bool showName,
                              std::string_view facePicture);
    // The speaker count and records of a binary file of `version`; a face
    // picture name that is not a plain file name is dropped. False when the
    // file ended within them.
    bool ReadBinary(ByteReader& file, int32_t version, std::string_view fileName);
    // The speaker at position i in ascending id order; null past the end.
    ConversationSpeaker* GetByIndex(uint32_t index) const;
    ConversationSpeaker* FindById(uint32_t id) const;
    uint32_t Count() const { return static_cast<uint32_t>(speakers_.size()); }
    void Clear() { speakers_.clear(); }

    const std::map<uint32_t, std::unique_ptr<ConversationSpeaker>>& Speakers() const {
        return speakers_;
    }

  private:
    std::map<uint32_t, std::unique_ptr<ConversationSpeaker>> speakers_;
};

// Back to 1, for tests that start from a fresh program.
void ResetSpeakerCounter();

}  // namespace velquin
