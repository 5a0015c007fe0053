#include "data/text/GridWriter.h"

#include "data/files/InputFile.h"
#include "data/files/SystemError.h"
#include "data/text/Swar.h"
#include "data/text/Windows1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>

namespace tolvanix::data {

namespace {

using detail::TextRows;

constexpr qsizetype kChunk = 1 << 20;

// What each ASCII byte asks of the encoder under a quoting rule: 0 copy it,
// 1 write a line break as "¶", 2 put the cell in quotes (and double a '"').
// Under the standard rule the control characters and the blank force quotes,
// NUL too so that the cell reads back whole; under both rules '"' and ';' do.
using ByteClasses = std::array<std::uint8_t, 128>;

constexpr ByteClasses MakeClasses(bool standard)
{
    ByteClasses t{};
    if (standard) {
        for (int c = 0; c <= 0x20; ++c)
            t[c] = 2;
    }
    t['"'] = t[';'] = 2;
    t['\r'] = t['\n'] = 1;
    return t;
}
constexpr ByteClasses kStandard = MakeClasses(true);
constexpr ByteClasses kQuoteOrSemicolon = MakeClasses(false);

// The Windows-1252 byte of the UTF-8 character at p; the encoding was chosen
// so that every character has one.
inline char Windows1252Byte(const char*& p, const char* end)
{
    const auto b0 = static_cast<unsigned char>(p[0]);
    const auto b1 = p + 1 < end ? static_cast<unsigned char>(p[1]) : 0u;
    if (b0 == 0xC3 || (b0 == 0xC2 && b1 >= 0xA0)) {
        p += 2;
        return static_cast<char>(((b0 & 0x03u) << 6) | (b1 & 0x3Fu));
    }
    std::size_t length = 0;
    const int byte = cp1252::FromUnicode(cp1252::DecodeUtf8(p, end, length));
    p += length;
    return static_cast<char>(byte < 0 ? '?' : byte);
}

// The bytes an 8-byte word holds that cannot be copied as they are: under
// both rules '"', ';', CR, LF, the cell separator and non-ASCII; under the
// standard rule also the control characters and the blank.
// (Under the other rule the control characters below 0x0E, CR and LF among
// them, take the slow way too, where all but CR and LF are copied.)
template <bool Standard> inline std::uint64_t SpecialBytes(std::uint64_t v, std::uint64_t highBits)
{
    return highBits | swar::Equal(v, '"') | swar::Equal(v, ';') | swar::Below(v, Standard ? 0x21 : 0x0E);
}

// Writes one row (cells joined by the separator) as one line without its
// line end: the cells separated by ';', at least `cells` - 1 of them. A cell
// is copied unquoted first; the rare byte that asks for quotes restarts it
// quoted. `o` has room for 2 * size + 3 * cells + 8 bytes.
template <bool Utf8, bool Standard> char* EncodeRow(char* o, std::string_view joined, int cells = ColumnCount)
{
    const ByteClasses& classes = Standard ? kStandard : kQuoteOrSemicolon;
    const char* p = joined.data();
    const char* const end = p + joined.size();
    int separators = 0;
    const char* cellBegin = p;
    char* cellOut = o;
    bool quoted = false;
    for (;;) {
        // Plain bytes eight at a time (the output has room to spare); cell
        // separators between unquoted cells become ';' on the way.
        while (end - p >= 8) {
            const std::uint64_t v = swar::Load(p);
            const std::uint64_t highBits = swar::HighBit(v);
            const std::uint64_t separatorBytes = highBits ? swar::ExactlyEqual(v, 0xFF) : 0;
            const std::uint64_t mask = SpecialBytes<Standard>(v, highBits & ~separatorBytes);
            if (mask == 0 && !quoted) {
                swar::Store(o, v ^ ((separatorBytes >> 7) * (0xFF ^ ';')));
                if (separatorBytes) {
                    separators += swar::Count(separatorBytes);
                    const int last = swar::Last(separatorBytes) + 1;
                    cellBegin = p + last;
                    cellOut = o + last;
                }
                p += 8;
                o += 8;
                continue;
            }
            swar::Store(o, v);
            const int plain = swar::First(mask | separatorBytes);
            p += plain;
            o += plain;
            break;
        }
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p);
        if (c == 0xFF) { // end of a cell
            if (quoted)
                *o++ = '"';
            *o++ = ';';
            ++separators;
            ++p;
            cellBegin = p;
            cellOut = o;
            quoted = false;
            continue;
        }
        if (c >= 0x80) {
            if constexpr (Utf8)
                *o++ = *p++;
            else
                *o++ = Windows1252Byte(p, end);
            continue;
        }
        const std::uint8_t kind = classes[c];
        if (kind == 0) {
            *o++ = static_cast<char>(c);
            ++p;
        } else if (kind == 2) {
            if (!quoted) {
                // Start the cell again, in quotes.
                p = cellBegin;
                o = cellOut;
                *o++ = '"';
                quoted = true;
                continue;
            }
            *o++ = static_cast<char>(c);
            if (c == '"')
                *o++ = '"';
            ++p;
        } else {
            ++p;
            if (c == '\r' && p < end && *p == '\n')
                ++p;
            if constexpr (Utf8)
                *o++ = '\xC2';
            *o++ = '\xB6';
        }
    }
    if (quoted)
        *o++ = '"';
    for (; separators < cells - 1; ++separators)
        *o++ = ';';
    return o;
}

inline char* EncodeLine(char* o, std::string_view joined, bool utf8, bool standard)
{
    if (standard)
        o = utf8 ? EncodeRow<true, true>(o, joined) : EncodeRow<false, true>(o, joined);
    else
        o = utf8 ? EncodeRow<true, false>(o, joined) : EncodeRow<false, false>(o, joined);
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

class Encoder
{
public:
    Encoder(const TextTable& grid, const GridWriteOptions& options)
        : m_grid(grid), m_options(options),
          m_utf8(ChooseOutputEncoding(grid, options) == OutputEncoding::Utf8WithBom)
    {
        if (options.header) {
            for (int c = 0; c < ColumnCount; ++c) {
                if (c > 0)
                    m_header.append(detail::CellSeparator);
                if (c < options.header->size())
                    m_header.append(options.header->at(c).toUtf8());
            }
        }
    }

    // Calls sink(const char*, qsizetype) with pieces of about kChunk bytes;
    // stops and returns false as soon as the sink does.
    template <typename Sink> bool run(Sink&& sink)
    {
        QByteArray buffer;
        buffer.resize(kChunk + 4096);
        qsizetype used = 0;
        if (m_utf8) {
            std::memcpy(buffer.data(), "\xEF\xBB\xBF", 3);
            used = 3;
        }
        const TextRows& rows = m_grid.rows();
        TaskProgress* const progress = m_options.progress;
        if (progress)
            progress->total = rows.size();
        for (int r = 0; r < rows.size(); ++r) {
            if (progress && (r & 0x3FF) == 0) {
                progress->done = r;
                if (progress->cancelled)
                    return false;
            }
            const std::string_view joined = r == 0 && m_options.header
                                                ? std::string_view(m_header.constData(), m_header.size())
                                                : rows.joined(r);
            const auto bound = static_cast<qsizetype>(EncodedLineBound(joined.size()));
            if (used + bound > buffer.size()) {
                if (used > 0 && !sink(buffer.constData(), used))
                    return false;
                used = 0;
                if (bound > buffer.size())
                    buffer.resize(bound);
            }
            const CellQuoting quoting = m_options.quoting ? m_options.quoting(r) : CellQuoting::Standard;
            const char* const o =
                EncodeLine(buffer.data() + used, joined, m_utf8, quoting == CellQuoting::Standard);
            used = o - buffer.constData();
            if (used >= kChunk) {
                if (!sink(buffer.constData(), used))
                    return false;
                used = 0;
            }
        }
        return used == 0 || sink(buffer.constData(), used);
    }

private:
    const TextTable& m_grid;
    const GridWriteOptions& m_options;
    bool m_utf8;
    QByteArray m_header;
};

} // namespace

std::optional<QString> WriteAll(QIODevice& device, const char* data, qsizetype size)
{
    while (size > 0) {
        errno = 0;
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return SystemError::Reason(errno, device.errorString());
        data += written;
        size -= written;
    }
    return std::nullopt;
}

OutputEncoding ChooseOutputEncoding(const TextTable& grid, const GridWriteOptions& options)
{
    const TextRows& rows = grid.rows();
    bool fits = true;
    if (options.header) {
        for (const QString& text : *options.header)
            fits = fits && cp1252::FitsUtf8(text.toUtf8().toStdString());
        for (int r = 1; r < rows.size() && fits; ++r)
            fits = !(rows.flags(r) & detail::RowNotWindows1252);
    } else {
        fits = rows.allWindows1252();
    }
    return fits ? OutputEncoding::Windows1252 : OutputEncoding::Utf8WithBom;
}

std::optional<QString> WriteGrid(const TextTable& grid, QIODevice& device, const GridWriteOptions& options)
{
    Encoder encoder(grid, options);
    std::optional<QString> failure;
    qint64 written = 0;
    const bool whole = encoder.run([&](const char* data, qsizetype size) {
        written += size;
        if (options.sizeLimit > 0 && written > options.sizeLimit)
            failure = WriteLimitReason(options.sizeLimit);
        else
            failure = WriteAll(device, data, size);
        return !failure;
    });
    if (!whole && !failure)
        failure = CancelledReason();
    return failure;
}

QString CancelledReason()
{
    return QStringLiteral("Das Speichern wurde abgebrochen.");
}

QByteArray SerializeGrid(const TextTable& grid, const GridWriteOptions& options)
{
    QByteArray all;
    Encoder encoder(grid, options);
    encoder.run([&](const char* data, qsizetype size) {
        all.append(data, size);
        return true;
    });
    return all;
}

char* EncodeGridLine(char* o, std::string_view joined, OutputEncoding encoding, CellQuoting quoting)
{
    return EncodeLine(o, joined, encoding == OutputEncoding::Utf8WithBom, quoting == CellQuoting::Standard);
}

char* EncodeGridRow(char* o, std::string_view joined, OutputEncoding encoding, CellQuoting quoting)
{
    const bool utf8 = encoding == OutputEncoding::Utf8WithBom;
    if (quoting == CellQuoting::Standard)
        return utf8 ? EncodeRow<true, true>(o, joined) : EncodeRow<false, true>(o, joined);
    return utf8 ? EncodeRow<true, false>(o, joined) : EncodeRow<false, false>(o, joined);
}

std::string EncodeRecordLine(std::string_view joined)
{
    std::string line(EncodedLineBound(joined.size()), '\0');
    char* const end = EncodeRow<true, true>(line.data(), joined);
    line.resize(static_cast<std::size_t>(end - line.data()));
    return line;
}

QByteArray SerializeTextLines(const QList<QStringList>& lines)
{
    QList<std::string> joined;
    bool fits = true;
    for (const QStringList& cells : lines) {
        std::string line;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                line += detail::CellSeparator;
            line += cells[c].toStdString();
        }
        fits = fits && cp1252::FitsUtf8(line);
        joined.append(std::move(line));
    }
    QByteArray all = fits ? QByteArray() : QByteArrayLiteral("\xEF\xBB\xBF");
    std::string encoded;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const int cells = static_cast<int>(lines[i].size());
        encoded.resize(2 * joined[i].size() + 3 * static_cast<std::size_t>(cells) + 8);
        char* const end = fits ? EncodeRow<false, true>(encoded.data(), joined[i], cells)
                               : EncodeRow<true, true>(encoded.data(), joined[i], cells);
        all.append(encoded.data(), end - encoded.data());
        all.append("\r\n", 2);
    }
    return all;
}

std::optional<FileError> SaveTextLinesToFile(const QList<QStringList>& lines, const QString& path,
                                             FileReplacement::Existing existing)
{
    const QByteArray bytes = SerializeTextLines(lines);
    return ReplaceFile(path, existing,
                       [&](QIODevice& device) { return WriteAll(device, bytes.constData(), bytes.size()); });
}

std::optional<FileError> SaveGridToFile(const TextTable& grid, const QString& path,
                                        const GridWriteOptions& options, FileReplacement::Existing existing)
{
    // The writer hands over pieces of a megabyte to the unbuffered file.
    return ReplaceFile(path, existing, [&](QIODevice& device) -> std::optional<QString> {
        if (std::optional<QString> failure = WriteGrid(grid, device, options))
            return failure;
        // A cancel after the last row still keeps the target as it was.
        if (options.progress && options.progress->cancelled)
            return CancelledReason();
        return std::nullopt;
    });
}

} // namespace tolvanix::data
