// The course of an athlete's development over several assessments: two more
// maturity estimates (Moore et al. 2015; Fransen et al. 2018, boys only)
// beside the Mirwald offset, the
// bio-band (Cumming et al. 2017), the phase around peak height velocity, the
// range in which the equations hold, growth velocities between two
// assessments and their growth rate (Monasterio et al. 2024). Plain
// computation, like Assessment.h.
#pragma once

#include "engine/Assessment.h"

#include <optional>
#include <string_view>

namespace tolvanix::engine {

// Moore et al. (2015): boys -8.128741 + 0.0070346 * (age * sitting height),
// girls -7.709133 + 0.0042232 * (age * standing height).
struct MooreEstimate
{
    double MaturityOffset = 0;
    double AgeAtPhv = 0; // ageYears - MaturityOffset, unrounded
};
MooreEstimate ComputeMooreEstimate(Sex sex, double ageYears, double standingHeight,
                                   double sittingHeight) noexcept;

// Fransen et al. (2018), boys only: the maturity ratio, a polynomial in age A
// (years), mass M (kg), standing height H and leg length L = H - sitting
// height (cm), and the age at peak height velocity A / ratio. None for girls
// ("nur für Jungen") and none where the measurements give no positive ratio,
// far outside any boy's proportions.
struct FransenEstimate
{
    double MaturityRatio = 0;
    double AgeAtPhv = 0; // unrounded
};
std::optional<FransenEstimate> ComputeFransenEstimate(Sex sex, double ageYears, double bodyMass,
                                                      double standingHeight, double sittingHeight) noexcept;
// The equation was made from boys of 8 to 17 years.
bool FransenOutsideValidRange(double ageYears) noexcept;
// "nur für Jungen" (UTF-8).
std::string_view FransenBoysOnlyText() noexcept;

// Both equations have a standard error of about half a year; offsets further
// apart than that disagree.
inline constexpr double MethodsDisagreeAbove = 0.5;
bool MethodsDisagree(double mirwaldOffset, double mooreOffset) noexcept;

// Age outside 9-18 (boys) or 8-16 (girls), or a Mirwald offset outside -4 .. +4.
bool OutsideValidRange(Sex sex, double ageYears, double mirwaldOffset) noexcept;

// By percent of predicted adult height: below 85, 90, 95, and the rest.
enum class BioBand
{
    Prepubertal,
    EarlyPubertal,
    MidPubertal,
    LatePubertal,
};
inline constexpr int BioBandCount = 4;
// The bands in their order, youngest first.
inline constexpr BioBand AllBioBands[BioBandCount] = {BioBand::Prepubertal, BioBand::EarlyPubertal,
                                                      BioBand::MidPubertal, BioBand::LatePubertal};
// Where each band after the first begins, in percent of adult height.
inline constexpr double BioBandFrom[BioBandCount - 1] = {85.0, 90.0, 95.0};
BioBand ClassifyBioBand(double percentOfAdultHeight) noexcept;
// "präpubertär", "frühpubertär", "mittpubertär", "spätpubertär" (UTF-8).
std::string_view BioBandText(BioBand band) noexcept;

// By the Mirwald offset: below -1, up to +1, above.
enum class PhvPhase
{
    Before,
    Around,
    After,
};
PhvPhase ClassifyPhvPhase(double maturityOffset) noexcept;
// "vor PHV", "um PHV", "nach PHV" (UTF-8).
std::string_view PhvPhaseText(PhvPhase phase) noexcept;

// A velocity needs an earlier assessment at least this many days before.
inline constexpr int MinimumVelocityIntervalDays = 90;
inline constexpr double DaysPerYear = 365.25;

struct GrowthMeasurements
{
    double StandingHeight = 0; // cm
    double SittingHeight = 0;  // cm
    double BodyMass = 0;       // kg
};

// Per year of the interval (days / 365.25), each rounded to 15 significant
// digits; leg length is standing - sitting.
struct GrowthVelocities
{
    double StandingHeight = 0; // cm per year
    double SittingHeight = 0;
    double LegLength = 0;
    double BodyMass = 0; // kg per year
};
GrowthVelocities ComputeGrowthVelocities(const GrowthMeasurements& earlier, const GrowthMeasurements& later,
                                         int days) noexcept;

// Height velocity from 7.2 cm per year on is fast (also the risk threshold of
// Johnson et al. 2023), from 3.5 moderate, below slow.
enum class GrowthRate
{
    Slow,
    Moderate,
    Fast,
};
inline constexpr double ModerateGrowthFrom = 3.5;
inline constexpr double FastGrowthFrom = 7.2;
GrowthRate ClassifyGrowthRate(double heightVelocity) noexcept;
// "langsam", "mäßig", "schnell" (UTF-8).
std::string_view GrowthRateText(GrowthRate rate) noexcept;

// The last measurement is out of date when it lies more than 183 days
// (half a year) before the day it is looked at.
inline constexpr int StaleAfterDays = 183;
bool IsStale(int daysSinceLatest) noexcept;

// What a coach should notice about an assessment.
enum class DevelopmentFlag
{
    MethodsDisagree,   // MethodsDisagree
    OutsideValidRange, // OutsideValidRange
    FastGrowth,        // GrowthRate::Fast
    StaleMeasurement,  // IsStale, for the latest assessment
    HeightDecrease,    // HeightDecreased (MeasuringSlips.h) since the assessment before
};
// "Methoden weichen um mehr als 0,5 Jahre ab", "außerhalb des
// Gültigkeitsbereichs der Gleichung", "schnelles Wachstum", "letzte Messung
// älter als 6 Monate", "Messfehler?" (UTF-8).
std::string_view DevelopmentFlagText(DevelopmentFlag flag) noexcept;

// Every age at peak height velocity is shown with this: " ± 0,5 Jahre" (UTF-8).
std::string_view AgeAtPhvErrorText() noexcept;

} // namespace tolvanix::engine
