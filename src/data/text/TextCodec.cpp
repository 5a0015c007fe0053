#include "data/text/TextCodec.h"

#include "data/work/TaskProgress.h"

#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tolvanix::data {

namespace {

bool StartsWith(const QByteArray& bytes, const char* mark, qsizetype length)
{
    return bytes.size() >= length &&
           std::memcmp(bytes.constData(), mark, static_cast<std::size_t>(length)) == 0;
}

QByteArray Utf16ToUtf8(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    // The mark is already gone; a second one is text.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return text.toUtf8();
}

} // namespace

TextSource::TextSource(const QByteArray& file)
{
    if (StartsWith(file, "\xFF\xFE", 2)) {
        m_encoding = TextEncoding::Utf16LE;
        m_storage = Utf16ToUtf8(QByteArrayView(file).sliced(2), QStringConverter::Utf16LE);
    } else if (StartsWith(file, "\xFE\xFF", 2)) {
        m_encoding = TextEncoding::Utf16BE;
        m_storage = Utf16ToUtf8(QByteArrayView(file).sliced(2), QStringConverter::Utf16BE);
    } else if (StartsWith(file, "\xEF\xBB\xBF", 3)) {
        m_encoding = TextEncoding::Utf8;
        const QByteArrayView rest = QByteArrayView(file).sliced(3);
        if (IsValidUtf8({rest.data(), static_cast<std::size_t>(rest.size())})) {
            m_storage = file;
            m_bytes = std::string_view(m_storage.constData() + 3, static_cast<std::size_t>(rest.size()));
            return;
        }
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(rest);
        m_storage = text.toUtf8();
        m_repaired = true;
    } else {
        m_storage = file;
    }
    m_bytes = std::string_view(m_storage.constData(), static_cast<std::size_t>(m_storage.size()));
}

