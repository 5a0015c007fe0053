// The two ways a line of a text file becomes a table row.
//
// Record rule (the record database file): leading control characters and
// blanks are skipped; a field is quoted ("..." with "" for one quote) or runs
// up to the next ';' or control character or blank; control characters and
// blanks behind a field are skipped; a ';' that ends the line adds one more
// field. "¶" in the file stands for a line break inside a cell.
//
// Import rule (the import file): fields are split at ';' only, blanks kept; a
// field that starts with '"' is quoted, and text behind its closing quote is
// a field of its own; a ';' that ends the line adds one more field.
//
// Both: an empty field is stored as a single blank, fields past the 18th are
// dropped, columns with no field stay empty, and a quoted field that lacks its
// closing quote runs to the end of the line.
#pragma once

#include "data/text/TextRows.h"

#include <cstdint>
#include <string_view>

namespace tolvanix::data {

struct LineSplit
{
    int fieldCount = 0;         // fields on the line, also those past the 18th
    bool unclosedQuote = false; // a quoted field ran to the end of the line
    // Record rule: bit i set when the line's field i (of the first 18) was
    // empty, without quotes.
    std::uint32_t emptyFields = 0;
    // Record rule: where the 19th field starts in the line (its size when
    // there is none); the rest of the line splits into the fields past the 18th.
    std::size_t pastColumns = 0;
};

// Split one line (no line break in it) into `row`, which is cleared first.
// `utf8` tells whether the line is UTF-8 or Windows-1252; the row is UTF-8.
LineSplit SplitRecordLine(std::string_view line, bool utf8, detail::RowBuilder& row);
LineSplit SplitImportLine(std::string_view line, bool utf8, detail::RowBuilder& row);
// The same, the row written straight behind the last row of `rows`, with
// `flags` and room for `headroom` more bytes.
LineSplit SplitImportLineInto(std::string_view line, bool utf8, detail::TextRows& rows, std::uint8_t flags,
                              std::size_t headroom);

} // namespace tolvanix::data
