// Every test runs in a fresh temporary working directory laid out like data/.
#pragma once
#include <string>

namespace vt {
// Creates a new temporary folder, copies data/ into it (when withData) and
// makes it the working directory. Returns its path.
std::string enterFreshDataDir(bool withData = true);
// Removes the folder made by the last enterFreshDataDir and goes back to the
// directory the test binary started in.
void leaveDataDir();
// Writes a file of the given bytes (relative to the working directory).
void writeFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when missing.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Runs a shell command (tests only); returns its exit status.
int run(const std::string& command);
}  // namespace vt

// A fixture that gives each test its own fresh data directory.
#include <gtest/gtest.h>
class DataDirTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override { dir = vt::enterFreshDataDir(true); }
    void TearDown() override { vt::leaveDataDir(); }
};
class EmptyDirTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override { dir = vt::enterFreshDataDir(false); }
    void TearDown() override { vt::leaveDataDir(); }
};
