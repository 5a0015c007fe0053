// The 18 columns of a stored assessment (AthleteRecord) and the header texts
// that the first line of the record database file always carries. The import
// grid uses the same columns.
#pragma once

#include <QStringList>

namespace tolvanix::data {

namespace RecordColumn {
enum : int
{
    TestDate = 0,
    TestTime = 1,
    Sex = 2,
    Surname = 3,
    FirstName = 4,
    BirthDate = 5,
    Squad = 6,
    Sport = 7,
    Remark = 8,
    StandingHeight = 9,
    SittingHeight = 10,
    BodyMass = 11,
    BodyMassIndex = 12,
    AgeAtPhv = 13,
    AdultHeight = 14,
    PercentOfAdultHeight = 15,
    GrowthReserve = 16,
    ResultText = 17,
};
} // namespace RecordColumn

// "Datum", "Uhrzeit", ..., "Ergebnis": the file's header line, and the header
// row that the batch import takes over before it saves.
const QStringList& RecordFileHeaderTexts();

} // namespace tolvanix::data
