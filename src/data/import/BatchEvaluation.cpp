#include "data/import/BatchEvaluation.h"

#include "data/records/AssessmentInput.h"
#include "data/records/AthleteRecord.h"
#include "data/records/StoredAssessment.h"
#include "data/text/ImportDate.h"
#include "data/text/TextCodec.h"
#include "data/work/Parallel.h"
#include "data/work/TaskProgress.h"
#include "engine/Assessment.h"
#include "engine/MeasurementLimits.h"
#include "engine/NumberText.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>

namespace tolvanix::data {

namespace {

using namespace tolvanix::engine;
using detail::RowBuilder;

// The error text of a computation whose result is not a finite number, told by
// the floating-point exception it raises when done once more: 0 / 0 is an
// invalid operation, x / 0 a division by zero, a result too large an overflow
// (which comes first when an overflow leads on to an invalid operation).
template <typename F> QString FloatingPointFault(F&& compute)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double result = compute();
    (void)result;
    if (std::fetestexcept(FE_OVERFLOW))
        return QStringLiteral("Gleitkommaüberlauf");
    if (std::fetestexcept(FE_DIVBYZERO))
        return QStringLiteral("Gleitkommadivision durch Null");
    return QStringLiteral("Ungültige Gleitkommaoperation");
}

using detail::NumberText;

void Fixed(NumberText& out, double value, int width, int decimals)
{
    out.length = FormatFixedTo(out.text, sizeof out.text, value, width, decimals);
}

void General(NumberText& out, double value)
{
    out.length = FormatGeneralTo(out.text, sizeof out.text, value);
}

// The value of a text that FormatFixed wrote with two decimals, as ParseDecimal
// reads it: hundredths / 100 is the double nearest that decimal, as a parse of
// the text gives it.
double FixedTextValue(std::string_view text)
{
    std::int64_t hundredths = 0;
    bool negative = false;
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (hundredths > (std::int64_t{1} << 50))
                return TryParseDecimal(text).value_or(0); // too long for the shortcut
            hundredths = hundredths * 10 + (c - '0');
            digits = true;
        } else if (c == '-') {
            negative = true;
        }
    }
    if (!digits)
        return TryParseDecimal(text).value_or(0);
    return static_cast<double>(negative ? -hundredths : hundredths) / 100;
}

BatchRowResult Faulty(int column)
{
    BatchRowResult result;
    result.kind = BatchRowResult::Kind::FaultyCell;
    result.column = column;
    return result;
}

BatchRowResult Error(int column, QString text)
{
    BatchRowResult result;
    result.kind = BatchRowResult::Kind::Error;
    result.column = column;
    result.errorText = std::move(text);
    return result;
}

} // namespace

