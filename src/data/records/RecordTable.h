// The record table: the in-memory form of the record database file, shared
// by the evaluation run (which appends records), the database editor (which
// shows, changes and deletes them) and the file code (which loads and saves
// it). Row 0 is the header row, rows 1 .. n-2 are records, row n-1 is the
// empty new-record row; n is never below 2. All cells are texts.
//
// The operations (rowCount, cell, row, setCell, setRow, setRowCount,
// appendRow, deleteRow, clearRecords, assign) and the signals come from
// TextTable.
//
// A table read from a file remembers what a save needs to write back
// unchanged what it did not change: each record row its line (TextRows), the
// table the file's encoding and its first line, which row 0 does not keep
// (the editor shows its own headers there).
#pragma once

#include "data/text/TextCodec.h"
#include "data/text/TextTable.h"

#include <QByteArray>
#include <optional>

namespace tolvanix::data {

struct RecordFileForm
{
    TextEncoding encoding = TextEncoding::Windows1252;
    // The bytes of the file's first line, its line end included (none: the
    // table was read from no file, or from an empty one).
    std::optional<QByteArray> firstLine;
};

class RecordTable : public TextTable
{
    Q_OBJECT

public:
    // A header row holding the file header texts and one empty new-record row.
    explicit RecordTable(QObject* parent = nullptr);
    ~RecordTable() override;

    // The number of records: the rows between the header and the new-record row.
    int recordCount() const { return rowCount() - 2; }

    const RecordFileForm& fileForm() const { return m_fileForm; }
    void setFileForm(RecordFileForm form) { m_fileForm = std::move(form); }

private:
    RecordFileForm m_fileForm;
};

} // namespace tolvanix::data
