#include "data/records/RecordFile.h"

#include "data/records/AthleteRecord.h"
#include "data/text/GridWriter.h"
#include "data/text/Windows1252.h"
#include "data/work/Parallel.h"
#include "data/work/TaskProgress.h"

#include <QStringDecoder>
#include <cstring>
#include <new>

namespace tolvanix::data {

namespace {

using detail::RowBuilder;
using detail::TextRows;

// How a line ended. With the fields that were empty (bits 0 to 17) it makes
// the form in which a row's text gives its line again (bits 18 and 19).
enum class LineEnd : std::uint32_t
{
    CrLf,
    Lf,
    Cr,
    None, // the file's last line, without a line break
};
constexpr int kEndShift = ColumnCount;
constexpr std::uint32_t kEmptyFields = (std::uint32_t(1) << ColumnCount) - 1;

std::uint32_t Form(std::uint32_t emptyFields, LineEnd end)
{
    return (emptyFields & kEmptyFields) | (static_cast<std::uint32_t>(end) << kEndShift);
}

LineEnd EndOf(std::uint32_t form)
{
    return static_cast<LineEnd>((form >> kEndShift) & 3u);
}

bool IsUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

// A row holds a record when any cell has more than blanks and control characters.
bool HoldsRecord(std::string_view joined)
{
    for (const char c : joined) {
        if (static_cast<unsigned char>(c) > 0x20 && c != detail::CellSeparator)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Reading

// One line of the file as the reader meets it.
struct FileLine
{
    std::string_view raw;  // its bytes as the file holds them, the line end included
    std::string_view text; // what the splitter reads: the bytes themselves, or UTF-8 made of them
    LineEnd end = LineEnd::None;
    bool exact = true; // false: bytes that are no characters were read as U+FFFD
};

QByteArray DecodedToUtf8(std::string_view bytes, QStringConverter::Encoding encoding, bool& error)
{
    // A mark at the start of a line is text here.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    error = decoder.hasError();
    return text.toUtf8();
}

// Calls f(const FileLine&) for every line of `body` (the file after its mark)
// until f returns false; the lines end as ForEachLine ends them, in code
// units of UTF-16 for a UTF-16 file. Returns the number of lines.
template <typename F> int ForEachFileLine(std::string_view body, TextEncoding encoding, bool allValid, F&& f)
{
    const bool utf16 = IsUtf16(encoding);
    const bool littleEndian = encoding == TextEncoding::Utf16LE;
    const auto unit = [littleEndian](const char* q) -> char16_t {
        const auto b0 = static_cast<unsigned char>(q[0]);
        const auto b1 = static_cast<unsigned char>(q[1]);
        return static_cast<char16_t>(littleEndian ? (b1 << 8) | b0 : (b0 << 8) | b1);
    };
    const int width = utf16 ? 2 : 1;
    const auto at = [&](const char* q) -> char16_t {
        return utf16 ? unit(q) : static_cast<unsigned char>(*q);
    };
    const char* p = body.data();
    const char* const end = p + body.size();
    QByteArray decoded;
    int count = 0;
    while (p < end) {
        const char* lineEnd = p;
        if (utf16) {
            while (end - lineEnd >= 2 && unit(lineEnd) != u'\n' && unit(lineEnd) != u'\r')
                lineEnd += 2;
            if (end - lineEnd < 2)
                lineEnd = end; // an odd byte at the end belongs to the last line
        } else {
            lineEnd = FindLineBreak(p, end);
        }
        FileLine line;
        const char* next = end;
        if (lineEnd != end) {
            const bool crLf =
                at(lineEnd) == u'\r' && end - lineEnd >= 2 * width && at(lineEnd + width) == u'\n';
            line.end = crLf ? LineEnd::CrLf : at(lineEnd) == u'\r' ? LineEnd::Cr : LineEnd::Lf;
            next = lineEnd + (crLf ? 2 : 1) * width;
        }
        line.raw = std::string_view(p, std::size_t(next - p));
        line.text = std::string_view(p, std::size_t(lineEnd - p));
        if (utf16) {
            bool error = false;
            decoded = DecodedToUtf8(
                line.text, littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, error);
            line.text = std::string_view(decoded.constData(), std::size_t(decoded.size()));
            line.exact = !error;
        } else if (!allValid && encoding != TextEncoding::Windows1252 && !IsValidUtf8(line.text)) {
            // Broken sequences become U+FFFD; a line break is never part of one.
            bool error = false;
            decoded = DecodedToUtf8(line.text, QStringConverter::Utf8, error);
            line.text = std::string_view(decoded.constData(), std::size_t(decoded.size()));
            line.exact = false;
        }
        ++count;
        if (!f(line) || lineEnd == end)
            break;
        p = next;
    }
    return count;
}

// The row's text with the cells that were empty fields on its line (they
// hold a blank now) empty again.
std::string_view Unblanked(std::string_view joined, std::uint32_t emptyFields, std::string& scratch)
{
    if ((emptyFields & kEmptyFields) == 0)
        return joined;
    scratch.resize(joined.size());
    char* o = scratch.data();
    const char* p = joined.data();
    const char* const end = p + joined.size();
    for (std::uint32_t cell = 1;; cell <<= 1) {
        const auto* separator =
            static_cast<const char*>(std::memchr(p, detail::CellSeparator, std::size_t(end - p)));
        const char* const cellEnd = separator ? separator : end;
        if (!(emptyFields & cell)) {
            std::memcpy(o, p, std::size_t(cellEnd - p));
            o += cellEnd - p;
        }
        if (!separator)
            break;
        *o++ = detail::CellSeparator;
        p = separator + 1;
    }
    return {scratch.data(), std::size_t(o - scratch.data())};
}

// Finds whether a row's text gives its line again in the program's form.
class FormCheck
{
public:
    bool rebuilds(std::string_view joined, std::uint32_t form, std::string_view text, bool utf8)
    {
        const std::string_view cells = Unblanked(joined, form, m_cells);
        if (m_line.size() < EncodedLineBound(cells.size()))
            m_line.resize(EncodedLineBound(cells.size()) * 2);
        const char* const end = EncodeGridRow(
            m_line.data(), cells, utf8 ? OutputEncoding::Utf8WithBom : OutputEncoding::Windows1252,
            CellQuoting::Standard);
        return std::string_view(m_line.data(), std::size_t(end - m_line.data())) == text;
    }

private:
    std::string m_cells;
    std::string m_line;
};

void AppendRecordRow(TextRows& rows, const RowBuilder& builder, const LineSplit& split, const FileLine& line,
                     bool utf8, FormCheck& check)
{
    const bool lossy = split.fieldCount > ColumnCount || !line.exact;
    if (!lossy) {
        const std::uint32_t form = Form(split.emptyFields, line.end);
        if (check.rebuilds(builder.text(), form, line.text, utf8)) {
            rows.appendWithLineForm(builder.text(), builder.flags(), form);
            return;
        }
    }
    rows.appendWithLineBytes(builder.text(), builder.flags() | (lossy ? detail::RowLineLossy : 0), line.raw);
}

} // namespace

namespace {

// Lines of a file at least this long are read on all cores.
constexpr std::size_t kParallelFrom = 4 << 20;

// A stretch of whole lines of the file, read into rows of its own.
struct LineStretch
{
    std::string_view bytes;
    TextRows rows;
    std::vector<int> brokenLines; // counted from the stretch's first line
    QByteArray firstLine;         // of the file's first stretch
    int lineCount = 0;
};

void ReadStretch(LineStretch& stretch, const RecordFileRead& read, bool allValid, bool fileStart,
                 const RecordLineObserver& observer, TaskProgress* progress)
{
    const bool utf8 = read.encoding != TextEncoding::Windows1252;
    RowBuilder builder;
    FormCheck check;
    const char* reported = stretch.bytes.data();
    stretch.lineCount = ForEachFileLine(stretch.bytes, read.encoding, allValid, [&](const FileLine& line) {
        const int number = stretch.rows.size();
        if (progress && (number & 0x3FFF) == 0) {
            progress->done += line.raw.data() - reported;
            reported = line.raw.data();
            if (progress->cancelled)
                return false; // the rows are dropped
        }
        const LineSplit split = SplitRecordLine(line.text, utf8, builder);
        if (observer)
            observer(number, split);
        if (!line.exact)
            stretch.brokenLines.push_back(number);
        if (fileStart && number == 0) {
            stretch.firstLine = QByteArray(line.raw.data(), qsizetype(line.raw.size()));
            stretch.rows.append(builder);
        } else {
            AppendRecordRow(stretch.rows, builder, split, line, utf8, check);
        }
        return true;
    });
}

// The body cut after line feeds into about `count` stretches of whole lines.
// A line feed is never part of a character in these encodings, and it ends
// a line whether a carriage return goes before it or not.
std::vector<LineStretch> CutIntoStretches(std::string_view body, int count)
{
    std::vector<LineStretch> stretches;
    std::size_t begin = 0;
    for (int k = 1; k < count && begin < body.size(); ++k) {
        const std::size_t from = std::max(begin, body.size() / std::size_t(count) * std::size_t(k));
        const std::size_t feed = body.find('\n', from);
        if (feed == std::string_view::npos)
            break;
        stretches.emplace_back().bytes = body.substr(begin, feed + 1 - begin);
        begin = feed + 1;
    }
    if (begin < body.size() || stretches.empty())
        stretches.emplace_back().bytes = body.substr(begin);
    return stretches;
}

// The stretches' rows one after another, their memory taken over as it is.
void JoinStretches(std::vector<LineStretch>& stretches, TextRows& rows, RecordFileRead& read)
{
    rows = std::move(stretches.front().rows);
    read.form.firstLine = stretches.front().firstLine;
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        LineStretch& stretch = stretches[k];
        for (const int broken : stretch.brokenLines)
            read.brokenLines.push_back(read.lineCount + broken);
        read.lineCount += stretch.lineCount;
        if (k > 0)
            rows.appendRows(std::move(stretch.rows));
    }
}

} // namespace

RecordFileRead ReadRecordRows(const QByteArray& file, const TextRows& current, TextRows& rows,
                              const RecordLineObserver& observer, TaskProgress* progress)
{
    const std::string_view bytes(file.constData(), std::size_t(file.size()));
    RecordFileRead read;
    read.encoding = DetectEncoding(bytes, true);
    read.form.encoding = read.encoding;
    const std::string_view body = bytes.substr(std::size_t(MarkLength(read.encoding)));
    // Without a mark the detection has checked the whole text already.
    const bool allValid = read.encoding != TextEncoding::Utf8 || IsValidUtf8(body);
    if (progress) {
        progress->total = file.size();
        progress->done = bytes.size() - body.size();
    }

    // The observer wants the lines in order, on this thread.
    const bool parallel = !observer && !IsUtf16(read.encoding) && body.size() >= kParallelFrom;
    std::vector<LineStretch> stretches = CutIntoStretches(body, parallel ? ThreadCount() : 1);
    stretches.front().rows.reserve(static_cast<int>(std::min<qsizetype>(file.size() / 64 + 2, 1 << 24)));
    OnThreads(static_cast<int>(stretches.size()), [&](int k) {
        ReadStretch(stretches[std::size_t(k)], read, allValid, k == 0, observer, progress);
    });
    if (progress && progress->cancelled)
        return read;
    JoinStretches(stretches, rows, read);

    for (int r = rows.size(); r < 2; ++r)
        rows.append(current.joined(r), current.flags(r));
    if (read.lineCount >= 2 && HoldsRecord(rows.joined(read.lineCount - 1))) {
        rows.append(std::string_view(), 0);
        read.appendedNewRecordRow = true;
    }
    return read;
}

RecordFileRead ReadRecordTable(const QByteArray& file, RecordTable& table, const RecordLineObserver& observer)
{
    TextRows rows;
    const RecordFileRead read = ReadRecordRows(file, table.rows(), rows, observer);
    table.replaceRows(std::move(rows));
    table.setFileForm(read.form);
    return read;
}

std::optional<FileError> LoadRecordTableFromFile(const QString& path, RecordTable& table,
                                                 RecordFileRead* read, const RecordLineObserver& observer)
{
    QByteArray bytes;
    if (std::optional<FileError> error = ReadInputFile(path, bytes))
        return error;
    try {
        const RecordFileRead result = ReadRecordTable(bytes, table, observer);
        if (read)
            *read = result;
    } catch (const std::bad_alloc&) {
        return TooLargeError(path);
    }
    return std::nullopt;
}

std::optional<LineLoss> LossOfRow(const RecordTable& table, int row)
{
    if (row < 0 || row >= table.rowCount() || !(table.rows().flags(row) & detail::RowLineLossy))
        return std::nullopt;
    const TextEncoding encoding = table.fileForm().encoding;
    const bool utf8 = encoding != TextEncoding::Windows1252;
    LineLoss loss;
    ForEachFileLine(table.rows().lineBytes(row), encoding, false, [&](const FileLine& line) {
        loss.brokenBytes = !line.exact;
        RowBuilder builder;
        LineSplit split = SplitRecordLine(line.text, utf8, builder);
        loss.fieldCount = split.fieldCount;
        // The rest of the line, split by the same rule, holds the fields past the 18th.
        std::string_view rest = line.text;
        while (split.fieldCount > ColumnCount) {
            rest = rest.substr(split.pastColumns);
            split = SplitRecordLine(rest, utf8, builder);
            std::string_view cells[ColumnCount];
            detail::SplitCells(builder.text(), cells);
            for (int c = 0; c < std::min(split.fieldCount, ColumnCount); ++c)
                loss.extraFields.append(CellText(cells[c]).trimmed());
        }
        while (loss.extraFields.size() < loss.fieldCount - ColumnCount)
            loss.extraFields.append(QString()); // an empty field at the very end
        return false;
    });
    return loss;
}

// ---------------------------------------------------------------------------
// Writing

GridWriteOptions RecordFileWriteOptions()
{
    GridWriteOptions options;
    options.header = &RecordFileHeaderTexts();
    options.sizeLimit = MaxInputFileSize;
    return options;
}

namespace {

// The encoding a save writes: the file's own; a Windows-1252 file (or a table
// read from no file) becomes UTF-8 with a mark when a row that the save
// writes in the program's form holds a text Windows-1252 lacks. (A row that
// gives back a Windows-1252 line never does.)
TextEncoding SavedEncoding(const RecordTable& table)
{
    const TextEncoding file = table.fileForm().encoding;
    if (file != TextEncoding::Windows1252)
        return file;
    const TextRows& rows = table.rows();
    for (int r = 1; r < rows.size(); ++r) {
        if (rows.flags(r) & detail::RowNotWindows1252)
            return TextEncoding::Utf8;
    }
    return TextEncoding::Windows1252;
}

// Whether bytes of a file in `encoding` end with a line break.
bool EndsWithLineBreak(std::string_view bytes, TextEncoding encoding)
{
    if (IsUtf16(encoding)) {
        if (bytes.size() < 2)
            return false;
        const char* last = bytes.data() + bytes.size() - 2;
        const char low = encoding == TextEncoding::Utf16LE ? last[0] : last[1];
        const char high = encoding == TextEncoding::Utf16LE ? last[1] : last[0];
        return high == 0 && (low == '\r' || low == '\n');
    }
    return !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
}

// Writes the lines of a save in pieces of about a megabyte, none past the limit.
class SavedFileWriter
{
public:
    SavedFileWriter(const RecordTable& table, QIODevice& device, qint64 limit)
        : m_table(table), m_device(device), m_limit(limit), m_fileEncoding(table.fileForm().encoding),
          m_encoding(SavedEncoding(table)), m_utf8(m_encoding != TextEncoding::Windows1252)
    {
        m_buffer.reserve(kPiece + 4096);
    }

