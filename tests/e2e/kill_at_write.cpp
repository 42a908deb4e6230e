// Preloaded into the game (LD_PRELOAD) where no program can trace another
// (qemu's user-mode emulation has no ptrace, so strace can't run there): it
// kills the game with SIGKILL at its first write into the file whose absolute
// path is KILL_AT_WRITE, as strace's fault injection does elsewhere, after
// writing that path into the file KILL_AT_WRITE_MARK.
// Both open and open64 are defined, each as itself: with the 64-bit file
// offsets of 32-bit builds, the headers would make open a name for open64.
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int watched = -1;

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool isWatched(const char* path) {
    const char* want = std::getenv("KILL_AT_WRITE");
    if (!want || !path) return false;
    std::string full = path;
    if (path[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return false;
        full = std::string(cwd) + "/" + path;
    }
    return full == want;
}

int opened(int fd, const char* path) {
    if (fd >= 0 && isWatched(path)) watched = fd;
    return fd;
}

mode_t modeOf(int flags, va_list args) { return (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0; }

using OpenFn = int (*)(const char*, int, ...);

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const OpenFn real = next<OpenFn>("open");
    return opened(real(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const OpenFn real = next<OpenFn>("open64");
    return opened(real(path, flags, mode), path);
}

ssize_t write(int fd, const void* data, size_t size) {
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const WriteFn real = next<WriteFn>("write");
    if (watched >= 0 && fd == watched) {
        const char* mark = std::getenv("KILL_AT_WRITE_MARK");
        static const OpenFn realOpen = next<OpenFn>("open");
        const int file = mark ? realOpen(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        if (file >= 0) {
            const char* path = std::getenv("KILL_AT_WRITE");
            real(file, path, std::strlen(path));
            ::close(file);
        }
        raise(SIGKILL);
    }
    return real(fd, data, size);
}

int close(int fd) {
    if (fd == watched) watched = -1;
    using CloseFn = int (*)(int);
    static const CloseFn real = next<CloseFn>("close");
    return real(fd);
}
}
