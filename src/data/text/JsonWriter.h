// JSON written piece by piece, so that a large document is never held whole:
// the text goes to a sink in pieces of about 64 KiB. The layout is that of
// QJsonDocument::toJson(Indented) (four blanks per level, "key": value, a
// line break after the outermost value), numbers as a QJsonValue writes
// them, so the text reads back to the same doubles. Keys come in the order
// written; callers that stand in for a QJsonObject write them sorted.
//
// Unlike Qt, the characters that act on a terminal although JSON allows them
// raw are escaped: DEL, the C1 controls and the bidirectional controls
// (\u007f, \u009b, \u202e, ...). The text stays valid JSON and reads back to
// the same strings.
#pragma once

#include <QStringView>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanix::data {

class JsonWriter
{
public:
    using Sink = std::function<void(std::string_view utf8)>;

    explicit JsonWriter(Sink sink);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the current object.
    void key(QStringView name);
    void value(QStringView text);
    void value(double number); // null when not finite
    void value(int number);
    // Only a bool itself: a pointer (a string literal) must not become one.
    void value(std::same_as<bool> auto yes) { boolean(yes); }
    void null();
    // The line break after the outermost value, and all of the text to the sink.
    void finish();

    // The elements [0, count) of the array just begun, element i written by
    // write(writer, i): formatted on all cores a run of elements at a time and
    // sent to the sink in order, the same text as when written one by one.
    // `write` runs on several threads at once; it must only read.
    using Element = std::function<void(JsonWriter& writer, int index)>;
    void elementsInParallel(int count, const Element& write);

    // A double as QJsonValue writes it: an integer when it is one (up to 2^53),
    // else the shortest text that reads back the same, in exponent form only
    // when that is shorter ("1e-05", "1.5e+20").
    static void AppendNumber(std::string& out, double number);
    // A string's characters between the quotes.
    static void AppendEscaped(std::string& out, QStringView text);

private:
    void boolean(bool yes);
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void indent(std::size_t depth);
    void flushIfFull();

    Sink m_sink;
    std::string m_text;
    std::vector<int> m_counts; // values so far on each open level
    bool m_afterKey = false;
};

} // namespace tolvanix::data
