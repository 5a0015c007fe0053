// The import rule's line splitter against a plain reference written from the
// rule itself: same cells, same field count, same note of an unclosed quote,
// for Windows-1252 lines and (when the bytes are valid) UTF-8 lines.
#include "FuzzCheck.h"
#include "data/text/LineSplit.h"
#include "data/text/TextCodec.h"
#include "data/text/Windows1252.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace tolvanix::data;

namespace {

struct Reference
{
    std::vector<std::string> fields;
    bool unclosed = false;
};

// Fields split at ';' only; a field that starts with '"' runs to the next '"'
// not followed by another one ("" inside stands for one), and text behind its
// closing quote is a field of its own; a ';' at the end adds an empty field.
Reference Split(std::string_view line)
{
    Reference r;
    if (line.empty())
        return r;
    std::size_t i = 0;
    for (;;) {
        std::string text;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                const std::size_t j = line.find('"', i);
                if (j == std::string_view::npos) {
                    text += line.substr(i);
                    i = line.size();
                    r.unclosed = true;
                    break;
                }
                text += line.substr(i, j - i);
                if (j + 1 < line.size() && line[j + 1] == '"') {
                    text += '"';
                    i = j + 2;
                    continue;
                }
                i = j + 1;
                break;
            }
        } else {
            const std::size_t j = std::min(line.find(';', i), line.size());
            text = line.substr(i, j - i);
            i = j;
        }
        r.fields.push_back(text);
        if (i == line.size())
            return r;
        if (line[i] == ';')
            ++i;
    }
}

QString Decode(const std::string& bytes, bool utf8)
{
    if (utf8)
        return CellText(bytes);
    QString text;
    for (const char c : bytes)
        text += QChar(cp1252::ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

void Check(std::string_view line, bool utf8)
{
    detail::RowBuilder builder;
    const LineSplit split = SplitImportLine(line, utf8, builder);
    const Reference reference = Split(line);
    FUZZ_CHECK(split.fieldCount == static_cast<int>(reference.fields.size()));
    FUZZ_CHECK(split.unclosedQuote == reference.unclosed);
    detail::TextRows rows(1);
    rows.setRow(0, builder);
    for (int c = 0; c < ColumnCount; ++c) {
        QString expected;
        if (c < static_cast<int>(reference.fields.size()))
            expected = reference.fields[c].empty() ? QStringLiteral(" ") : Decode(reference.fields[c], utf8);
        FUZZ_CHECK(CellText(rows.cell(0, c)) == expected);
    }
    FUZZ_CHECK(((rows.flags(0) & detail::RowNotWindows1252) != 0) ==
               (utf8 && !cp1252::FitsUtf8(std::string_view(builder.text()))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ForEachLine(bytes, [](std::string_view line) {
        Check(line, false);
        if (IsValidUtf8(line))
            Check(line, true);
    });
    return 0;
}
