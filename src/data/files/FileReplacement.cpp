#include "data/files/FileReplacement.h"

#include "data/files/InputFile.h"
#include "data/files/SystemError.h"
#include "data/files/TemporaryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

namespace tolvanix::data {

namespace {

// Links followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;

QString Folder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return QStringLiteral("/");
    // A drive's root ("C:/") keeps its slash: "C:" alone is a folder of its own.
    return path.left(slash == 2 && path.at(1) == u':' ? slash + 1 : slash);
}

QString Reason(int error)
{
    return SystemError::Reason(error, QString());
}

// Follows the symbolic links of `path` (absolute) to the file that is really
// meant; a dangling link names the file to be created. Fills `info` when that
// file exists. 0, or the errno of the failure.
int FollowLinks(const QString& path, QString& target, platform::FileStatus& info, bool& exists)
{
    QString current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (const int failure = platform::StatusOf(current, info)) {
            if (failure != ENOENT)
                return failure;
            target = current;
            exists = false;
            return 0;
        }
        if (info.kind != platform::FileKind::Link) {
            target = current;
            exists = true;
            return 0;
        }
        QString next;
        if (const int failure = platform::LinkText(current, next))
            return failure;
        // Absolute: "/…", or a drive's "C:/…" on Windows.
        const bool absolute =
            next.startsWith(u'/') || (next.size() > 2 && next.at(1) == u':' && next.at(2) == u'/');
        current = absolute ? next : Folder(current) + u'/' + next;
    }
    return ELOOP;
}

// The same file in the real path of its folder (unchanged when the folder
// does not exist).
QString InRealFolder(const QString& path)
{
    const QString folder = QFileInfo(Folder(path)).canonicalFilePath();
    if (folder.isEmpty())
        return path;
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return (folder.endsWith(u'/') ? folder.chopped(1) : folder) + u'/' + name;
}

// "<name>.tmp-" of a target's temporary files.
QString TemporaryPrefix(const QString& target)
{
    return target + QStringLiteral(".tmp-");
}

} // namespace

QString ResolveReplacementTarget(const QString& path)
{
    QString target;
    platform::FileStatus info;
    bool exists = false;
    if (FollowLinks(QFileInfo(path).absoluteFilePath(), target, info, exists) != 0)
        return {};
    return InRealFolder(target);
}

void RemoveLeftoverTemporaryFiles(const QString& path)
{
    const QString target = ResolveReplacementTarget(path);
    if (target.isEmpty())
        return;
    const QString prefix = TemporaryPrefix(target.mid(target.lastIndexOf(u'/') + 1));
    static const QRegularExpression kRest(QStringLiteral("^(\\d+)-[0-9a-f]{6}$"));
    const QDir folder(Folder(target));
    const QStringList names =
        folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = kRest.match(QStringView(name).mid(prefix.size()));
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        // Only a process that is gone; one that runs (or that this user may
        // not signal) may still be writing.
        if (!platform::ProcessRuns(pid))
            platform::Remove(folder.filePath(name));
    }
}

FileReplacement::FileReplacement(const QString& path, Existing existing) : m_path(path), m_existing(existing)
{}

FileReplacement::~FileReplacement()
{
    if (!m_committed)
        discard();
}

FileError FileReplacement::error(FileError::Kind kind, const QString& reason) const
{
    return FileError{kind, SystemError::NativeAbsolutePath(m_path), reason};
}

void FileReplacement::discard()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_temporary.isEmpty())
        platform::Remove(m_temporary);
    forgetTemporary();
}

void FileReplacement::forgetTemporary()
{
    m_temporary.clear();
    TemporaryFiles::Leave(m_signalEntry);
    m_signalEntry = -1;
}

std::optional<FileError> FileReplacement::open()
{
    if (std::optional<FileError> failure = check())
        return failure;
    return createTemporary();
}

std::optional<FileError> FileReplacement::check()
{
    if (std::optional<FileError> failure = resolveTarget())
        return failure;
    return checkTarget(false);
}

