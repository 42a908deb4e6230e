/*
 * Moves the test process into a throwaway folder and back, and offers small file and shell
 * helpers. startDir and currentDir carry the state from enterFreshDataDir to leaveDataDir, so
 * calls should come in pairs: a second enter forgets the first folder. Problems are reported
 * through ADD_FAILURE, which fails the test but lets it run on.
 */
#include "support/testdir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vt {
namespace {
std::string startDir;
std::string currentDir;
}  // namespace

std::string enterFreshDataDir(bool withData) {
    // Recorded only once, so a later call made from inside a temporary folder doesn't change where
    // leaveDataDir returns.
    if (startDir.empty()) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) startDir = buffer;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vantrel-test-XXXXXX";
    char* made = mkdtemp(pattern);
    if (!made) {
        ADD_FAILURE() << "no temporary folder: " << std::strerror(errno);
        return "";
    }
    currentDir = made;
    if (withData && run("cp -r '" VANTREL_DATA_DIR "/.' '" + currentDir + "/'") != 0)
        ADD_FAILURE() << "copying " VANTREL_DATA_DIR " into " << currentDir << " failed";
    if (chdir(currentDir.c_str()) != 0) ADD_FAILURE() << "can't enter " << currentDir << ": " << std::strerror(errno);
    return currentDir;
}

void leaveDataDir() {
    if (!startDir.empty() && chdir(startDir.c_str()) != 0)
        ADD_FAILURE() << "can't go back to " << startDir << ": " << std::strerror(errno);
    // The prefix test limits the recursive delete to folders named by the pattern above.
    if (!currentDir.empty() && currentDir.rfind("/tmp/vantrel-test-", 0) == 0 &&
        run("rm -rf '" + currentDir + "'") != 0)
        ADD_FAILURE() << "can't remove " << currentDir;
    currentDir.clear();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

int run(const std::string& command) {
    int status = std::system(command.c_str());
    if (status == -1) return -1;
    // system() returns a wait status, not the exit code: a command ending with exit 1 must be
    // unpacked to give 1.
    return WEXITSTATUS(status);
}
}  // namespace vt
