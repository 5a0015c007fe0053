// The batch evaluation ("Berechnung") over the import grid: row by row, in
// order, it reads the dates, sex and the three measurements of a row, calls
// the engine and writes the six result columns 12 to 17 as text. The import
// window and tolvanix-cli batch both use this class.
#pragma once

#include "data/text/TextTable.h"
#include "engine/Assessment.h"
#include "engine/NumberText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvanix::data {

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
    void setRow(int row, std::string_view joined) { m_rows.setRow(row, joined, 0); }

private:
    detail::TextRows m_rows;
};

// What became of one data row.
struct BatchRowResult
{
    enum class Kind
    {
        Done,       // all six results written (or kept, for an unrecognised sex)
        FaultyCell, // a measurement is no number (or none above 0 and below 10^15); the row is unchanged
        Error,      // the row could not be finished; errorText is the error report's text
    };
    Kind kind = Kind::Done;
    int column = -1; // the faulty cell, or the cell whose text the error is about
    // The error report's text; for a faulty cell that holds a number, why it is no measurement.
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
        NotApplied, // a cancelled batch, or one prepared for another grid: nothing changed
    };
    Kind kind = Kind::Complete;
    int row = -1;
    int column = -1;
    QString errorText;
};

namespace detail {

// A number text in a buffer of its own.
struct NumberText
{
    char text[engine::FixedTextCapacity];
    std::size_t length = 0;
    std::string_view view() const { return {text, length}; }
};

// One data row on its way: its cells as read, its texts after the stages so
// far (the input's, with the results in columns 12 to 17; old texts where a
// result is not computed), and the values between the stages. The grid's run
// and the streamed file batch compute alike through EvaluateRow.
struct RowWork
{
    std::string_view in[ColumnCount];
    std::string_view out[ColumnCount];
    NumberText bmiText, phvText, adultText, percentText;
    double standing = 0;
    double sitting = 0;
    double mass = 0;
    engine::AgeResult age;
    std::optional<engine::Sex> sex; // none: the row keeps its own maturity texts
    double offset = 0;
    double ageAtPhv = 0; // not rounded to 15 digits
    const engine::GrowthReserveRow* reserveRow = nullptr;

    BatchRowResult result;
    bool changed = false;      // the row takes `out`; else it stays as it was
    bool workingReady = false; // the working table's values are set
};

// All stages for the cells in `in`; `out` views into `in` and into the work.
void EvaluateRow(RowWork& work, int year);

} // namespace detail

struct TaskProgress;

// A run computed without changing the grid, to be applied by the evaluator
// that prepared it.
class PreparedBatch
{
public:
    PreparedBatch();
    ~PreparedBatch();
    PreparedBatch(PreparedBatch&&) noexcept;
    PreparedBatch& operator=(PreparedBatch&&) noexcept;

    // False when the preparation was cancelled: such a run cannot be applied.
    bool complete() const { return m_complete; }

private:
    friend class BatchEvaluator;
    struct Chunk;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    int m_rows = 0;
    bool m_complete = false;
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
    // the changed rows with one rowsChanged signal. The same as
    // apply(prepare()).
    BatchOutcome run();

    // The run in two steps. prepare() evaluates the rows on all cores and
    // changes nothing, so that it may run on another thread while the grid
    // and the working table are only read; `progress` (optional) counts the
    // rows and may cancel. apply() then writes the results as run() does, on
    // the grid's thread, while the grid is still as prepared. A batch that
    // was cancelled, or prepared for a grid of another size, is not applied
    // and never evaluated again here (NotApplied): on the GUI thread that
    // would hold the windows for the length of a whole run, without progress
    // or "Abbrechen", after the user had asked to stop.
    PreparedBatch prepare(TaskProgress* progress = nullptr) const;
    BatchOutcome apply(PreparedBatch&& prepared);

    // Every row, going on after a fault; `onRow` gets each row's result,
    // `progress` (optional) the rows done so far now and then.
    void runAll(const std::function<void(int row, const BatchRowResult& result)>& onRow,
                const std::function<void(int rowsDone)>& progress = {});

private:
    BatchRowResult evaluateRow(int row, int currentYear);
    void writeResults(int row, const std::string_view (&in)[ColumnCount],
                      const std::string_view (&out)[ColumnCount]);
    void writeWorking(int row, const detail::RowWork& work);
    void buildWorking(detail::RowBuilder& builder, int row, const detail::RowWork& work) const;
    void prepareChunk(PreparedBatch::Chunk& chunk, int year, TaskProgress* progress,
                      std::atomic<int>& firstFault) const;
    int currentYear() const;

    TextTable& m_grid;
    WorkingTable* m_working;
    Clock m_today;
    // Reused for every row, so that a run allocates once.
    detail::RowBuilder m_rowBuilder;
    detail::RowBuilder m_workingBuilder;
    detail::RowWork m_work;
};

} // namespace tolvanix::data
