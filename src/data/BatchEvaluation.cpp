#include "data/BatchEvaluation.h"

#include "data/AssessmentInput.h"
#include "data/AthleteRecord.h"
#include "data/ImportDate.h"
#include "data/TextCodec.h"
#include "engine/Assessment.h"
#include "engine/MeasurementLimits.h"
#include "engine/NumberText.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// A number text in a stack buffer.
struct NumberText
{
    char text[FixedTextCapacity];
    std::size_t length = 0;
    std::string_view view() const { return {text, length}; }
};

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
    const int year = currentYear();
    const int rows = m_grid.rowCount();
    if (m_working)
        m_working->setRowCount(rows);
    BatchOutcome outcome;
    int lastChanged = 0;
    for (int r = 1; r < rows; ++r) {
        const BatchRowResult result = evaluateRow(r, year);
        if (result.kind == BatchRowResult::Kind::Done) {
            lastChanged = r;
            continue;
        }
        outcome.row = r;
        outcome.column = result.column;
        if (result.kind == BatchRowResult::Kind::FaultyCell) {
            outcome.kind = BatchOutcome::Kind::FaultyCell;
        } else {
            outcome.kind = BatchOutcome::Kind::Error;
            outcome.errorText = result.errorText;
            lastChanged = r;
        }
        break;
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
    const detail::TextRows& rows = m_grid.rows();
    std::string_view in[ColumnCount];
    rows.cells(row, in);

    // The three measurements, in this order; the first that is no number stops the run.
    const std::optional<double> standing = TryParseDecimal(in[RecordColumn::StandingHeight]);
    if (!standing)
        return Faulty(RecordColumn::StandingHeight);
    const std::optional<double> sitting = TryParseDecimal(in[RecordColumn::SittingHeight]);
    if (!sitting)
        return Faulty(RecordColumn::SittingHeight);
    const std::optional<double> mass = TryParseDecimal(in[RecordColumn::BodyMass]);
    if (!mass)
        return Faulty(RecordColumn::BodyMass);

    const double bmi = ComputeBodyMassIndex(*mass, *standing);
    if (!std::isfinite(bmi)) {
        return Error(RecordColumn::StandingHeight,
                     FloatingPointFault([&] { return ComputeBodyMassIndex(*mass, *standing); }));
    }

    // From here on the row changes; `out` holds the texts of columns 12 to 17.
    std::string_view out[ColumnCount];
    for (int c = RecordColumn::BodyMassIndex; c < ColumnCount; ++c)
        out[c] = in[c];
    NumberText bmiText, phvText, adultText, percentText;
    Fixed(bmiText, bmi, 7, 1);
    out[RecordColumn::BodyMassIndex] = bmiText.view();
    auto commit = [&] { writeResults(row, in, out); };

    // Birth date first, then the test date.
    const std::optional<CalendarDate> birth = ParseImportDate(in[RecordColumn::BirthDate], year);
    const std::optional<CalendarDate> test =
        birth ? ParseImportDate(in[RecordColumn::TestDate], year) : std::nullopt;
    if (!test) {
        const int column = birth ? RecordColumn::TestDate : RecordColumn::BirthDate;
        const QString text = QStringLiteral("'%1' ist kein gültiges Datum").arg(CellText(in[column]));
        commit();
        return Error(column, text);
    }
    const AgeResult age = ComputeAge(DayNumber(*birth), DayNumber(*test));
    const double legLength = *standing - *sitting;

    // A row of another sex text keeps its own texts in the maturity columns.
    const std::optional<Sex> recognisedSex = SexFromText(in[RecordColumn::Sex]);
    const Sex sex = recognisedSex.value_or(Sex::Male);
    BatchRowResult done;
    done.sexRecognised = recognisedSex.has_value();
    double offset = 0;
    double ageAtPhv = 0;
    if (done.sexRecognised) {
        offset = ComputeMaturityOffset(sex, age.AgeYears, *mass, *standing, *sitting,
                                       FemaleRatioTerm::CoefficientFirst);
        ageAtPhv = age.AgeYears - offset; // not rounded to 15 digits
    }
    if (!std::isfinite(legLength) || !std::isfinite(ageAtPhv)) {
        const QString text = FloatingPointFault([&] {
            return *standing - *sitting +
                   ComputeMaturityOffset(sex, age.AgeYears, *mass, *standing, *sitting,
                                         FemaleRatioTerm::CoefficientFirst);
        });
        commit();
        return Error(RecordColumn::StandingHeight, text);
    }

    const GrowthReserveRow* reserveRow = nullptr;
    if (done.sexRecognised) {
        Fixed(phvText, ageAtPhv, 7, 2);
        out[RecordColumn::AgeAtPhv] = phvText.view();
        // The class is decided on the text just written: the difference rounded to two decimals.
        const MaturityClass maturityClass = ClassifyMaturity(sex, FixedTextValue(phvText.view()));
        out[RecordColumn::ResultText] = MaturityClassText(maturityClass);
        reserveRow = &LookUpGrowthReserveRow(sex, maturityClass, offset);
        out[RecordColumn::GrowthReserve] = reserveRow->Text;
    }
    if (m_working)
        writeWorking(row, in, age.AgeYears, legLength, done.sexRecognised ? &offset : nullptr,
                     phvText.view());

    // The growth reserve is read back from the text of column 16, whatever it
    // holds; the table's own value when the row just got its text from there.
    const std::optional<double> reserve = done.sexRecognised
                                              ? std::optional<double>(reserveRow->Value)
                                              : TryParseDecimal(out[RecordColumn::GrowthReserve]);
    if (!reserve) {
        const QString text = QStringLiteral("'%1' ist kein gültiger Gleitkommawert")
                                 .arg(CellText(out[RecordColumn::GrowthReserve]));
        commit();
        BatchRowResult error = Error(RecordColumn::GrowthReserve, text);
        error.sexRecognised = done.sexRecognised;
        return error;
    }
    const AdultHeightPrognosis prognosis = PredictAdultHeight(*standing, *reserve);
    if (!std::isfinite(prognosis.AdultHeight) || !std::isfinite(prognosis.PercentOfAdultHeight)) {
        const QString text = FloatingPointFault([&] {
            const AdultHeightPrognosis again = PredictAdultHeight(*standing, *reserve);
            return again.AdultHeight + again.PercentOfAdultHeight;
        });
        commit();
        BatchRowResult error = Error(RecordColumn::GrowthReserve, text);
        error.sexRecognised = done.sexRecognised;
        return error;
    }
    // The percentage is already the value of its general text (15 digits), as
    // reading back FormatGeneral's text would give it.
    General(adultText, prognosis.AdultHeight);
    Fixed(percentText, prognosis.PercentOfAdultHeight, 7, 2);
    out[RecordColumn::AdultHeight] = adultText.view();
    out[RecordColumn::PercentOfAdultHeight] = percentText.view();
    commit();
    return done;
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

void BatchEvaluator::writeWorking(int row, const std::string_view (&in)[ColumnCount], double ageYears,
                                  double legLength, const double* offset, std::string_view ageAtPhvText)
{
    NumberText ageText, legText, offsetText;
    Fixed(ageText, ageYears, 7, 3);
    Fixed(legText, legLength, 7, 2);
    RowBuilder& work = m_workingBuilder;
    work.clear();
    work.addCell(ageText.view());
    work.addCell(in[RecordColumn::StandingHeight]);
    work.addCell(in[RecordColumn::BodyMass]);
    work.addCell(legText.view());
    work.addCell(in[RecordColumn::SittingHeight]);
    for (int c = 5; c <= 8; ++c)
        work.addCell({});
    if (offset) {
        Fixed(offsetText, *offset, 7, 1);
        work.addCell(offsetText.view());
        work.addCell(ageAtPhvText);
    } else if (row < m_working->rowCount()) {
        // Without a recognised sex these two keep what an earlier run left.
        const QByteArray oldOffset = m_working->cell(row, 9).toUtf8();
        const QByteArray oldAgeAtPhv = m_working->cell(row, 10).toUtf8();
        work.addCell({oldOffset.constData(), static_cast<std::size_t>(oldOffset.size())});
        work.addCell({oldAgeAtPhv.constData(), static_cast<std::size_t>(oldAgeAtPhv.size())});
    }
    m_working->setRow(row, work);
}

} // namespace tolvanix::data
