#include "engine/Development.h"

#include "engine/NumberText.h"

#include <cmath>

namespace tolvanix::engine {

MooreEstimate ComputeMooreEstimate(Sex sex, double ageYears, double standingHeight,
                                   double sittingHeight) noexcept
{
    MooreEstimate estimate;
    if (sex == Sex::Male)
        estimate.MaturityOffset = -8.128741 + 0.0070346 * (ageYears * sittingHeight);
    else
        estimate.MaturityOffset = -7.709133 + 0.0042232 * (ageYears * standingHeight);
    estimate.AgeAtPhv = ageYears - estimate.MaturityOffset;
    return estimate;
}

std::optional<FransenEstimate> ComputeFransenEstimate(Sex sex, double ageYears, double bodyMass,
                                                      double standingHeight, double sittingHeight) noexcept
{
    if (sex != Sex::Male)
        return std::nullopt;
    const double a = ageYears, m = bodyMass, h = standingHeight;
    const double l = standingHeight - sittingHeight;
    // Term by term as published; the intercept is positive.
    const double ratio = 6.986547255416 + 0.115802846632 * a + 0.001450825199 * a * a + 0.004518400406 * m -
                         0.000034086447 * m * m - 0.151951447289 * h + 0.000932836659 * h * h -
                         0.000001656585 * h * h * h + 0.032198263733 * l - 0.000269025264 * l * l -
                         0.000760897942 * h * a;
    if (!(ratio > 0))
        return std::nullopt;
    return FransenEstimate{ratio, ageYears / ratio};
}

bool FransenOutsideValidRange(double ageYears) noexcept
{
    return ageYears < 8.0 || ageYears > 17.0;
}

std::string_view FransenBoysOnlyText() noexcept
{
    return "nur für Jungen";
}

bool MethodsDisagree(double mirwaldOffset, double mooreOffset) noexcept
{
    return std::fabs(mirwaldOffset - mooreOffset) > MethodsDisagreeAbove;
}

bool OutsideValidRange(Sex sex, double ageYears, double mirwaldOffset) noexcept
{
    const double youngest = sex == Sex::Male ? 9.0 : 8.0;
    const double oldest = sex == Sex::Male ? 18.0 : 16.0;
    return ageYears < youngest || ageYears > oldest || mirwaldOffset < -4.0 || mirwaldOffset > 4.0;
}

BioBand ClassifyBioBand(double percentOfAdultHeight) noexcept
{
    if (percentOfAdultHeight < BioBandFrom[0])
        return BioBand::Prepubertal;
    if (percentOfAdultHeight < BioBandFrom[1])
        return BioBand::EarlyPubertal;
    if (percentOfAdultHeight < BioBandFrom[2])
        return BioBand::MidPubertal;
    return BioBand::LatePubertal;
}

std::string_view BioBandText(BioBand band) noexcept
{
    switch (band) {
    case BioBand::Prepubertal:
        return "präpubertär";
    case BioBand::EarlyPubertal:
        return "frühpubertär";
    case BioBand::MidPubertal:
        return "mittpubertär";
    case BioBand::LatePubertal:
        return "spätpubertär";
    }
    return {};
}

PhvPhase ClassifyPhvPhase(double maturityOffset) noexcept
{
    if (maturityOffset < -1.0)
        return PhvPhase::Before;
    if (maturityOffset <= 1.0)
        return PhvPhase::Around;
    return PhvPhase::After;
}

std::string_view PhvPhaseText(PhvPhase phase) noexcept
{
    switch (phase) {
    case PhvPhase::Before:
        return "vor PHV";
    case PhvPhase::Around:
        return "um PHV";
    case PhvPhase::After:
        return "nach PHV";
    }
    return {};
}

GrowthVelocities ComputeGrowthVelocities(const GrowthMeasurements& earlier, const GrowthMeasurements& later,
                                         int days) noexcept
{
    const double years = days / DaysPerYear;
    const double earlierLeg = earlier.StandingHeight - earlier.SittingHeight;
    const double laterLeg = later.StandingHeight - later.SittingHeight;
    // Rounded as the other results are, so that 9,6 cm in 487 days is exactly
    // 7,2 cm per year and not 7,199999999999996.
    const auto perYear = [years](double difference) { return RoundToGeneral(difference / years); };
    GrowthVelocities v;
    v.StandingHeight = perYear(later.StandingHeight - earlier.StandingHeight);
    v.SittingHeight = perYear(later.SittingHeight - earlier.SittingHeight);
    v.LegLength = perYear(laterLeg - earlierLeg);
    v.BodyMass = perYear(later.BodyMass - earlier.BodyMass);
    return v;
}

GrowthRate ClassifyGrowthRate(double heightVelocity) noexcept
{
    if (heightVelocity >= FastGrowthFrom)
        return GrowthRate::Fast;
    if (heightVelocity >= ModerateGrowthFrom)
        return GrowthRate::Moderate;
    return GrowthRate::Slow;
}

std::string_view GrowthRateText(GrowthRate rate) noexcept
{
    switch (rate) {
    case GrowthRate::Slow:
        return "langsam";
    case GrowthRate::Moderate:
        return "mäßig";
    case GrowthRate::Fast:
        return "schnell";
    }
    return {};
}

bool IsStale(int daysSinceLatest) noexcept
{
    return daysSinceLatest > StaleAfterDays;
}

std::string_view DevelopmentFlagText(DevelopmentFlag flag) noexcept
{
    switch (flag) {
    case DevelopmentFlag::MethodsDisagree:
        return "Methoden weichen um mehr als 0,5 Jahre ab";
    case DevelopmentFlag::OutsideValidRange:
        return "außerhalb des Gültigkeitsbereichs der Gleichung";
    case DevelopmentFlag::FastGrowth:
        return "schnelles Wachstum";
    case DevelopmentFlag::StaleMeasurement:
        return "letzte Messung älter als 6 Monate";
    case DevelopmentFlag::HeightDecrease:
        return "Messfehler?";
    }
    return {};
}

std::string_view AgeAtPhvErrorText() noexcept
{
    return " ± 0,5 Jahre";
}

} // namespace tolvanix::engine
