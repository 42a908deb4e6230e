// The save and read rules of every file the game writes (savefile.h); the
// system calls are in savefile_posix.cpp and savefile_win32.cpp.
#include "engine/savefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <set>

namespace {

// The files found unreadable, by the one spelling of the path they were
// read with.
std::set<std::string>& unreadableFiles() {
    static std::set<std::string> files;
    return files;
}

void noteUnreadable(const char* path, const std::string& reason) {
    if (!unreadableFiles().insert(pathSpelling(path)).second) return;  // said already
    std::fprintf(stderr, "Error: %s can't be read (%s) - it is not used, and no save replaces it.\n", path,
                 reason.c_str());
}

void noteReadable(const char* path) { unreadableFiles().erase(pathSpelling(path)); }

bool foundUnreadable(const std::string& path) { return unreadableFiles().count(pathSpelling(path.c_str())) != 0; }

const char* const WouldReplaceUnread = "could not be read, and a save would replace what it holds";

bool notSaved(const char* path, const std::string& why) {
    std::fprintf(stderr, "Error: %s was not saved: %s; the file is as it was.\n", path, why.c_str());
    return false;
}

std::string failed(const std::string& step, const std::string& reason) { return step + " (" + reason + ")"; }

// A write call is given at most this much, so that its count fits every
// system's type for it.
const size_t LargestWrite = size_t(1) << 30;

}  // namespace

std::string saveTempPath(const char* path) {
    const std::string whole(path);
    const size_t slash = whole.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = whole.substr(nameStart);
    std::replace(name.begin(), name.end(), '.', '_');
    return whole.substr(0, nameStart) + "~" + name + ".tmp";
}

std::string pathSpelling(const char* path) {
    const std::string whole(path);
    std::string spelled = !whole.empty() && whole[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        const std::string part = whole.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!spelled.empty() && spelled.back() != '/') spelled += '/';
            spelled += part;
        }
        start = end + 1;
    }
    return spelled.empty() ? "." : spelled;
}

bool saveWhole(const char* path, const void* data, size_t size) {
    return saveWhole(systemSaveSteps(), path, data, size);
}

bool saveWhole(SaveSteps& steps, const char* path, const void* data, size_t size) {
    if (foundUnreadable(path)) return notSaved(path, std::string("it ") + WouldReplaceUnread);
    // Through a link: its file is the one replaced, and may have been read by
    // its own name.
    std::string target;
    if (!steps.resolve(path, &target)) return notSaved(path, steps.reason());
    if (foundUnreadable(target)) return notSaved(path, "it is a link to " + target + ", which " + WouldReplaceUnread);
    if (!steps.mayReplace(target.c_str())) return notSaved(path, failed("it may not be replaced", steps.reason()));
    const std::string temp = saveTempPath(target.c_str());
    int handle = -1;
    if (!steps.create(temp.c_str(), target.c_str(), &handle))
        return notSaved(path, failed("creating " + temp + " failed", steps.reason()));

    // From here on a failure removes the temporary file; the reason is taken
    // (abandon's argument) before the clean-up calls can change it.
    auto abandon = [&](const std::string& step, bool open, const std::string& reason) {
        if (open) steps.close(handle);
        steps.remove(temp.c_str());
        return notSaved(path, failed(step, reason));
    };
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t left = size;
    while (left > 0) {
        size_t written = 0;
        if (!steps.write(handle, bytes, std::min(left, LargestWrite), &written))
            return abandon("writing " + temp + " failed", true, steps.reason());
        // A call that writes nothing would be made for ever.
        if (written == 0 || written > left) return abandon("writing " + temp + " failed", true, "nothing was written");
        bytes += written;
        left -= written;
    }
    if (!steps.flush(handle)) return abandon("flushing " + temp + " to the disk failed", true, steps.reason());
    if (!steps.close(handle)) return abandon("closing " + temp + " failed", false, steps.reason());
    if (!steps.rename(temp.c_str(), target.c_str()))
        return abandon("putting " + temp + " in its place failed", false, steps.reason());
    return true;
}

const char* insteadOfAFile(FoundInstead instead) {
    switch (instead) {
    case FoundInstead::Folder: return "a folder";
    case FoundInstead::Fifo: return "a FIFO, not a regular file";
    case FoundInstead::Device: return "a device, not a regular file";
    default: return "not a regular file";
    }
}

FILE* openToRead(const char* path, const char* mode, ReadOutcome* outcome) {
    FoundInstead instead = FoundInstead::Nothing;
    int error = 0;
    FILE* file = openRegularFile(path, mode, &instead, &error);
    ReadOutcome found = ReadOutcome::Opened;
    if (!file) {
        found = instead == FoundInstead::Nothing ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        switch (instead) {
        case FoundInstead::Nothing: noteReadable(path); break;
        case FoundInstead::Error: noteUnreadable(path, std::strerror(error)); break;
        case FoundInstead::Folder: noteUnreadable(path, std::strerror(EISDIR)); break;
        default: noteUnreadable(path, insteadOfAFile(instead)); break;
        }
    }
    // Whether it reads is known once it is closed (closeRead).
    if (outcome) *outcome = found;
    return file;
}

bool closeRead(FILE* file, const char* path, bool failed) {
    const int error = errno;  // of the call that failed, if one did
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (!readError && !failed) {
        noteReadable(path);
        return true;
    }
    noteUnreadable(path, error != 0 ? std::strerror(error) : "read error");
    return false;
}

bool readWholeFile(const char* path, const char* mode, std::vector<char>& bytes) {
    bytes.clear();
    FILE* file = openToRead(path, mode, nullptr);
    if (!file) return false;
    const long long size = fileSize(file);
    bool failed = size < 0;
    if (!failed && static_cast<unsigned long long>(size) > bytes.max_size()) {
        errno = EFBIG;
        failed = true;
    }
    if (!failed) {
        try {
            bytes.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            failed = true;
        }
    }
    if (!failed) bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    if (closeRead(file, path, failed)) return true;
    bytes.clear();
    return false;
}
