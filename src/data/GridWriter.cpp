#include "GridWriter.h"

#include "SystemError.h"
#include "Windows1252.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace tolvanix::data {

namespace {

using detail::TextRows;

constexpr qsizetype kChunk = 1 << 20;

// Bytes that make a cell quoted under the standard rule: the control
// characters and the blank, '"' and ';'. A line break is written as "¶" and so
// needs no quotes; NUL is quoted so that the cell reads back whole.
constexpr std::array<bool, 256> MakeStandardTable()
{
    std::array<bool, 256> t{};
    for (int c = 0; c <= 0x20; ++c)
        t[c] = c != '\r' && c != '\n';
    t['"'] = t[';'] = true;
    return t;
}
constexpr std::array<bool, 256> kStandard = MakeStandardTable();

bool NeedsQuotes(std::string_view cell, CellQuoting quoting)
{
    if (quoting == CellQuoting::Standard) {
        for (const char c : cell) {
            if (kStandard[static_cast<unsigned char>(c)])
                return true;
        }
        return false;
    }
    for (const char c : cell) {
        if (c == '"' || c == ';')
            return true;
    }
    return false;
}

// ASCII bytes that the encoder cannot copy as they are.
constexpr std::array<bool, 128> MakeSpecialTable()
{
    std::array<bool, 128> t{};
    t['"'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 128> kSpecial = MakeSpecialTable();

// Writes one cell; `o` has room for 2 * size + 2 bytes.
template <bool Utf8> char* EncodeCell(char* o, std::string_view cell, bool quoted)
{
    const char* p = cell.data();
    const char* const end = p + cell.size();
    if (quoted)
        *o++ = '"';
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            ++p;
            if (!kSpecial[c]) {
                *o++ = static_cast<char>(c);
            } else if (c == '"') {
                *o++ = '"';
                if (quoted)
                    *o++ = '"';
            } else {
                if (c == '\r' && p < end && *p == '\n')
                    ++p;
                if constexpr (Utf8)
                    *o++ = '\xC2';
                *o++ = '\xB6';
            }
        } else if constexpr (Utf8) {
            *o++ = *p++;
        } else {
            std::size_t length = 0;
            const int byte = cp1252::FromUnicode(cp1252::DecodeUtf8(p, end, length));
            // The encoding was chosen so that every character fits.
            *o++ = static_cast<char>(byte < 0 ? '?' : byte);
            p += length;
        }
    }
    if (quoted)
        *o++ = '"';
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
            for (int c = 0; c < ColumnCount; ++c)
                m_header[c] = c < options.header->size() ? options.header->at(c).toUtf8() : QByteArray();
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
        std::string_view cells[ColumnCount];
        for (int r = 0; r < rows.size(); ++r) {
            std::size_t bound = 2 + 3 * ColumnCount;
            if (r == 0 && m_options.header) {
                for (int c = 0; c < ColumnCount; ++c) {
                    cells[c] = {m_header[c].constData(), static_cast<std::size_t>(m_header[c].size())};
                    bound += 2 * cells[c].size();
                }
            } else {
                rows.cells(r, cells);
                bound += 2 * rows.joined(r).size();
            }
            if (used + static_cast<qsizetype>(bound) > buffer.size()) {
                if (used > 0 && !sink(buffer.constData(), used))
                    return false;
                used = 0;
                if (static_cast<qsizetype>(bound) > buffer.size())
                    buffer.resize(static_cast<qsizetype>(bound));
            }
            const CellQuoting quoting = m_options.quoting ? m_options.quoting(r) : CellQuoting::Standard;
            char* o = buffer.data() + used;
            for (int c = 0; c < ColumnCount; ++c) {
                if (c > 0)
                    *o++ = ';';
                const bool quoted = NeedsQuotes(cells[c], quoting);
                o = m_utf8 ? EncodeCell<true>(o, cells[c], quoted) : EncodeCell<false>(o, cells[c], quoted);
            }
            *o++ = '\r';
            *o++ = '\n';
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
    QByteArray m_header[ColumnCount];
};

QString NativePath(const QString& path)
{
    return SystemError::NativeAbsolutePath(path);
}

} // namespace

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
    encoder.run([&](const char* data, qsizetype size) {
        // A device may take part of a piece; it fails when it takes nothing.
        while (size > 0) {
            errno = 0;
            const qint64 written = device.write(data, size);
            if (written <= 0) {
                failure = SystemError::Reason(errno, device.errorString());
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    });
    return failure;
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

std::optional<FileError> SaveGridToFile(const TextTable& grid, const QString& path,
                                        const GridWriteOptions& options)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno != 0 ? errno : QFileInfo(path).isDir() ? EISDIR : 0;
        return FileError{FileError::Kind::Create, NativePath(path),
                         SystemError::Reason(error, file.errorString())};
    }
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        return FileError{FileError::Kind::Write, NativePath(path), reason};
    };
    if (const std::optional<QString> reason = WriteGrid(grid, file, options))
        return fail(*reason);
    errno = 0;
    if (!file.flush())
        return fail(SystemError::Reason(errno, file.errorString()));
    // The new content must be on the disk before the rename makes it the file.
    if (::fsync(file.handle()) != 0)
        return fail(SystemError::Reason(errno, QString()));
    errno = 0;
    if (!file.commit())
        return FileError{FileError::Kind::Write, NativePath(path),
                         SystemError::Reason(errno, file.errorString())};
    return std::nullopt;
}

} // namespace tolvanix::data
