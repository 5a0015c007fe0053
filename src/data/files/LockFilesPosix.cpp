#include "data/files/InputFile.h"
#include "data/files/LockFiles.h"
#include "data/files/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tolvanix::data {

namespace {

// A lock file this young and still empty may belong to a program that made it
// and is about to take its flock.
constexpr int kJustMadeSeconds = 2;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString Reason(int error)
{
    return SystemError::Reason(error, QString());
}

qint64 AgeInSeconds(const struct stat& info)
{
    return std::abs(qint64(std::time(nullptr)) - qint64(info.st_mtime));
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString UserName(uid_t uid)
{
    std::vector<char> buffer(4096);
    struct passwd entry
    {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Removes the helper lock that QLockFile takes while it removes a stale lock,
// when the program that took it has ended too; the older copies would wait
// for it for ever.
void RemoveLeftoverRemovalLock(const QString& lockPath)
{
    const QByteArray native = Native(lockPath + QStringLiteral(".rmlock"));
    struct stat info
    {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat opened
    {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && SameFile(opened, info))
        ::unlink(native.constData());
    ::close(fd);
}

// The lock's holder has ended (`fd` holds the flock now), or nobody can tell
// and the lock is old (`fd` -1): the file goes, unless it changed meanwhile.
LockPlace TakeOver(const QString& path, int fd, const struct stat& info, QString& reason)
{
    const QByteArray native = Native(path);
    struct stat now
    {};
    struct stat opened = info;
    const bool same = ::lstat(native.constData(), &now) == 0 && (fd < 0 || ::fstat(fd, &opened) == 0) &&
                      SameFile(now, opened) && SameFile(now, info);
    const bool justMade = opened.st_size == 0 && AgeInSeconds(opened) < kJustMadeSeconds;
    if (!same || (fd >= 0 && justMade)) {
        if (fd >= 0)
            ::close(fd);
        return LockPlace::Held;
    }
    const int removed = ::unlink(native.constData()) == 0 ? 0 : errno;
    if (fd >= 0)
        ::close(fd);
    if (removed == ENOENT)
        return LockPlace::Held;
    if (removed != 0) {
        reason =
            info.st_uid != ::geteuid()
                ? QStringLiteral("Die Sperrdatei \"%1\" gehört einem anderen Benutzer (%2) und stammt von "
                                 "einem beendeten Programm; sie kann hier nicht gelöscht werden (%3). Bitte "
                                 "löschen Sie sie")
                      .arg(Shown(path), UserName(info.st_uid), Reason(removed))
                : QStringLiteral("Die Sperrdatei \"%1\" stammt von einem beendeten Programm, kann aber nicht "
                                 "gelöscht werden (%2). Bitte löschen Sie sie")
                      .arg(Shown(path), Reason(removed));
        return LockPlace::Refused;
    }
    RemoveLeftoverRemovalLock(path);
    return LockPlace::Free;
}

} // namespace

LockPlace ExamineLockFile(const QString& path, qint64 unreadableSeconds, QString& reason)
{
    const QByteArray native = Native(path);
    struct stat info
    {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return LockPlace::Free;
        reason = QStringLiteral("Die Sperrdatei \"%1\" kann nicht geprüft werden: %2")
                     .arg(Shown(path), Reason(errno));
        return LockPlace::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        // Never waited for: no program makes such a lock, and a FIFO would be waited on for ever.
        platform::FileStatus status;
        platform::StatusOf(path, status);
        const QString kind = FileKindText(status.kind);
        reason =
            QStringLiteral("Die Sperrdatei \"%1\" ist %2 und keine gewöhnliche Datei; so eine Sperre legt "
                           "kein Tolvanix-Programm an. Bitte entfernen Sie sie")
                .arg(Shown(path), kind.isEmpty() ? QStringLiteral("etwas anderes") : kind);
        return LockPlace::Refused;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return LockPlace::Held; // it changed meanwhile: look again
        if (errno != EACCES) {
            reason = QStringLiteral("Die Sperrdatei \"%1\" kann nicht geöffnet werden: %2")
                         .arg(Shown(path), Reason(errno));
            return LockPlace::Refused;
        }
    } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return TakeOver(path, fd, info, reason);
    } else {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK || error == EINTR)
            return LockPlace::Held;
        // A file system without flock: as for a file that cannot be read.
    }
    if (AgeInSeconds(info) < unreadableSeconds)
        return LockPlace::Unreadable;
    return TakeOver(path, -1, info, reason);
}

void ShareLockFileWithGroup(const QString& path)
{
    ::chmod(Native(path).constData(), 0664);
}

} // namespace tolvanix::data
