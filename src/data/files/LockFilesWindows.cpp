#include "data/files/InputFile.h"
#include "data/files/LockFiles.h"
#include "data/files/SystemError.h"

#include <QDir>
#include <cerrno>
#include <windows.h>

namespace tolvanix::data {

// QLockFile on Windows keeps its lock file open from the moment it creates it
// until it unlocks, sharing reading only: while its holder runs nobody can
// delete the file, and the system closes it when the holder ends, however it
// ends. So a lock file that can be deleted was left behind.

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool Delete(const QString& path, DWORD& error)
{
    if (::DeleteFileW(Shown(path).toStdWString().c_str()))
        return true;
    error = ::GetLastError();
    return false;
}

} // namespace

LockPlace ExamineLockFile(const QString& path, qint64, QString& reason)
{
    platform::FileStatus info;
    if (const int failure = platform::StatusOf(path, info)) {
        if (failure == ENOENT)
            return LockPlace::Free;
        if (failure == EBUSY)
            return LockPlace::Held;
        reason = QStringLiteral("Die Sperrdatei \"%1\" kann nicht geprüft werden: %2")
                     .arg(Shown(path), SystemError::Reason(failure, QString()));
        return LockPlace::Refused;
    }
    if (info.kind != platform::FileKind::Regular) {
        const QString kind = FileKindText(info.kind);
        reason =
            QStringLiteral("Die Sperrdatei \"%1\" ist %2 und keine gewöhnliche Datei; so eine Sperre legt "
                           "kein Tolvanix-Programm an. Bitte entfernen Sie sie")
                .arg(Shown(path), kind.isEmpty() ? QStringLiteral("etwas anderes") : kind);
        return LockPlace::Refused;
    }
    DWORD error = 0;
    if (Delete(path, error)) {
        // The helper lock of a QLockFile that removed a stale lock, if its maker ended too.
        DWORD ignored = 0;
        Delete(path + QStringLiteral(".rmlock"), ignored);
        return LockPlace::Free;
    }
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_FILE_NOT_FOUND)
        return LockPlace::Held; // held, or gone meanwhile: look again
    // Being deleted by another program (still open somewhere) is refused as
    // access; only a write-protected lock file cannot be taken at all.
    const DWORD attributes = ::GetFileAttributesW(Shown(path).toStdWString().c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & FILE_ATTRIBUTE_READONLY))
        return LockPlace::Held;
    reason =
        QStringLiteral("Die Sperrdatei \"%1\" stammt von einem beendeten Programm, kann aber nicht "
                       "gelöscht werden (%2). Bitte löschen Sie sie")
            .arg(Shown(path), SystemError::Reason(error == ERROR_ACCESS_DENIED ? EACCES : EIO, QString()));
    return LockPlace::Refused;
}

void ShareLockFileWithGroup(const QString&)
{
    // Who may remove it is the folder's access control list's matter.
}

} // namespace tolvanix::data
