// Files that are there but can't be read, made in place of a path: for the
// rule that no save replaces a file the game could not read.
#pragma once
#include <string>
#include <vector>

#include "support/testdir.h"

namespace vt {

struct UnreadableFile {
    const char* what;
    std::string make;    // the shell command that makes it
    std::string reason;  // the system's words, as the game says them
};

// A folder of that name (with a file in it) and a link to itself; with
// readError also this process's memory file, which opens but whose reading
// from its start fails (EIO): only readers that read before they ask for
// the size meet that error.
inline std::vector<UnreadableFile> unreadableFiles(const std::string& path, bool readError) {
    const std::string q = "'" + path + "'";
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::vector<UnreadableFile> files = {
        {"a folder", "mkdir " + q + " && echo kept >" + q + "/inside", "Is a directory"},
        {"a link to itself", "ln -s '" + name + "' " + q, "Too many levels of symbolic links"},
    };
    if (readError) files.push_back({"a read error", "ln -s /proc/self/mem " + q, "Input/output error"});
    return files;
}

// The two lines the game says on standard error when it finds such a file
// and then refuses a save of it.
inline std::string readRefusedAndKept(const std::string& path, const std::string& reason) {
    return "Error: " + path + " can't be read (" + reason + ") - it is not used, and no save replaces it.\n" +
           "Error: " + path + " was not saved: it could not be read, and a save would replace what it holds; " +
           "the file is as it was.\n";
}

// Whether what unreadableFiles made is still there as it was (not replaced
// by a file).
inline bool stillUnreadable(const std::string& path) {
    const std::string q = "'" + path + "'";
    return run("test -L " + q + " || test -f " + q + "/inside") == 0;
}

}  // namespace vt
