// The import file: read with the import rule (fields split at ';' only), its
// first line skipped, line k+1 filling data row k. The result file of the
// batch: the whole grid in the record file's line format, data rows quoted
// only for '"' and ';'.
#pragma once

#include "data/files/FileError.h"
#include "data/import/ImportTable.h"
#include "data/text/GridWriter.h"
#include "data/text/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tolvanix::data {

struct TaskProgress;

struct ImportFileRead
{
    TextEncoding encoding = TextEncoding::Windows1252;
    int lineCount = 0;
};

// The load: n lines give n rows (at least 2); each data row a line reaches is
// emptied and filled from it; the header row and a row no line reaches keep
// their texts.
ImportFileRead ReadImportTable(const QByteArray& file, ImportTable& table);

// The load's reading, apart from the table: `rows` becomes what the table
// will hold, `current` (the table's rows now) giving the header row and a row
// that no line reaches. Only reads `current`, so it may run on another thread
// while the table is on show. With `progress`, counts the bytes read and
// stops, leaving `rows` alone, when it is cancelled.
std::optional<FileError> ReadImportFileRows(const QString& path, const detail::TextRows& current,
                                            detail::TextRows& rows, ImportFileRead* read = nullptr,
                                            TaskProgress* progress = nullptr);

// Reads the file in blocks (a large file never sits in memory beside its
// table); on failure the table is left as it was. Only a regular file of at
// most MaxInputFileSize bytes is read; a lack of memory is a TooLarge error.
std::optional<FileError> LoadImportFile(const QString& path, ImportTable& table,
                                        ImportFileRead* read = nullptr);

// The header texts of the take-over: those of the record database file.
const QStringList& TakeOverHeaderTexts();
// Puts the take-over header texts into row 0.
void TakeOverHeader(ImportTable& table);

// Header row by the standard rule, every data row (also one that no file
// filled) quoted only for '"' or ';'.
GridWriteOptions ImportGridWriteOptions();
// SaveImportGrid's writing step. With `progress` it counts the rows written
// and can be cancelled; a cancelled save fails with CancelledReason().
std::optional<FileError>
SaveImportGrid(const ImportTable& table, const QString& path,
               FileReplacement::Existing existing = FileReplacement::Existing::Replace,
               TaskProgress* progress = nullptr);

} // namespace tolvanix::data
