/*
 * Measures the file by seeking to its end, then reads it whole into a vector of that size; the
 * owning pointer closes it on every return.
 */
#include "program/core/file_bytes.h"

#include <cstdio>
#include <memory>

#include "os/files/game_files.h"

namespace velquin {

std::optional<std::vector<uint8_t>> ReadGameFileBytes(std::string_view name) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(os::OpenGameFile(name, "rb"), &std::fclose);
    if (file == nullptr || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const long length = std::ftell(file.get());
    // Checked before the vector is allocated; a negative length means ftell failed.
    if (length < 0 || length > kMaxDataFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // An empty file reads 0 of 0 bytes and yields an empty vector, not nullopt.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace velquin