    TextEncoding encoding() const { return m_encoding; }

    std::optional<QString> run()
    {
        static const QByteArray kMarks[] = {QByteArray(), QByteArrayLiteral("\xFF\xFE"),
                                            QByteArrayLiteral("\xFE\xFF"), QByteArrayLiteral("\xEF\xBB\xBF"),
                                            QByteArray()};
        m_buffer.append(kMarks[static_cast<int>(m_encoding)]);
        const TextRows& rows = m_table.rows();
        const std::optional<QByteArray>& first = m_table.fileForm().firstLine;
        if (first)
            kept(std::string_view(first->constData(), std::size_t(first->size())), rows.size() == 1);
        else
            generated(HeaderJoined(), LineEnd::CrLf);
        for (int r = 1; r < rows.size() && !m_failure; ++r) {
            const bool last = r == rows.size() - 1;
            const std::uint8_t flags = rows.flags(r);
            if (flags & detail::RowLineBytes) {
                kept(rows.lineBytes(r), last);
            } else if (flags & detail::RowLineForm) {
                const std::uint32_t form = rows.lineForm(r);
                const LineEnd end = EndOf(form) == LineEnd::None && !last ? LineEnd::CrLf : EndOf(form);
                generated(Unblanked(rows.joined(r), form, m_cells), end);
            } else {
                generated(rows.joined(r), LineEnd::CrLf);
            }
            if (m_buffer.size() >= kPiece)
                flush();
        }
        flush();
        return m_failure;
    }

private:
    static constexpr qsizetype kPiece = 1 << 20;

