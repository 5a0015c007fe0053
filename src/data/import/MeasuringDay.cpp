#include "data/import/MeasuringDay.h"

#include "data/import/TakeOver.h"
#include "data/records/AssessmentInput.h"
#include "data/records/AthleteRecord.h"
#include "engine/NumberText.h"

#include <algorithm>

namespace tolvanix::data {

using namespace Qt::StringLiterals;

QStringList MeasuringDayRow(const AthleteIndex::Athlete& athlete, const QString& squad, QDate testDate,
                            QTime testTime)
{
    QStringList cells(ColumnCount);
    cells[RecordColumn::TestDate] = testDate.toString(u"dd.MM.yyyy"_s);
    cells[RecordColumn::TestTime] = testTime.toString(u"HH:mm"_s);
    cells[RecordColumn::Sex] = SexName(athlete.sex);
    cells[RecordColumn::Surname] = athlete.surname;
    cells[RecordColumn::FirstName] = athlete.firstName;
    cells[RecordColumn::BirthDate] = athlete.birthDate.toString(u"dd.MM.yyyy"_s);
    cells[RecordColumn::Squad] = squad;
    cells[RecordColumn::Sport] = athlete.sport;
    return cells;
}

int FillMeasuringDay(ImportTable& grid, const AthleteIndex& records, const QString& squad, QDate testDate,
                     QTime testTime)
{
    const QList<int> members = records.squadMembers(squad);
    ImportTable day;
    day.setRowCount(std::max(2, static_cast<int>(members.size()) + 1));
    day.setRow(0, grid.row(0));
    for (qsizetype i = 0; i < members.size(); ++i)
        day.setRow(static_cast<int>(i) + 1,
                   MeasuringDayRow(records.athlete(members[i]), squad, testDate, testTime));
    grid.replaceRows(detail::TextRows(day.rows()));
    return static_cast<int>(members.size());
}

std::optional<PreviousMeasurement> PreviousMeasurementOf(const AthleteIndex& records, const TextTable& grid,
                                                         int row, QDate today)
{
    const std::optional<RowAthlete> athlete = ReadRowAthlete(grid, row, today);
    if (!athlete)
        return std::nullopt;
    const AthleteIndex::Record* earlier =
        records.earlierAssessment(athlete->key, athlete->testDate, athlete->testTime);
    if (!earlier)
        return std::nullopt;
    return PreviousMeasurement{earlier->testDate, *earlier->measurements};
}

QString MeasurementText(double value)
{
    return QString::fromStdString(engine::FormatFixed(value, 0, 1));
}

QString PreviousMeasurementText(const PreviousMeasurement& previous)
{
    return u"zuletzt am %1: %2 / %3 / %4"_s.arg(
        previous.date.toString(u"dd.MM.yyyy"_s), MeasurementText(previous.values.StandingHeight),
        MeasurementText(previous.values.SittingHeight), MeasurementText(previous.values.BodyMass));
}

} // namespace tolvanix::data
