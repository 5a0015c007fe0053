// A test day in the import grid ("Messtag"): one row per athlete of a squad
// with the identity of the athlete's latest record, the day's test date and
// time, the squad, and the three measurements empty, to be typed in, filled
// in elsewhere (saved as an import file) or measured on paper (the measuring
// sheet). And, for any row of the grid, the athlete's previous measurement
// that the grid shows and the sheet prints.
#pragma once

#include "data/import/ImportTable.h"
#include "data/records/AthleteIndex.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace tolvanix::data {

// The athlete's row: names, birth date, sex and sport of the latest record.
QStringList MeasuringDayRow(const AthleteIndex::Athlete& athlete, const QString& squad, QDate testDate,
                            QTime testTime);

// The grid becomes the squad's rows, in the order of the athletes' names; a
// squad without athletes gives one empty row. Returns the number of athletes.
int FillMeasuringDay(ImportTable& grid, const AthleteIndex& records, const QString& squad, QDate testDate,
                     QTime testTime);

struct PreviousMeasurement
{
    QDate date;
    engine::GrowthMeasurements values;
};

// The latest assessment of the row's athlete before the row's test date and
// time (the one the slips compare with); none when the row names no athlete
// or the athlete has none.
std::optional<PreviousMeasurement> PreviousMeasurementOf(const AthleteIndex& records, const TextTable& grid,
                                                         int row, QDate today);

// "151,2": a measurement as the grid and the sheet show it.
QString MeasurementText(double value);
// "zuletzt am 14.09.2026: 151,2 / 78,0 / 40,1" (standing, sitting, mass).
QString PreviousMeasurementText(const PreviousMeasurement& previous);

} // namespace tolvanix::data
