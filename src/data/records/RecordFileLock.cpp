#include "data/records/RecordFileLock.h"

#include "data/files/FileReplacement.h"
#include "data/files/InputFile.h"
#include "data/files/SystemError.h"
#include "data/files/TemporaryFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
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

enum class RecordFileLock::Found
{
    Free,       // no lock file (any more): try to make one
    Held,       // a running program holds it, or it changed while looked at
    Unreadable, // nobody can tell whether its holder runs
    Refused,    // it can never be taken: the refusal says why
};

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

// Group members may take over the lock when its holder ends, also with the
// rules of older copies, which open the file for writing to remove it.
void ShareWithGroup(const QString& lockPath)
{
    ::chmod(Native(lockPath).constData(), 0664);
}

} // namespace

LockWait::~LockWait() = default;

QString RecordFileLock::LockPath(const QString& recordPath)
{
    const QString target = ResolveReplacementTarget(recordPath);
    return (target.isEmpty() ? QFileInfo(recordPath).absoluteFilePath() : target) + QStringLiteral(".lock");
}

RecordFileLock::RecordFileLock(const QString& recordPath)
    : m_recordPath(recordPath), m_lockPath(LockPath(recordPath)),
      m_lock(std::make_unique<QLockFile>(m_lockPath))
{
    // Which lock is left over is decided here, by its flock; QLockFile only
    // makes and holds it.
    m_lock->setStaleLockTime(0);
}

RecordFileLock::~RecordFileLock()
{
    TemporaryFiles::Leave(m_signalEntry);
}

FileError RecordFileLock::refusal(const QString& reason) const
{
    return FileError{FileError::Kind::Create, SystemError::NativeAbsolutePath(m_recordPath), reason};
}

std::optional<FileError> RecordFileLock::acquire(int timeoutMs, LockWait* wait)
{
    const QDeadlineTimer deadline(timeoutMs);
    bool paused = false;
    std::optional<FileError> result;
    for (;;) {
        Found found = examine(result);
        if (found == Found::Refused)
            break;
        if (found == Found::Free) {
            if (m_lock->tryLock(0)) {
                ShareWithGroup(m_lockPath);
                m_signalEntry = TemporaryFiles::Enter(Native(m_lockPath));
                break;
            }
            if (m_lock->error() == QLockFile::PermissionError || m_lock->error() == QLockFile::UnknownError) {
                const int error = m_lock->error() == QLockFile::PermissionError ? EACCES : EIO;
                result = refusal(QStringLiteral("Die Sperrdatei \"%1\" kann nicht angelegt werden: %2")
                                     .arg(Shown(m_lockPath), Reason(error)));
                break;
            }
            found = Found::Held; // another program was quicker
        }
        if (deadline.hasExpired()) {
            const QString seconds = QString::number(timeoutMs / 1000.0, 'g', 3).replace(u'.', u',');
            const QString reason =
                found == Found::Unreadable
                    ? QStringLiteral("Die Sperrdatei \"%1\" kann nicht gelesen werden (%2); ob das Programm, "
                                     "das sie angelegt hat, noch speichert, lässt sich nicht feststellen. "
                                     "Sie wird übernommen, sobald sie älter als %3 Minuten ist; läuft kein "
                                     "anderes Tolvanix-Programm mehr, kann sie gelöscht werden")
                          .arg(Shown(m_lockPath), Reason(EACCES))
                          .arg(UnreadableLockMinutes)
                    : QStringLiteral(
                          "Ein anderes Tolvanix-Programm speichert gerade in diese Datei (Sperrdatei "
                          "\"%1\"); nach %2 Sekunden Warten wurde aufgegeben")
                          .arg(Shown(m_lockPath), seconds);
            result =
                FileError{FileError::Kind::Locked, SystemError::NativeAbsolutePath(m_recordPath), reason};
            break;
        }
        const int pause = 5 + int(QRandomGenerator::global()->bounded(20));
        if (wait) {
            wait->pause(pause);
            paused = true;
        } else {
            QThread::msleep(static_cast<unsigned long>(pause));
        }
    }
    if (paused)
        wait->finished();
    return result;
}

RecordFileLock::Found RecordFileLock::examine(std::optional<FileError>& refused)
{
    const QByteArray native = Native(m_lockPath);
    struct stat info
    {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return Found::Free;
        refused = refusal(QStringLiteral("Die Sperrdatei \"%1\" kann nicht geprüft werden: %2")
                              .arg(Shown(m_lockPath), Reason(errno)));
        return Found::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        // Never waited for: no program makes such a lock, and a FIFO would be waited on for ever.
        const QString kind = FileKindText(info.st_mode);
        refused =
            refusal(QStringLiteral("Die Sperrdatei \"%1\" ist %2 und keine gewöhnliche Datei; so eine "
                                   "Sperre legt kein Tolvanix-Programm an. Bitte entfernen Sie sie")
                        .arg(Shown(m_lockPath), kind.isEmpty() ? QStringLiteral("etwas anderes") : kind));
        return Found::Refused;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return Found::Held; // it changed meanwhile: look again
        if (errno != EACCES) {
            refused = refusal(QStringLiteral("Die Sperrdatei \"%1\" kann nicht geöffnet werden: %2")
                                  .arg(Shown(m_lockPath), Reason(errno)));
            return Found::Refused;
        }
    } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return takeOver(fd, info, refused);
    } else {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK || error == EINTR)
            return Found::Held;
        // A file system without flock: as for a file that cannot be read.
    }
    if (AgeInSeconds(info) < qint64(UnreadableLockMinutes) * 60)
        return Found::Unreadable;
    return takeOver(-1, info, refused);
}

// The lock's holder has ended (`fd` holds the flock now), or nobody can tell
// and the lock is old (`fd` -1): the file goes, unless it changed meanwhile.
RecordFileLock::Found RecordFileLock::takeOver(int fd, const struct ::stat& info,
                                               std::optional<FileError>& refused)
{
    const QByteArray native = Native(m_lockPath);
    struct stat now
    {};
    struct stat opened = info;
    const bool same = ::lstat(native.constData(), &now) == 0 && (fd < 0 || ::fstat(fd, &opened) == 0) &&
                      SameFile(now, opened) && SameFile(now, info);
    const bool justMade = opened.st_size == 0 && AgeInSeconds(opened) < kJustMadeSeconds;
    if (!same || (fd >= 0 && justMade)) {
        if (fd >= 0)
            ::close(fd);
        return Found::Held;
    }
    const int removed = ::unlink(native.constData()) == 0 ? 0 : errno;
    if (fd >= 0)
        ::close(fd);
    if (removed == ENOENT)
        return Found::Held;
    if (removed != 0) {
        refused = refusal(
            info.st_uid != ::geteuid()
                ? QStringLiteral("Die Sperrdatei \"%1\" gehört einem anderen Benutzer (%2) und stammt von "
                                 "einem beendeten Programm; sie kann hier nicht gelöscht werden (%3). Bitte "
                                 "löschen Sie sie")
                      .arg(Shown(m_lockPath), UserName(info.st_uid), Reason(removed))
                : QStringLiteral("Die Sperrdatei \"%1\" stammt von einem beendeten Programm, kann aber nicht "
                                 "gelöscht werden (%2). Bitte löschen Sie sie")
                      .arg(Shown(m_lockPath), Reason(removed)));
        return Found::Refused;
    }
    RemoveLeftoverRemovalLock(m_lockPath);
    return Found::Free;
}

} // namespace tolvanix::data
