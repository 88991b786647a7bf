/*
 * Reads a sprite file into sequences of named frames, checking the file's whole layout before it
 * makes a picture. Read fetches the bytes, ParseNpx turns them into frames whose data still point
 * into those bytes, the pixel total is checked, and MakeSequence makes the pictures through a
 * callback. ReadNpx's callback decodes through a display, while ReadNpxCached's registers each
 * frame with a SpriteCache. A PictureArray holds plain pointers, so for cached frames
 * ReleaseImages must run before Free, or the set forgets what it has to give back.
 */
#include "program/platform/sprites/sprite_set.h"

#include <algorithm>
#include <limits>
#include <string>

#include "os/system/debug_log.h"
#include "program/core/file_bytes.h"
#include "program/platform/display/display.h"
#include "program/platform/pictures/pcx_reader.h"
#include "program/platform/sprites/sprite_cache.h"

namespace velquin {
namespace {

constexpr size_t kNpxHeaderSize = 12;
// The fields of a frame around its name and data: name length, width, height,
// planes, bytes per line, data size.
constexpr uint64_t kFrameFieldsSize = 24;
// Also the least a sequence can take up, as one without frames consists of its count alone.
constexpr uint64_t kCountSize = 4;

// The fields are read in file order and the reader is asked only once, at the end, whether all
// reads succeeded; no field may be relied on before that. The name is copied, but the data stay a
// view into the file's bytes and are valid only as long as those are.
std::optional<NpxFrame> ParseFrame(ByteReader& reader) {
    NpxFrame frame;
    std::span<const uint8_t> name = reader.Bytes(reader.U32());
    frame.name.assign(name.begin(), name.end());
    frame.width = reader.U32();
    frame.height = reader.U32();
    frame.planes = reader.U32();
    frame.bytesPerLine = reader.U32();
    frame.data = reader.Bytes(reader.U32());
    if (!reader.Ok()) {
        return std::nullopt;
    }
    return frame;
}

// A file field as an int argument; values beyond int's range become -1, which
// every decoder refuses.
int AsInt(uint32_t value) {
    // 2147483647 passes unchanged, while 2147483648 becomes -1.
    return value <= static_cast<uint32_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                           : -1;
}

// One debug-log line naming the file and why it, or a frame of it, was refused.
void LogRefusal(std::string_view path, const std::string& why) {
    // The precision argument is needed because a string_view need not end in a zero byte.
    os::DebugLog("%.*s: %s", static_cast<int>(path.size()), path.data(), why.c_str());
}

// One sequence of the set: every frame named, and made by makePicture unless
// its picture cannot be made.
template <typename MakePicture>
std::unique_ptr<PictureArray> MakeSequence(std::string_view path, std::string_view namePrefix,
                                           const std::vector<NpxFrame>& frames,
                                           MakePicture& makePicture) {
    auto sequence = std::make_unique<PictureArray>(static_cast<int32_t>(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        const NpxFrame& frame = frames[i];
        const auto index = static_cast<int32_t>(i);
        // Serves as the picture's key first and is moved into the sequence only after makePicture
        // has used it.
        std::string name = std::string(namePrefix) + frame.name;
        // A refused frame keeps its index and its name with a null picture, so the frames after it
        // do not shift.
        if (const char* refusal = FrameRefusal(frame)) {
            LogRefusal(path, "frame \"" + frame.name + "\" gives no picture: " + refusal);
        } else {
            sequence->SetPicture(makePicture(frame, name, AsInt(frame.width), AsInt(frame.height),
                                             AsInt(frame.planes), AsInt(frame.bytesPerLine)),
                                 index);
        }
        sequence->SetName(std::move(name), index);
    }
    return sequence;
}

}  // namespace

// A negative count gives an empty array. Both vectors get the same length and are not resized
// later, so Holds, which looks at frames_ alone, guards names_ as well.
PictureArray::PictureArray(int32_t count)
    : frames_(static_cast<size_t>(std::max(count, 0)), nullptr),
      names_(static_cast<size_t>(std::max(count, 0))) {}

Surface* PictureArray::GetPicture(int32_t index) const {
    return Holds(index) ? frames_[static_cast<size_t>(index)] : nullptr;
}

// The pointer that was there before is overwritten without being released.
void PictureArray::SetPicture(Surface* surface, int32_t index) {
    if (Holds(index)) {
        frames_[static_cast<size_t>(index)] = surface;
    }
}

const char* PictureArray::GetName(int32_t index) const {
    if (!Holds(index) || !names_[static_cast<size_t>(index)]) {
        return nullptr;
    }
    // Points into the stored string, so it is valid until the name is set again or the array is
    // destroyed.
    return names_[static_cast<size_t>(index)]->c_str();
}

void PictureArray::SetName(std::string name, int32_t index) {
    if (Holds(index)) {
        names_[static_cast<size_t>(index)] = std::move(name);
    }
}

void PictureArray::ReleasePictures(SpriteCache& cache) {
    for (Surface*& frame : frames_) {
        cache.ReleaseImage(frame);
        // Clearing the pointer keeps a second call from giving the same use back twice, since
        // ReleaseImage ignores null.
        frame = nullptr;
    }
}

namespace {

// A count read just now that the bytes left could hold, at `minBytes` per
// element; a larger one is refused at the count's own offset.
bool CountFits(ByteReader& reader, uint32_t count, uint64_t minBytes) {
    // Dividing avoids a product that might overflow. With 100 bytes left and 24 per frame, 100 /
    // 24 is 4, so a count of 4 passes and 5 is refused. The reader already stands behind the
    // count, hence the step back by its size.
    return reader.Ok() && (count <= reader.Remaining() / minBytes ||
                           reader.Refuse(reader.Position() - kCountSize));
}

std::optional<NpxContents> ParseContents(ByteReader& reader) {
    reader.Skip(kNpxHeaderSize);
    NpxContents contents;
    contents.frameTime = reader.F32();
    const uint32_t sequenceCount = reader.U32();
    // Each sequence needs its count and each frame its fields: counts that the
    // rest of the file cannot hold are refused before anything is allocated.
    if (!CountFits(reader, sequenceCount, kCountSize)) {
        return std::nullopt;
    }
    contents.sequences.resize(sequenceCount);
    for (std::vector<NpxFrame>& sequence : contents.sequences) {
        const uint32_t frameCount = reader.U32();
        if (!CountFits(reader, frameCount, kFrameFieldsSize)) {
            return std::nullopt;
        }
        // The count has just been checked against the bytes left, so a damaged file cannot ask for
        // more than its own size allows.
        sequence.reserve(frameCount);
        for (uint32_t i = 0; i < frameCount; ++i) {
            std::optional<NpxFrame> frame = ParseFrame(reader);
            if (!frame) {
                return std::nullopt;
            }
            sequence.push_back(std::move(*frame));
        }
    }
    // Bytes that follow the last sequence are ignored.
    return contents;
}

}  // namespace

// The result's frame data point into `file`, so the caller must keep those bytes while it uses
// them. On success damagedAt is left untouched.
std::optional<NpxContents> ParseNpx(std::span<const uint8_t> file, size_t* damagedAt) {
    ByteReader reader(file);
    std::optional<NpxContents> contents = ParseContents(reader);
    if (!contents && damagedAt != nullptr) {
        *damagedAt = reader.FailedAt();
    }
    return contents;
}

int32_t SpriteSet::GetFrameCount(int32_t sequence) const {
    const PictureArray* frames = Sequence(sequence);
    return frames != nullptr ? frames->GetCount() : 0;
}

Surface* SpriteSet::GetFrame(int32_t sequence, int32_t frame) const {
    const PictureArray* frames = Sequence(sequence);
    return frames != nullptr ? frames->GetPicture(frame) : nullptr;
}

const char* SpriteSet::GetFrameName(int32_t sequence, int32_t frame) const {
    const PictureArray* frames = Sequence(sequence);
    return frames != nullptr ? frames->GetName(frame) : nullptr;
}

// The one range check behind the frame getters, which turn its null into a count of 0, a null
// picture or a null name.
const PictureArray* SpriteSet::Sequence(int32_t sequence) const {
    if (sequence < 0 || sequence >= GetSequenceCount()) {
        return nullptr;
    }
    return sequences_[static_cast<size_t>(sequence)].get();
}

void SpriteSet::ReleaseImages(SpriteCache& cache) {
    for (const std::unique_ptr<PictureArray>& sequence : sequences_) {
        if (sequence != nullptr) {
            sequence->ReleasePictures(cache);
        }
    }
}

void SpriteSet::Free() {
    sequences_.clear();
}

// The order matters: the data check runs only with 1 or 3 planes and a size that has passed. The
// reasons are string literals, so the returned pointer stays valid.
const char* FrameRefusal(const NpxFrame& frame) {
    if (frame.planes != 1 && frame.planes != 3) {
        return "it has neither 1 nor 3 planes";
    }
    if (!IsSanePictureSize(frame.width, frame.height)) {
        return "it is larger than any picture";
    }
    if (!PcxDataCanFill(frame.width, frame.height, frame.planes, frame.bytesPerLine,
                        frame.data.size())) {
        return "its coded data are too short to fill it";
    }
    return nullptr;
}

uint64_t PixelsToDecode(const NpxContents& contents) {
    uint64_t pixels = 0;
    for (const std::vector<NpxFrame>& frames : contents.sequences) {
        for (const NpxFrame& frame : frames) {
            // The same test as in MakeSequence, so refused frames, which are not decoded, do not
            // count towards the limit.
            if (FrameRefusal(frame) == nullptr) {
                // Widened before multiplying: in 32 bits, 65 536 by 65 536 would come out as 0.
                pixels += uint64_t{frame.width} * frame.height;
            }
        }
    }
    return pixels;
}

template <typename MakePicture>
bool SpriteSet::Read(std::string_view path, std::string_view namePrefix,
                     MakePicture&& makePicture) {
    // Drops the old sequences without releasing their pictures, so a set that is read again must
    // have given its cached frames back first.
    Free();
    // Must live until the last sequence is made, because the frames' data point into it.
    std::optional<std::vector<uint8_t>> file = ReadGameFileBytes(path);
    if (!file) {
        return false;
    }
    std::optional<NpxContents> contents = ParseNpx(*file);
    if (!contents) {
        LogRefusal(path, "a count or length runs past the end of the file");
        return false;
    }
    // Checked before any frame is decoded: a small file can declare huge frames.
    const uint64_t pixels = PixelsToDecode(*contents);
    // Exactly 67 108 864 pixels still pass; one more is refused.
    if (pixels > kMaxSpriteSetPixels) {
        LogRefusal(path, "sprite set refused: its frames hold " + std::to_string(pixels) +
                             " pixels, more than " + std::to_string(kMaxSpriteSetPixels));
        return false;
    }
    // Set only after all checks have passed, so a refused file does not change it.
    frameTime_ = contents->frameTime;
    for (const std::vector<NpxFrame>& frames : contents->sequences) {
        sequences_.push_back(MakeSequence(path, namePrefix, frames, makePicture));
    }
    return true;
}

bool SpriteSet::ReadNpx(std::string_view path, Display* display) {
    return Read(path, "",
                [display](const NpxFrame& frame, const std::string& /*name*/, int width, int height,
                          int planes, int bytesPerLine) -> Surface* {
                    // Without a display the read still succeeds: the frames have their names, but
                    // their pictures stay null.
                    if (display == nullptr) {
                        return nullptr;
                    }
                    return display->CreateSurfaceFromPixels(
                        frame.data.data(), width, height, planes, bytesPerLine, frame.data.size());
                });
}

bool SpriteSet::ReadNpxCached(std::string_view path, SpriteCache& cache) {
    // The frame "Walk1" of "Art\hero.npx" gets the name "Art\hero.npx-Walk1". The set stores it as
    // written, while AddDecodedImage lower-cases it for the cache's own key.
    return Read(path, std::string(path) + "-",
                [&cache](const NpxFrame& frame, const std::string& key, int width, int height,
                         int planes, int bytesPerLine) {
                    return cache.AddDecodedImage(key, frame.data.data(), width, height, planes,
                                                 bytesPerLine, frame.data.size());
                });
}

}  // namespace velquin
