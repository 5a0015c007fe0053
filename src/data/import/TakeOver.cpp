#include "data/import/TakeOver.h"

#include "data/files/VisibleText.h"
#include "data/records/AssessmentInput.h"
#include "data/records/AthleteIndex.h"
#include "data/records/AthleteRecord.h"
#include "data/records/MeasurementReview.h"
#include "data/records/StoredAssessment.h"
#include "data/text/ImportDate.h"
#include "data/text/TextTable.h"

#include <QSet>
#include <variant>

namespace tolvanix::data {

using namespace Qt::StringLiterals;

namespace {

QString Quoted(const QString& text)
{
    return u"„"_s + VisibleText(text) + u"“"_s;
}

// A row read for storing, or the first fault found in it.
struct ReadRow
{
    AssessmentEntryTexts entry;
    engine::MeasurementInput input;
};
using RowReading = std::variant<ReadRow, TakeOverNote>;

std::variant<QDate, TakeOverNote> ReadDate(const TextTable& grid, int row, int column, const QString& name,
                                           int currentYear)
{
    const std::optional<CalendarDate> read = ParseImportDate(grid.cellUtf8(row, column), currentYear);
    const QDate date = read ? QDate(read->year, read->month, read->day) : QDate();
    if (InAssessmentYears(date))
        return date;
    const QString text = grid.cell(row, column).trimmed();
    if (text.isEmpty())
        return TakeOverNote{row, column, u"%1 fehlt."_s.arg(name)};
    return TakeOverNote{
        row, column,
        u"%1 %2 ist kein gültiges Datum (TT.MM.JJJJ, ein Jahr von %3 bis %4)."_s.arg(
            name, Quoted(text), QString::number(FirstAssessmentYear), QString::number(LastAssessmentYear))};
}

std::optional<TakeOverNote> CheckTexts(const TextTable& grid, int row, const AssessmentEntryTexts& entry,
                                       const QStringList& squads)
{
    const struct
    {
        const QString& text;
        int column;
        RequiredText required;
    } required[] = {{entry.surname, RecordColumn::Surname, RequiredText::Surname},
                    {entry.firstName, RecordColumn::FirstName, RequiredText::FirstName},
                    {entry.sport, RecordColumn::Sport, RequiredText::Sport}};
    for (const auto& r : required) {
        if (r.text.isEmpty())
            return TakeOverNote{row, r.column, MissingTextMessage(r.required)};
    }
    if (!squads.contains(entry.squad)) {
        return TakeOverNote{row, RecordColumn::Squad,
                            u"Kader %1 gehört nicht zu den Kadern der Organisation (%2)."_s.arg(
                                Quoted(grid.cell(row, RecordColumn::Squad).trimmed()), squads.join(u", "_s))};
    }
    return std::nullopt;
}

// Dates and time, sex, the measurements as the main window checks them, then
// the texts it asks for and the squad.
RowReading ReadRowForStoring(const TextTable& grid, int row, const QStringList& squads, int currentYear)
{
    ReadRow read;
    AssessmentEntryTexts& entry = read.entry;
    const auto testDate = ReadDate(grid, row, RecordColumn::TestDate, u"Testdatum"_s, currentYear);
    if (const auto* fault = std::get_if<TakeOverNote>(&testDate))
        return *fault;
    entry.testDate = std::get<QDate>(testDate);
    const QString timeText = grid.cell(row, RecordColumn::TestTime).trimmed();
    const std::optional<int> minutes = timeText.isEmpty() ? 0 : ParseRecordTime(timeText);
    if (!minutes) {
        return TakeOverNote{row, RecordColumn::TestTime,
                            u"Uhrzeit %1 ist keine Uhrzeit (HH:MM)."_s.arg(Quoted(timeText))};
    }
    entry.testTime = QTime(*minutes / 60, *minutes % 60);
    const auto birthDate = ReadDate(grid, row, RecordColumn::BirthDate, u"Geburtsdatum"_s, currentYear);
    if (const auto* fault = std::get_if<TakeOverNote>(&birthDate))
        return *fault;
    entry.birthDate = std::get<QDate>(birthDate);
    const std::optional<engine::Sex> sex = ReadSex(grid.cell(row, RecordColumn::Sex));
    if (!sex) {
        return TakeOverNote{row, RecordColumn::Sex,
                            u"Geschlecht %1 ist weder %2 noch %3."_s.arg(
                                Quoted(grid.cell(row, RecordColumn::Sex)), Quoted(SexName(engine::Sex::Male)),
                                Quoted(SexName(engine::Sex::Female)))};
    }
    entry.sex = *sex;

    const auto text = [&](int column) { return grid.cell(row, column).trimmed(); };
    entry.bodyMass = text(RecordColumn::BodyMass);
    entry.sittingHeight = text(RecordColumn::SittingHeight);
    entry.standingHeight = text(RecordColumn::StandingHeight);
    const engine::MeasurementCheck check =
        CheckMeasurementTexts(entry.bodyMass, entry.sittingHeight, entry.standingHeight);
    if (!check.passed()) {
        const int column = check.Measurement == engine::Measurement::BodyMass ? RecordColumn::BodyMass
                           : check.Measurement == engine::Measurement::SittingHeight
                               ? RecordColumn::SittingHeight
                               : RecordColumn::StandingHeight;
        return TakeOverNote{row, column, EngineText(check.Message)};
    }
    entry.surname = text(RecordColumn::Surname);
    entry.firstName = text(RecordColumn::FirstName);
    entry.squad = text(RecordColumn::Squad);
    entry.sport = text(RecordColumn::Sport);
    entry.remark = text(RecordColumn::Remark);
    if (std::optional<TakeOverNote> fault = CheckTexts(grid, row, entry, squads))
        return *fault;

    read.input.Sex = *sex;
    read.input.BirthDate = DayCount(QDateTime(entry.birthDate, QTime(0, 0)));
    read.input.TestDate = DayCount(QDateTime(entry.testDate, entry.testTime));
    read.input.TestTime = engine::TimeOfDay{entry.testTime.hour(), entry.testTime.minute()};
    read.input.BodyMass = check.BodyMass;
    read.input.SittingHeight = check.SittingHeight;
    read.input.StandingHeight = check.StandingHeight;
    return read;
}

bool IsEmptyRow(const TextTable& grid, int row)
{
    for (int column = 0; column < ColumnCount; ++column) {
        if (!TrimRecordBlanks(grid.cellUtf8(row, column)).empty())
            return false;
    }
    return true;
}

QString LinesText(const QList<int>& rows)
{
    QStringList lines;
    for (const int row : rows)
        lines.append(QString::number(row + 1));
    return (rows.size() == 1 ? u"Zeile "_s : u"Zeilen "_s) + lines.join(u", "_s);
}

} // namespace

std::optional<RowAthlete> ReadRowAthlete(const TextTable& grid, int row, QDate today)
{
    const int year = today.year();
    const auto testDate = ReadDate(grid, row, RecordColumn::TestDate, QString(), year);
    const auto birthDate = ReadDate(grid, row, RecordColumn::BirthDate, QString(), year);
    const QString timeText = grid.cell(row, RecordColumn::TestTime).trimmed();
    const std::optional<int> minutes = timeText.isEmpty() ? 0 : ParseRecordTime(timeText);
    const std::optional<engine::Sex> sex = ReadSex(grid.cell(row, RecordColumn::Sex));
    const QString surname = grid.cell(row, RecordColumn::Surname).trimmed();
    if (!std::holds_alternative<QDate>(testDate) || !std::holds_alternative<QDate>(birthDate) || !minutes ||
        !sex || surname.isEmpty())
        return std::nullopt;
    return RowAthlete{
        MakeAthleteKey(surname, grid.cell(row, RecordColumn::FirstName), std::get<QDate>(birthDate), *sex),
        std::get<QDate>(testDate), QTime(*minutes / 60, *minutes % 60).toString(u"HH:mm"_s)};
}

QString TakeOverPlan::summary(const QString& recordFileName) const
{
    const qsizetype count = records.size();
    QString text;
    if (count == 0) {
        text = u"Keine Messung wird in %1 übernommen."_s.arg(recordFileName);
    } else {
        text = u"%1 %2 von %3 %4 %5 in %6 übernommen."_s.arg(
            QString::number(count), count == 1 ? u"Messung"_s : u"Messungen"_s, QString::number(athleteCount),
            athleteCount == 1 ? u"Sportler"_s : u"Sportlern"_s, count == 1 ? u"wird"_s : u"werden"_s,
            recordFileName);
    }
    if (!duplicateRows.isEmpty()) {
        const bool one = duplicateRows.size() == 1;
        text += u" %1 %2 bereits gespeichert und %3 übersprungen (%4)."_s.arg(
            QString::number(duplicateRows.size()), one ? u"ist"_s : u"sind"_s, one ? u"wird"_s : u"werden"_s,
            LinesText(duplicateRows));
    }
    return text;
}

QStringList NoteLines(const QList<TakeOverNote>& notes)
{
    QStringList lines;
    for (const TakeOverNote& note : notes)
        lines.append(u"Zeile %1: %2"_s.arg(note.row + 1).arg(note.text));
    return lines;
}

TakeOverPlan PlanTakeOver(const TextTable& grid, const AthleteIndex& records, const QStringList& squads,
                          QDate today)
{
    TakeOverPlan plan;
    QSet<AthleteKey> athletes;
    QSet<QString> taken; // the measurements of the rows above: key, date and time
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (IsEmptyRow(grid, row))
            continue;
        RowReading reading = ReadRowForStoring(grid, row, squads, today.year());
        if (TakeOverNote* fault = std::get_if<TakeOverNote>(&reading)) {
            plan.faults.append(std::move(*fault));
            continue;
        }
        const ReadRow& read = std::get<ReadRow>(reading);
        const AthleteKey key =
            MakeAthleteKey(read.entry.surname, read.entry.firstName, read.entry.birthDate, read.entry.sex);
        const QString time = read.entry.testTime.toString(u"HH:mm"_s);
        const QString measurement = u"%1\n%2\n%3\n%4\n%5\n%6"_s.arg(
            key.surname, key.firstName, QString::number(key.birthDay), QString::number(int(key.sex)),
            QString::number(read.entry.testDate.toJulianDay()), time);
        const NewMeasurement measured{
            key,
            read.entry.testDate,
            time,
            {read.input.StandingHeight, read.input.SittingHeight, read.input.BodyMass}};
        const MeasurementReview review = ReviewMeasurement(records, measured);
        if (review.duplicateRow || taken.contains(measurement)) {
            plan.duplicateRows.append(row);
            continue;
        }
        taken.insert(measurement);
        for (const engine::MeasuringSlip& slip : review.slips)
            plan.slips.append({row, SlipColumn(slip.Kind), SlipText(slip, review.earlierDate)});
        plan.records.append(AssessmentRecordCells(read.entry, engine::Assess(read.input)));
        plan.recordRows.append(row);
        athletes.insert(key);
    }
    plan.athleteCount = static_cast<int>(athletes.size());
    return plan;
}

} // namespace tolvanix::data