    std::string_view HeaderJoined()
    {
        m_header.clear();
        const QStringList& texts = RecordFileHeaderTexts();
        for (int c = 0; c < ColumnCount; ++c) {
            if (c > 0)
                m_header += detail::CellSeparator;
            m_header += texts.value(c).toStdString();
        }
        return m_header;
    }

    // A row in the program's form (its cells in UTF-8), in the saved encoding.
    void generated(std::string_view joined, LineEnd end)
    {
        static constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r", ""};
        const std::string_view lineEnd = kEnds[static_cast<int>(end)];
        const OutputEncoding bytes = m_utf8 ? OutputEncoding::Utf8WithBom : OutputEncoding::Windows1252;
        if (!IsUtf16(m_encoding)) {
            const qsizetype used = m_buffer.size();
            m_buffer.resize(used + qsizetype(EncodedLineBound(joined.size())));
            char* o = EncodeGridRow(m_buffer.data() + used, joined, bytes, CellQuoting::Standard);
            o = std::copy(lineEnd.begin(), lineEnd.end(), o);
            m_buffer.resize(o - m_buffer.constData());
            return;
        }
        m_line.resize(EncodedLineBound(joined.size()));
        char* o = EncodeGridRow(m_line.data(), joined, bytes, CellQuoting::Standard);
        o = std::copy(lineEnd.begin(), lineEnd.end(), o);
        const QString text = QString::fromUtf8(m_line.data(), o - m_line.data());
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            if (m_encoding == TextEncoding::Utf16LE) {
                m_buffer.append(low);
                m_buffer.append(high);
            } else {
                m_buffer.append(high);
                m_buffer.append(low);
            }
        }
    }

