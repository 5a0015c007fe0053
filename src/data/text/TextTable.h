// A table of 18 text columns with at least 2 rows: row 0 is a header row, the
// rest are data rows. The common base of the record table and the import
// table; its signals let a QAbstractTableModel follow every change.
#pragma once

#include "data/text/TextRows.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <string_view>

namespace tolvanix::data {

class TextTable : public QObject
{
    Q_OBJECT

public:
    explicit TextTable(int rows, QObject* parent = nullptr);
    ~TextTable() override;

    static constexpr int columnCount() { return ColumnCount; }
    int rowCount() const { return m_rows.size(); }

    // Out-of-range positions read as empty.
    QString cell(int row, int column) const;
    QStringList row(int row) const;
    // The cell's UTF-8 text without a copy; valid until that row changes.
    std::string_view cellUtf8(int row, int column) const;
    bool isCellEmpty(int row, int column) const { return cellUtf8(row, column).empty(); }

    // Out-of-range positions are ignored. setRow pads or cuts to 18 cells.
    void setCell(int row, int column, const QString& text);
    void setRow(int row, const QStringList& cells);

    // New rows are empty; rows that drop out are gone. Counts below 2 become 2.
    void setRowCount(int rows);
    // One empty row at the end (the table part of AppendGridRow).
    void appendRow();
    // Rows below `row` move up by one, the count drops by one (DeleteGridRow).
    // A table of 2 rows gets an empty row at its end instead, so it keeps 2.
    void deleteRow(int row);
    // Every cell of rows 1 .. last emptied, then the count set to 2.
    void clearRecords();

    // Replaces the whole content at once; rows are padded or cut to 18 cells.
    // Fewer than 2 rows are padded with empty rows. For tests and small tables.
    void assign(QList<QStringList> rows);

    // Bulk access for the file readers and the batch evaluation.
    const detail::TextRows& rows() const { return m_rows; }
    // Replaces the whole content (at least 2 rows) and announces a reset.
    void replaceRows(detail::TextRows&& rows);
    // Hands the whole content over, leaving two empty rows (announced as a
    // reset): for a reader that frees the rows as it goes.
    detail::TextRows takeRows();
    // Replaces one row without a signal; the caller announces the change with
    // notifyRowsChanged, once for a whole run of rows.
    void setRowQuietly(int row, std::string_view joinedText, std::uint8_t flags);
    void setRowQuietly(int row, const detail::RowBuilder& builder);
    // Keeps the first `keep` bytes of the row's joined text and puts `tail` behind them.
    void setRowTailQuietly(int row, std::size_t keep, std::string_view tail, std::uint8_t flags);
    void notifyRowsChanged(int first, int last);

Q_SIGNALS:
    void aboutToReset();
    void resetDone();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    // One cell changed (setCell).
    void cellChanged(int row, int column);
    // Any cells of rows first .. last changed (setRow, the batch evaluation).
    void rowsChanged(int first, int last);

protected:
    bool validRow(int row) const { return row >= 0 && row < m_rows.size(); }

private:
    detail::TextRows m_rows;
};

} // namespace tolvanix::data
