#include "data/files/Platform.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tolvanix::data::platform {

namespace {

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISLNK(mode))
        return FileKind::Link;
    return FileKind::Other;
}

void Fill(const struct stat& info, FileStatus& status)
{
    status.kind = KindOf(info.st_mode);
    status.size = info.st_size;
    status.modified = info.st_mtime;
    status.mode = info.st_mode & 07777;
    status.owner = info.st_uid;
    status.group = info.st_gid;
}

// Copies the extended attributes of the file at `from` to the open file `fd`;
// the access control list is one of them. What the system refuses (another
// user's security label, say) is left out.
void CopyExtendedAttributes(const QByteArray& from, int fd)
{
    const ssize_t size = ::llistxattr(from.constData(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(std::size_t(size) + 1, '\0');
    const ssize_t listed = ::llistxattr(from.constData(), names.data(), names.size());
    if (listed <= 0)
        return;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + listed; name += std::strlen(name) + 1) {
        const ssize_t length = ::lgetxattr(from.constData(), name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(std::size_t(length) + 1);
        const ssize_t got = ::lgetxattr(from.constData(), name, value.data(), value.size());
        if (got >= 0)
            ::fsetxattr(fd, name, value.data(), std::size_t(got), 0);
    }
}

void (*g_cleanup)() = nullptr;

extern "C" void CleanUpAndEnd(int number)
{
    if (g_cleanup)
        g_cleanup();
    // Blocked while this handler runs, the signal ends the process on return.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace

std::basic_string<NativeChar> NativeName(const QString& path)
{
    return Encoded(path).toStdString();
}

int StatusOf(const QString& path, FileStatus& status)
{
    struct stat info
    {};
    if (::lstat(Encoded(path).constData(), &info) != 0)
        return errno;
    Fill(info, status);
    return 0;
}

int LinkText(const QString& path, QString& target)
{
    const QByteArray native = Encoded(path);
    struct stat info
    {};
    if (::lstat(native.constData(), &info) != 0)
        return errno;
    QByteArray link(info.st_size > 0 ? info.st_size + 1 : 4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(native.constData(), link.data(), std::size_t(link.size()));
    if (length < 0)
        return errno;
    target = QFile::decodeName(link.left(length));
    return 0;
}

int OpenForReading(const QString& path, int& error)
{
    const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    error = fd < 0 ? errno : 0;
    return fd;
}

int StatusOfOpen(int fd, FileStatus& status)
{
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        return errno;
    Fill(info, status);
    return 0;
}

void ReadBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

qint64 Read(int fd, char* into, qint64 size)
{
    return ::read(fd, into, static_cast<std::size_t>(size));
}

void Close(int fd)
{
    ::close(fd);
}

int CheckWritable(const QString& path)
{
    return ::faccessat(AT_FDCWD, Encoded(path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int CreateNew(const QString& path, bool privateMode, int& error)
{
    const int fd =
        ::open(Encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateMode ? 0600 : 0666);
    error = fd < 0 ? errno : 0;
    return fd;
}

void AdoptAttributes(int fd, const QString& old, const FileStatus& oldStatus)
{
    // Owner and group first: changing them clears the set-id bits.
    if (::fchown(fd, oldStatus.owner, oldStatus.group) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), oldStatus.group) != 0) {
        // Neither may be set: the file belongs to this process's user and group.
    }
    ::fchmod(fd, oldStatus.mode & 07777);
    // Last, so that the mode does not change the list's mask again.
    CopyExtendedAttributes(Encoded(old), fd);
}

int Sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

void SyncFolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void StartWriteBack(int fd, qint64 offset, qint64 length)
{
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

int Rename(const QString& from, const QString& to, bool replace)
{
    const QByteArray source = Encoded(from);
    const QByteArray target = Encoded(to);
    if (replace)
        return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
    // Never onto a file that exists now, even one that appeared meanwhile.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without that rename: a hard link refuses an existing name too.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

int Remove(const QString& path)
{
    return ::unlink(Encoded(path).constData()) == 0 ? 0 : errno;
}

void RemoveNow(const NativeChar* path) noexcept
{
    ::unlink(path);
}

bool ProcessRuns(qint64 pid)
{
    // One that this user may not signal runs too.
    return !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

void CallBeforeEndRequests(void (*cleanup)())
{
    g_cleanup = cleanup;
    struct sigaction action
    {};
    action.sa_handler = CleanUpAndEnd;
    sigemptyset(&action.sa_mask);
    // While one of them is handled the others wait, so that the files are
    // removed once and the first signal decides how the process ends.
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, number);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

void PrepareConsole()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool IsTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) != 0;
}

bool WideArguments(QStringList&)
{
    return false;
}

void PreferHugePages(void* memory, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    if (size < (std::size_t{4} << 20))
        return;
    // madvise wants the start of a page; the pages inside the range are what counts.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(memory) + page - 1) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(memory) + size;
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)size;
#endif
}

void* AllocateBlock(std::size_t size)
{
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    PreferHugePages(memory, size); // a million rows: a few hundred page faults instead of 50,000
    return memory;
}

void FreeBlock(void* block, std::size_t size)
{
    ::munmap(block, size);
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace tolvanix::data::platform
