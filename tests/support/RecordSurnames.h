// The surnames a record table or file holds, in order: what tests of
// concurrent and repeated saves compare.
#pragma once

#include "data/files/FileError.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QStringList>
#include <optional>

namespace tolvanix::test {

// The records' surnames (without the header row and the empty last row).
inline QStringList Surnames(const data::RecordTable& table)
{
    QStringList names;
    for (int r = 1; r < table.rowCount() - 1; ++r)
        names.append(table.cell(r, data::RecordColumn::Surname));
    return names;
}

// The surnames of the file as the program reads it, or the error's message.
inline QStringList SurnamesInFile(const QString& path)
{
    data::RecordTable table;
    const std::optional<data::FileError> error = data::LoadRecordTableFromFile(path, table);
    return error ? QStringList{error->message()} : Surnames(table);
}

} // namespace tolvanix::test
