// Writes the program's icon: a .ico file with 32-bit pictures of 16, 32 and
// 48 pixels, drawn here (a gold ring around a green leaf on dark blue).
//
// Usage: make_icon OUTPUT.ico

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/command_line/command_line.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

Rgba IconPixel(int x, int y, int size) {
    double c = (size - 1) / 2.0;
    double dx = (x - c) / c;
    double dy = (y - c) / c;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r > 1.0) {
        return {0, 0, 0, 0};
    }
    if (r > 0.78) {
        return {214, 176, 72, 255};
    }
    // A leaf: two arcs meeting at the top-right and bottom-left.
    double u = (dx - dy) / std::sqrt(2.0);
    double v = (dx + dy) / std::sqrt(2.0);
    if (u * u / 0.45 + v * v / 0.08 < 1.0) {
        return {72, 168, 88, 255};
    }
    return {24, 40, 72, 255};
}

// One picture as the icon format stores it: a bitmap header with doubled
// height, colour rows bottom-up in BGRA, then the 1-bit mask rows.
std::vector<uint8_t> EncodePicture(int size) {
    std::vector<uint8_t> out;
    PutLe(out, 40, 4);
    PutLe(out, size, 4);
    PutLe(out, size * 2, 4);
    PutLe(out, 1, 2);
    PutLe(out, 32, 2);
    for (int i = 0; i < 6; ++i) {
        PutLe(out, 0, 4);
    }
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            Rgba p = IconPixel(x, y, size);
            out.insert(out.end(), {p.b, p.g, p.r, p.a});
        }
    }
    int maskRow = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (IconPixel(x, y, size).a == 0) {
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const velquin::tools::CommandLine line(argc, argv, "make_icon",
                                           "usage: make_icon OUTPUT.ico\n");
    line.ExpectCount(1, 1);
    const int sizes[] = {16, 32, 48};
    std::vector<std::vector<uint8_t>> pictures;
    for (int size : sizes) {
        pictures.push_back(EncodePicture(size));
    }
    std::vector<uint8_t> file;
    PutLe(file, 0, 2);
    PutLe(file, 1, 2);
    PutLe(file, static_cast<uint32_t>(pictures.size()), 2);
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        file.push_back(static_cast<uint8_t>(sizes[i]));
        file.push_back(static_cast<uint8_t>(sizes[i]));
        PutLe(file, 0, 2);
        PutLe(file, 1, 2);
        PutLe(file, 32, 2);
        PutLe(file, static_cast<uint32_t>(pictures[i].size()), 4);
        PutLe(file, offset, 4);
        offset += static_cast<uint32_t>(pictures[i].size());
    }
    for (const auto& picture : pictures) {
        file.insert(file.end(), picture.begin(), picture.end());
    }
    FILE* out = std::fopen(line.Operand(0).c_str(), "wb");
    if (out == nullptr) {
        return 1;
    }
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
