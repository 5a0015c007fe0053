// What a new measurement is compared with before it is stored: a record of
// the same athlete with the same test date and time is a duplicate, and the
// athlete's latest earlier assessment gives the measuring slips
// (engine/MeasuringSlips.h). The texts name both values and both dates; the
// main window asks about each, the import names them in its one question,
// tolvanix-cli records import lists them.
#pragma once

#include "data/records/AthleteIdentity.h"
#include "engine/MeasuringSlips.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tolvanix::data {

class AthleteIndex;

struct NewMeasurement
{
    AthleteKey key;
    QDate testDate;
    QString testTime; // HH:mm
    engine::GrowthMeasurements values;
};

struct MeasurementReview
{
    std::optional<int> duplicateRow; // the record-table row of the same measurement
    QDate earlierDate;               // of the assessment the slips compare with
    std::vector<engine::MeasuringSlip> slips;
};

MeasurementReview ReviewMeasurement(const AthleteIndex& records, const NewMeasurement& measurement);

// "Für Müller, Jonas ist am 14.12.2026 um 09:30 bereits eine Messung gespeichert."
QString DuplicateText(const QString& displayName, QDate testDate, const QString& testTime);
// "Körperhöhe stehend 151,2 cm – am 14.09.2026 waren es 153,0 cm (1,8 cm weniger)."
QString SlipText(const engine::MeasuringSlip& slip, QDate earlierDate);
// The record column a slip is about: the one the import grid marks.
int SlipColumn(engine::SlipKind kind);
// " Trotzdem speichern?": what the main window's questions end with.
QString StoreAnywayText();

} // namespace tolvanix::data
