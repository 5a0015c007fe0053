// SaveGridToFile: writes every row of an 18-column text table as one line,
// cells separated by ';', CR LF after every line. Two quoting rules:
//   Standard          - a cell is put in quotes ("" for each ") when it holds a
//                       control character, a blank, '"' or ';' (the record
//                       table, and the header row of the import grid);
//   QuoteOrSemicolon  - only when it holds '"' or ';' (import grid data rows).
// An empty cell is written as nothing. A line break inside a cell is written
// as "¶" so that the file keeps one row per line.
//
// The file is Windows-1252 without a byte-order mark when every cell fits that
// code page; otherwise the whole file is UTF-8 with a byte-order mark, so that
// no character is lost.
#pragma once

#include "data/files/FileError.h"
#include "data/files/FileReplacement.h"
#include "data/text/TextTable.h"
#include "data/work/TaskProgress.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvanix::data {

enum class CellQuoting
{
    Standard,
    QuoteOrSemicolon,
};

enum class OutputEncoding
{
    Windows1252,
    Utf8WithBom,
};

struct GridWriteOptions
{
    // Written as the first line instead of row 0 (18 texts), when set.
    const QStringList* header = nullptr;
    // The quoting of each row; Standard for every row when empty.
    std::function<CellQuoting(int row)> quoting;
    // When set: counts the rows written, and a cancel stops the writing (a
    // save then fails and leaves the target as it was).
    TaskProgress* progress = nullptr;
    // When above 0: a file that would grow past it is not written (WriteLimitReason).
    qint64 sizeLimit = 0;
};

// The reason a save stopped at the user's wish.
QString CancelledReason();

// The encoding the writer uses for this table.
OutputEncoding ChooseOutputEncoding(const TextTable& grid, const GridWriteOptions& options = {});

// Writes the grid to an open device in pieces. Returns the device's error text
// when a write fails.
std::optional<QString> WriteGrid(const TextTable& grid, QIODevice& device,
                                 const GridWriteOptions& options = {});

// Writes all `size` bytes; a device may take part of a piece and fails when it
// takes nothing. The reason of a failure, in German where known.
std::optional<QString> WriteAll(QIODevice& device, const char* data, qsizetype size);

// The whole file in memory.
QByteArray SerializeGrid(const TextTable& grid, const GridWriteOptions& options = {});

// The room EncodeGridLine needs for a joined row of `size` bytes.
constexpr std::size_t EncodedLineBound(std::size_t size)
{
    // Every byte at most doubles; quotes, separators, line end and the eight
    // bytes the word copy may run ahead.
    return 2 * size + 2 * ColumnCount + ColumnCount + 2 + 8;
}
// One row (cells joined as in TextRows) as a line with its CR LF, written at
// `o`, which has EncodedLineBound room; returns the end of the line.
char* EncodeGridLine(char* o, std::string_view joined, OutputEncoding encoding, CellQuoting quoting);
// The same without the line end.
char* EncodeGridRow(char* o, std::string_view joined, OutputEncoding encoding, CellQuoting quoting);

// One row (cells joined as in TextRows) as a record file line under the
// standard quoting, in UTF-8, without its line end.
std::string EncodeRecordLine(std::string_view joined);

// Lines of any number of cells (a header and rows of another table) by the
// same rules: the standard quoting, "¶" for a line break, CR LF after every
// line, Windows-1252 unless a cell needs UTF-8 with a byte-order mark.
QByteArray SerializeTextLines(const QList<QStringList>& lines);
std::optional<FileError> SaveTextLinesToFile(const QList<QStringList>& lines, const QString& path,
                                             FileReplacement::Existing existing);

// Replaces the file at `path` as a whole, or leaves it untouched (see
// FileReplacement). A failed save leaves no temporary file behind.
std::optional<FileError>
SaveGridToFile(const TextTable& grid, const QString& path, const GridWriteOptions& options = {},
               FileReplacement::Existing existing = FileReplacement::Existing::Replace);

} // namespace tolvanix::data
