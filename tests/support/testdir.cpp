#include "support/testdir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vt {
namespace {
std::string startDir;
std::string currentDir;
}  // namespace

std::string enterFreshDataDir(bool withData) {
    if (startDir.empty()) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) startDir = buffer;
    }
    char pattern[] = "/tmp/vantrel-test-XXXXXX";
    char* made = mkdtemp(pattern);
    if (!made) return "";
    currentDir = made;
    if (withData) {
        std::string command = "cp -r '" VANTREL_DATA_DIR "/.' '" + currentDir + "/'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "copying data failed\n");
    }
    if (chdir(currentDir.c_str()) != 0) std::fprintf(stderr, "chdir failed\n");
    return currentDir;
}

void leaveDataDir() {
    if (!startDir.empty() && chdir(startDir.c_str()) != 0) std::fprintf(stderr, "chdir back failed\n");
    if (!currentDir.empty() && currentDir.rfind("/tmp/vantrel-test-", 0) == 0) {
        std::string command = "rm -rf '" + currentDir + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cleanup failed\n");
    }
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
    return WEXITSTATUS(status);
}
}  // namespace vt
