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
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tolvanix::data {

namespace {

// Links followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString Folder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

void SyncFolder(const QString& path)
{
    const int fd = ::open(Encoded(Folder(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString Reason(int error)
{
    return SystemError::Reason(error, QString());
}

// Follows the symbolic links of `path` (absolute) to the file that is really
// meant; a dangling link names the file to be created. Fills `info` when that
// file exists. 0, or the errno of the failure.
int FollowLinks(const QString& path, QString& target, struct stat& info, bool& exists)
{
    QString current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (::lstat(Encoded(current).constData(), &info) != 0) {
            if (errno != ENOENT)
                return errno;
            target = current;
            exists = false;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            target = current;
            exists = true;
            return 0;
        }
        QByteArray link(info.st_size > 0 ? info.st_size + 1 : 4096, Qt::Uninitialized);
        const ssize_t length =
            ::readlink(Encoded(current).constData(), link.data(), std::size_t(link.size()));
        if (length < 0)
            return errno;
        const QString next = QFile::decodeName(link.left(length));
        current = next.startsWith(u'/') ? next : Folder(current) + u'/' + next;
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
    return (folder == u"/" ? QString() : folder) + u'/' + name;
}

// "<name>.tmp-" of a target's temporary files.
QString TemporaryPrefix(const QString& target)
{
    return target + QStringLiteral(".tmp-");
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

} // namespace

QString ResolveReplacementTarget(const QString& path)
{
    QString target;
    struct stat info
    {};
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
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(Encoded(folder.filePath(name)).constData());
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
        ::unlink(Encoded(m_temporary).constData());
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
    struct stat info
    {};
    QString target;
    if (const int failure = FollowLinks(QFileInfo(m_path).absoluteFilePath(), target, info, m_targetExists))
        return error(FileError::Kind::Create, Reason(failure));
    m_target = InRealFolder(target);
    if (m_targetExists) {
        m_oldMode = info.st_mode;
        m_oldOwner = info.st_uid;
        m_oldGroup = info.st_gid;
    }
    return std::nullopt;
}

std::optional<FileError> FileReplacement::checkTarget(bool atCommit)
{
    if (atCommit) {
        struct stat info
        {};
        m_targetExists = ::lstat(Encoded(m_target).constData(), &info) == 0;
        if (m_targetExists)
            m_oldMode = info.st_mode;
    }
    if (!m_targetExists)
        return std::nullopt;
    if (!S_ISREG(m_oldMode)) {
        const QString kind = FileKindText(m_oldMode);
        return error(FileError::Kind::Create,
                     QStringLiteral("Das Ziel ist %1 und keine gewöhnliche Datei; es wird nicht ersetzt")
                         .arg(kind.isEmpty() ? QStringLiteral("etwas anderes") : kind));
    }
    if (m_existing == Existing::Keep)
        return error(FileError::Kind::Exists, QString());
    // What may not be written is not replaced either.
    if (!atCommit && ::faccessat(AT_FDCWD, Encoded(m_target).constData(), W_OK, AT_EACCESS) != 0)
        return error(FileError::Kind::Create, Reason(errno));
    return std::nullopt;
}

std::optional<FileError> FileReplacement::createTemporary()
{
    // The old file's attributes are set before anyone else may write it;
    // a new file gets the usual mode (the umask applies).
    const mode_t mode = m_targetExists ? 0600 : 0666;
    int fd = -1;
    const QString prefix =
        TemporaryPrefix(m_target) + QString::number(QCoreApplication::applicationPid()) + u'-';
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QString name =
            prefix + QStringLiteral("%1").arg(qulonglong(QRandomGenerator::global()->generate() & 0xFFFFFFu),
                                              6, 16, QChar(u'0'));
        const QByteArray native = Encoded(name);
        // Entered first, so that no signal can come between the file and its entry.
        const int entry = TemporaryFiles::Enter(native);
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_temporary = name;
            m_signalEntry = entry;
            break;
        }
        const int failure = errno;
        TemporaryFiles::Leave(entry);
        if (failure != EEXIST)
            return error(FileError::Kind::Create, Reason(failure));
    }
    if (fd < 0)
        return error(FileError::Kind::Create, Reason(EEXIST));
    if (m_targetExists)
        adoptOldAttributes(fd);
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        discard();
        return error(FileError::Kind::Create, Reason(EIO));
    }
    return std::nullopt;
}

void FileReplacement::adoptOldAttributes(int fd)
{
    // Owner and group first: changing them clears the set-id bits.
    if (::fchown(fd, m_oldOwner, m_oldGroup) != 0 && ::fchown(fd, static_cast<uid_t>(-1), m_oldGroup) != 0) {
        // Neither may be set: the file belongs to this process's user and group.
    }
    ::fchmod(fd, m_oldMode & 07777);
    // Last, so that the mode does not change the list's mask again.
    CopyExtendedAttributes(Encoded(m_target), fd);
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
    if (::fsync(m_file.handle()) != 0)
        return writeFailed(Reason(errno));
    m_file.close();
    if (std::optional<FileError> failure = rename()) {
        discard();
        return failure;
    }
    forgetTemporary();
    m_committed = true;
    SyncFolder(m_target);
    return std::nullopt;
}

std::optional<FileError> FileReplacement::rename()
{
    const QByteArray from = Encoded(m_temporary);
    const QByteArray to = Encoded(m_target);
    if (m_existing == Existing::Replace) {
        if (std::optional<FileError> failure = checkTarget(true))
            return failure;
        if (::rename(from.constData(), to.constData()) != 0)
            return error(FileError::Kind::Write, Reason(errno));
        return std::nullopt;
    }
    // Never onto a file that exists now, even one that appeared meanwhile.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    if (errno == EEXIST)
        return error(FileError::Kind::Exists, QString());
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return error(FileError::Kind::Write, Reason(errno));
    // A file system without that rename: a hard link refuses an existing name too.
    if (::link(from.constData(), to.constData()) != 0)
        return error(errno == EEXIST ? FileError::Kind::Exists : FileError::Kind::Write, Reason(errno));
    ::unlink(from.constData());
    return std::nullopt;
}

} // namespace tolvanix::data
