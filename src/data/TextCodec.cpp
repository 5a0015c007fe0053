#include "TextCodec.h"

#include <QString>
#include <QStringDecoder>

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

bool IsValidUtf8(std::string_view bytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            if ((v & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= extra; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += extra + 1;
    }
    return true;
}

} // namespace tolvanix::data
