// How the game's files reach the disk and are read back: a save replaces a
// file whole or not at all, and a file that exists but could not be read is
// never replaced by a save. Every file the game writes (settings, records,
// ghosts, progress, the two-player settings, the editor's levels) goes
// through saveWhole; the readers of those files open them with openToRead.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The system calls of a save, one method each. systemSaveSteps() makes the
// real calls (POSIX or Windows: savefile_posix.cpp, savefile_win32.cpp);
// tests put in steps that fail where they choose. Every method but remove
// returns false on failure and keeps the system's reason for reason().
class SaveSteps {
public:
    virtual ~SaveSteps() {}
    // The file at path may be replaced: it does not exist, or it may be
    // written. A read-only file (no write bit at all, whoever runs the game,
    // root too; on Windows its read-only attribute) is left alone, with the
    // reason "read-only".
    virtual bool mayReplace(const char* path) = 0;
    // The file a save of path replaces, in *target: path itself, or where
    // path is a symbolic link, the regular file at the end of its chain of
    // links (the save then writes there and the link stays). False when the
    // chain leads nowhere, to a folder or to anything but a regular file, or
    // does not end. On Windows always path itself.
    virtual bool resolve(const char* path, std::string* target) = 0;
    // Creates the new file temp for writing, in place of a stale one left by
    // an earlier save that was cut off, with the permissions of target where
    // that exists.
    virtual bool create(const char* temp, const char* target, int* handle) = 0;
    // Writes up to size bytes; *written tells how many were written.
    virtual bool write(int handle, const unsigned char* data, size_t size, size_t* written) = 0;
    // Has the written bytes put on the disk.
    virtual bool flush(int handle) = 0;
    virtual bool close(int handle) = 0;
    // Puts from in the place of to, replacing to at once.
    virtual bool rename(const char* from, const char* to) = 0;
    virtual void remove(const char* path) = 0;
    // The system's words for the last failure.
    virtual std::string reason() const = 0;
};
SaveSteps& systemSaveSteps();

// The file a save of path writes first: in the same folder, "~", the name
// with each '.' made '_', then ".tmp" (maps/a.slv gives maps/~a_slv.tmp), so
// that it never looks like a level, a campaign or a map to the lists.
std::string saveTempPath(const char* path);

// The one spelling by which the game tells its files apart: each run of '/'
// made one and the "." folders left out ("maps//a.slv" and "maps/./a.slv"
// are "maps/a.slv"). ".." stays, since a link may stand before it.
std::string pathSpelling(const char* path);

// Makes size bytes the whole content of the file at path: they go to
// saveTempPath(path), every write and the close are checked, the file is
// flushed to the disk and only then renamed over path. True when path now
// holds them. Otherwise path is as it was, the temporary file is removed,
// and one line on standard error names path and the reason; so also when
// path exists but could not be read (openToRead) or may not be written.
// Where path is a link, all of this happens to the file it leads to
// (SaveSteps::resolve), its temporary file beside it, and the link stays.
bool saveWhole(const char* path, const void* data, size_t size);
bool saveWhole(SaveSteps& steps, const char* path, const void* data, size_t size);

// What openToRead found.
enum class ReadOutcome {
    Opened,      // the file is open for reading
    Missing,     // there is no such file (nothing else counts as missing)
    Unreadable,  // it exists but can't be read: no permission, a folder, ...
};

// Opens path for reading with the fopen mode. Null unless Opened. Only a
// regular file is opened, and the open never waits: a FIFO, a device or a
// folder in the file's place counts as unreadable. A file that exists but
// can't be read is said so once on standard error (until a later read finds
// it readable or missing), and saveWhole refuses to replace it meanwhile:
// the game runs on with its defaults and leaves the file as it is.
FILE* openToRead(const char* path, const char* mode, ReadOutcome* outcome);

// What the system side of openToRead found at a path it did not open.
enum class FoundInstead {
    Nothing,  // there is no such file
    Error,    // the system refused (the error number tells why)
    Folder,
    Fifo,
    Device,
    Other,  // a socket, or any other kind that is not a regular file
};
// What stands in a file's place, in the game's words: "a folder", "a FIFO,
// not a regular file", "a device, not a regular file", "not a regular file".
const char* insteadOfAFile(FoundInstead instead);
// Opens path for reading if it is a regular file, without waiting on what
// stands there (savefile_posix.cpp, savefile_win32.cpp). Null otherwise, with
// *instead and, for Error, *error the system's error number.
FILE* openRegularFile(const char* path, const char* mode, FoundInstead* instead, int* error);
// Closes a file opened by openToRead once the reader is done with it. True
// when the reads worked; false when one failed (ferror), or when the reader
// says so (failed: what it needed, like the size, could not be told): the
// file then counts as unreadable, as above.
bool closeRead(FILE* file, const char* path, bool failed = false);
// The size of an open file in bytes (64 bits wide on every platform), with
// the position back at its start; -1 when it can't be told.
long long fileSize(FILE* file);
// The whole file at path, opened with the fopen mode as openToRead opens it
// (in text mode the bytes as read, which may be fewer than the size). False,
// with bytes empty, when it is missing or can't be read (said as openToRead
// says it), or is too large to hold.
bool readWholeFile(const char* path, const char* mode, std::vector<char>& bytes);
