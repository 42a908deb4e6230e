// Files that are there but can't be read, made in place of a path: for the
// rule that no save replaces a file the game could not read.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/testdir.h"

namespace vt {

// A reader that waited on a FIFO would hold the test for ever: while a watch
// lives, a reader found waiting on the FIFO at path after the limit is let
// go (the watch opens the FIFO's other end), and the test fails.
class FifoWatch {
public:
    explicit FifoWatch(const std::string& path, std::chrono::seconds limit = std::chrono::seconds(60))
        : path_(absolute(path)), thread_([this, limit] { watch(limit); }) {}
    ~FifoWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        thread_.join();
        if (released_) ADD_FAILURE() << "a reader waited on the FIFO " << path_;
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    bool released_ = false;
    std::thread thread_;

    static std::string absolute(const std::string& path) {
        char here[4096];
        return path[0] == '/' || !getcwd(here, sizeof here) ? path : std::string(here) + "/" + path;
    }
    void watch(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (woken_.wait_for(lock, limit, [this] { return done_; })) return;
        // Past the limit: every reader that waits now is let go. Opening
        // the writing end fails while nobody waits to read.
        while (!done_) {
            // Only a FIFO counts: the next case may stand at the path by now.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                struct stat info;
                if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) released_ = true;
                ::close(fd);
            }
            woken_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    }
};

struct UnreadableFile {
    const char* what;
    std::string make;                            // the shell command that makes it
    std::string reason;                          // the system's words, as the game says them
    std::shared_ptr<FifoWatch> watch = nullptr;  // for a FIFO
};

// A folder of that name (with a file in it), a link to itself, a FIFO and
// a device (a link to /dev/null); with readError also this process's memory
// file, which opens but whose reading from its start fails (EIO): only
// readers that read before they ask for the size meet that error.
inline std::vector<UnreadableFile> unreadableFiles(const std::string& path, bool readError) {
    const std::string q = "'" + path + "'";
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::vector<UnreadableFile> files = {
        {"a folder", "mkdir " + q + " && echo kept >" + q + "/inside", "Is a directory"},
        {"a link to itself", "ln -s '" + name + "' " + q, "Too many levels of symbolic links"},
        {"a FIFO", "mkfifo " + q, "a FIFO, not a regular file", std::make_shared<FifoWatch>(path)},
        {"a device", "ln -s /dev/null " + q, "a device, not a regular file"},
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

// The ways a save of the file at name (in the working folder) fails: what
// makes it fail, the reason the game gives after "was not saved: ", and what
// undoes it.
struct FailedSave {
    std::string what, make, said, undo;
};
inline std::vector<FailedSave> failedSaves(const std::string& name) {
    std::string temp = name;
    for (char& c : temp)
        if (c == '.') c = '_';
    temp = "~" + temp + ".tmp";
    return {
        {"a read-only file", "chmod 444 " + name, "it may not be replaced (read-only)", "chmod 644 " + name},
        {"a folder where the temporary file goes", "mkdir '" + temp + "' && touch '" + temp + "/in'",
         "creating " + temp + " failed (Is a directory)", "rm -r '" + temp + "'"},
        {"a folder in the file's place", "rm " + name + " && mkdir " + name,
         "it could not be read, and a save would replace what it holds", "rmdir " + name},
    };
}

// Whether what unreadableFiles made is still there as it was (not replaced
// by a file).
inline bool stillUnreadable(const std::string& path) {
    const std::string q = "'" + path + "'";
    return run("test -L " + q + " || test -p " + q + " || test -f " + q + "/inside") == 0;
}

}  // namespace vt
