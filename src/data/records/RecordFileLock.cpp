#include "data/records/RecordFileLock.h"

#include "data/files/FileReplacement.h"
#include "data/files/LockFiles.h"
#include "data/files/SystemError.h"
#include "data/files/TemporaryFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>

namespace tolvanix::data {

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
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
        QString refused;
        LockPlace found = ExamineLockFile(m_lockPath, qint64(UnreadableLockMinutes) * 60, refused);
        if (found == LockPlace::Refused) {
            result = refusal(refused);
            break;
        }
        if (found == LockPlace::Free) {
            if (m_lock->tryLock(0)) {
                ShareLockFileWithGroup(m_lockPath);
                m_signalEntry = TemporaryFiles::Enter(m_lockPath);
                break;
            }
            if (m_lock->error() == QLockFile::PermissionError || m_lock->error() == QLockFile::UnknownError) {
                const int error = m_lock->error() == QLockFile::PermissionError ? EACCES : EIO;
                result = refusal(QStringLiteral("Die Sperrdatei \"%1\" kann nicht angelegt werden: %2")
                                     .arg(Shown(m_lockPath), SystemError::Reason(error, QString())));
                break;
            }
            found = LockPlace::Held; // another program was quicker
        }
        if (deadline.hasExpired()) {
            const QString seconds = QString::number(timeoutMs / 1000.0, 'g', 3).replace(u'.', u',');
            const QString reason =
                found == LockPlace::Unreadable
                    ? QStringLiteral("Die Sperrdatei \"%1\" kann nicht gelesen werden (%2); ob das Programm, "
                                     "das sie angelegt hat, noch speichert, lässt sich nicht feststellen. "
                                     "Sie wird übernommen, sobald sie älter als %3 Minuten ist; läuft kein "
                                     "anderes Tolvanix-Programm mehr, kann sie gelöscht werden")
                          .arg(Shown(m_lockPath), SystemError::Reason(EACCES, QString()))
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

} // namespace tolvanix::data