std::optional<FileError> FileReplacement::resolveTarget()
{
    QString target;
    if (const int failure = FollowLinks(QFileInfo(m_path).absoluteFilePath(), target, m_old, m_targetExists))
        return error(FileError::Kind::Create, Reason(failure));
    m_target = InRealFolder(target);
    return std::nullopt;
}

std::optional<FileError> FileReplacement::checkTarget(bool atCommit)
{
    if (atCommit) {
        platform::FileStatus now;
        m_targetExists = platform::StatusOf(m_target, now) == 0;
        if (m_targetExists)
            m_old.kind = now.kind;
    }
    if (!m_targetExists)
        return std::nullopt;
    if (m_old.kind != platform::FileKind::Regular) {
        const QString kind = FileKindText(m_old.kind);
        return error(FileError::Kind::Create,
                     QStringLiteral("Das Ziel ist %1 und keine gewöhnliche Datei; es wird nicht ersetzt")
                         .arg(kind.isEmpty() ? QStringLiteral("etwas anderes") : kind));
    }
    if (m_existing == Existing::Keep)
        return error(FileError::Kind::Exists, QString());
    // What may not be written is not replaced either. A file gone since it
    // was looked at is no refusal: on Windows another program's replacement
    // is no single step, and the commit looks again.
    if (!atCommit) {
        const int failure = platform::CheckWritable(m_target);
        if (failure != 0 && failure != ENOENT)
            return error(FileError::Kind::Create, Reason(failure));
    }
    return std::nullopt;
}

std::optional<FileError> FileReplacement::createTemporary()
{
    // The old file's attributes are set before anyone else may write it;
    // a new file gets the usual mode (the umask applies).
    int fd = -1;
    const QString prefix =
        TemporaryPrefix(m_target) + QString::number(QCoreApplication::applicationPid()) + u'-';
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QString name =
            prefix + QStringLiteral("%1").arg(qulonglong(QRandomGenerator::global()->generate() & 0xFFFFFFu),
                                              6, 16, QChar(u'0'));
        // Entered first, so that no signal can come between the file and its entry.
        const int entry = TemporaryFiles::Enter(name);
        int failure = 0;
        fd = platform::CreateNew(name, m_targetExists, failure);
        if (fd >= 0) {
            m_temporary = name;
            m_signalEntry = entry;
            break;
        }
        TemporaryFiles::Leave(entry);
        if (failure != EEXIST)
            return error(FileError::Kind::Create, Reason(failure));
    }
    if (fd < 0)
        return error(FileError::Kind::Create, Reason(EEXIST));
    if (m_targetExists)
        platform::AdoptAttributes(fd, m_target, m_old);
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        platform::Close(fd);
        discard();
        return error(FileError::Kind::Create, Reason(EIO));
    }
    return std::nullopt;
}

FileError FileReplacement::writeFailed(const QString& reason)
{
    discard();
    return error(FileError::Kind::Write, reason);
}

std::optional<FileError> FileReplacement::commit()
{
    if (m_temporary.isEmpty())
        return error(FileError::Kind::Write, Reason(EBADF));
    // The content must be on the disk before the rename makes it the file.
    errno = 0;
    if (!m_file.flush())
        return writeFailed(SystemError::Reason(errno, m_file.errorString()));
    if (const int failure = platform::Sync(m_file.handle()))
        return writeFailed(Reason(failure));
    m_file.close();
    if (std::optional<FileError> failure = rename()) {
        discard();
        return failure;
    }
    forgetTemporary();
    m_committed = true;
    platform::SyncFolderOf(m_target);
    return std::nullopt;
}

std::optional<FileError> FileReplacement::rename()
{
    const bool replace = m_existing == Existing::Replace;
    if (replace) {
        if (std::optional<FileError> failure = checkTarget(true))
            return failure;
    }
    const int failure = platform::Rename(m_temporary, m_target, replace);
    if (failure == 0)
        return std::nullopt;
    if (failure == EEXIST && !replace)
        return error(FileError::Kind::Exists, QString());
    return error(FileError::Kind::Write, Reason(failure));
}

} // namespace tolvanix::data
