#include "LineSplit.h"

#include "Windows1252.h"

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

// Appends one field's text to the row in UTF-8. The record file's "¶" turns
// back into a line break.
template <bool Utf8, bool Pilcrow> void AppendField(RowBuilder& row, const Span& span)
{
    const char* p = span.begin;
    const char* const end = span.end;
    row.beginCell();
    if (p == end) {
        row.append(' ');
        return;
    }
    const std::size_t n = static_cast<std::size_t>(end - p);
    if constexpr (Utf8) {
        if (!Pilcrow && !span.doubledQuotes) {
            row.append(std::string_view(p, n));
        } else {
            char* o = row.reserve(n);
            while (p < end) {
                const char c = *p++;
                if (c == '"' && span.doubledQuotes) {
                    *o++ = '"';
                    ++p;
                } else if (Pilcrow && c == '\xC2' && p < end && *p == '\xB6') {
                    *o++ = '\n';
                    ++p;
                } else {
                    *o++ = c;
                }
            }
            row.commit(o);
        }
        row.addFlags(detail::Windows1252Flag(std::string_view(span.begin, n)));
    } else {
        char* o = row.reserve(n * 3);
        while (p < end) {
            const auto c = static_cast<unsigned char>(*p++);
            if (c < 0x80) {
                *o++ = static_cast<char>(c);
                if (c == '"' && span.doubledQuotes)
                    ++p;
            } else if (Pilcrow && c == 0xB6) {
                *o++ = '\n';
            } else {
                const cp1252::Utf8Sequence& s = cp1252::ToUtf8(c);
                o[0] = s.bytes[0];
                o[1] = s.bytes[1];
                o[2] = s.bytes[2];
                o += s.length;
            }
        }
        row.commit(o);
    }
}

template <bool Utf8> LineSplit SplitRecord(const char* p, const char* end, RowBuilder& row)
{
    Span spans[ColumnCount];
    LineSplit split;
    auto store = [&](const Span& span) {
        if (split.fieldCount < ColumnCount)
            spans[split.fieldCount] = span;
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
            ++p;
            store(ScanQuoted(p, end, split.unclosedQuote));
        } else {
            const char* begin = p;
            while (p < end && *p != ';' && !IsBlankOrControl(*p))
                ++p;
            store(Span{begin, p, false});
        }
        skip();
        if (p < end && *p == ';') {
            if (p + 1 == end)
                store(Span{end, end, false});
            ++p;
            skip();
        }
    }

    row.clear();
    const int stored = split.fieldCount < ColumnCount ? split.fieldCount : ColumnCount;
    for (int i = 0; i < stored; ++i)
        AppendField<Utf8, true>(row, spans[i]);
    return split;
}

template <bool Utf8> LineSplit SplitImport(const char* p, const char* end, RowBuilder& row)
{
    Span spans[ColumnCount];
    LineSplit split;
    auto store = [&](const Span& span) {
        if (split.fieldCount < ColumnCount)
            spans[split.fieldCount] = span;
        ++split.fieldCount;
    };

    if (p < end) {
        for (;;) {
            if (p < end && *p == '"') {
                ++p;
                store(ScanQuoted(p, end, split.unclosedQuote));
            } else {
                const char* begin = p;
                const auto* semicolon =
                    static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
                p = semicolon ? semicolon : end;
                store(Span{begin, p, false});
            }
            if (p == end)
                break;
            // Behind a field stands ';' (a next field follows, also at the end
            // of the line) or, behind a closing quote, the next field itself.
            if (*p == ';')
                ++p;
        }
    }

    row.clear();
    const int stored = split.fieldCount < ColumnCount ? split.fieldCount : ColumnCount;
    for (int i = 0; i < stored; ++i)
        AppendField<Utf8, false>(row, spans[i]);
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

} // namespace tolvanix::data