    // A line as the file held it; a Windows-1252 line in a file that becomes
    // UTF-8 keeps its characters. The file's last line, without a line
    // break, gets one when more lines follow.
    void kept(std::string_view bytes, bool last)
    {
        if (m_fileEncoding == m_encoding) {
            m_buffer.append(bytes.data(), qsizetype(bytes.size()));
        } else {
            for (const char c : bytes) {
                if (static_cast<unsigned char>(c) < 0x80) {
                    m_buffer.append(c);
                } else {
                    const cp1252::Utf8Sequence& sequence = cp1252::ToUtf8(static_cast<unsigned char>(c));
                    m_buffer.append(sequence.bytes, sequence.length);
                }
            }
        }
        if (!last && !EndsWithLineBreak(bytes, m_fileEncoding))
            lineBreak();
    }

    void lineBreak()
    {
        switch (m_encoding) {
        case TextEncoding::Utf16LE:
            m_buffer.append("\r\0\n\0", 4);
            return;
        case TextEncoding::Utf16BE:
            m_buffer.append("\0\r\0\n", 4);
            return;
        case TextEncoding::Windows1252:
        case TextEncoding::Utf8:
        case TextEncoding::Utf8WithoutMark:
            m_buffer.append("\r\n", 2);
            return;
        }
    }

