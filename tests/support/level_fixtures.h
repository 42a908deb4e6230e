// Level files for a test suite, built by the level builder from readable
// descriptions.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <string>

#include "support/testdir.h"

namespace vt {

// Writes each description (name, text) as NAME.txt into a new temporary
// folder and builds NAME.slv next to it. Returns the folder; the caller
// removes it.
template <size_t N>
std::string buildLevelFixtures(const char* const (&fixtures)[N][2]) {
    char pattern[] = "/tmp/vantrel-level-fixtures-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    for (auto& f : fixtures) writeFile(dir + "/" + f[0] + ".txt", f[1]);
    run("python3 '" VANTREL_SOURCE_DIR "/tools/levelbuilder.py' --dir '" + dir + "' > /dev/null");
    return dir;
}

// Copies the levels built in dir into folder (made when missing) as NAME.slv.
template <size_t N>
void copyLevelFixtures(const std::string& dir, const char* const (&fixtures)[N][2], const std::string& folder) {
    run("mkdir -p '" + folder + "'");
    for (auto& f : fixtures) writeFile(folder + "/" + f[0] + ".slv", readFile(dir + "/" + f[0] + ".slv"));
}

}  // namespace vt
