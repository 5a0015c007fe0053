#include "data/files/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
// clang-format off
#include <windows.h>
#include <shellapi.h> // after windows.h, which it needs
// clang-format on

namespace tolvanix::data::platform {

namespace {

// Every name goes to the system as UTF-16, whatever the code page.
std::wstring Wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

int LastErrno()
{
    return ErrnoOf(::GetLastError());
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

qint64 Combined(DWORD high, DWORD low)
{
    return qint64((quint64(high) << 32) | low);
}

// FILETIME counts 100 ns from 1601.
qint64 UnixSeconds(const FILETIME& time)
{
    constexpr qint64 kFrom1601To1970 = 11644473600;
    return Combined(time.dwHighDateTime, time.dwLowDateTime) / 10000000 - kFrom1601To1970;
}

// Devices (NUL, COM1, the console) and pipes are told apart by their type,
// not by their name.
int StatusOfHandle(HANDLE handle, FileStatus& status)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_PIPE:
        status = FileStatus{FileKind::Fifo};
        return 0;
    case FILE_TYPE_CHAR:
        status = FileStatus{FileKind::Device};
        return 0;
    case FILE_TYPE_DISK:
        break;
    default:
        status = FileStatus{FileKind::Other};
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return LastErrno();
    status.kind = FileKind::Regular;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
            tag.ReparseTag == IO_REPARSE_TAG_SYMLINK)
            status.kind = FileKind::Link;
    }
    if (status.kind == FileKind::Regular && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        status.kind = FileKind::Folder;
    status.size = Combined(info.nFileSizeHigh, info.nFileSizeLow);
    status.modified = UnixSeconds(info.ftLastWriteTime);
    return 0;
}

// An open handle's C runtime descriptor, in binary mode (text mode would
// turn CR LF into LF).
int Descriptor(HANDLE handle, int flags, int& error)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        ::CloseHandle(handle);
        error = EMFILE;
        return -1;
    }
    error = 0;
    return fd;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void (*g_cleanup)() = nullptr;
std::atomic<bool> g_cleanedUp{false};

BOOL WINAPI CleanUpAndEnd(DWORD)
{
    if (g_cleanup && !g_cleanedUp.exchange(true))
        g_cleanup();
    // The next handler, the system's, ends the process.
    return FALSE;
}

} // namespace

std::basic_string<NativeChar> NativeName(const QString& path)
{
    return Wide(path);
}

int StatusOf(const QString& path, FileStatus& status)
{
    // No access asked for: the kind and size of a file this user may not
    // read can be told too. The last link is looked at, not followed.
    const HANDLE handle = ::CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastErrno();
    const int failure = StatusOfHandle(handle, status);
    ::CloseHandle(handle);
    return failure;
}

int LinkText(const QString& path, QString& target)
{
    target = QFileInfo(path).symLinkTarget();
    return target.isEmpty() ? EINVAL : 0;
}

int OpenForReading(const QString& path, int& error)
{
    // A folder opens too (backup semantics), so that it is refused as a folder.
    const HANDLE handle = ::CreateFileW(
        Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastErrno();
        return -1;
    }
    return Descriptor(handle, _O_RDONLY, error);
}

int StatusOfOpen(int fd, FileStatus& status)
{
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return EBADF;
    return StatusOfHandle(handle, status);
}

void ReadBlocking(int)
{
    // A file opened on Windows never stops a read half-way.
}

qint64 Read(int fd, char* into, qint64 size)
{
    return ::_read(fd, into, static_cast<unsigned>(std::min<qint64>(size, INT_MAX)));
}

void Close(int fd)
{
    ::_close(fd);
}

int CheckWritable(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastErrno();
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return EACCES;
    const HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Open in another program that shares no writing: the replacement
        // is tried all the same.
        const DWORD error = ::GetLastError();
        return error == ERROR_SHARING_VIOLATION ? 0 : ErrnoOf(error);
    }
    ::CloseHandle(handle);
    return 0;
}

int CreateNew(const QString& path, bool, int& error)
{
    // The folder's access control list applies; ReplaceFileW gives the
    // replacement the old file's.
    const HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastErrno();
        return -1;
    }
    return Descriptor(handle, _O_WRONLY, error);
}

void AdoptAttributes(int, const QString&, const FileStatus&)
{
    // ReplaceFileW keeps the old file's access control list and attributes.
}

int Sync(int fd)
{
    return ::FlushFileBuffers(HandleOf(fd)) ? 0 : LastErrno();
}

void SyncFolderOf(const QString&)
{
    // The renames below write through.
}

void StartWriteBack(int, qint64, qint64)
{
    // No such hint on Windows; the flush before the rename writes everything.
}

int Rename(const QString& from, const QString& to, bool replace)
{
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    if (!replace) {
        // Without MOVEFILE_REPLACE_EXISTING the move refuses any existing name.
        return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : LastErrno();
    }
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr))
        return 0;
    // No file to replace (any more), or a file system without ReplaceFileW.
    return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastErrno();
}

int Remove(const QString& path)
{
    return ::DeleteFileW(Wide(path).c_str()) ? 0 : LastErrno();
}

void RemoveNow(const NativeChar* path) noexcept
{
    ::DeleteFileW(path);
}

bool ProcessRuns(qint64 pid)
{
    if (pid <= 0 || pid > qint64(MAXDWORD))
        return false;
    const HANDLE process =
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process; else one we may not see
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

void CallBeforeEndRequests(void (*cleanup)())
{
    g_cleanup = cleanup;
    ::SetConsoleCtrlHandler(CleanUpAndEnd, TRUE);
}

void PrepareConsole()
{
    ::SetConsoleOutputCP(CP_UTF8);
    // The bytes as on Linux: lines end in LF, in a file or a pipe too.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool IsTerminal(std::FILE* stream)
{
    // _isatty is true for NUL too; a console has a console mode.
    DWORD mode = 0;
    return ::GetConsoleMode(HandleOf(::_fileno(stream)), &mode) != 0;
}

bool WideArguments(QStringList& arguments)
{
    // main's argv is in the ANSI code page, which cannot hold every name.
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!words)
        return false;
    arguments.clear();
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(words[i]));
    ::LocalFree(words);
    return true;
}

void* AllocateBlock(std::size_t size)
{
    return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeBlock(void* block, std::size_t)
{
    ::VirtualFree(block, 0, MEM_RELEASE);
}

void PreferHugePages(void*, std::size_t)
{
    // Large pages need a privilege that users do not have.
}

void ReturnFreedMemory()
{
    // The Windows heap gives whole free segments back by itself.
}

} // namespace tolvanix::data::platform
