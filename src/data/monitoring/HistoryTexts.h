// The history as the user reads it: the columns of its table with their
// German headers and cell texts, and the flags. The window, its printed
// report and tolvanix-cli history all show these texts. Numbers use the
// decimal comma whatever the machine's locale.
#pragma once

#include "data/monitoring/AthleteHistory.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvanix::data {

enum class HistoryColumn
{
    TestDate,
    Squad,
    Age,
    StandingHeight,
    SittingHeight,
    BodyMass,
    MaturityOffset,
    PhvPhase,
    AgeAtPhv,
    MooreAgeAtPhv,
    AdultHeight,
    PercentOfAdultHeight,
    Band,
    HeightVelocity,
    SittingHeightVelocity,
    LegLengthVelocity,
    BodyMassVelocity,
    GrowthRate,
    MaturityClass,
    Flags,
};
inline constexpr int HistoryColumnCount = static_cast<int>(HistoryColumn::Flags) + 1;

// "Datum", "Alter [Jahre]", ...
QString HistoryColumnHeader(HistoryColumn column);
// The same, short enough for a narrow printed column; may hold a line break.
QString HistoryColumnShortHeader(HistoryColumn column);
// Empty where there is no value (a velocity without an earlier assessment).
QString HistoryCellText(const HistoryAssessment& assessment, HistoryColumn column);
// Whether the window and the report mark the cell: methods that disagree, an
// age outside the equation's range, fast growth, a height that went down, and
// any flag at all.
bool IsMarkedCell(const HistoryAssessment& assessment, HistoryColumn column);
// True for the columns of numbers, which are aligned to the right.
bool IsNumberColumn(HistoryColumn column);

// The value rounded to `decimals` places with the decimal comma: "-1,08".
QString DecimalText(double value, int decimals);
// "13,82 ± 0,5 Jahre".
QString AgeAtPhvText(double ageAtPhv);
// "± 5,4 cm" for a boy, "± 6,8 cm" for a girl: how far the true adult height
// may differ from the prediction, as the main window says beside it.
QString AdultHeightErrorText(engine::Sex sex);
// "183,63 ± 5,4 cm".
QString AdultHeightText(double adultHeight, engine::Sex sex);

// The flags that apply to one assessment (without the stale flag).
QList<engine::DevelopmentFlag> AssessmentFlags(const HistoryAssessment& assessment);
// The flags of the athlete today: those of the latest assessment, and
// whether it is more than half a year old.
QList<engine::DevelopmentFlag> CurrentFlags(const Athlete& athlete, QDate today);
bool IsStale(const Athlete& athlete, QDate today);
// Whether an athlete's latest assessment is more than half a year old `today`.
bool IsStale(const HistoryAssessment& latest, QDate today);
QStringList FlagTexts(const QList<engine::DevelopmentFlag>& flags);

// "Muster, Max Peter – geb. 15.03.2003, männlich – 5 Messungen".
QString AthleteHeading(const Athlete& athlete);

} // namespace tolvanix::data
