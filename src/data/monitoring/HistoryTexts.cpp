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
    {u"Alter bei PHV (Fransen)", u"PHV-Alter\nFransen"},
    {u"Vorhersagefehler Mirwald [Jahre]", u"Fehler\nMirwald"},
    {u"Vorhersagefehler Moore [Jahre]", u"Fehler\nMoore"},
    {u"Vorhersagefehler Fransen [Jahre]", u"Fehler\nFransen"},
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

// The Fransen age at PHV; for girls "nur für Jungen".
QString FransenText(const HistoryAssessment& a)
{
    return a.fransen ? AgeAtPhvText(a.fransen->AgeAtPhv) : EngineText(engine::FransenBoysOnlyText());
}

QString ErrorText(const HistoryAssessment& a, double PredictionErrors::*member)
{
    const std::optional<PredictionErrors> errors = a.predictionError();
    return errors ? PredictionErrorText((*errors).*member) : QString();
}

QString FransenErrorText(const HistoryAssessment& a)
{
    const std::optional<PredictionErrors> errors = a.predictionError();
    return errors && errors->fransen ? PredictionErrorText(*errors->fransen) : QString();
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
        return PhvPhaseText(a);
    case HistoryColumn::AgeAtPhv:
        return AgeAtPhvText(r.AgeAtPhv);
    case HistoryColumn::MooreAgeAtPhv:
        return AgeAtPhvText(a.moore.AgeAtPhv);
    case HistoryColumn::FransenAgeAtPhv:
        return FransenText(a);
    case HistoryColumn::MirwaldError:
        return ErrorText(a, &PredictionErrors::mirwald);
    case HistoryColumn::MooreError:
        return ErrorText(a, &PredictionErrors::moore);
    case HistoryColumn::FransenError:
        return FransenErrorText(a);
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

QString PredictionErrorText(double years)
{
    const QString text = DecimalText(years, 2);
    return text.startsWith(u'-') ? text : u'+' + text;
}

QString PhvPhaseText(const HistoryAssessment& a)
{
    const QString phase = EngineText(engine::PhvPhaseText(a.phvPhase));
    return a.phvPhaseObserved() ? phase + u" (beobachtet)"_s : phase;
}

QString GrowthCurveStatusKey(engine::GrowthCurveStatus status)
{
    switch (status) {
    case engine::GrowthCurveStatus::Observed:
        return u"observed"_s;
    case engine::GrowthCurveStatus::BeforePeak:
        return u"beforePeak"_s;
    case engine::GrowthCurveStatus::AfterPeak:
        return u"afterPeak"_s;
    case engine::GrowthCurveStatus::Insufficient:
        return u"insufficient"_s;
    case engine::GrowthCurveStatus::NoFit:
        return u"noFit"_s;
    }
    return {};
}

QString GrowthCurveMethodText()
{
    return u"Preece–Baines-Modell 1, kleinste Quadrate"_s;
}

namespace {

QString MeasurementCountText(int count)
{
    return count == 1 ? u"1 Messung"_s : u"%1 Messungen"_s.arg(count);
}

} // namespace

QString ObservedPeakText(const engine::GrowthCurve& curve)
{
    switch (curve.Status) {
    case engine::GrowthCurveStatus::Observed:
        return u"Beobachteter Wachstumsschub: %1 Jahre, %2 cm/Jahr (Kurve aus %3, Abweichung %4 cm)"_s.arg(
            DecimalText(curve.AgeAtPhv.value_or(0), 1), DecimalText(curve.PeakVelocity.value_or(0), 1),
            MeasurementCountText(curve.AssessmentCount), DecimalText(curve.ResidualSd, 1));
    case engine::GrowthCurveStatus::BeforePeak:
        return u"Der Wachstumsschub ist in den Messungen noch nicht erkennbar: die Wachstumsgeschwindigkeit "
               u"steigt noch."_s;
    case engine::GrowthCurveStatus::AfterPeak:
        return u"Der Wachstumsschub liegt vor den Messungen: die Wachstumsgeschwindigkeit nimmt von der "
               u"ersten Messung an ab."_s;
    case engine::GrowthCurveStatus::Insufficient:
        return u"Für eine eigene Wachstumskurve braucht es mindestens %1 Messungen über mindestens %2 Jahre "
               u"(bisher %3 über %4 Jahre)."_s.arg(QString::number(engine::MinimumGrowthCurveAssessments),
                                                   DecimalText(engine::MinimumGrowthCurveYears, 0),
                                                   MeasurementCountText(curve.AssessmentCount),
                                                   DecimalText(curve.LastAge - curve.FirstAge, 1));
    case engine::GrowthCurveStatus::NoFit:
        return u"Der Wachstumsschub ist nicht bestimmbar: keine Wachstumskurve passt genau genug zu den "
               u"Messungen."_s;
    }
    return {};
}

QString ObservedPeakCellText(const engine::GrowthCurve& curve)
{
    switch (curve.Status) {
    case engine::GrowthCurveStatus::Observed:
        return DecimalText(curve.AgeAtPhv.value_or(0), 2);
    case engine::GrowthCurveStatus::BeforePeak:
        return u"noch nicht erkennbar"_s;
    case engine::GrowthCurveStatus::AfterPeak:
        return u"vor den Messungen"_s;
    case engine::GrowthCurveStatus::Insufficient:
        return u"zu wenige Messungen"_s;
    case engine::GrowthCurveStatus::NoFit:
        return u"nicht bestimmbar"_s;
    }
    return {};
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
    case HistoryColumn::FransenAgeAtPhv:
        return a.fransen && engine::FransenOutsideValidRange(a.result.AgeYears);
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
