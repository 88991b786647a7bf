// Images that plug-ins hold by handle: pictures of the sprite cache, loaded
// from a file or made blank in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "program/world/tables/handle_table.h"

namespace velquin {

class Surface;

struct ImageRecord {
    // Held in the sprite cache; also the record's key there.
    Surface* image = nullptr;
    // The file the image came from; none for an image made in memory.
    std::optional<std::string> name;
    // 1: the record is saved as no entry and does not come back from a load.
    uint8_t notSaved = 0;
};

// Saved form of a record: a file image as u32 length and its name through the
// string substitution (loaded again from the file); otherwise u32 0, then u32
// width and height (both 0 for a record that is not saved), and a blank image
// of that size comes back. Loading holds the sprite cache for the call.
class ImageTable : public HandleTableOf<ImageRecord> {
  public:
    // The largest width or height of a saved blank image.
    static constexpr uint32_t kMaxBlankSide = 1u << 14;

    ~ImageTable() override;

  protected:
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<ImageRecord>& entry) override;
    void SaveEntry(const ImageRecord& entry, SaveBuffer& out) const override;
    // Gives the image back to the sprite cache.
    void DestroyEntry(ImageRecord* entry) override;
};

}  // namespace velquin
