// One change of the record database, recorded so that it can be made again on
// the file as it is on disk now, which another program may have changed since
// this one read it. A record is named by its content as last loaded, never by
// its row number alone: rows move when others store or delete.
#pragma once

#include "data/records/RecordTable.h"

#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanix::data {

// The content of a row as the file keeps it: the row written as a record line
// and read back. Rows that the file cannot tell apart (an empty cell and a
// blank, CR LF and LF inside a cell) get the same key.
std::string RecordRowKey(std::string_view joined);

struct RecordChange
{
    enum class Kind
    {
        Append,    // a new record behind the records now in the file
        AppendAll, // several, all or none: none when one is a duplicate of a record now in the file
        SetCell,   // one cell of a record
        Delete,    // one record
        DeleteAll, // every record as last loaded
    };

    Kind kind = Kind::Append;
    QStringList cells;             // Append: the new record
    QList<QStringList> records;    // AppendAll: the new records
    std::string key;               // SetCell, Delete: the record's key as last loaded
    int row = -1;                  // SetCell, Delete: the row it had; tried first
    int column = -1;               // SetCell
    QString text;                  // SetCell
    std::vector<std::string> keys; // DeleteAll: the keys of the records as last loaded

    static RecordChange append(const QStringList& record);
    static RecordChange appendAll(const QList<QStringList>& records);
    // Read from `table` before the change is made there.
    static RecordChange setCell(const RecordTable& table, int row, int column, const QString& text);
    static RecordChange remove(const RecordTable& table, int row);
    static RecordChange removeAll(const RecordTable& table);
};

struct ChangeOutcome
{
    bool applied = false; // false: the named record is no longer there unchanged
    int recordsKept = 0;  // DeleteAll: records in the file that were not loaded then
};

// Makes the change on `table`, the file's current content. Nothing changes
// when it is not applied.
ChangeOutcome ApplyRecordChange(RecordTable& table, const RecordChange& change);

} // namespace tolvanix::data
