// Little-endian reading and writing of the world's saved forms in a file.
// Every read reports whether the file held the whole value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace velquin {

bool WriteU32(FILE* file, uint32_t value);
bool WriteBytes(FILE* file, const void* data, size_t length);
// A length, then the text's bytes after the string substitution; the text
// itself is left as it is.
bool WriteScrambledText(FILE* file, std::string_view text);

bool ReadU32(FILE* file, uint32_t& value);
bool ReadBytes(FILE* file, void* data, size_t length);
// `length` bytes into `bytes`, read in pieces, so that a damaged length never
// allocates much more than the file really holds.
bool ReadText(FILE* file, uint32_t length, std::string& bytes);
// A length and the substituted bytes, restored; false when the text would
// hold a zero byte (texts are zero-ended in use).
bool ReadScrambledText(FILE* file, std::string& text);

}  // namespace velquin