namespace {

using detail::RowWork;

// The three measurements, in this order; the first that is no number stops the run.
std::optional<BatchRowResult> ReadMeasurements(RowWork& w)
{
    const struct
    {
        int column;
        double* value;
    } measurements[] = {{RecordColumn::StandingHeight, &w.standing},
                        {RecordColumn::SittingHeight, &w.sitting},
                        {RecordColumn::BodyMass, &w.mass}};
    for (const auto& m : measurements) {
        const std::optional<double> value = TryParseDecimal(w.in[m.column]);
        if (!value)
            return Faulty(m.column);
        *m.value = *value;
    }
    return std::nullopt;
}

// The first result; a row whose index is no number stays unchanged.
std::optional<BatchRowResult> WriteBodyMassIndex(RowWork& w)
{
    const double bmi = ComputeBodyMassIndex(w.mass, w.standing);
    if (!std::isfinite(bmi)) {
        return Error(RecordColumn::StandingHeight,
                     FloatingPointFault([&] { return ComputeBodyMassIndex(w.mass, w.standing); }));
    }
    Fixed(w.bmiText, bmi, 7, 1);
    w.out[RecordColumn::BodyMassIndex] = w.bmiText.view();
    return std::nullopt;
}

// A measurement is a number above 0, and small enough that the number texts
// write it without an exponent (below 10^15): a mass of -5 or 1e308 is no
// measurement, though either is a number. Checked after the body-mass
// index, so that a standing height of 0 stays the division by zero it was.
std::optional<BatchRowResult> CheckMeasurementRange(const RowWork& w)
{
    constexpr double kTooLarge = 1e15;
    const struct
    {
        int column;
        double value;
    } measurements[] = {{RecordColumn::StandingHeight, w.standing},
                        {RecordColumn::SittingHeight, w.sitting},
                        {RecordColumn::BodyMass, w.mass}};
    for (const auto& m : measurements) {
        if (m.value > 0 && m.value < kTooLarge)
            continue;
        BatchRowResult faulty = Faulty(m.column);
        faulty.errorText =
            m.value > 0 ? QStringLiteral("zu groß für einen Messwert") : QStringLiteral("keine Zahl über 0");
        return faulty;
    }
    return std::nullopt;
}

// One date; a date outside the years of an assessment (1900 to 2100) is as
// unreadable as one that does not exist.
std::optional<CalendarDate> ReadDate(std::string_view cell, int year)
{
    const std::optional<CalendarDate> date = ParseImportDate(cell, year);
    if (!date || date->year < FirstAssessmentYear || date->year > LastAssessmentYear)
        return std::nullopt;
    return date;
}

// Birth date first, then the test date.
std::optional<BatchRowResult> ReadDates(RowWork& w, int year)
{
    const std::optional<CalendarDate> birth = ReadDate(w.in[RecordColumn::BirthDate], year);
    const std::optional<CalendarDate> test =
        birth ? ReadDate(w.in[RecordColumn::TestDate], year) : std::nullopt;
    if (!test) {
        const int column = birth ? RecordColumn::TestDate : RecordColumn::BirthDate;
        const std::string_view cell = w.in[column];
        QString text = QStringLiteral("'%1' ist kein gültiges Datum").arg(CellText(cell));
        if (ParseImportDate(cell, year))
            text +=
                QStringLiteral(" (ein Jahr von %1 bis %2)").arg(FirstAssessmentYear).arg(LastAssessmentYear);
        return Error(column, text);
    }
    w.age = ComputeAge(DayNumber(*birth), DayNumber(*test));
    return std::nullopt;
}

std::optional<BatchRowResult> ComputeOffset(RowWork& w)
{
    w.sex = SexFromText(w.in[RecordColumn::Sex]);
    const Sex sex = w.sex.value_or(Sex::Male);
    if (w.sex) {
        w.offset = MirwaldMaturityOffset(sex, w.age.AgeYears, w.mass, w.standing, w.sitting,
                                         FemaleRatioTerm::CoefficientFirst);
        w.ageAtPhv = w.age.AgeYears - w.offset;
    }
    if (!std::isfinite(w.standing - w.sitting) || !std::isfinite(w.ageAtPhv)) {
        return Error(RecordColumn::StandingHeight, FloatingPointFault([&] {
                         return w.standing - w.sitting +
                                MirwaldMaturityOffset(sex, w.age.AgeYears, w.mass, w.standing, w.sitting,
                                                      FemaleRatioTerm::CoefficientFirst);
                     }));
    }
    return std::nullopt;
}

// Age at peak height velocity, class and growth reserve: only for a recognised sex.
void WriteClassAndReserve(RowWork& w)
{
    if (!w.sex)
        return;
    Fixed(w.phvText, w.ageAtPhv, 7, 2);
    w.out[RecordColumn::AgeAtPhv] = w.phvText.view();
    // The class is decided on the text just written: the difference rounded to two decimals.
    const MaturityClass maturityClass = ClassifyMaturity(*w.sex, FixedTextValue(w.phvText.view()));
    w.out[RecordColumn::ResultText] = MaturityClassText(maturityClass);
    w.reserveRow = &LookUpGrowthReserveRow(*w.sex, maturityClass, w.offset);
    w.out[RecordColumn::GrowthReserve] = w.reserveRow->Text;
}

// Adult height and its share, from the growth reserve of column 16.
BatchRowResult WritePrognosis(RowWork& w)
{
    // The growth reserve is read back from the text of column 16, whatever it
    // holds; the table's own value when the row just got its text from there.
    const std::optional<double> reserve = w.reserveRow ? std::optional<double>(w.reserveRow->Value)
                                                       : TryParseDecimal(w.out[RecordColumn::GrowthReserve]);
    BatchRowResult failed;
    if (!reserve) {
        failed = Error(RecordColumn::GrowthReserve, QStringLiteral("'%1' ist kein gültiger Gleitkommawert")
                                                        .arg(CellText(w.out[RecordColumn::GrowthReserve])));
        failed.sexRecognised = w.sex.has_value();
        return failed;
    }
    const AdultHeightPrognosis prognosis = PredictAdultHeight(w.standing, *reserve);
    if (!std::isfinite(prognosis.AdultHeight) || !std::isfinite(prognosis.PercentOfAdultHeight)) {
        failed = Error(RecordColumn::GrowthReserve, FloatingPointFault([&] {
                           const AdultHeightPrognosis again = PredictAdultHeight(w.standing, *reserve);
                           return again.AdultHeight + again.PercentOfAdultHeight;
                       }));
        failed.sexRecognised = w.sex.has_value();
        return failed;
    }
    // The percentage is already the value of its general text (15 digits), as
    // reading back FormatGeneral's text would give it.
    General(w.adultText, prognosis.AdultHeight);
    Fixed(w.percentText, prognosis.PercentOfAdultHeight, 7, 2);
    w.out[RecordColumn::AdultHeight] = w.adultText.view();
    w.out[RecordColumn::PercentOfAdultHeight] = w.percentText.view();
    BatchRowResult done;
    done.sexRecognised = w.sex.has_value();
    return done;
}

} // namespace

