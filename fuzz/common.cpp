/*
 * Gives a fuzz run a throwaway folder, moves bytes to and from files, and aborts on failure.
 * enterPrivateDir must come first, since relative paths then resolve inside the folder whose name
 * privateDir keeps for the exit handler.
 */
#include "common.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {
std::string privateDir;

void removePrivateDir() {
    if (privateDir.empty()) return;
    // Leaves the folder before deleting it; if that fails, nothing is removed.
    if (chdir("/") != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(privateDir, ignored);
    privateDir.clear();
}
}  // namespace

void enterPrivateDir() {
    if (!privateDir.empty()) return;
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantrel-fuzz-XXXXXX";
    char* made = mkdtemp(&pattern[0]);
    if (!made || chdir(made) != 0) {
        std::perror("vantrel fuzz: private working directory");
        std::abort();
    }
    privateDir = made;
    std::atexit(removePrivateDir);
}

void writeInput(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file) fail("cannot write the input file");
    // An empty input skips fwrite and still leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) fail("short write of the input file");
    std::fclose(file);
}

std::string readWhole(const char* path) {
    std::string bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

void fail(const char* what) {
    std::fprintf(stderr, "vantrel fuzz: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
}  // namespace fuzz
