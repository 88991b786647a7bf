// The 256-colour palette of 8-bit surfaces, shared by use count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace velquin {

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t unused = 0;
};

class Palette {
  public:
    static constexpr int kEntries = 256;
    static constexpr int kBlendTableSize = kEntries * kEntries;

    Palette() = default;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // The first entry of least distance (sum of channel differences); an exact
    // match ends the search.
    uint8_t FindNearestColour(uint8_t red, uint8_t green, uint8_t blue) const;

    // table[i * 256 + j]: the entry nearest to level/256 of entry i plus the rest
    // of entry j. Null when the table cannot be allocated.
    std::unique_ptr<uint8_t[]> BuildBlendTable(int32_t level) const;

    // (Re)builds the palette's own even-mix table.
    void BuildHalfBlendTable();
    const uint8_t* HalfBlendTable() const { return halfBlendTable_.get(); }

    // Surfaces that share the palette. A palette given to a surface must come from
    // new: it deletes itself when its last use is released.
    void AddUse() { ++useCount_; }
    void ReleaseUse();
    int32_t UseCount() const { return useCount_; }

    std::array<PaletteEntry, kEntries> entries{};

  private:
    ~Palette() = default;
    friend struct std::default_delete<Palette>;

    std::unique_ptr<uint8_t[]> halfBlendTable_;
    int32_t useCount_ = 0;
};

}  // namespace velquin