void detail::EvaluateRow(RowWork& w, int year)
{
    for (int c = 0; c < ColumnCount; ++c)
        w.out[c] = w.in[c];
    w.changed = false;
    w.workingReady = false;
    w.sex.reset();
    w.offset = 0;
    w.ageAtPhv = 0;
    w.reserveRow = nullptr;
    w.phvText.length = 0;
    if (std::optional<BatchRowResult> fault = ReadMeasurements(w)) {
        w.result = std::move(*fault);
        return;
    }
    if (std::optional<BatchRowResult> fault = WriteBodyMassIndex(w)) {
        w.result = std::move(*fault);
        return;
    }
    if (std::optional<BatchRowResult> fault = CheckMeasurementRange(w)) {
        w.result = std::move(*fault);
        return;
    }
    // From here on the row changes: whatever the outcome, its result texts are written.
    w.changed = true;
    if (std::optional<BatchRowResult> fault = ReadDates(w, year)) {
        w.result = std::move(*fault);
        return;
    }
    if (std::optional<BatchRowResult> fault = ComputeOffset(w)) {
        w.result = std::move(*fault);
        return;
    }
    WriteClassAndReserve(w);
    w.workingReady = true;
    w.result = WritePrognosis(w);
}

// ---------------------------------------------------------------------------

const QStringList& WorkingTable::headerTexts()
{
    static const QStringList texts{
        QStringLiteral("Alter"),
        QStringLiteral("Körperhöhe stehend"),
        QStringLiteral("Körpermasse"),
        QStringLiteral("Beinlänge"),
        QStringLiteral("Körperhöhe Sitzend"),
        QStringLiteral("BL*KHS"),
        QStringLiteral("Alter*BL"),
        QStringLiteral("Alter*KHS"),
        QStringLiteral("KM/KH"),
        QStringLiteral("Maturity"),
        QStringLiteral("agephv"),
    };
    return texts;
}

WorkingTable::WorkingTable() : m_rows(2)
{
    RowBuilder builder;
    for (const QString& text : headerTexts())
        builder.addCell(text.toUtf8().toStdString());
    m_rows.setRow(0, builder);
}

