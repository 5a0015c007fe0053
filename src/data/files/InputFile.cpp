#include "data/files/InputFile.h"

#include "data/files/Platform.h"
#include "data/files/SystemError.h"

#include <QFile>
#include <cerrno>
#include <memory>
#include <new>

namespace tolvanix::data {

namespace {

QString Native(const QString& path)
{
    return SystemError::NativeAbsolutePath(path);
}

FileError OpenError(const QString& path, const QString& reason)
{
    return FileError{FileError::Kind::OpenForReading, Native(path), reason};
}

FileError LimitError(const QString& path, qint64 limit)
{
    return FileError{FileError::Kind::TooLarge, Native(path),
                     limit == MaxInputFileSize
                         ? QStringLiteral("Es werden höchstens 1 GiB eingelesen")
                         : QStringLiteral("Es werden höchstens %1 Bytes eingelesen").arg(limit)};
}

// Closes the descriptor unless it was handed on.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            platform::Close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Qt's containers do not report a failed allocation in a release build, so
// the room for a file, its text and its table is asked for before any of
// them is made: a file that does not fit is refused up front. (The request
// touches no page, so it costs nothing when it succeeds.)
bool MemoryFor(qint64 fileSize)
{
    constexpr qint64 kRoomPerByte = 4;
    if (fileSize < (qint64(1) << 20))
        return true;
    const std::unique_ptr<char[]> room(new (std::nothrow) char[std::size_t(fileSize * kRoomPerByte)]);
    return room != nullptr;
}

// Opens without blocking (a FIFO without a writer would wait forever) and
// checks that a regular file of at most `limit` bytes was opened.
std::optional<FileError> OpenChecked(const QString& path, qint64 limit, bool whole, int& out, qint64& size)
{
    int failure = 0;
    const int fd = platform::OpenForReading(path, failure);
    if (fd < 0)
        return OpenError(path, SystemError::Reason(failure, QString()));
    Descriptor descriptor(fd);
    platform::FileStatus info;
    if (const int statusFailure = platform::StatusOfOpen(fd, info))
        return OpenError(path, SystemError::Reason(statusFailure, QString()));
    if (info.kind != platform::FileKind::Regular)
        return OpenError(path, NotRegularReason(info.kind));
    if (info.size > limit)
        return LimitError(path, limit);
    if (whole && !MemoryFor(info.size))
        return TooLargeError(path);
    // Regular files never block; reads should simply wait for the disk.
    platform::ReadBlocking(fd);
    size = info.size;
    out = descriptor.release();
    return std::nullopt;
}

std::optional<FileError> ReadAll(const QString& path, int fd, qint64 expected, qint64 limit,
                                 QByteArray& bytes)
{
    // The size may have changed since the check; read to the end, never past the limit.
    QByteArray data(std::min(expected, limit) + 1, Qt::Uninitialized);
    platform::PreferHugePages(data.data(), static_cast<std::size_t>(data.size()));
    qint64 used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > limit)
                return LimitError(path, limit);
            data.resize(std::min(data.size() * 2, limit + 1));
        }
        const qint64 got = platform::Read(fd, data.data() + used, data.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return OpenError(path, SystemError::Reason(errno, QString()));
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > limit)
        return LimitError(path, limit);
    data.resize(used);
    bytes = std::move(data);
    return std::nullopt;
}

} // namespace

std::optional<FileError> ReadInputFile(const QString& path, QByteArray& bytes, qint64 limit)
{
    bytes.clear();
    try {
        int raw = -1;
        qint64 size = 0;
        if (std::optional<FileError> error = OpenChecked(path, limit, true, raw, size))
            return error;
        const Descriptor fd(raw);
        return ReadAll(path, fd.get(), size, limit, bytes);
    } catch (const std::bad_alloc&) {
        bytes = QByteArray();
        return TooLargeError(path);
    }
}

namespace {

std::optional<FileError> OpenFile(const QString& path, QFile& file, qint64 limit, bool whole)
{
    int raw = -1;
    qint64 size = 0;
    if (std::optional<FileError> error = OpenChecked(path, limit, whole, raw, size))
        return error;
    Descriptor fd(raw);
    file.setFileName(path);
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return OpenError(path, SystemError::Reason(EIO, QString()));
    fd.release();
    return std::nullopt;
}

} // namespace

std::optional<FileError> OpenInputFile(const QString& path, QFile& file, qint64 limit)
{
    return OpenFile(path, file, limit, true);
}

std::optional<FileError> OpenStreamedInputFile(const QString& path, QFile& file)
{
    return OpenFile(path, file, MaxInputFileSize, false);
}

FileError InputLimitError(const QString& path)
{
    return LimitError(path, MaxInputFileSize);
}

FileError TooLargeError(const QString& path)
{
    return FileError{FileError::Kind::TooLarge, Native(path),
                     QStringLiteral("Der Arbeitsspeicher reicht nicht aus, um sie einzulesen")};
}

QString WriteLimitReason(qint64 limit)
{
    const QString size =
        limit == MaxInputFileSize ? QStringLiteral("1 GiB") : QStringLiteral("%1 Bytes").arg(limit);
    return QStringLiteral("Sie würde größer als %1, und so große Dateien liest das Programm nicht ein; "
                          "die bisherige Datei bleibt unverändert")
        .arg(size);
}

QString FileKindText(platform::FileKind kind)
{
    switch (kind) {
    case platform::FileKind::Folder:
        return QStringLiteral("ein Ordner");
    case platform::FileKind::Fifo:
        return QStringLiteral("eine FIFO (benannte Pipe)");
    case platform::FileKind::Device:
        return QStringLiteral("eine Gerätedatei");
    case platform::FileKind::Socket:
        return QStringLiteral("ein Socket");
    case platform::FileKind::Link:
        return QStringLiteral("eine symbolische Verknüpfung");
    default:
        return {};
    }
}

QString NotRegularReason(platform::FileKind fileKind)
{
    const QString kind = FileKindText(fileKind);
    return kind.isEmpty() ? QStringLiteral("Es ist keine gewöhnliche Datei")
                          : QStringLiteral("Es ist %1, keine gewöhnliche Datei").arg(kind);
}

} // namespace tolvanix::data
