// The athlete's own growth curve: the Preece–Baines model 1 fitted to the
// standing heights of his assessments, and the age and velocity of his peak
// taken from it once the measurements show that peak.
//
//   PreeceBainesHeight, PreeceBainesVelocity
//                       the model h(t) = h1 - 2 (h1 - hθ) / (e^(s0 (t-θ)) + e^(s1 (t-θ)))
//                       and its first derivative;
//   PreeceBainesPeakAge the age of the velocity maximum in closed form;
//   FitPreeceBaines     least squares by Levenberg–Marquardt with the exact
//                       Jacobian, inside bounds that keep the parameters
//                       physical, from several starts;
//   JudgeGrowthCurve    whether the series shows the peak: the status, from
//                       the series and the fit alone;
//   FitGrowthCurve      the three together for one athlete's series, with the
//                       curve for drawing.
// A series is taken as it comes: points whose age or height is no finite
// positive number are left out, the rest put in order of age. Two points of
// the same age both stay in the fit (least squares weighs them as two
// readings); for the count of assessments they are one. Plain computation
// like Assessment.h: no I/O, no state.
#pragma once

#include "engine/Assessment.h"

#include <optional>
#include <span>
#include <vector>

namespace tolvanix::engine {

struct PreeceBainesParameters
{
    double H1 = 0;     // adult height, cm
    double HTheta = 0; // height at Theta, cm
    double S0 = 0;     // rate constant before the spurt, 1/year
    double S1 = 0;     // rate constant of the spurt, 1/year
    double Theta = 0;  // years
};

double PreeceBainesHeight(const PreeceBainesParameters& p, double ageYears) noexcept;
// cm per year.
double PreeceBainesVelocity(const PreeceBainesParameters& p, double ageYears) noexcept;

// The velocity is greatest where r = e^((s1 - s0)(t - θ)) solves
// s1² r² - (s0² - 4 s0 s1 + s1²) r + s0² = 0; the larger root is the peak,
// the smaller the take-off. None unless 0 < S0 and S1 is more than
// (3 + 2√2) S0: otherwise the velocity only falls and the curve has no spurt.
std::optional<double> PreeceBainesPeakAge(const PreeceBainesParameters& p) noexcept;

struct HeightMeasurement
{
    double AgeYears = 0;
    double StandingHeight = 0; // cm
};

struct PreeceBainesFit
{
    bool Fitted = false;    // five points at least and a finite sum of squares
    bool Converged = false; // the search reached a minimum inside the bounds, or met the
                            // heights as closely as their rounding to the millimetre allows
    PreeceBainesParameters Parameters;
    double ResidualSd = 0; // cm: sqrt(sum of squares / (points - 5)), at least one degree of freedom
    int Points = 0;
};

// The series in order of age (PrepareGrowthSeries).
PreeceBainesFit FitPreeceBaines(Sex sex, std::span<const HeightMeasurement> series);

enum class GrowthCurveStatus
{
    Observed,     // the peak lies inside the series and the slowing after it is measured
    BeforePeak,   // the series ends before the fitted peak, or before the slowing shows
    AfterPeak,    // the series starts after the fitted peak (or too soon before it) and grows past it
    Insufficient, // fewer than five assessments, or less than two years
    NoFit,        // no fit, or its residual standard deviation is above 1 cm
};

inline constexpr int MinimumGrowthCurveAssessments = 5;
inline constexpr double MinimumGrowthCurveYears = 2.0;
inline constexpr double MaximumGrowthCurveResidualSd = 1.0; // cm
// Measurements needed before and after the fitted peak. Before it a year and
// a quarter: the rise towards the peak is gentle and has no test of its own;
// of 7,200 synthetic series that start up to a year after the peak, a year
// before it let 53 have an observed peak, a year and a quarter 8. After it a
// year, which the slowing's test needs anyway.
inline constexpr double GrowthCurveYearsBeforePeak = 1.25;
inline constexpr double GrowthCurveYearsAfterPeak = 1.0;

// The measured velocities around and after a peak. Around: the slope of the
// straight line through the heights measured within a year of the peak;
// after: through those from half a year after it on. A slope needs two ages
// at least half a year apart; without both slopes neither is given. The
// standard error of the difference takes the fit's residual standard
// deviation, never less than a stadiometer's half centimetre, and counts
// heights that lie in both windows.
struct MeasuredDeceleration
{
    std::optional<double> AroundPeak; // cm per year
    std::optional<double> AfterPeak;  // cm per year
    double StandardError = 0;         // of AroundPeak - AfterPeak, cm per year
};
MeasuredDeceleration MeasureDeceleration(std::span<const HeightMeasurement> series, double peakAge,
                                         double residualSd) noexcept;
inline constexpr double AssumedMeasurementSd = 0.5; // cm

// The slowing after the peak is "clearly" in the data when the velocity after
// it is lower than around it by at least 1 cm per year and by three standard
// errors. Three: of 60,000 synthetic series that end before their peak, the
// fit put a peak into 2,556, and there the difference reached at most 2.8
// standard errors.
inline constexpr double ClearDecelerationAtLeast = 1.0; // cm per year
inline constexpr double ClearDecelerationStandardErrors = 3.0;

// A fitted peak before the series (or too shortly after its start) needs the
// measurements to show growth past a peak too: the velocity of the series'
// second half lower than that of its first by at least 1 cm per year and two
// standard errors, or below 4 cm per year over the whole series; children
// grow about 5 cm a year before their spurt even at its slowest (take-off;
// 4.9 ± 0.7 for boys, 5.5 ± 0.65 for girls in individual fits). Without this
// a short series from before the spurt, concave by chance, is called past its
// peak: a fifth to a quarter of half-yearly series of 2¼ years that end ¾ to
// 1¾ years before the peak (with it, under one in a hundred).
inline constexpr double PastPeakStandardErrors = 2.0;
inline constexpr double SlowerThanBeforeSpurt = 4.0; // cm per year

// The status of a fit to a series (in order of age), decided in this order:
// Insufficient (fewer than five distinct ages or less than two years), NoFit
// (no fit, residual SD above 1 cm or no spurt in the curve), the peak less
// than GrowthCurveYearsBeforePeak after the first measurement: AfterPeak
// where the series shows growth past a peak, else BeforePeak; BeforePeak
// (the peak less than GrowthCurveYearsAfterPeak before the last), NoFit (the
// search did not converge), BeforePeak (the slowing not clearly measured),
// else Observed.
GrowthCurveStatus JudgeGrowthCurve(std::span<const HeightMeasurement> series,
                                   const PreeceBainesFit& fit) noexcept;

struct GrowthCurve
{
    GrowthCurveStatus Status = GrowthCurveStatus::Insufficient;
    int AssessmentCount = 0; // points used
    double FirstAge = 0;     // the measured span
    double LastAge = 0;
    // The fitted curve whenever it describes the measurements (residual SD
    // at most 1 cm), also where the peak is not observed.
    std::optional<PreeceBainesParameters> Curve;
    double ResidualSd = 0; // cm, with the curve
    // Only when Observed.
    std::optional<double> AgeAtPhv;
    std::optional<double> PeakVelocity; // cm per year

    // The curve inside the measured span; none outside it or without a curve.
    std::optional<double> HeightAt(double ageYears) const noexcept;
    std::optional<double> VelocityAt(double ageYears) const noexcept;
};

// Too few or too short a series is not fitted at all.
GrowthCurve FitGrowthCurve(Sex sex, std::span<const HeightMeasurement> series);

// The usable points of a series in order of age (see the top of this file).
std::vector<HeightMeasurement> PrepareGrowthSeries(std::span<const HeightMeasurement> series);

} // namespace tolvanix::engine