void WorkingTable::setRowCount(int rows)
{
    m_rows.resize(rows < 1 ? 1 : rows);
}

QString WorkingTable::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return {};
    return CellText(m_rows.cell(row, column));
}

QStringList WorkingTable::row(int row) const
{
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c)
        cells.append(cell(row, c));
    return cells;
}

// ---------------------------------------------------------------------------

QString BatchEvaluator::FaultyCellMessage()
{
    return EngineText(UnreadableMeasurementMessage());
}

QString BatchEvaluator::FaultPlace(int row, int column)
{
    return QStringLiteral("Zeile %1, Spalte %2").arg(row + 1).arg(RecordFileHeaderTexts().value(column));
}

BatchEvaluator::BatchEvaluator(TextTable& grid, WorkingTable* working, Clock today)
    : m_grid(grid), m_working(working), m_today(std::move(today))
{}

int BatchEvaluator::currentYear() const
{
    return (m_today ? m_today() : QDate::currentDate()).year();
}

BatchOutcome BatchEvaluator::run()
{
    return apply(prepare());
}

// Rows evaluated and not yet written: per row the six result texts and the
// working table's row, joined.
struct PreparedBatch::Chunk
{
    struct Row
    {
        std::uint32_t offset = 0;
        std::uint32_t tail = 0;    // bytes of the result texts at offset
        std::uint32_t working = 0; // bytes of the working row behind them
        bool changed = false;
        bool workingReady = false;
    };
    int first = 0; // the grid row of rows[0]
    int end = 0;   // planned end (exclusive); rows may stop earlier at a fault
    std::string text;
    std::vector<Row> rows;
    BatchRowResult fault; // of the last row in `rows` when it is not Done
};

PreparedBatch::PreparedBatch() = default;
PreparedBatch::~PreparedBatch() = default;
PreparedBatch::PreparedBatch(PreparedBatch&&) noexcept = default;
PreparedBatch& PreparedBatch::operator=(PreparedBatch&&) noexcept = default;

namespace {

constexpr int kChunkRows = 8192;

} // namespace

PreparedBatch BatchEvaluator::prepare(TaskProgress* progress) const
{
    const int year = currentYear();
    PreparedBatch prepared;
    prepared.m_rows = m_grid.rowCount();
    for (int first = 1; first < prepared.m_rows; first += kChunkRows) {
        auto chunk = std::make_unique<PreparedBatch::Chunk>();
        chunk->first = first;
        chunk->end = std::min(first + kChunkRows, prepared.m_rows);
        prepared.m_chunks.push_back(std::move(chunk));
    }
    if (progress)
        progress->total = prepared.m_rows - 1;

    // The chunks are taken in order by every thread; none past the first fault.
    std::atomic<std::size_t> next{0};
    std::atomic<int> firstFault{std::numeric_limits<int>::max()};
    auto work = [&] {
        for (std::size_t i = next++; i < prepared.m_chunks.size(); i = next++) {
            PreparedBatch::Chunk& chunk = *prepared.m_chunks[i];
            if (chunk.first > firstFault.load() || (progress && progress->cancelled.load()))
                continue;
            prepareChunk(chunk, year, progress, firstFault);
        }
    };
    OnThreads(prepared.m_chunks.size() > 1 ? ThreadCount() : 1, [&work](int) { work(); });
    prepared.m_complete = !(progress && progress->cancelled.load());
    return prepared;
}

