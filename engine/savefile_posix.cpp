// The system calls of a save on Linux: open, write, fsync, close, rename;
// the open of a file to read, and the size of an open file.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/savefile.h"

namespace {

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
};

}  // namespace

SaveSteps& systemSaveSteps() {
    static PosixSaveSteps steps;
    return steps;
}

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
