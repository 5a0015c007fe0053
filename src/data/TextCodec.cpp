#include "data/TextCodec.h"

#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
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
    } else {
        m_storage = file;
    }
    m_bytes = std::string_view(m_storage.constData(), static_cast<std::size_t>(m_storage.size()));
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

} // namespace

LineStream ReadLines(QIODevice& device, const std::function<void(std::string_view, bool)>& onLine,
                     qint64 blockSize)
{
    LineStream stream;
    auto* file = qobject_cast<QFileDevice*>(&device);
    auto failed = [&] { return file && file->error() != QFileDevice::NoError; };
    auto emitLines = [&](std::string_view text, bool utf8) {
        stream.lineCount += ForEachLine(text, [&](std::string_view line) { onLine(line, utf8); });
    };

    // At least the three bytes that a byte-order mark may take.
    QByteArray data = device.read(std::max<qint64>(blockSize, 3));
    while (data.size() < 3 && !failed()) {
        const QByteArray more = device.read(3 - data.size());
        if (more.isEmpty())
            break;
        data += more;
    }
    if (failed()) {
        stream.readError = true;
        return stream;
    }
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        // UTF-16 is converted whole.
        data += device.readAll();
        if (failed()) {
            stream.readError = true;
            return stream;
        }
        const TextSource source(data);
        stream.encoding = source.encoding();
        emitLines(source.bytes(), true);
        return stream;
    }
    const bool utf8 = data.startsWith("\xEF\xBB\xBF");
    if (utf8) {
        stream.encoding = TextEncoding::Utf8;
        data.remove(0, 3);
    }

    bool atEnd = false;
    while (true) {
        while (!atEnd && data.size() < blockSize) {
            const qsizetype had = data.size();
            data.resize(blockSize);
            const qint64 got = device.read(data.data() + had, blockSize - had);
            if (got < 0 || failed()) {
                stream.readError = true;
                return stream;
            }
            data.resize(had + got);
            atEnd = got == 0;
        }
        const qsizetype end = atEnd ? data.size() : CompleteLinesEnd(data);
        if (end > 0) {
            std::string_view complete(data.constData(), static_cast<std::size_t>(end));
            QByteArray converted;
            if (utf8 && !IsValidUtf8(complete)) {
                // Broken sequences become U+FFFD, as for a file read whole;
                // a block ends behind a line break, never inside a sequence.
                QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                                   QStringConverter::Flag::ConvertInitialBom);
                converted = QString(decoder.decode(QByteArrayView(data.constData(), end))).toUtf8();
                complete =
                    std::string_view(converted.constData(), static_cast<std::size_t>(converted.size()));
            }
            emitLines(complete, utf8);
            data.remove(0, end);
        } else if (!atEnd) {
            blockSize *= 2; // a line longer than a block
        }
        if (atEnd)
            return stream;
    }
}

bool IsValidUtf8(std::string_view bytes) noexcept
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

} // namespace tolvanix::data
