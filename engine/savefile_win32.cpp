// The system calls of a save on 32-bit Windows: the C runtime's _open,
// _write, _commit and _close, and MoveFileExA, which replaces the old file
// and returns only once the move is on the disk; the open of a file to
// read, and the size of an open file. Built only there.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/savefile.h"

namespace {

class WindowsSaveSteps : public SaveSteps {
public:
    bool mayReplace(const char* path) override {
        // A file whose read-only attribute is set refuses writing (mode 2).
        if (::_access(path, 2) == 0 || errno == ENOENT) return true;
        if (errno == EACCES) {
            reason_ = "read-only";
            return false;
        }
        return failedRuntime();
    }
    bool resolve(const char* path, std::string* target) override {
        // The game's files are no links here.
        *target = path;
        return true;
    }
    bool create(const char* temp, const char* target, int* handle) override {
        (void)target;  // new files get the folder's permissions
        if (::_unlink(temp) != 0 && errno != ENOENT) return failedRuntime();
        int fd = ::_open(temp, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0) return failedRuntime();
        *handle = fd;
        return true;
    }
    bool write(int handle, const unsigned char* data, size_t size, size_t* written) override {
        int n = ::_write(handle, data, static_cast<unsigned>(size));
        if (n < 0) return failedRuntime();
        *written = static_cast<size_t>(n);
        return true;
    }
    bool flush(int handle) override { return ::_commit(handle) == 0 || failedRuntime(); }
    bool close(int handle) override { return ::_close(handle) == 0 || failedRuntime(); }
    bool rename(const char* from, const char* to) override {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        return failedSystem();
    }
    void remove(const char* path) override { ::_unlink(path); }
    std::string reason() const override { return reason_; }

private:
    std::string reason_;
    bool failedRuntime() {
        reason_ = std::strerror(errno);
        return false;
    }
    bool failedSystem() {
        const DWORD code = GetLastError();
        char text[256];
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text, sizeof text, nullptr);
        // The system's text ends in a line break and often a full stop.
        while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.'))
            --length;
        if (length == 0) {
            std::snprintf(text, sizeof text, "error %lu", static_cast<unsigned long>(code));
            reason_ = text;
        } else {
            reason_.assign(text, length);
        }
        return false;
    }
};

}  // namespace

SaveSteps& systemSaveSteps() {
    static WindowsSaveSteps steps;
    return steps;
}

FILE* openRegularFile(const char* path, const char* mode, FoundInstead* instead, int* error) {
    *error = 0;
    FILE* file = std::fopen(path, mode);
    if (!file) {
        *error = errno;
        *instead = *error == ENOENT ? FoundInstead::Nothing : FoundInstead::Error;
        return nullptr;
    }
    // A device's name ("con", "nul", "com1" ...) opens like a file, in any
    // folder and with any extension: what was opened is looked at before
    // anything is read from it.
    struct _stat info;
    const int kind = ::_fstat(_fileno(file), &info) == 0 ? (info.st_mode & _S_IFMT) : -1;
    if (kind == _S_IFREG) return file;
    if (kind == -1) {
        *error = errno;
        *instead = FoundInstead::Error;
    } else {
        *instead = kind == _S_IFCHR   ? FoundInstead::Device
                   : kind == _S_IFIFO ? FoundInstead::Fifo
                                      : FoundInstead::Other;
    }
    std::fclose(file);
    return nullptr;
}

// The C runtime's 64-bit positions: its long has 32 bits.
long long fileSize(FILE* file) {
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    const long long size = _ftelli64(file);
    if (_fseeki64(file, 0, SEEK_SET) != 0) return -1;
    return size;
}
#endif
