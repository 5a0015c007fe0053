#include "data/monitoring/HistoryTexts.h"

#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/SquadOverview.h"
#include "data/records/AssessmentInput.h"
#include "engine/NumberText.h"
#include "engine/ResultTexts.h"

#include <QRegularExpression>

namespace tolvanix::data {

using namespace Qt::StringLiterals;
namespace engine = tolvanix::engine;

namespace {

struct ColumnTexts
{
    const char16_t* header;
    const char16_t* shortHeader;
};

constexpr ColumnTexts kColumns[HistoryColumnCount] = {
    {u"Datum", u"Datum"},
    {u"Kader", u"Kader"},
    {u"Alter [Jahre]", u"Alter\n[J.]"},
    {u"Körperhöhe stehend [cm]", u"stehend\n[cm]"},
    {u"Körperhöhe sitzend [cm]", u"sitzend\n[cm]"},
    {u"Körpermasse [kg]", u"Masse\n[kg]"},
    {u"Abstand zum PHV (Mirwald) [Jahre]", u"Abstand\nPHV [J.]"},
    {u"PHV-Phase", u"PHV-\nPhase"},
    {u"Alter bei PHV (Mirwald)", u"PHV-Alter\nMirwald"},
    {u"Alter bei PHV (Moore)", u"PHV-Alter\nMoore"},
    {u"geschätzte Erwachsenenhöhe", u"Erw.-Höhe"},
    {u"prozentuale Erwachsenenhöhe [%]", u"Erw.-Höhe\n[%]"},
    {u"Bio-Band", u"Bio-Band"},
    {u"Wachstum Körperhöhe [cm/Jahr]", u"Höhe\n[cm/J.]"},
    {u"Wachstum Sitzhöhe [cm/Jahr]", u"Sitzhöhe\n[cm/J.]"},
    {u"Wachstum Beinlänge [cm/Jahr]", u"Beinlänge\n[cm/J.]"},
    {u"Zunahme Körpermasse [kg/Jahr]", u"Masse\n[kg/J.]"},
    {u"Wachstumstempo", u"Tempo"},
    {u"Reifegrad", u"Reifegrad"},
    {u"Hinweise", u"Hinweise"},
};

QString VelocityText(const HistoryAssessment& a, double engine::GrowthVelocities::*member)
{
    return a.growth ? DecimalText(a.growth->velocities.*member, 2) : QString();
}

} // namespace

QString HistoryColumnHeader(HistoryColumn column)
{
    return QString::fromUtf16(kColumns[static_cast<int>(column)].header);
}

QString HistoryColumnShortHeader(HistoryColumn column)
{
    return QString::fromUtf16(kColumns[static_cast<int>(column)].shortHeader);
}

bool IsNumberColumn(HistoryColumn column)
{
    switch (column) {
    case HistoryColumn::TestDate:
    case HistoryColumn::Squad:
    case HistoryColumn::PhvPhase:
    case HistoryColumn::Band:
    case HistoryColumn::GrowthRate:
    case HistoryColumn::MaturityClass:
    case HistoryColumn::Flags:
        return false;
    default:
        return true;
    }
}

QString HistoryCellText(const HistoryAssessment& a, HistoryColumn column)
{
    const engine::AssessmentResult& r = a.result;
    switch (column) {
    case HistoryColumn::TestDate:
        return RecordDateText(a.testDate);
    case HistoryColumn::Squad:
        return SquadDisplayName(a.squad);
    case HistoryColumn::Age:
        return DecimalText(r.AgeYears, 2);
    case HistoryColumn::StandingHeight:
        return DecimalText(a.input.StandingHeight, 1);
    case HistoryColumn::SittingHeight:
        return DecimalText(a.input.SittingHeight, 1);
    case HistoryColumn::BodyMass:
        return DecimalText(a.input.BodyMass, 1);
    case HistoryColumn::MaturityOffset:
        return DecimalText(r.MaturityOffset, 2);
    case HistoryColumn::PhvPhase:
        return EngineText(engine::PhvPhaseText(a.phvPhase));
    case HistoryColumn::AgeAtPhv:
        return AgeAtPhvText(r.AgeAtPhv);
    case HistoryColumn::MooreAgeAtPhv:
        return AgeAtPhvText(a.moore.AgeAtPhv);
    case HistoryColumn::AdultHeight:
        return AdultHeightText(r.AdultHeight, a.input.Sex);
    case HistoryColumn::PercentOfAdultHeight:
        return DecimalText(r.PercentOfAdultHeight, 2);
    case HistoryColumn::Band:
        return EngineText(engine::BioBandText(a.band));
    case HistoryColumn::HeightVelocity:
        return VelocityText(a, &engine::GrowthVelocities::StandingHeight);
    case HistoryColumn::SittingHeightVelocity:
        return VelocityText(a, &engine::GrowthVelocities::SittingHeight);
    case HistoryColumn::LegLengthVelocity:
        return VelocityText(a, &engine::GrowthVelocities::LegLength);
    case HistoryColumn::BodyMassVelocity:
        return VelocityText(a, &engine::GrowthVelocities::BodyMass);
    case HistoryColumn::GrowthRate:
        return a.growth ? EngineText(engine::GrowthRateText(a.growth->rate)) : QString();
    case HistoryColumn::MaturityClass:
        return EngineText(engine::MaturityClassText(r.MaturityClass));
    case HistoryColumn::Flags:
        return FlagTexts(AssessmentFlags(a)).join(u"; "_s);
    }
    return {};
}

QString DecimalText(double value, int decimals)
{
    return QString::fromStdString(engine::FormatFixed(value, 0, decimals));
}

QString AgeAtPhvText(double ageAtPhv)
{
    return DecimalText(ageAtPhv, 2) + EngineText(engine::AgeAtPhvErrorText());
}

QString AdultHeightErrorText(engine::Sex sex)
{
    // The deviation is the one the main window's note names, taken from it
    // so that the number lives in one place.
    static const QRegularExpression deviation(u"±\\s*(\\d+,\\d+) cm"_s);
    const QRegularExpressionMatch match = deviation.match(EngineText(engine::HeightAccuracyNote(sex)));
    return match.hasMatch() ? u"± "_s + match.captured(1) + u" cm"_s : QString();
}

QString AdultHeightText(double adultHeight, engine::Sex sex)
{
    return DecimalText(adultHeight, 2) + u' ' + AdultHeightErrorText(sex);
}

QList<engine::DevelopmentFlag> AssessmentFlags(const HistoryAssessment& a)
{
    QList<engine::DevelopmentFlag> flags;
    if (a.methodsDisagree)
        flags.append(engine::DevelopmentFlag::MethodsDisagree);
    if (a.outsideValidRange)
        flags.append(engine::DevelopmentFlag::OutsideValidRange);
    if (a.growth && a.growth->rate == engine::GrowthRate::Fast)
        flags.append(engine::DevelopmentFlag::FastGrowth);
    if (a.heightDecreased)
        flags.append(engine::DevelopmentFlag::HeightDecrease);
    return flags;
}

bool IsStale(const Athlete& athlete, QDate today)
{
    return IsStale(athlete.latest(), today);
}

bool IsStale(const HistoryAssessment& latest, QDate today)
{
    return engine::IsStale(static_cast<int>(latest.testDate.daysTo(today)));
}

QList<engine::DevelopmentFlag> CurrentFlags(const Athlete& athlete, QDate today)
{
    QList<engine::DevelopmentFlag> flags = AssessmentFlags(athlete.latest());
    if (IsStale(athlete, today))
        flags.append(engine::DevelopmentFlag::StaleMeasurement);
    return flags;
}

QStringList FlagTexts(const QList<engine::DevelopmentFlag>& flags)
{
    QStringList texts;
    for (const engine::DevelopmentFlag flag : flags)
        texts.append(EngineText(engine::DevelopmentFlagText(flag)));
    return texts;
}

QString AthleteHeading(const Athlete& athlete)
{
    const qsizetype count = athlete.assessments.size();
    return athlete.displayName() + u" – geb. "_s + RecordDateText(athlete.birthDate) + u", "_s +
           SexName(athlete.sex) + u" – "_s + (count == 1 ? u"1 Messung"_s : u"%1 Messungen"_s.arg(count));
}

bool IsMarkedCell(const HistoryAssessment& a, HistoryColumn column)
{
    switch (column) {
    case HistoryColumn::AgeAtPhv:
    case HistoryColumn::MooreAgeAtPhv:
        return a.methodsDisagree;
    case HistoryColumn::MaturityOffset:
    case HistoryColumn::Age:
        return a.outsideValidRange;
    case HistoryColumn::HeightVelocity:
    case HistoryColumn::GrowthRate:
        return a.growth && a.growth->rate == engine::GrowthRate::Fast;
    case HistoryColumn::StandingHeight:
    case HistoryColumn::SittingHeight:
        return a.heightDecreased;
    case HistoryColumn::Flags:
        return !AssessmentFlags(a).isEmpty();
    default:
        return false;
    }
}

} // namespace tolvanix::data
