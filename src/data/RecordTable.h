// The record table: the in-memory form of the record database file, shared
// by the evaluation run (which appends records), the database editor (which
// shows, changes and deletes them) and the file code (which loads and saves
// it). Row 0 is the header row, rows 1 .. n-2 are records, row n-1 is the
// empty new-record row; n is never below 2. All cells are texts.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tolvanix::data {

inline constexpr int ColumnCount = 18;

class RecordTable : public QObject
{
    Q_OBJECT

public:
    // A header row and one empty new-record row.
    explicit RecordTable(QObject* parent = nullptr);
    ~RecordTable() override;

    int rowCount() const;
    QString cell(int row, int column) const;
    QStringList row(int row) const;

    void setCell(int row, int column, const QString& text);
    void setRow(int row, const QStringList& cells);

    // New rows are empty; rows that drop out are gone. Counts below 2 become 2.
    void setRowCount(int rows);
    // One empty row at the end (the table part of AppendGridRow).
    void appendRow();
    // Rows below `row` move up by one, the count drops by one (DeleteGridRow).
    void deleteRow(int row);
    // Every cell of rows 1 .. last emptied, then the count set to 2.
    void clearRecords();

    // Replaces the whole content at once (used by loading); rows are padded or
    // cut to ColumnCount cells. Fewer than 2 rows are padded with empty rows.
    void assign(QList<QStringList> rows);

Q_SIGNALS:
    void aboutToReset();
    void resetDone();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void cellChanged(int row, int column);

private:
    struct Storage;
    Storage* d;
};

} // namespace tolvanix::data