    void flush()
    {
        if (m_failure || m_buffer.isEmpty())
            return;
        m_written += m_buffer.size();
        if (m_limit > 0 && m_written > m_limit)
            m_failure = WriteLimitReason(m_limit);
        else
            m_failure = WriteAll(m_device, m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }

    const RecordTable& m_table;
    QIODevice& m_device;
    qint64 m_limit;
    TextEncoding m_fileEncoding;
    TextEncoding m_encoding;
    bool m_utf8;
    QByteArray m_buffer;
    qint64 m_written = 0;
    std::optional<QString> m_failure;
    std::string m_cells;
    std::string m_line;
    std::string m_header;
};

} // namespace

std::optional<QString> WriteRecordTable(const RecordTable& table, QIODevice& device, qint64 sizeLimit,
                                        TextEncoding* encoding)
{
    SavedFileWriter writer(table, device, sizeLimit);
    if (encoding)
        *encoding = writer.encoding();
    return writer.run();
}

std::optional<FileError> SaveRecordTableToFile(const RecordTable& table, const QString& path,
                                               FileReplacement::Existing existing)
{
    return SaveGridToFile(table, path, RecordFileWriteOptions(), existing);
}

QByteArray SerializeRecordTable(const RecordTable& table)
{
    return SerializeGrid(table, RecordFileWriteOptions());
}

} // namespace tolvanix::data
