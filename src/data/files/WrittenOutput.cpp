#include "data/files/WrittenOutput.h"

#include "data/files/SystemError.h"

#include <QFile>
#include <cerrno>

namespace tolvanix::data {

CheckedWriting::CheckedWriting(QIODevice& target) : m_target(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 CheckedWriting::writeData(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 taken = m_target.write(data + done, size - done);
        if (taken <= 0) {
            if (!m_failure)
                m_failure = SystemError::Reason(errno, m_target.errorString());
            setErrorString(*m_failure);
            return -1;
        }
        done += taken;
        m_written += taken;
    }
    return done;
}

std::optional<QString> IncompletePdfReason(const QString& path)
{
    const QString incomplete = QStringLiteral("Die PDF-Datei wurde nicht vollständig geschrieben (ist der "
                                              "Datenträger voll?)");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SystemError::Reason(EIO, file.errorString());
    const qint64 size = file.size();
    // "startxref", the table's offset and "%%EOF" close the file.
    constexpr qint64 kTail = 1024;
    if (!file.seek(std::max<qint64>(0, size - kTail)))
        return incomplete;
    const QByteArray tail = file.read(kTail).trimmed();
    const qsizetype start = tail.lastIndexOf("startxref");
    if (!tail.endsWith("%%EOF") || start < 0)
        return incomplete;
    bool ok = false;
    const qint64 offset = tail.mid(start + 9, tail.size() - start - 9 - 5).trimmed().toLongLong(&ok);
    if (!ok || offset < 0 || offset >= size || !file.seek(offset) || !file.read(4).startsWith("xref"))
        return incomplete;
    return std::nullopt;
}

} // namespace tolvanix::data
