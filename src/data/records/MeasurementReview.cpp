#include "data/records/MeasurementReview.h"

#include "data/records/AthleteIndex.h"
#include "data/records/AthleteRecord.h"
#include "engine/NumberText.h"

#include <cmath>

namespace tolvanix::data {

using namespace Qt::StringLiterals;
using engine::SlipKind;

namespace {

QString Decimal(double value, int decimals = 1)
{
    return QString::fromStdString(engine::FormatFixed(value, 0, decimals));
}

QString DateText(QDate date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

QString MoreOrLess(double change)
{
    return change < 0 ? u"weniger"_s : u"mehr"_s;
}

QString DaysText(int days)
{
    if (days == 0)
        return u"am selben Tag"_s;
    return days == 1 ? u"in 1 Tag"_s : u"in %1 Tagen"_s.arg(days);
}

// "Körperhöhe stehend 151,2 cm – am 14.09.2026 waren es 153,0 cm"
QString Comparison(const QString& name, const QString& unit, const engine::MeasuringSlip& slip, QDate earlier)
{
    return u"%1 %2 %3 – am %4 waren es %5 %3"_s.arg(name, Decimal(slip.Now), unit, DateText(earlier),
                                                    Decimal(slip.Earlier));
}

} // namespace

MeasurementReview ReviewMeasurement(const AthleteIndex& records, const NewMeasurement& measurement)
{
    MeasurementReview review;
    review.duplicateRow = records.duplicateRow(measurement.key, measurement.testDate, measurement.testTime);
    std::optional<engine::EarlierMeasurement> earlier;
    if (const AthleteIndex::Record* record =
            records.earlierAssessment(measurement.key, measurement.testDate, measurement.testTime)) {
        earlier = engine::EarlierMeasurement{*record->measurements,
                                             static_cast<int>(record->testDate.daysTo(measurement.testDate))};
        review.earlierDate = record->testDate;
    }
    review.slips = engine::FindMeasuringSlips(measurement.values, earlier);
    return review;
}

QString DuplicateText(const QString& displayName, QDate testDate, const QString& testTime)
{
    return u"Für %1 ist am %2 um %3 bereits eine Messung gespeichert."_s.arg(displayName, DateText(testDate),
                                                                             testTime);
}

QString SlipText(const engine::MeasuringSlip& slip, QDate earlierDate)
{
    const QString standing = u"Körperhöhe stehend"_s;
    const double change = slip.Now - slip.Earlier;
    switch (slip.Kind) {
    case SlipKind::StandingHeightDecrease:
    case SlipKind::SittingHeightDecrease: {
        const QString name =
            slip.Kind == SlipKind::StandingHeightDecrease ? standing : u"Körperhöhe sitzend"_s;
        return Comparison(name, u"cm"_s, slip, earlierDate) + u" (%1 cm weniger)."_s.arg(Decimal(-change));
    }
    case SlipKind::HeightVelocity:
        return Comparison(standing, u"cm"_s, slip, earlierDate) +
               u" (%1 cm mehr %2, %3 cm/Jahr)."_s.arg(Decimal(change), DaysText(slip.Days),
                                                      Decimal(slip.Amount));
    case SlipKind::ShortTermHeightChange:
        return Comparison(standing, u"cm"_s, slip, earlierDate) +
               u" (%1 cm %2 %3)."_s.arg(Decimal(std::fabs(change)), MoreOrLess(change), DaysText(slip.Days));
    case SlipKind::BodyMassChange:
        return Comparison(u"Körpermasse"_s, u"kg"_s, slip, earlierDate) +
               u" (%1 % %2)."_s.arg(Decimal(std::fabs(slip.Amount) * 100), MoreOrLess(change));
    case SlipKind::SittingHeightRatio:
        return u"Körperhöhe sitzend %1 cm bei Körperhöhe stehend %2 cm: Verhältnis %3, üblich sind %4 bis %5."_s
            .arg(Decimal(slip.Earlier), Decimal(slip.Now), Decimal(slip.Amount, 2),
                 Decimal(engine::MinSittingHeightRatio, 2), Decimal(engine::MaxSittingHeightRatio, 2));
    }
    return {};
}

int SlipColumn(engine::SlipKind kind)
{
    switch (kind) {
    case SlipKind::SittingHeightDecrease:
    case SlipKind::SittingHeightRatio:
        return RecordColumn::SittingHeight;
    case SlipKind::BodyMassChange:
        return RecordColumn::BodyMass;
    case SlipKind::StandingHeightDecrease:
    case SlipKind::HeightVelocity:
    case SlipKind::ShortTermHeightChange:
        break;
    }
    return RecordColumn::StandingHeight;
}

QString StoreAnywayText()
{
    return u" Trotzdem speichern?"_s;
}

} // namespace tolvanix::data
