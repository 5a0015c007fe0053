// Reading of the system's text files: the byte-order mark decides the
// encoding (UTF-16 LE, UTF-16 BE, UTF-8, tested in this order), every other
// file is Windows-1252; lines end at CR LF, a lone CR or a lone LF, and a line
// break at the very end starts no further line.
#pragma once

#include "data/text/Swar.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tolvanix::data {

struct TaskProgress;

enum class TextEncoding
{
    Windows1252,     // no byte-order mark
    Utf16LE,         // FF FE
    Utf16BE,         // FE FF
    Utf8,            // EF BB BF
    Utf8WithoutMark, // no mark, but UTF-8 (DetectEncoding; the record file only)
};

// The encoding of a whole file: by its byte-order mark, else Windows-1252 -
// unless `unmarkedUtf8` and the file has bytes above ASCII that are all valid
// UTF-8, as spreadsheets and editors write it without a mark (German text in
// Windows-1252 practically never is valid UTF-8).
TextEncoding DetectEncoding(std::string_view file, bool unmarkedUtf8);
// The length of the encoding's byte-order mark (0 for none).
int MarkLength(TextEncoding encoding);

// The text of a file, ready for splitting: either the file's own Windows-1252
// bytes or valid UTF-8 (mark removed, UTF-16 converted, broken sequences
// replaced by U+FFFD). Control characters, the blank, '"' and ';' are the same
// single bytes in both forms.
class TextSource
{
public:
    explicit TextSource(const QByteArray& file);

    TextEncoding encoding() const { return m_encoding; }
    bool isUtf8() const { return m_encoding != TextEncoding::Windows1252; }
    std::string_view bytes() const { return m_bytes; }
    // UTF-8 after a mark whose broken sequences were replaced.
    bool repairedUtf8() const { return m_repaired; }

private:
    TextEncoding m_encoding = TextEncoding::Windows1252;
    bool m_repaired = false;
    QByteArray m_storage;
    std::string_view m_bytes;
};

// A cell's UTF-8 text as a QString. Unlike QString::fromUtf8 it keeps a
// U+FEFF at the start, which is text here.
QString CellText(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong
// forms): QByteArrayView::isValidUtf8 on a std::string_view.
bool IsValidUtf8(std::string_view bytes) noexcept;

// The first CR or LF in [p, end), or end.
inline const char* FindLineBreak(const char* p, const char* end) noexcept
{
    while (end - p >= 8) {
        const std::uint64_t v = swar::Load(p);
        if (const std::uint64_t hit = swar::Equal(v, '\n') | swar::Equal(v, '\r'))
            return p + swar::First(hit);
        p += 8;
    }
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// Reads a device in blocks of whole lines, each ready for splitting as
// TextSource's text is: the file's own Windows-1252 bytes, or valid UTF-8
// (UTF-16 converted piece by piece). A file of any size passes through a few
// blocks of memory.
class TextBlockReader
{
public:
    enum class Status
    {
        Block,       // `block` holds whole lines; the last may lack its line break only at the end
        End,         // nothing more
        ReadError,   // the device failed
        LineTooLong, // a line longer than maxLine bytes
    };

    // maxLine 0: lines of any length.
    explicit TextBlockReader(QIODevice& device, qint64 blockSize = 8 << 20, qint64 maxLine = 0);

    Status next(QByteArray& block);
    TextEncoding encoding() const { return m_encoding; }
    bool isUtf8() const { return m_encoding != TextEncoding::Windows1252; }
    // Bytes taken from the device so far.
    qint64 bytesRead() const { return m_bytesRead; }

private:
    bool failed() const;
    qint64 read(char* into, qint64 size);
    bool start();
    bool readMore(qint64 target);
    QStringConverter::Encoding utf16() const;

    QIODevice& m_device;
    qint64 m_blockSize;
    qint64 m_maxLine;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    bool m_started = false;
    bool m_atEnd = false;
    QByteArray m_pending; // text not yet handed out
    QByteArray m_raw;     // UTF-16 bytes not yet converted
    qint64 m_bytesRead = 0;
};

// Reads a device block by block and calls onLine(line, utf8) for every line,
// so that a large file never sits in memory whole. Same encodings and line
// ends as TextSource and ForEachLine.
struct LineStream
{
    TextEncoding encoding = TextEncoding::Windows1252;
    int lineCount = 0;
    bool readError = false; // errno tells why
    bool cancelled = false;
};
LineStream ReadLines(QIODevice& device, const std::function<void(std::string_view line, bool utf8)>& onLine,
                     qint64 blockSize = 8 << 20, TaskProgress* progress = nullptr);

// Calls f(std::string_view line) for every line; returns the number of lines.
template <typename F> int ForEachLine(std::string_view text, F&& f)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    int count = 0;
    while (p < end) {
        const char* lineEnd = FindLineBreak(p, end);
        f(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
        ++count;
        if (lineEnd == end)
            break;
        p = lineEnd + ((*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ? 2 : 1);
    }
    return count;
}

} // namespace tolvanix::data
