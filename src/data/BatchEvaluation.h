// The batch evaluation ("Berechnung") over the import grid: row by row, in
// order, it reads the dates, sex and the three measurements of a row, calls
// the engine and writes the six result columns 12 to 17 as text. The import
// window and tolvanix-cli batch both use this class.
#pragma once

#include "data/TextTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

namespace tolvanix::data {

namespace detail {
struct RowWork;
}

// The working table of the run (never shown or saved): 11 columns, a header
// row, and for each data row of the grid the values computed on the way.
class WorkingTable
{
public:
    static constexpr int ColumnCount = 11;
    static const QStringList& headerTexts(); // "Alter", ..., "agephv"

    WorkingTable();

    int rowCount() const { return m_rows.size(); }
    // New rows are empty; the header row is kept.
    void setRowCount(int rows);
    QString cell(int row, int column) const;
    QStringList row(int row) const;

    // The run's bulk access.
    void setRow(int row, const detail::RowBuilder& builder) { m_rows.setRow(row, builder); }

private:
    detail::TextRows m_rows;
};

// What became of one data row.
struct BatchRowResult
{
    enum class Kind
    {
        Done,       // all six results written (or kept, for an unrecognised sex)
        FaultyCell, // a measurement is not a number; the row is unchanged
        Error,      // the row could not be finished; errorText is the error report's text
    };
    Kind kind = Kind::Done;
    int column = -1; // the faulty cell, or the cell whose text the error is about
    QString errorText;
    bool sexRecognised = true; // column 2 is "männlich" or "weiblich"
};

// What became of a run.
struct BatchOutcome
{
    enum class Kind
    {
        Complete,   // every data row evaluated: ask whether to take the grid over
        FaultyCell, // stopped at (row, column): make it current, show FaultyCellMessage()
        Error,      // stopped in `row` with errorText for the default error report
    };
    Kind kind = Kind::Complete;
    int row = -1;
    int column = -1;
    QString errorText;
};

class BatchEvaluator
{
public:
    // "Today" for the dates without a year and the hundred-year window.
    using Clock = std::function<QDate()>;

    // The message box text of a faulty measurement.
    static QString FaultyCellMessage(); // "Falsche Dateneingabe! Bitte die Daten bearbeiten!"
    // Where a fault lies, as the user finds it in the file: "Zeile 180001,
    // Spalte Datum" for data row 180000, column 0 (the header line is line 1).
    static QString FaultPlace(int row, int column);

    // `working` may be null (tolvanix-cli keeps no working table). Without a
    // clock the system date is used.
    explicit BatchEvaluator(TextTable& grid, WorkingTable* working = nullptr, Clock today = {});

    // The run: rows 1 .. n-1 in order, stopping at the first fault. Announces
    // the changed rows with one rowsChanged signal.
    BatchOutcome run();

    // Every row, going on after a fault; `onRow` gets each row's result,
    // `progress` (optional) the rows done so far now and then.
    void runAll(const std::function<void(int row, const BatchRowResult& result)>& onRow,
                const std::function<void(int rowsDone)>& progress = {});

private:
    BatchRowResult evaluateRow(int row, int currentYear);
    // The stages that change the row, once its measurements and index are read.
    BatchRowResult evaluateMaturity(int row, int currentYear, detail::RowWork& work);
    void writeResults(int row, const std::string_view (&in)[ColumnCount],
                      const std::string_view (&out)[ColumnCount]);
    void writeWorking(int row, const std::string_view (&in)[ColumnCount], double ageYears, double legLength,
                      const double* offset, std::string_view ageAtPhvText);
    int currentYear() const;

    TextTable& m_grid;
    WorkingTable* m_working;
    Clock m_today;
    // Reused for every row, so that a run allocates once.
    detail::RowBuilder m_rowBuilder;
    detail::RowBuilder m_workingBuilder;
};

} // namespace tolvanix::data
