// Reading and writing the record table in the line format of the record
// database file, at any path. RecordDatabase uses these for its fixed file;
// tolvanix-cli uses them for the file it is given.
//
// Two ways to write: a save (WriteRecordTable) writes every row that still
// remembers its file line as that line was read, byte for byte, and only the
// rows that changed in the program's form, all in the file's own encoding;
// nothing a save did not touch is lost, however the file was written. The
// program's form of the whole file (SaveRecordTableToFile: the fixed header
// line, every row re-written, Windows-1252 unless a text needs UTF-8) is what
// "records normalize" writes.
#pragma once

#include "data/files/FileError.h"
#include "data/files/FileReplacement.h"
#include "data/files/InputFile.h"
#include "data/records/RecordTable.h"
#include "data/text/GridWriter.h"
#include "data/text/LineSplit.h"
#include "data/text/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tolvanix::data {

struct TaskProgress;

struct RecordFileRead
{
    TextEncoding encoding = TextEncoding::Windows1252;
    int lineCount = 0;
    // The last line held a record, so an empty new-record row was appended.
    bool appendedNewRecordRow = false;
    // Lines (0-based) whose bytes are no valid characters of the file's
    // encoding (UTF-8 or UTF-16 after a mark); read as U+FFFD.
    std::vector<int> brokenLines;
    // What a save needs to write the file's first line back; see RecordTable.
    RecordFileForm form;
};

// Called for every line (0-based) with what the splitter found.
using RecordLineObserver = std::function<void(int line, const LineSplit& split)>;

// LoadRecordTable on bytes already read: k lines give k rows (at least 2; rows
// that no line reaches keep their texts); a last line holding a record gets an
// empty new-record row behind it. A file without a byte-order mark whose bytes
// are valid UTF-8 (and not all ASCII) is read as UTF-8.
RecordFileRead ReadRecordTable(const QByteArray& file, RecordTable& table,
                               const RecordLineObserver& observer = {});

// The same without the table: `rows` becomes what the table will hold,
// `current` (the table's rows now) giving the rows that no line reaches. Only
// reads `current`, so it may run on another thread while the table is on
// show. With `progress`, counts the bytes split and stops when cancelled
// (`rows` is then of no use).
RecordFileRead ReadRecordRows(const QByteArray& file, const detail::TextRows& current, detail::TextRows& rows,
                              const RecordLineObserver& observer = {}, TaskProgress* progress = nullptr);

// Reads the file whole (a regular file of at most MaxInputFileSize bytes); on
// failure the table is left as it was.
std::optional<FileError> LoadRecordTableFromFile(const QString& path, RecordTable& table,
                                                 RecordFileRead* read = nullptr,
                                                 const RecordLineObserver& observer = {});

// A line of the file that holds more than its row shows (fields past the
// 18th, bytes that are no characters): what a change of its row would lose.
struct LineLoss
{
    int fieldCount = 0;       // the fields on the line
    QStringList extraFields;  // the texts of the fields past the 18th
    bool brokenBytes = false; // bytes that are no valid characters, shown as U+FFFD
};
// The loss of a row that remembers a lossy line (RowLineLossy); nothing for any other.
std::optional<LineLoss> LossOfRow(const RecordTable& table, int row);

// The writer's options for the record file in the program's form: the fixed
// header line first, nothing larger than the program reads.
GridWriteOptions RecordFileWriteOptions();

// A save: the table's first line (or the fixed header line), then rows 1 ..
// n-1, each as it was read when it remembers its line, else in the program's
// form; in the file's encoding, except that a Windows-1252 file becomes UTF-8
// with a mark when a changed row holds a text Windows-1252 lacks (its other
// lines keep their texts). Fails, writing nothing more, before the output
// would grow past `sizeLimit`. `encoding`, when given, receives the encoding
// written.
std::optional<QString> WriteRecordTable(const RecordTable& table, QIODevice& device,
                                        qint64 sizeLimit = MaxInputFileSize,
                                        TextEncoding* encoding = nullptr);

// The program's form ("records normalize") to any path: the fixed header line,
// then rows 1 .. n-1 with the standard quoting. Atomic (see SaveGridToFile).
std::optional<FileError>
SaveRecordTableToFile(const RecordTable& table, const QString& path,
                      FileReplacement::Existing existing = FileReplacement::Existing::Replace);

// The bytes SaveRecordTableToFile writes.
QByteArray SerializeRecordTable(const RecordTable& table);

} // namespace tolvanix::data