void BatchEvaluator::prepareChunk(PreparedBatch::Chunk& chunk, int year, TaskProgress* progress,
                                  std::atomic<int>& firstFault) const
{
    RowWork w;
    RowBuilder work;
    chunk.rows.reserve(static_cast<std::size_t>(chunk.end - chunk.first));
    chunk.text.reserve(static_cast<std::size_t>(chunk.end - chunk.first) * 96);
    for (int r = chunk.first; r < chunk.end; ++r) {
        m_grid.rows().cells(r, w.in);
        detail::EvaluateRow(w, year);
        PreparedBatch::Chunk::Row row;
        row.offset = static_cast<std::uint32_t>(chunk.text.size());
        row.changed = w.changed;
        row.workingReady = m_working && w.workingReady;
        if (row.changed) {
            for (int c = RecordColumn::BodyMassIndex; c < ColumnCount; ++c) {
                if (c > RecordColumn::BodyMassIndex)
                    chunk.text += detail::CellSeparator;
                chunk.text.append(w.out[c]);
            }
            row.tail = static_cast<std::uint32_t>(chunk.text.size() - row.offset);
        }
        if (row.workingReady) {
            buildWorking(work, r, w);
            chunk.text.append(work.text());
            row.working = static_cast<std::uint32_t>(work.text().size());
        }
        chunk.rows.push_back(row);
        if (w.result.kind != BatchRowResult::Kind::Done) {
            chunk.fault = w.result;
            for (int seen = firstFault.load(); r < seen && !firstFault.compare_exchange_weak(seen, r);) {
            }
            break;
        }
        if (progress && (r & 1023) == 0) {
            progress->done += 1024;
            if (progress->cancelled.load())
                return;
        }
    }
}

BatchOutcome BatchEvaluator::apply(PreparedBatch&& prepared)
{
    if (!prepared.m_complete || prepared.m_rows != m_grid.rowCount()) {
        BatchOutcome notApplied;
        notApplied.kind = BatchOutcome::Kind::NotApplied;
        return notApplied;
    }
    if (m_working)
        m_working->setRowCount(prepared.m_rows);
    BatchOutcome outcome;
    int lastChanged = 0;
    for (const std::unique_ptr<PreparedBatch::Chunk>& chunk : prepared.m_chunks) {
        for (std::size_t i = 0; i < chunk->rows.size(); ++i) {
            const PreparedBatch::Chunk::Row& row = chunk->rows[i];
            const int r = chunk->first + static_cast<int>(i);
            std::string_view in[ColumnCount];
            m_grid.rows().cells(r, in);
            if (row.workingReady)
                m_working->setRow(r,
                                  std::string_view(chunk->text).substr(row.offset + row.tail, row.working));
            if (row.changed) {
                std::string_view out[ColumnCount];
                std::string_view tail[ColumnCount];
                detail::SplitCells(std::string_view(chunk->text).substr(row.offset, row.tail), tail);
                for (int c = 0; c < ColumnCount; ++c)
                    out[c] = c < RecordColumn::BodyMassIndex ? in[c] : tail[c - RecordColumn::BodyMassIndex];
                writeResults(r, in, out);
            }
            // A row with a faulty measurement is left as it was; an error comes after changes.
            if (chunk->fault.kind != BatchRowResult::Kind::FaultyCell || i + 1 < chunk->rows.size())
                lastChanged = r;
        }
        // A chunk ends early only at a fault.
        if (chunk->fault.kind != BatchRowResult::Kind::Done) {
            const int r = chunk->first + static_cast<int>(chunk->rows.size()) - 1;
            outcome.row = r;
            outcome.column = chunk->fault.column;
            if (chunk->fault.kind == BatchRowResult::Kind::FaultyCell) {
                outcome.kind = BatchOutcome::Kind::FaultyCell;
            } else {
                outcome.kind = BatchOutcome::Kind::Error;
                outcome.errorText = chunk->fault.errorText;
            }
            break;
        }
    }
    m_grid.notifyRowsChanged(1, lastChanged);
    return outcome;
}

void BatchEvaluator::runAll(const std::function<void(int, const BatchRowResult&)>& onRow,
                            const std::function<void(int)>& progress)
{
    const int year = currentYear();
    const int rows = m_grid.rowCount();
    if (m_working)
        m_working->setRowCount(rows);
    for (int r = 1; r < rows; ++r) {
        const BatchRowResult result = evaluateRow(r, year);
        if (onRow)
            onRow(r, result);
        if (progress && (r & 0xFFFF) == 0)
            progress(r);
    }
    m_grid.notifyRowsChanged(1, rows - 1);
}

