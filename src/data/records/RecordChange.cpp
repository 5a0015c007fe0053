#include "data/records/RecordChange.h"

#include "data/records/AthleteIndex.h"
#include "data/records/AthleteRecord.h"
#include "data/text/GridWriter.h"
#include "data/text/LineSplit.h"

#include <algorithm>
#include <unordered_map>

namespace tolvanix::data {

namespace {

std::string Joined(const RecordTable& table, int row)
{
    return std::string(table.rows().joined(row));
}

// The record row (1 .. n-2) whose key is `key`, the row `preferred` first; -1 if none.
int FindRecord(const RecordTable& table, const std::string& key, int preferred)
{
    const int last = table.rowCount() - 2;
    if (preferred >= 1 && preferred <= last && RecordRowKey(table.rows().joined(preferred)) == key)
        return preferred;
    for (int r = 1; r <= last; ++r) {
        if (r != preferred && RecordRowKey(table.rows().joined(r)) == key)
            return r;
    }
    return -1;
}

ChangeOutcome DeleteLoaded(RecordTable& table, const std::vector<std::string>& keys)
{
    std::unordered_map<std::string, int> wanted;
    for (const std::string& key : keys)
        ++wanted[key];
    const detail::TextRows& rows = table.rows();
    detail::TextRows kept;
    kept.appendCopy(rows, 0);
    std::size_t deleted = 0;
    for (int r = 1; r < rows.size() - 1; ++r) {
        const auto found = wanted.find(RecordRowKey(rows.joined(r)));
        if (found != wanted.end() && found->second > 0) {
            --found->second;
            ++deleted;
        } else {
            kept.appendCopy(rows, r); // with its line, written back as it was
        }
    }
    if (deleted != keys.size())
        return {};
    ChangeOutcome outcome{true, kept.size() - 1};
    kept.append(std::string_view(), 0);
    table.replaceRows(std::move(kept));
    return outcome;
}

// Whether the table holds a measurement of one of the records: the same
// athlete with the same test date and time.
bool HoldsAnyOf(const RecordTable& table, const QList<QStringList>& records)
{
    const AthleteIndex index(table);
    return std::any_of(records.cbegin(), records.cend(), [&index](const QStringList& record) {
        const std::optional<AthleteKey> key = RecordAthleteKey(record);
        const std::optional<QDate> testDate = ParseRecordDate(record.value(RecordColumn::TestDate));
        return key && testDate && index.duplicateRow(*key, *testDate, record.value(RecordColumn::TestTime));
    });
}

} // namespace

std::string RecordRowKey(std::string_view joined)
{
    detail::RowBuilder row;
    SplitRecordLine(EncodeRecordLine(joined), true, row);
    return std::string(row.text());
}

RecordChange RecordChange::append(const QStringList& record)
{
    RecordChange change;
    change.kind = Kind::Append;
    change.cells = record;
    return change;
}

RecordChange RecordChange::appendAll(const QList<QStringList>& records)
{
    RecordChange change;
    change.kind = Kind::AppendAll;
    change.records = records;
    return change;
}

RecordChange RecordChange::setCell(const RecordTable& table, int row, int column, const QString& text)
{
    RecordChange change;
    change.kind = Kind::SetCell;
    change.key = RecordRowKey(Joined(table, row));
    change.row = row;
    change.column = column;
    change.text = text;
    return change;
}

RecordChange RecordChange::remove(const RecordTable& table, int row)
{
    RecordChange change;
    change.kind = Kind::Delete;
    change.key = RecordRowKey(Joined(table, row));
    change.row = row;
    return change;
}

RecordChange RecordChange::removeAll(const RecordTable& table)
{
    RecordChange change;
    change.kind = Kind::DeleteAll;
    for (int r = 1; r < table.rowCount() - 1; ++r)
        change.keys.push_back(RecordRowKey(table.rows().joined(r)));
    return change;
}

ChangeOutcome ApplyRecordChange(RecordTable& table, const RecordChange& change)
{
    switch (change.kind) {
    case RecordChange::Kind::Append:
        // The new-record row takes the record; a fresh one follows it.
        table.appendRow();
        table.setRow(table.rowCount() - 2, change.cells);
        return {true, 0};
    case RecordChange::Kind::AppendAll:
        if (HoldsAnyOf(table, change.records))
            return {};
        for (const QStringList& record : change.records) {
            table.appendRow();
            table.setRow(table.rowCount() - 2, record);
        }
        return {true, 0};
    case RecordChange::Kind::SetCell: {
        const int row = FindRecord(table, change.key, change.row);
        if (row < 0)
            return {};
        table.setCell(row, change.column, change.text);
        return {true, 0};
    }
    case RecordChange::Kind::Delete: {
        const int row = FindRecord(table, change.key, change.row);
        if (row < 0)
            return {};
        table.deleteRow(row);
        return {true, 0};
    }
    case RecordChange::Kind::DeleteAll:
        return DeleteLoaded(table, change.keys);
    }
    return {};
}

} // namespace tolvanix::data