TextEncoding DetectEncoding(std::string_view file, bool unmarkedUtf8)
{
    if (file.starts_with("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (file.starts_with("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    if (file.starts_with("\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    if (!unmarkedUtf8)
        return TextEncoding::Windows1252;
    // Only what follows the first byte above ASCII needs the whole check.
    std::size_t high = 0;
    while (file.size() - high >= 8 && swar::HighBit(swar::Load(file.data() + high)) == 0)
        high += 8;
    while (high < file.size() && (file[high] & 0x80) == 0)
        ++high;
    if (high == file.size())
        return TextEncoding::Windows1252;
    return IsValidUtf8(file.substr(high)) ? TextEncoding::Utf8WithoutMark : TextEncoding::Windows1252;
}

int MarkLength(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Utf8:
        return 3;
    case TextEncoding::Windows1252:
    case TextEncoding::Utf8WithoutMark:
        break;
    }
    return 0;
}

QString CellText(std::string_view utf8)
{
    if (utf8.size() < 3 || std::memcmp(utf8.data(), "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

namespace {

// The end of the last complete line of `data` (behind its line break), or 0.
// A CR at the very end may be the first half of a CR LF and waits.
qsizetype CompleteLinesEnd(const QByteArray& data)
{
    for (qsizetype i = data.size() - 1; i >= 0; --i) {
        const char c = data[i];
        if (c == '\n')
            return i + 1;
        if (c == '\r' && i + 1 < data.size())
            return i + 1;
    }
    return 0;
}

QByteArray DecodeToUtf8(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder.decode(bytes)).toUtf8();
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

TextBlockReader::TextBlockReader(QIODevice& device, qint64 blockSize, qint64 maxLine)
    : m_device(device), m_blockSize(std::max<qint64>(blockSize, 16)), m_maxLine(maxLine)
{}

bool TextBlockReader::failed() const
{
    const auto* file = qobject_cast<const QFileDevice*>(&m_device);
    return file && file->error() != QFileDevice::NoError;
}

qint64 TextBlockReader::read(char* into, qint64 size)
{
    const qint64 got = m_device.read(into, size);
    if (got < 0 || failed())
        return -1;
    m_bytesRead += got;
    return got;
}

bool TextBlockReader::start()
{
    // The three bytes that a byte-order mark may take.
    char head[3];
    qint64 have = 0;
    while (have < 3) {
        const qint64 got = read(head + have, 3 - have);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        have += got;
    }
    const QByteArrayView start(head, have);
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        m_encoding = start[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        m_raw = start.sliced(2).toByteArray();
    } else if (start == QByteArrayView("\xEF\xBB\xBF")) {
        m_encoding = TextEncoding::Utf8;
    } else {
        m_pending = start.toByteArray();
    }
    m_atEnd = have < 3;
    if (m_atEnd && !m_raw.isEmpty())
        m_pending = DecodeToUtf8(utf16(), m_raw);
    return true;
}

QStringConverter::Encoding TextBlockReader::utf16() const
{
    return m_encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

bool TextBlockReader::readMore(qint64 target)
{
    if (m_encoding != TextEncoding::Utf16LE && m_encoding != TextEncoding::Utf16BE) {
        const qsizetype had = m_pending.size();
        m_pending.resize(std::max<qint64>(target, had + 1));
        const qint64 got = read(m_pending.data() + had, m_pending.size() - had);
        m_pending.resize(had + std::max<qint64>(got, 0));
        m_atEnd = got == 0;
        return got >= 0;
    }
    // UTF-16 is converted piece by piece, so that it reads as the whole
    // would: a piece ends at a whole code unit, never inside a surrogate
    // pair, and the last unit waits, so that an odd byte at the end of the
    // file is converted together with the unit before it.
    const qsizetype had = m_raw.size();
    m_raw.resize(std::max<qint64>(target - m_pending.size(), 2) + had + 4);
    const qint64 got = read(m_raw.data() + had, m_raw.size() - had);
    if (got < 0)
        return false;
    m_raw.resize(had + got);
    m_atEnd = got == 0;
    qsizetype take = m_raw.size();
    if (!m_atEnd) {
        take = std::max<qsizetype>((take & ~qsizetype(1)) - 2, 0);
        if (take >= 2) {
            const auto b0 = static_cast<unsigned char>(m_raw[take - 2]);
            const auto b1 = static_cast<unsigned char>(m_raw[take - 1]);
            const auto last =
                static_cast<char16_t>(m_encoding == TextEncoding::Utf16LE ? (b1 << 8) | b0 : (b0 << 8) | b1);
            if (IsHighSurrogate(last))
                take -= 2;
        }
    }
    m_pending += DecodeToUtf8(utf16(), QByteArrayView(m_raw).first(take));
    m_raw.remove(0, take);
    return true;
}

TextBlockReader::Status TextBlockReader::next(QByteArray& block)
{
    block.clear();
    if (!m_started) {
        m_started = true;
        if (!start())
            return Status::ReadError;
    }
    qint64 target = m_blockSize;
    for (;;) {
        while (!m_atEnd && m_pending.size() < target) {
            if (!readMore(target))
                return Status::ReadError;
        }
        const qsizetype end = m_atEnd ? m_pending.size() : CompleteLinesEnd(m_pending);
        if (end > 0) {
            // The few bytes of an unfinished line move to the next block.
            block = std::move(m_pending);
            m_pending = QByteArrayView(block).sliced(end).toByteArray();
            block.truncate(end);
            if (m_encoding == TextEncoding::Utf8 && !IsValidUtf8({block.constData(), std::size_t(end)})) {
                // Broken sequences become U+FFFD, as for a file read whole; a
                // block ends behind a line break, never inside a sequence.
                block = DecodeToUtf8(QStringConverter::Utf8, block);
            }
            return Status::Block;
        }
        if (m_atEnd)
            return Status::End;
        // No line break at all: the whole text pending is part of one line.
        if (m_maxLine > 0 && m_pending.size() > m_maxLine)
            return Status::LineTooLong;
        target = m_maxLine > 0 ? std::min(target * 2, m_maxLine + 1) : target * 2;
    }
}

LineStream ReadLines(QIODevice& device, const std::function<void(std::string_view, bool)>& onLine,
                     qint64 blockSize, TaskProgress* progress)
{
    LineStream stream;
    TextBlockReader reader(device, blockSize);
    QByteArray block;
    errno = 0;
    for (;;) {
        const TextBlockReader::Status status = reader.next(block);
        if (status == TextBlockReader::Status::End)
            break;
        if (status != TextBlockReader::Status::Block) {
            stream.readError = true;
            return stream;
        }
        const bool utf8 = reader.isUtf8();
        stream.lineCount +=
            ForEachLine(std::string_view(block.constData(), static_cast<std::size_t>(block.size())),
                        [&](std::string_view line) { onLine(line, utf8); });
        if (progress) {
            progress->done = reader.bytesRead();
            if (progress->cancelled) {
                stream.cancelled = true;
                return stream;
            }
        }
    }
    stream.encoding = reader.encoding();
    return stream;
}

bool IsValidUtf8(std::string_view bytes) noexcept
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

} // namespace tolvanix::data
