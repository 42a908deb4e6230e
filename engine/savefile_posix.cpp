// The system calls of a save on Linux: open, write, fsync, close, rename;
// the open of a file to read, and the size of an open file.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/savefile.h"

namespace {

FoundInstead kindOf(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFDIR: return FoundInstead::Folder;
    case S_IFIFO: return FoundInstead::Fifo;
    case S_IFCHR:
    case S_IFBLK: return FoundInstead::Device;
    default: return FoundInstead::Other;
    }
}

class PosixSaveSteps : public SaveSteps {
public:
    bool mayReplace(const char* path) override {
        struct stat info;
        if (::stat(path, &info) != 0) return errno == ENOENT || failed();
        // Read-only is the file's own write bits: access() says yes to root
        // whatever they are.
        if ((info.st_mode & 0222) == 0) {
            reason_ = "read-only";
            return false;
        }
        return ::access(path, W_OK) == 0 || failed();
    }
    bool resolve(const char* path, std::string* target) override {
        std::string at = path;
        // Linux itself follows at most 40 links in a path.
        for (int links = 0;; ++links) {
            struct stat info;
            if (::lstat(at.c_str(), &info) != 0) {
                // Not a link: whatever keeps it from being saved is said by
                // the steps that follow, as for any file.
                if (links == 0) break;
                if (errno == ENOENT) return refuse("it is a link to " + at + ", which does not exist");
                return refuse("it is a link to " + at + ", which can't be looked at (" + std::strerror(errno) + ")");
            }
            if (!S_ISLNK(info.st_mode)) {
                if (links == 0 || S_ISREG(info.st_mode)) break;
                return refuse("it is a link to " + at + ", " + insteadOfAFile(kindOf(info.st_mode)));
            }
            if (links == 40) return refuse("it is a link, and its chain of links does not end");
            std::string to;
            if (!readLink(at, &to)) return refuse("its link " + at + " can't be read (" + std::strerror(errno) + ")");
            // A relative link leads on from the folder it stands in.
            const size_t slash = at.find_last_of('/');
            at = to[0] == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
        }
        *target = at;
        return true;
    }
    bool create(const char* temp, const char* target, int* handle) override {
        // The new file takes the old one's permissions (the umask still
        // applies, as it did when that one was made).
        mode_t mode = 0666;
        struct stat old;
        if (::stat(target, &old) == 0) mode = old.st_mode & 0777;
        if (::unlink(temp) != 0 && errno != ENOENT) return failed();
        int fd;
        do {
            fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return failed();
        *handle = fd;
        return true;
    }
    bool write(int handle, const unsigned char* data, size_t size, size_t* written) override {
        ssize_t n;
        do {
            n = ::write(handle, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return failed();
        *written = static_cast<size_t>(n);
        return true;
    }
    bool flush(int handle) override { return ::fsync(handle) == 0 || failed(); }
    bool close(int handle) override { return ::close(handle) == 0 || failed(); }
    bool rename(const char* from, const char* to) override { return std::rename(from, to) == 0 || failed(); }
    void remove(const char* path) override { ::unlink(path); }
    std::string reason() const override { return reason_; }

private:
    std::string reason_;
    bool failed() {
        reason_ = std::strerror(errno);
        return false;
    }
    bool refuse(const std::string& why) {
        reason_ = why;
        return false;
    }
    static bool readLink(const std::string& link, std::string* to) {
        std::vector<char> text(256);
        for (;;) {
            const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
            if (n < 0) return false;
            if (static_cast<size_t>(n) < text.size()) {
                to->assign(text.data(), static_cast<size_t>(n));
                if (!to->empty()) return true;
                errno = ENOENT;  // an empty link leads nowhere
                return false;
            }
            text.resize(text.size() * 2);  // it may have been cut
        }
    }
};

}  // namespace

SaveSteps& systemSaveSteps() {
    static PosixSaveSteps steps;
    return steps;
}

namespace {

// The last call's failure: nothing there, or the system's refusal.
FILE* systemRefused(FoundInstead* instead, int* error) {
    *error = errno;
    *instead = *error == ENOENT ? FoundInstead::Nothing : FoundInstead::Error;
    return nullptr;
}
}  // namespace

FILE* openRegularFile(const char* path, const char* mode, FoundInstead* instead, int* error) {
    *error = 0;
    // What stands there is looked at first, so that a device is not even
    // opened; the open of a FIFO would wait for a writer.
    struct stat info;
    if (::stat(path, &info) != 0) return systemRefused(instead, error);
    if (!S_ISREG(info.st_mode)) {
        *instead = kindOf(info.st_mode);
        return nullptr;
    }
    // It may be replaced in between: the open does not wait, and what it
    // opened is looked at again.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return systemRefused(instead, error);
    FILE* file = nullptr;
    if (::fstat(fd, &info) != 0) {
        systemRefused(instead, error);
    } else if (!S_ISREG(info.st_mode)) {
        *instead = kindOf(info.st_mode);
    } else {
        // Reads wait as usual from here on (on a regular file they never do).
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 || !(file = ::fdopen(fd, mode)))
            systemRefused(instead, error);
    }
    if (!file) ::close(fd);
    return file;
}

// off_t has 64 bits on 32-bit Linux too (the build asks for it).
long long fileSize(FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const long long size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0) return -1;
    return size;
}
#endif