BatchRowResult BatchEvaluator::evaluateRow(int row, int year)
{
    RowWork& w = m_work;
    m_grid.rows().cells(row, w.in);
    detail::EvaluateRow(w, year);
    if (m_working && w.workingReady)
        writeWorking(row, w);
    if (w.changed)
        writeResults(row, w.in, w.out);
    return w.result;
}

void BatchEvaluator::writeResults(int row, const std::string_view (&in)[ColumnCount],
                                  const std::string_view (&out)[ColumnCount])
{
    const detail::TextRows& rows = m_grid.rows();
    std::uint8_t flags = rows.flags(row);
    const char* const text = rows.joined(row).data();
    const std::string_view lastKept = in[RecordColumn::BodyMass];
    char tail[512];
    std::size_t needed = 0;
    for (int c = RecordColumn::BodyMassIndex; c < ColumnCount; ++c)
        needed += 1 + out[c].size();
    if (!(flags & detail::RowNotWindows1252) && text && lastKept.data() && needed <= sizeof tail) {
        // Columns 0 to 11 stay where they are; only the six results behind
        // them are written (the result texts always fit Windows-1252).
        char* o = tail;
        for (int c = RecordColumn::BodyMassIndex; c < ColumnCount; ++c) {
            *o++ = detail::CellSeparator;
            for (const char ch : out[c]) // short texts: no library call
                *o++ = ch;
        }
        const auto keep = static_cast<std::size_t>(lastKept.data() + lastKept.size() - text);
        m_grid.setRowTailQuietly(row, keep, std::string_view(tail, needed), flags);
        return;
    }
    // A short row, or one that held a foreign character: built afresh.
    RowBuilder& builder = m_rowBuilder;
    builder.clear();
    const bool checkFit = flags & detail::RowNotWindows1252;
    flags &= detail::RowFilledByFile;
    for (int c = 0; c < ColumnCount; ++c) {
        const std::string_view cell = c < RecordColumn::BodyMassIndex ? in[c] : out[c];
        builder.addCell(cell);
        if (checkFit)
            flags |= detail::Windows1252Flag(cell);
    }
    builder.addFlags(flags);
    m_grid.setRowQuietly(row, builder);
}

void BatchEvaluator::writeWorking(int row, const RowWork& w)
{
    buildWorking(m_workingBuilder, row, w);
    m_working->setRow(row, m_workingBuilder);
}

void BatchEvaluator::buildWorking(RowBuilder& work, int row, const RowWork& w) const
{
    const std::string_view(&in)[ColumnCount] = w.in;
    NumberText ageText, legText, offsetText;
    Fixed(ageText, w.age.AgeYears, 7, 3);
    Fixed(legText, w.standing - w.sitting, 7, 2);
    work.clear();
    work.addCell(ageText.view());
    work.addCell(in[RecordColumn::StandingHeight]);
    work.addCell(in[RecordColumn::BodyMass]);
    work.addCell(legText.view());
    work.addCell(in[RecordColumn::SittingHeight]);
    for (int c = 5; c <= 8; ++c)
        work.addCell({});
    if (w.sex) {
        Fixed(offsetText, w.offset, 7, 1);
        work.addCell(offsetText.view());
        work.addCell(w.phvText.view());
    } else if (row < m_working->rowCount()) {
        // Without a recognised sex these two keep what an earlier run left.
        const QByteArray oldOffset = m_working->cell(row, 9).toUtf8();
        const QByteArray oldAgeAtPhv = m_working->cell(row, 10).toUtf8();
        work.addCell({oldOffset.constData(), static_cast<std::size_t>(oldOffset.size())});
        work.addCell({oldAgeAtPhv.constData(), static_cast<std::size_t>(oldAgeAtPhv.size())});
    }
}

} // namespace tolvanix::data
