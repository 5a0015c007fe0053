#include "data/text/LineSplit.h"

#include "data/text/Swar.h"
#include "data/text/Windows1252.h"

#include <cstring>

namespace tolvanix::data {

namespace {

using detail::RowBuilder;

struct Span
{
    const char* begin;
    const char* end;
    bool doubledQuotes; // a quoted field whose "" stand for one "
};

inline bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// Scans a quoted field whose opening quote is at p[-1]; returns its span and
// moves p behind the closing quote (or to the end of the line).
inline Span ScanQuoted(const char*& p, const char* end, bool& unclosed)
{
    Span span{p, end, false};
    for (;;) {
        const auto* q = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
        if (!q) {
            p = end;
            unclosed = true;
            return span;
        }
        if (q + 1 < end && q[1] == '"') {
            span.doubledQuotes = true;
            p = q + 2;
            continue;
        }
        span.end = q;
        p = q + 1;
        return span;
    }
}

// Writes one byte >= 0x80 of a Windows-1252 text as UTF-8; the record file's
// "¶" turns back into a line break.
template <bool Pilcrow> inline char* ExpandHighByte(char* o, unsigned char c)
{
    if (Pilcrow && c == 0xB6) {
        *o++ = '\n';
        return o;
    }
    const cp1252::Utf8Sequence& s = cp1252::ToUtf8(c);
    o[0] = s.bytes[0];
    o[1] = s.bytes[1];
    o[2] = s.bytes[2];
    return o + s.length;
}

// Writes the text of a field in UTF-8 (a blank for an empty one) and returns
// the end. Runs of ASCII go eight bytes at a time; `o` has room for three
// bytes per input byte and eight more.
template <bool Utf8, bool Pilcrow> char* CopyField(char* o, const Span& span)
{
    const char* p = span.begin;
    const char* const end = span.end;
    if (p == end) {
        *o++ = ' ';
        return o;
    }
    for (;;) {
        while (end - p >= 8) {
            const std::uint64_t v = swar::Load(p);
            std::uint64_t mask = swar::HighBit(v);
            if (span.doubledQuotes)
                mask |= swar::Equal(v, '"');
            swar::Store(o, v);
            if (mask == 0) {
                p += 8;
                o += 8;
                continue;
            }
            const int plain = swar::First(mask);
            p += plain;
            o += plain;
            break;
        }
        if (p == end)
            return o;
        const auto c = static_cast<unsigned char>(*p++);
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            if (c == '"' && span.doubledQuotes)
                ++p; // the second quote of the pair
        } else if constexpr (Utf8) {
            if (Pilcrow && c == 0xC2 && p < end && *p == '\xB6') {
                *o++ = '\n';
                ++p;
            } else {
                *o++ = static_cast<char>(c);
            }
        } else {
            o = ExpandHighByte<Pilcrow>(o, c);
        }
    }
}

// Room for a whole row built from a line of n bytes.
inline std::size_t RowRoom(const char* begin, const char* end)
{
    return static_cast<std::size_t>(end - begin) * 3 + 2 * ColumnCount + 8;
}

// The Windows-1252 flag of a row just built from UTF-8.
template <typename Row> inline void FlagForeignCharacters(Row& row)
{
    row.addFlags(detail::Windows1252Flag(row.text()));
}

// A row written straight into the table's storage, as the last row.
class AppendedRow
{
public:
    AppendedRow(detail::TextRows& rows, std::uint8_t flags, std::size_t headroom)
        : m_rows(rows), m_flags(flags), m_headroom(headroom)
    {}
    void clear() {}
    char* reserve(std::size_t bytes)
    {
        m_begin = m_end = m_rows.beginAppend(bytes, m_headroom);
        return m_begin;
    }
    void commit(char* end, int) { m_end = end; }
    std::string_view text() const { return {m_begin, static_cast<std::size_t>(m_end - m_begin)}; }
    void addFlags(std::uint8_t flags) { m_flags |= flags; }
    void finish()
    {
        if (m_begin)
            m_rows.finishAppend(m_end, m_flags, m_headroom);
        else
            m_rows.append(std::string_view(), m_flags);
    }

private:
    detail::TextRows& m_rows;
    std::uint8_t m_flags;
    std::size_t m_headroom;
    char* m_begin = nullptr;
    char* m_end = nullptr;
};

template <bool Utf8> LineSplit SplitRecord(const char* p, const char* end, RowBuilder& row)
{
    Span spans[ColumnCount];
    LineSplit split;
    const char* const lineBegin = p;
    split.pastColumns = static_cast<std::size_t>(end - p);
    auto store = [&](const Span& span, bool quoted, const char* start) {
        if (split.fieldCount < ColumnCount) {
            spans[split.fieldCount] = span;
            if (!quoted && span.begin == span.end)
                split.emptyFields |= std::uint32_t(1) << split.fieldCount;
        } else if (split.fieldCount == ColumnCount) {
            split.pastColumns = static_cast<std::size_t>(start - lineBegin);
        }
        ++split.fieldCount;
    };
    auto skip = [&] {
        // NUL is skipped too: it ends an unquoted field like a blank does, and
        // leaving it in place would never make progress.
        while (p < end && IsBlankOrControl(*p))
            ++p;
    };

    skip();
    while (p < end) {
        if (*p == '"') {
            const char* start = p++;
            store(ScanQuoted(p, end, split.unclosedQuote), true, start);
        } else {
            const char* begin = p;
            while (p < end && *p != ';' && !IsBlankOrControl(*p))
                ++p;
            store(Span{begin, p, false}, false, begin);
        }
        skip();
        if (p < end && *p == ';') {
            if (p + 1 == end)
                store(Span{end, end, false}, false, end);
            ++p;
            skip();
        }
    }

    row.clear();
    char* o = row.reserve(RowRoom(lineBegin, end));
    const int stored = split.fieldCount < ColumnCount ? split.fieldCount : ColumnCount;
    for (int i = 0; i < stored; ++i) {
        if (i > 0)
            *o++ = detail::CellSeparator;
        o = CopyField<Utf8, true>(o, spans[i]);
    }
    row.commit(o, stored);
    if (Utf8)
        FlagForeignCharacters(row);
    return split;
}

// Counts the fields from p on (p at the start of a field) without keeping them.
inline int CountRemainingFields(const char* p, const char* end, bool& unclosed)
{
    int fields = 0;
    for (;;) {
        ++fields;
        if (p < end && *p == '"') {
            ++p;
            ScanQuoted(p, end, unclosed);
        } else {
            while (p < end && *p != ';')
                ++p;
        }
        if (p == end)
            return fields;
        if (*p == ';')
            ++p;
    }
}

template <bool Utf8, typename Row> LineSplit SplitImport(const char* p, const char* end, Row& row)
{
    LineSplit split;
    row.clear();
    if (p == end)
        return split; // an empty line gives a row of empty cells
    char* o = row.reserve(RowRoom(p, end));
    int field = 1;       // the field being read, counted from 1
    bool atStart = true; // nothing of it read yet
    auto nextField = [&] {
        ++field;
        atStart = true;
        if (field <= ColumnCount)
            *o++ = detail::CellSeparator;
    };
    while (p < end && field <= ColumnCount) {
        if (atStart && *p == '"') {
            ++p;
            o = CopyField<Utf8, false>(o, ScanQuoted(p, end, split.unclosedQuote));
            atStart = false;
            if (p == end)
                break;
            // ';' or, directly behind the closing quote, the next field itself.
            if (*p == ';')
                ++p;
            nextField();
            continue;
        }
        // Unquoted text eight bytes at a time, its ';' turned into separators,
        // as long as the word holds no byte that needs thought: a non-ASCII
        // byte, a quote, an empty field or a field past the 18th.
        while (end - p >= 8) {
            const std::uint64_t v = swar::Load(p);
            const std::uint64_t highBits = swar::HighBit(v);
            const std::uint64_t quotes = swar::Equal(v, '"');
            const std::uint64_t semicolons = swar::ExactlyEqual(v, ';');
            const std::uint64_t emptyField =
                (semicolons & (semicolons << 8)) | (atStart ? semicolons & 0x80 : 0);
            if ((highBits | quotes | emptyField) == 0 && field + swar::Count(semicolons) <= ColumnCount) {
                swar::Store(o, v ^ ((semicolons >> 7) * (';' ^ 0xFF)));
                field += swar::Count(semicolons);
                atStart = (semicolons >> 63) != 0;
                p += 8;
                o += 8;
                continue;
            }
            // Copy the plain bytes before the first one that needs thought.
            const int plain = swar::First(highBits | quotes | semicolons);
            swar::Store(o, v);
            p += plain;
            o += plain;
            if (plain > 0)
                atStart = false;
            break;
        }
        if (p == end || (atStart && *p == '"'))
            continue;
        const auto c = static_cast<unsigned char>(*p++);
        if (c == ';') {
            if (atStart)
                *o++ = ' '; // an empty field is stored as one blank
            nextField();
        } else {
            atStart = false;
            if (c < 0x80 || Utf8)
                *o++ = static_cast<char>(c);
            else
                o = ExpandHighByte<false>(o, c);
        }
    }
    if (field <= ColumnCount) {
        if (atStart)
            *o++ = ' '; // the line ends with ';': one more, empty field
        split.fieldCount = field;
    } else {
        // Fields past the 18th are dropped, but counted.
        split.fieldCount = ColumnCount + CountRemainingFields(p, end, split.unclosedQuote);
    }
    row.commit(o, split.fieldCount < ColumnCount ? split.fieldCount : ColumnCount);
    if (Utf8)
        FlagForeignCharacters(row);
    return split;
}

} // namespace

LineSplit SplitRecordLine(std::string_view line, bool utf8, RowBuilder& row)
{
    const char* p = line.data();
    const char* end = p + line.size();
    return utf8 ? SplitRecord<true>(p, end, row) : SplitRecord<false>(p, end, row);
}

LineSplit SplitImportLine(std::string_view line, bool utf8, RowBuilder& row)
{
    const char* p = line.data();
    const char* end = p + line.size();
    return utf8 ? SplitImport<true>(p, end, row) : SplitImport<false>(p, end, row);
}

LineSplit SplitImportLineInto(std::string_view line, bool utf8, detail::TextRows& rows, std::uint8_t flags,
                              std::size_t headroom)
{
    const char* p = line.data();
    const char* end = p + line.size();
    AppendedRow row(rows, flags, headroom);
    const LineSplit split = utf8 ? SplitImport<true>(p, end, row) : SplitImport<false>(p, end, row);
    row.finish();
    return split;
}

} // namespace tolvanix::data
