#include "data/text/JsonWriter.h"

#include "data/files/VisibleText.h"
#include "data/work/Parallel.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <double-conversion/double-to-string.h>
#include <vector>

namespace tolvanix::data {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Elements that one thread formats in one go, and runs held at a time per
// thread: a few hundred kilobytes each, however long the array.
constexpr int kElementRun = 32;
constexpr int kRunsPerThread = 4;

// The largest whole number a QJsonValue keeps as an integer.
constexpr double kLargestInteger = 9007199254740992.0; // 2^53

char* WriteInteger(char* o, long long number)
{
    char digits[24];
    int n = 0;
    unsigned long long rest =
        number < 0 ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    do {
        digits[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (number < 0)
        *o++ = '-';
    while (n > 0)
        *o++ = digits[--n];
    return o;
}

void AppendInteger(std::string& out, long long number)
{
    char text[24];
    out.append(text, static_cast<std::size_t>(WriteInteger(text, number) - text));
}

char* WriteHexEscape(char* o, char16_t c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    *o++ = '\\';
    *o++ = 'u';
    *o++ = kHex[(c >> 12) & 0xF];
    *o++ = kHex[(c >> 8) & 0xF];
    *o++ = kHex[(c >> 4) & 0xF];
    *o++ = kHex[c & 0xF];
    return o;
}

char* WriteUtf8(char* o, char32_t c)
{
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

// The escape of a character of its own in JSON; null for the others.
const char* NamedEscape(char16_t c)
{
    switch (c) {
    case u'"':
        return "\\\"";
    case u'\\':
        return "\\\\";
    case u'\b':
        return "\\b";
    case u'\f':
        return "\\f";
    case u'\n':
        return "\\n";
    case u'\r':
        return "\\r";
    case u'\t':
        return "\\t";
    default:
        return nullptr;
    }
}

} // namespace

void JsonWriter::AppendNumber(std::string& out, double number)
{
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    if (number == std::trunc(number) && std::fabs(number) <= kLargestInteger) {
        AppendInteger(out, static_cast<long long>(number));
        return;
    }
    using double_conversion::DoubleToStringConverter;
    char digits[DoubleToStringConverter::kBase10MaximalLength + 1];
    bool negative = false;
    int length = 0;
    int point = 0; // the value is 0.digits × 10^point
    DoubleToStringConverter::DoubleToAscii(number, DoubleToStringConverter::SHORTEST, 0, digits,
                                           sizeof digits, &negative, &length, &point);
    // At most a sign, 17 digits, "0." and 324 zeros, or the exponent form.
    char text[400];
    char* o = text;
    if (negative)
        *o++ = '-';
    const int exponent = point - 1;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int exponentLength = length + (length > 1 ? 1 : 0) + 2 + exponentDigits;
    const int decimalLength = point <= 0 ? 2 - point + length : (point < length ? length + 1 : point);
    const auto copy = [&o](const char* from, int count) {
        std::memcpy(o, from, static_cast<std::size_t>(count));
        o += count;
    };
    if (exponentLength < decimalLength) {
        *o++ = digits[0];
        if (length > 1) {
            *o++ = '.';
            copy(digits + 1, length - 1);
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            *o++ = '0';
        o = WriteInteger(o, magnitude);
    } else if (point <= 0) {
        *o++ = '0';
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(-point));
        o += -point;
        copy(digits, length);
    } else if (point < length) {
        copy(digits, point);
        *o++ = '.';
        copy(digits + point, length - point);
    } else {
        copy(digits, length);
        std::memset(o, '0', static_cast<std::size_t>(point - length));
        o += point - length;
    }
    out.append(text, static_cast<std::size_t>(o - text));
}

void JsonWriter::AppendEscaped(std::string& out, QStringView text)
{
    // Room for the longest form of every unit (\uXXXX), trimmed afterwards.
    const std::size_t start = out.size();
    out.resize(start + 6 * static_cast<std::size_t>(text.size()));
    char* o = out.data() + start;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            *o++ = static_cast<char>(c);
        } else if (const char* named = NamedEscape(c)) {
            *o++ = named[0];
            *o++ = named[1];
        } else if (c < 0x20 || ActsOnTerminal(c)) {
            o = WriteHexEscape(o, c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            o = WriteUtf8(o, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            o = WriteHexEscape(o, c); // half a pair: no UTF-8 for it
        } else {
            o = WriteUtf8(o, c);
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

JsonWriter::JsonWriter(Sink sink) : m_sink(std::move(sink))
{
    m_text.reserve(kPiece + 4096);
}

void JsonWriter::indent(std::size_t depth)
{
    m_text.append(4 * depth, ' ');
}

// Inside an array a value starts its own line; after a key it follows it.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_counts.empty())
        return;
    m_text += m_counts.back()++ > 0 ? ",\n" : "\n";
    indent(m_counts.size());
}

void JsonWriter::open(char bracket)
{
    beforeValue();
    m_text += bracket;
    m_counts.push_back(0);
}

void JsonWriter::close(char bracket)
{
    m_counts.pop_back();
    m_text += '\n';
    indent(m_counts.size());
    m_text += bracket;
    flushIfFull();
}

void JsonWriter::beginObject()
{
    open('{');
}

void JsonWriter::endObject()
{
    close('}');
}

void JsonWriter::beginArray()
{
    open('[');
}

void JsonWriter::endArray()
{
    close(']');
}

void JsonWriter::key(QStringView name)
{
    m_text += m_counts.back()++ > 0 ? ",\n" : "\n";
    indent(m_counts.size());
    m_text += '"';
    AppendEscaped(m_text, name);
    m_text += "\": ";
    m_afterKey = true;
}

void JsonWriter::value(QStringView text)
{
    beforeValue();
    m_text += '"';
    AppendEscaped(m_text, text);
    m_text += '"';
    flushIfFull();
}

void JsonWriter::value(double number)
{
    beforeValue();
    AppendNumber(m_text, number);
}

void JsonWriter::value(int number)
{
    beforeValue();
    AppendInteger(m_text, number);
}

void JsonWriter::boolean(bool yes)
{
    beforeValue();
    m_text += yes ? "true" : "false";
}

void JsonWriter::null()
{
    beforeValue();
    m_text += "null";
}

void JsonWriter::flushIfFull()
{
    if (m_text.size() >= kPiece) {
        m_sink(m_text);
        m_text.clear();
    }
}

void JsonWriter::finish()
{
    m_text += '\n';
    m_sink(m_text);
    m_text.clear();
}

void JsonWriter::elementsInParallel(int count, const Element& write)
{
    if (!m_text.empty()) {
        m_sink(m_text);
        m_text.clear();
    }
    const int threads = ThreadCount();
    const int roundSize = kElementRun * kRunsPerThread * threads;
    std::vector<std::string> runs;
    std::atomic<int> nextRun{0};
    int first = 0;
    int runCount = 0;
    // Each thread takes the next run of the round until none is left.
    const auto format = [&] {
        for (int r = nextRun++; r < runCount; r = nextRun++) {
            std::string& text = runs[static_cast<std::size_t>(r)];
            JsonWriter run([&text](std::string_view piece) { text.append(piece); });
            run.m_counts = m_counts; // at the same depth, after the elements before the run
            const int begin = first + r * kElementRun;
            run.m_counts.back() += begin;
            for (int i = begin; i < std::min(count, begin + kElementRun); ++i)
                write(run, i);
            text.append(run.m_text);
        }
    };
    WorkPool helpers(std::max(1, threads - 1));
    for (; first < count; first += roundSize) {
        runCount = (std::min(count - first, roundSize) + kElementRun - 1) / kElementRun;
        runs.assign(static_cast<std::size_t>(runCount), std::string());
        nextRun = 0;
        OnThreads(helpers, threads, [&format](int) { format(); });
        for (const std::string& text : runs)
            m_sink(text);
    }
    m_counts.back() += count;
}

} // namespace tolvanix::data
