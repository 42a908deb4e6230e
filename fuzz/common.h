// Shared pieces of the fuzz targets: a private working directory, the input
// written out as the file the reader opens, and the keys the players' runs
// draw from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {
// Creates a private temporary folder and makes it the working directory
// (the readers open fixed relative paths). Removed again at exit.
void enterPrivateDir();
// Writes the bytes as the file at path (relative to the working directory).
void writeInput(const char* path, const uint8_t* data, size_t size);
// The whole file, or an empty string when it is missing.
std::string readWhole(const char* path);
// Reports a broken invariant and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// A small generator for the keys (xorshift, from a seed that is not 0): the
// same input always plays the same way.
struct Keys {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};
}  // namespace fuzz
