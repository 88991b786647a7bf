// Whole data files in memory, and bounds-checked little-endian reading of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velquin {

// The largest data file the readers take in.
inline constexpr int64_t kMaxDataFileBytes = int64_t{256} << 20;

// The bytes of a game file, read with one read; nothing when it cannot be
// opened or read, or is larger than kMaxDataFileBytes.
std::optional<std::vector<uint8_t>> ReadGameFileBytes(std::string_view name);

// Reads little-endian values from a byte span. A read that would pass the end
// fails, leaves the position where it was and makes every later read fail too,
// so a parser can check once at the end. FailedAt names the byte where the
// first failure happened, for diagnostics.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    size_t Position() const { return position_; }
    // Where the first failed read, or the field first refused, begins.
    size_t FailedAt() const { return failedAt_; }
    // Fails every later read, as reading past the end does: for a field at
    // `at` whose value the parser refuses. Returns false, for the parser to pass on.
    bool Refuse(size_t at) {
        if (ok_) {
            failedAt_ = at;
        }
        ok_ = false;
        return false;
    }
    size_t Remaining() const { return ok_ ? bytes_.size() - position_ : 0; }

    bool Seek(uint64_t position) {
        if (!ok_ || position > bytes_.size()) {
            return Fail();
        }
        position_ = static_cast<size_t>(position);
        return true;
    }
    bool Skip(uint64_t count) { return Seek(position_ + count); }

    uint16_t U16() { return static_cast<uint16_t>(Value(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Value(4)); }
    float F32() {
        uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The next `count` bytes; empty (and failed) when fewer remain.
    std::span<const uint8_t> Bytes(uint64_t count) {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        std::span<const uint8_t> result = bytes_.subspan(position_, static_cast<size_t>(count));
        position_ += static_cast<size_t>(count);
        return result;
    }

  private:
    bool Fail() { return Refuse(position_); }
    uint64_t Value(int size) {
        std::span<const uint8_t> raw = Bytes(static_cast<uint64_t>(size));
        uint64_t value = 0;
        for (size_t i = raw.size(); i-- > 0;) {
            value = value << 8 | raw[i];
        }
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
    size_t failedAt_ = 0;
};

}  // namespace velquin
