// Sprite sets: the frames of one sprite file (".npx"), in sequences of named
// frames, with the time each frame shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/platform/surfaces/surface.h"

namespace velquin {

class Display;
class SpriteCache;

// One sequence of frames. It names its frames but does not own their pictures.
class PictureArray {
  public:
    explicit PictureArray(int32_t count);

    Surface* GetPicture(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(frames_.size()); }
    void SetPicture(Surface* surface, int32_t index);
    // The frame's name, or null for an index outside the array or a name never set.
    const char* GetName(int32_t index) const;
    void SetName(std::string name, int32_t index);
    // Gives every frame back to the cache and clears the entries.
    void ReleasePictures(SpriteCache& cache);

  private:
    bool Holds(int32_t index) const { return index >= 0 && index < GetCount(); }

    std::vector<Surface*> frames_;
    std::vector<std::optional<std::string>> names_;
};

// The sprite file as read: every count and length has been checked against
// the file, and each frame's data lies inside it.
struct NpxFrame {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t planes = 0;
    uint32_t bytesPerLine = 0;
    std::span<const uint8_t> data;
};

struct NpxContents {
    float frameTime = 0;
    std::vector<std::vector<NpxFrame>> sequences;
};

// The 12 header bytes are not checked; nothing for a truncated or inconsistent
// file, with the offset of the field that stopped the reading in `damagedAt`
// when given.
std::optional<NpxContents> ParseNpx(std::span<const uint8_t> file, size_t* damagedAt = nullptr);

// The most pixels the frames of one set may hold together: far above the
// sample game's largest set (82 000) and any sensible game's, far below what
// would exhaust the memory. A larger set is damaged or hostile and is refused.
inline constexpr uint64_t kMaxSpriteSetPixels = uint64_t{64} << 20;

// Why the frame's picture cannot be made (its plane count, its size, or coded
// data too short to fill it), or null when it can. Such frames are not decoded.
const char* FrameRefusal(const NpxFrame& frame);
// The pixels of the frames whose pictures can be made.
uint64_t PixelsToDecode(const NpxContents& contents);

class SpriteSet {
  public:
    SpriteSet() = default;
    ~SpriteSet() { Free(); }
    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    int32_t GetSequenceCount() const { return static_cast<int32_t>(sequences_.size()); }
    int32_t GetFrameCount(int32_t sequence) const;
    Surface* GetFrame(int32_t sequence, int32_t frame) const;
    const char* GetFrameName(int32_t sequence, int32_t frame) const;
    float GetFrameTime() const { return frameTime_; }

    void ReleaseImages(SpriteCache& cache);
    // Deletes the sequences; the frame pictures are not released.
    void Free();

    // False, leaving the set empty, for a file that cannot be opened or is
    // damaged, or whose frames hold more than kMaxSpriteSetPixels. A frame
    // whose picture cannot be made stays null. The display makes the frames,
    // which the caller then owns.
    bool ReadNpx(std::string_view path, Display* display);
    // The cache makes and keeps the frames, each under the key path-name, which
    // is also stored as the frame's name.
    bool ReadNpxCached(std::string_view path, SpriteCache& cache);

  private:
    // Frame names are namePrefix followed by the name in the file.
    template <typename MakePicture>
    bool Read(std::string_view path, std::string_view namePrefix, MakePicture&& makePicture);
    const PictureArray* Sequence(int32_t sequence) const;

    std::vector<std::unique_ptr<PictureArray>> sequences_;
    float frameTime_ = 0;
};

}  // namespace velquin
