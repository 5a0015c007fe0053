// The operating system's side of the file code: the few calls that differ
// between POSIX systems (PlatformPosix.cpp) and Windows (PlatformWindows.cpp,
// wide file names, binary mode). CMake builds one of the two; the callers
// (InputFile, FileReplacement, TemporaryFiles, TextRows, BatchFile, the tool)
// hold every rule and see only this.
//
// Files are C runtime descriptors on both, so that QFile can take them over.
// Failures are errno values (on Windows translated from the system's error),
// which SystemError turns into German reasons.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdio>
#include <string>

namespace tolvanix::data::platform {

enum class FileKind
{
    Missing,
    Regular,
    Folder,
    Fifo,
    Device,
    Socket,
    Link,
    Other,
};

struct FileStatus
{
    FileKind kind = FileKind::Missing;
    qint64 size = 0;
    qint64 modified = 0; // seconds since 1970
    unsigned mode = 0;   // permission bits; 0 where the system has none
    unsigned owner = 0;
    unsigned group = 0;
};

// A name as the system takes it, for the one place that may not convert at
// the moment it is used (a handler to end the process).
#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif
std::basic_string<NativeChar> NativeName(const QString& path);

// What `path` names, without following a last symbolic link. 0, or the errno
// of the failure (ENOENT for a missing file).
int StatusOf(const QString& path, FileStatus& status);
// The text of the symbolic link at `path`.
int LinkText(const QString& path, QString& target);

// Opens for reading without waiting (a FIFO without a writer would block),
// shared so that other programs may read, write and replace the file. -1
// with `error` set on failure.
int OpenForReading(const QString& path, int& error);
// The kind and size of an open file; a device or pipe is never Regular.
int StatusOfOpen(int fd, FileStatus& status);
// Reads wait for the disk from here on.
void ReadBlocking(int fd);
// -1 with errno set on failure.
qint64 Read(int fd, char* into, qint64 size);
void Close(int fd);

// Whether this process may write the existing file.
int CheckWritable(const QString& path);
// Creates a new file for writing, never opening one that exists (EEXIST).
// `privateMode`: readable by this user only until AdoptAttributes.
int CreateNew(const QString& path, bool privateMode, int& error);
// Gives the new file at `fd` what the old file at `old` had that its
// replacement keeps (owner, mode, access control list and extended
// attributes on POSIX; on Windows ReplaceFileW keeps the old file's).
void AdoptAttributes(int fd, const QString& old, const FileStatus& oldStatus);
// Content on the disk; 0 or errno.
int Sync(int fd);
// The folder's entries on the disk (a rename in it made lasting).
void SyncFolderOf(const QString& path);
// Asks the system to begin writing `length` bytes from `offset`; a hint.
void StartWriteBack(int fd, qint64 offset, qint64 length);
// Moves `from` onto `to`: replacing a regular file there (`replace`), or
// never replacing anything (EEXIST, also for a file that appeared just now).
int Rename(const QString& from, const QString& to, bool replace);
int Remove(const QString& path);
// Removes a file entered in TemporaryFiles; safe in a handler of an end signal.
void RemoveNow(const NativeChar* path) noexcept;

// False only when no process of that id runs any more.
bool ProcessRuns(qint64 pid);

// Calls `cleanup` when the process is asked to end (Ctrl+C, a signal to end,
// closing the console), then ends it as the request would have.
void CallBeforeEndRequests(void (*cleanup)());
// For a command-line tool: a reader that went away is a failed write, not an
// end by signal; the console shows UTF-8.
void PrepareConsole();
bool IsTerminal(std::FILE* stream);
// The arguments after the program's name as the system holds them in UTF-16
// (Windows); false where they are bytes (POSIX: argv is all there is).
bool WideArguments(QStringList& arguments);

// Memory for large blocks straight from the system (null when there is none),
// and giving it back.
void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size);
// Asks for huge pages behind a large buffer before it is first written:
// reading a file of hundreds of megabytes then costs a few hundred page
// faults, not tens of thousands. Where the system has no such thing, nothing.
void PreferHugePages(void* memory, std::size_t size);
// Gives the heap's free pages back to the system, where the allocator keeps
// them otherwise: after a large structure of small pieces is freed, the
// next large one should not come on top.
void ReturnFreedMemory();

} // namespace tolvanix::data::platform
