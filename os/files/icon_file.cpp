/*
 * Picks the widest usable picture out of an icon file and returns it as an SDL surface. The file
 * is read into memory first; its directory is then walked, and each entry's offset and size go to
 * the decoder, which answers null for a picture it cannot use.
 */
#include "os/files/icon_file.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "os/files/game_files.h"

namespace os {
namespace {

constexpr size_t kMaxIconFile = 1 << 20;

// Builds the number from its highest byte down: the bytes 20 01 give 0x0120 = 288. Bounds are not
// checked here, so callers compare with data.size() first.
uint32_t ReadLe(const std::vector<uint8_t>& data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | data[at + i];
    }
    return value;
}

std::vector<uint8_t> ReadWholeFile(const char* gameName) {
    std::vector<uint8_t> data;
    FILE* file = OpenGameFile(gameName, "rb");
    if (file == nullptr) {
        return data;
    }
    uint8_t buffer[4096];
    size_t got;
    // A file longer than the limit is cut short; a picture reaching past the cut fails the bounds
    // test in DecodeDib.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && data.size() < kMaxIconFile) {
        data.insert(data.end(), buffer, buffer + got);
    }
    std::fclose(file);
    return data;
}

// One 32-bit bottom-up DIB picture at `offset` of `size` bytes, as an SDL surface.
SDL_Surface* DecodeDib(const std::vector<uint8_t>& data, size_t offset, size_t size) {
    // The order matters: the header fields lie in the first 40 bytes, so they may be read only
    // once these are known to exist.
    if (size < 40 || offset + size > data.size() || ReadLe(data, offset + 14, 2) != 32) {
        return nullptr;
    }
    auto width = static_cast<int32_t>(ReadLe(data, offset + 4, 4));
    auto height = static_cast<int32_t>(ReadLe(data, offset + 8, 4)) / 2;  // colour + mask
    size_t header = ReadLe(data, offset, 4);
    // A 32 x 32 picture with a 40-byte header needs 40 + 32 * 32 * 4 = 4136 bytes. The mask is
    // neither required nor read.
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || header < 40 ||
        header + static_cast<size_t>(width) * height * 4 > size) {
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    const uint8_t* rows = data.data() + offset + header;
    for (int y = 0; y < height; ++y) {
        // With a height of 32, y = 0 takes stored row 31.
        const uint8_t* source = rows + static_cast<size_t>(height - 1 - y) * width * 4;
        SDL_memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, source,
                   static_cast<size_t>(width) * 4);
    }
    return surface;
}

}  // namespace

SDL_Surface* LoadIconFile(const char* gameName) {
    std::vector<uint8_t> data = ReadWholeFile(gameName);
    if (data.size() < 6 || ReadLe(data, 0, 2) != 0 || ReadLe(data, 2, 2) != 1) {
        return nullptr;
    }
    size_t count = ReadLe(data, 4, 2);
    SDL_Surface* best = nullptr;
    // The second entry starts at 6 + 16 = 22; the size test ends the walk when the count promises
    // more entries than the file holds.
    for (size_t i = 0; i < count && 6 + (i + 1) * 16 <= data.size(); ++i) {
        size_t entry = 6 + i * 16;
        SDL_Surface* picture =
            DecodeDib(data, ReadLe(data, entry + 12, 4), ReadLe(data, entry + 8, 4));
        // On equal widths the earlier picture stays. SDL_FreeSurface ignores null, so neither
        // branch needs a test.
        if (picture != nullptr && (best == nullptr || picture->w > best->w)) {
            SDL_FreeSurface(best);
            best = picture;
        } else {
            SDL_FreeSurface(picture);
        }
    }
    return best;
}

}  // namespace os
