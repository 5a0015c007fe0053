#include "engine/GrowthCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolvanix::engine {

namespace {

constexpr int kCount = 5;
using Vector = std::array<double, kCount>;
using Matrix = std::array<Vector, kCount>;

// The fit works on h1, the rise h1 - hθ, s0, the ratio s1 / s0 and θ. Plain
// bounds then keep hθ below h1 (a positive rise) and the curve with a spurt
// (a ratio above 3 + 2√2).
enum : int
{
    kH1,
    kRise,
    kS0,
    kRatio,
    kTheta,
};

PreeceBainesParameters ToParameters(const Vector& v)
{
    return {v[kH1], v[kH1] - v[kRise], v[kS0], v[kS0] * v[kRatio], v[kTheta]};
}

double Height(const Vector& v, double age)
{
    const double u = age - v[kTheta];
    const double s1 = v[kS0] * v[kRatio];
    return v[kH1] - 2.0 * v[kRise] / (std::exp(v[kS0] * u) + std::exp(s1 * u));
}

double SumOfSquares(const Vector& v, std::span<const HeightMeasurement> series)
{
    double sum = 0;
    for (const HeightMeasurement& m : series) {
        const double r = m.StandingHeight - Height(v, m.AgeYears);
        sum += r * r;
    }
    return sum;
}

// e^(s0 (t - θ)) and e^(s1 (t - θ)) at every age of the series for one set of
// values: the sum of squares of a trial step makes them, the normal equations
// at the accepted step use them again. They are most of the fit's work.
struct Exponentials
{
    std::vector<double> E0;
    std::vector<double> E1;
};

double SumOfSquares(const Vector& v, std::span<const HeightMeasurement> series, Exponentials& e)
{
    e.E0.resize(series.size());
    e.E1.resize(series.size());
    const double s1 = v[kS0] * v[kRatio];
    double sum = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double u = series[i].AgeYears - v[kTheta];
        e.E0[i] = std::exp(v[kS0] * u);
        e.E1[i] = std::exp(s1 * u);
        const double r = series[i].StandingHeight - (v[kH1] - 2.0 * v[kRise] / (e.E0[i] + e.E1[i]));
        sum += r * r;
    }
    return sum;
}

// The height at one age and its derivatives by the five fitted values.
double HeightAndGradient(const Vector& v, double age, double e0, double e1, Vector& gradient)
{
    const double u = age - v[kTheta];
    const double s0 = v[kS0];
    const double s1 = s0 * v[kRatio];
    const double d = e0 + e1;
    const double k = 2.0 * v[kRise] / (d * d);
    gradient[kH1] = 1.0;
    gradient[kRise] = -2.0 / d;
    gradient[kS0] = k * u * (e0 + v[kRatio] * e1);
    gradient[kRatio] = k * u * s0 * e1;
    gradient[kTheta] = -k * (s0 * e0 + s1 * e1);
    return v[kH1] - 2.0 * v[kRise] / d;
}

// Physical limits: an adult height not below the tallest measurement by more
// than a few centimetres and not above 230 cm, a spurt of 1 to 40 cm after θ,
// a rate constant s0 of growing children (individual fits give 0.08 to 0.15;
// series that hardly reach before the peak do not fix it and would take it
// anywhere), s1 at least six times s0 (a distinct spurt), θ near the
// measured years.
struct Bounds
{
    Vector Lower;
    Vector Upper;
};

Bounds BoundsFor(std::span<const HeightMeasurement> series)
{
    double tallest = 0;
    for (const HeightMeasurement& m : series)
        tallest = std::max(tallest, m.StandingHeight);
    const double first = series.front().AgeYears;
    const double last = series.back().AgeYears;
    return {{tallest - 3.0, 1.0, 0.06, 6.0, first - 3.0}, {230.0, 40.0, 0.20, 30.0, last + 3.0}};
}

void Clamp(Vector& v, const Bounds& bounds)
{
    for (int i = 0; i < kCount; ++i)
        v[i] = std::clamp(v[i], bounds.Lower[i], bounds.Upper[i]);
}

// Cholesky decomposition of the symmetric matrix and the two triangular solves.
bool Solve(Matrix a, Vector b, Vector& x)
{
    for (int j = 0; j < kCount; ++j) {
        double d = a[j][j];
        for (int k = 0; k < j; ++k)
            d -= a[j][k] * a[j][k];
        if (!(d > 0))
            return false;
        d = std::sqrt(d);
        a[j][j] = d;
        for (int i = j + 1; i < kCount; ++i) {
            double s = a[i][j];
            for (int k = 0; k < j; ++k)
                s -= a[i][k] * a[j][k];
            a[i][j] = s / d;
        }
    }
    for (int i = 0; i < kCount; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k)
            s -= a[i][k] * b[k];
        b[i] = s / a[i][i];
    }
    for (int i = kCount - 1; i >= 0; --i) {
        double s = b[i];
        for (int k = i + 1; k < kCount; ++k)
            s -= a[k][i] * x[k];
        x[i] = s / a[i][i];
    }
    return true;
}

// J^T J and J^T r at v. A value on its bound that the descent direction
// would push outward is held there: its row and column become the identity.
void NormalEquations(const Vector& v, std::span<const HeightMeasurement> series, const Exponentials& e,
                     const Bounds& bounds, Matrix& a, Vector& g)
{
    a = {};
    g = {};
    Vector j;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double r =
            series[i].StandingHeight - HeightAndGradient(v, series[i].AgeYears, e.E0[i], e.E1[i], j);
        for (int p = 0; p < kCount; ++p) {
            g[p] += j[p] * r;
            for (int q = 0; q <= p; ++q)
                a[p][q] += j[p] * j[q];
        }
    }
    for (int p = 0; p < kCount; ++p)
        for (int q = p + 1; q < kCount; ++q)
            a[p][q] = a[q][p];
    for (int p = 0; p < kCount; ++p) {
        if (!((v[p] <= bounds.Lower[p] && g[p] < 0) || (v[p] >= bounds.Upper[p] && g[p] > 0)))
            continue;
        for (int q = 0; q < kCount; ++q)
            a[p][q] = a[q][p] = 0;
        a[p][p] = 1;
        g[p] = 0;
    }
}

struct Minimum
{
    Vector V;
    double SumOfSquares = 0;
    bool Converged = false;
};

constexpr int kMaxIterations = 100;
constexpr double kMaxDamping = 1e16;
// A step that lowers the sum of squares by less than this share ends the search.
constexpr double kRelativeReduction = 1e-10;
// Heights are recorded to the millimetre. Once the curve meets them as
// closely as that rounding alone allows (a sum of squares of n · 0.1² / 12),
// a search that gains less than a thousandth per step only slides along a
// valley the measurements cannot decide between: it ends there. Without
// this, growth along a straight line ran the full iterations from every
// start; with it, some 30 steps. Measured series carry more error than the
// rounding and are not touched.
constexpr double kRecordedResolution = 0.1; // cm
constexpr double kSlowReduction = 1e-3;

// Levenberg–Marquardt: the damping scaled by the diagonal (Marquardt) and
// adapted to how well the step's predicted reduction came true (Nielsen),
// which halves the iterations in the long flat valleys of series that end
// before the peak. A step that leaves the bounds is cut back onto them. When
// no damping finds a lower sum, v is a minimum (perhaps on a bound).
Minimum LevenbergMarquardt(std::span<const HeightMeasurement> series, Vector v, const Bounds& bounds)
{
    Clamp(v, bounds);
    Exponentials atV, atTrial;
    double sum = SumOfSquares(v, series, atV);
    const double roundingSum =
        static_cast<double>(series.size()) * kRecordedResolution * kRecordedResolution / 12.0;
    double damping = 1e-3;
    double growth = 2.0;
    Matrix a;
    Vector g;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        NormalEquations(v, series, atV, bounds, a, g);
        double largestDiagonal = 0;
        for (int p = 0; p < kCount; ++p)
            largestDiagonal = std::max(largestDiagonal, a[p][p]);
        while (true) {
            if (damping > kMaxDamping)
                return {v, sum, true};
            Matrix damped = a;
            Vector scale;
            for (int p = 0; p < kCount; ++p) {
                scale[p] = std::max(a[p][p], 1e-12 * largestDiagonal);
                damped[p][p] += damping * scale[p];
            }
            Vector step;
            if (Solve(damped, g, step)) {
                Vector trial = v;
                for (int p = 0; p < kCount; ++p)
                    trial[p] += step[p];
                Clamp(trial, bounds);
                const double trialSum = SumOfSquares(trial, series, atTrial);
                if (trialSum < sum) {
                    double predicted = 0;
                    for (int p = 0; p < kCount; ++p)
                        predicted += step[p] * (g[p] + damping * scale[p] * step[p]);
                    const double rho = (sum - trialSum) / predicted;
                    const bool settled = sum - trialSum <= kRelativeReduction * sum ||
                                         (trialSum <= roundingSum && sum - trialSum <= kSlowReduction * sum);
                    v = trial;
                    sum = trialSum;
                    std::swap(atV, atTrial);
                    const double c = 2.0 * rho - 1.0;
                    damping = std::max(damping * std::max(1.0 / 3.0, 1.0 - c * c * c), 1e-12);
                    growth = 2.0;
                    if (settled)
                        return {v, sum, true};
                    break;
                }
            }
            damping *= growth;
            growth *= 2.0;
        }
    }
    return {v, sum, false};
}

struct Start
{
    Vector V;
    double SumOfSquares = 0;
};

// For fixed s0, s1 and θ the model is linear in h1 and the rise: both by
// least squares, so a start needs only those three.
std::optional<Start> LinearStart(std::span<const HeightMeasurement> series, double s0, double s1,
                                 double theta)
{
    double n = 0, sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (const HeightMeasurement& m : series) {
        const double u = m.AgeYears - theta;
        const double x = -2.0 / (std::exp(s0 * u) + std::exp(s1 * u));
        n += 1;
        sx += x;
        sxx += x * x;
        sy += m.StandingHeight;
        sxy += x * m.StandingHeight;
    }
    const double det = n * sxx - sx * sx;
    if (!(det > 1e-12 * n * sxx))
        return std::nullopt;
    const double h1 = (sxx * sy - sx * sxy) / det;
    const double rise = (n * sxy - sx * sy) / det;
    if (!(rise > 0))
        return std::nullopt;
    Start start{{h1, rise, s0, s1 / s0, theta}, 0};
    start.SumOfSquares = SumOfSquares(start.V, series);
    return start;
}

// Rate constants near the means of individual fits (boys s0 0.10, girls
// 0.12, both s1 about 1.0); θ from a grid over the measured years, the best
// local minima of the grid first. Without any, θ of the sex: 14 or 12.
constexpr std::size_t kMaxStarts = 3;
constexpr double kGridStep = 0.5;

std::vector<Start> Starts(Sex sex, std::span<const HeightMeasurement> series, const Bounds& bounds)
{
    const double s0 = sex == Sex::Male ? 0.10 : 0.12;
    const double s1 = 1.0;
    std::vector<std::optional<Start>> grid;
    for (double theta = bounds.Lower[kTheta] + 1.0; theta <= bounds.Upper[kTheta] - 0.5; theta += kGridStep)
        grid.push_back(LinearStart(series, s0, s1, theta));
    const auto sumAt = [&grid](std::size_t i) { return grid[i] ? grid[i]->SumOfSquares : HUGE_VAL; };
    std::vector<Start> starts;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const bool lowerThanLeft = i == 0 || sumAt(i) < sumAt(i - 1);
        const bool lowerThanRight = i + 1 == grid.size() || sumAt(i) <= sumAt(i + 1);
        if (grid[i] && lowerThanLeft && lowerThanRight)
            starts.push_back(*grid[i]);
    }
    std::sort(starts.begin(), starts.end(),
              [](const Start& x, const Start& y) { return x.SumOfSquares < y.SumOfSquares; });
    if (starts.size() > kMaxStarts)
        starts.resize(kMaxStarts);
    if (starts.empty()) {
        const double theta =
            std::clamp(sex == Sex::Male ? 14.0 : 12.0, bounds.Lower[kTheta], bounds.Upper[kTheta]);
        starts.push_back({{series.back().StandingHeight + 10.0, 12.0, s0, s1 / s0, theta}, 0});
    }
    return starts;
}

double ResidualSd(double sumOfSquares, int points)
{
    return std::sqrt(sumOfSquares / std::max(points - kCount, 1));
}

// The least-squares slope of the heights measured in [From, To]: a weighted
// sum of the heights, each weighing (t - mean age) / Stt.
struct Slope
{
    double From = 0;
    double To = 0;
    double MeanAge = 0;
    double Stt = 0; // sum of squared deviations of the ages
    double Value = 0;

    double Weight(double age) const { return age < From || age > To ? 0.0 : (age - MeanAge) / Stt; }
};

// None with fewer than two ages or ages less than half a year apart.
std::optional<Slope> SlopeBetween(std::span<const HeightMeasurement> series, double from, double to)
{
    double n = 0, st = 0, sh = 0;
    double earliest = HUGE_VAL, latest = -HUGE_VAL;
    for (const HeightMeasurement& m : series) {
        if (m.AgeYears < from || m.AgeYears > to)
            continue;
        n += 1;
        st += m.AgeYears;
        sh += m.StandingHeight;
        earliest = std::min(earliest, m.AgeYears);
        latest = std::max(latest, m.AgeYears);
    }
    if (n < 2 || latest - earliest < 0.5)
        return std::nullopt;
    Slope slope{from, to, st / n, 0, 0};
    const double meanHeight = sh / n;
    double sth = 0;
    for (const HeightMeasurement& m : series) {
        if (m.AgeYears < from || m.AgeYears > to)
            continue;
        slope.Stt += (m.AgeYears - slope.MeanAge) * (m.AgeYears - slope.MeanAge);
        sth += (m.AgeYears - slope.MeanAge) * (m.StandingHeight - meanHeight);
    }
    slope.Value = sth / slope.Stt;
    return slope;
}

struct Window
{
    double From = 0;
    double To = 0;
};

// Two measured velocities and the standard error of their difference: the
// residual SD of the fit, never less than the half centimetre a height is
// read with, times the root of the summed squared differences of the two
// slopes' weights (a height in both windows counts in both).
struct SlopeDifference
{
    double Earlier = 0;
    double Later = 0;
    double StandardError = 0;
};

std::optional<SlopeDifference> CompareSlopes(std::span<const HeightMeasurement> series, Window earlier,
                                             Window later, double residualSd)
{
    const std::optional<Slope> a = SlopeBetween(series, earlier.From, earlier.To);
    const std::optional<Slope> b = SlopeBetween(series, later.From, later.To);
    if (!a || !b)
        return std::nullopt;
    double sumOfSquaredWeights = 0;
    for (const HeightMeasurement& m : series) {
        const double weight = a->Weight(m.AgeYears) - b->Weight(m.AgeYears);
        sumOfSquaredWeights += weight * weight;
    }
    return SlopeDifference{a->Value, b->Value,
                           std::max(residualSd, AssumedMeasurementSd) * std::sqrt(sumOfSquaredWeights)};
}

// Whether the measurements show growth past its peak (see PastPeakStandardErrors).
bool MeasuredPastPeak(std::span<const HeightMeasurement> series, double residualSd)
{
    const double first = series.front().AgeYears, last = series.back().AgeYears;
    const double middle = (first + last) / 2.0;
    const std::optional<SlopeDifference> halves =
        CompareSlopes(series, {first, middle}, {middle, last}, residualSd);
    if (halves && halves->Earlier - halves->Later >=
                      std::max(ClearDecelerationAtLeast, PastPeakStandardErrors * halves->StandardError))
        return true;
    const std::optional<Slope> whole = SlopeBetween(series, first, last);
    return whole && whole->Value < SlowerThanBeforeSpurt;
}

int DistinctAges(std::span<const HeightMeasurement> series)
{
    int count = 0;
    for (std::size_t i = 0; i < series.size(); ++i)
        if (i == 0 || series[i].AgeYears != series[i - 1].AgeYears)
            ++count;
    return count;
}

bool Sufficient(std::span<const HeightMeasurement> series)
{
    return DistinctAges(series) >= MinimumGrowthCurveAssessments &&
           series.back().AgeYears - series.front().AgeYears >= MinimumGrowthCurveYears;
}

bool DescribesMeasurements(const PreeceBainesFit& fit)
{
    return fit.Fitted && fit.ResidualSd <= MaximumGrowthCurveResidualSd;
}

} // namespace

double PreeceBainesHeight(const PreeceBainesParameters& p, double ageYears) noexcept
{
    const double u = ageYears - p.Theta;
    return p.H1 - 2.0 * (p.H1 - p.HTheta) / (std::exp(p.S0 * u) + std::exp(p.S1 * u));
}

double PreeceBainesVelocity(const PreeceBainesParameters& p, double ageYears) noexcept
{
    const double u = ageYears - p.Theta;
    const double e0 = std::exp(p.S0 * u);
    const double e1 = std::exp(p.S1 * u);
    const double d = e0 + e1;
    return 2.0 * (p.H1 - p.HTheta) * (p.S0 * e0 + p.S1 * e1) / (d * d);
}

std::optional<double> PreeceBainesPeakAge(const PreeceBainesParameters& p) noexcept
{
    const double s0 = p.S0, s1 = p.S1;
    if (!(s0 > 0 && s1 > s0))
        return std::nullopt;
    const double a = s1 * s1;
    const double b = s0 * s0 - 4.0 * s0 * s1 + s1 * s1;
    const double c = s0 * s0;
    const double discriminant = b * b - 4.0 * a * c;
    if (!(b > 0 && discriminant > 0))
        return std::nullopt;
    const double w = (b + std::sqrt(discriminant)) / (2.0 * a);
    return p.Theta + std::log(w) / (s1 - s0);
}

PreeceBainesFit FitPreeceBaines(Sex sex, std::span<const HeightMeasurement> series)
{
    PreeceBainesFit fit;
    fit.Points = static_cast<int>(series.size());
    if (fit.Points < kCount)
        return fit;
    const Bounds bounds = BoundsFor(series);
    std::optional<Minimum> best;
    for (const Start& start : Starts(sex, series, bounds)) {
        const Minimum m = LevenbergMarquardt(series, start.V, bounds);
        if (!best || m.SumOfSquares < best->SumOfSquares)
            best = m;
        // Another start only where this one failed.
        if (m.Converged && ResidualSd(m.SumOfSquares, fit.Points) <= MaximumGrowthCurveResidualSd)
            break;
    }
    fit.Fitted = std::isfinite(best->SumOfSquares);
    fit.Converged = fit.Fitted && best->Converged;
    fit.Parameters = ToParameters(best->V);
    fit.ResidualSd = ResidualSd(best->SumOfSquares, fit.Points);
    return fit;
}

MeasuredDeceleration MeasureDeceleration(std::span<const HeightMeasurement> series, double peakAge,
                                         double residualSd) noexcept
{
    MeasuredDeceleration d;
    const std::optional<SlopeDifference> difference =
        CompareSlopes(series, {peakAge - 1.0, peakAge + 1.0}, {peakAge + 0.5, HUGE_VAL}, residualSd);
    if (!difference)
        return d;
    d.AroundPeak = difference->Earlier;
    d.AfterPeak = difference->Later;
    d.StandardError = difference->StandardError;
    return d;
}

GrowthCurveStatus JudgeGrowthCurve(std::span<const HeightMeasurement> series,
                                   const PreeceBainesFit& fit) noexcept
{
    if (series.empty() || !Sufficient(series))
        return GrowthCurveStatus::Insufficient;
    if (!DescribesMeasurements(fit))
        return GrowthCurveStatus::NoFit;
    const std::optional<double> peak = PreeceBainesPeakAge(fit.Parameters);
    if (!peak)
        return GrowthCurveStatus::NoFit;
    if (*peak < series.front().AgeYears + GrowthCurveYearsBeforePeak)
        return MeasuredPastPeak(series, fit.ResidualSd) ? GrowthCurveStatus::AfterPeak
                                                        : GrowthCurveStatus::BeforePeak;
    if (*peak > series.back().AgeYears - GrowthCurveYearsAfterPeak)
        return GrowthCurveStatus::BeforePeak;
    if (!fit.Converged)
        return GrowthCurveStatus::NoFit;
    const MeasuredDeceleration d = MeasureDeceleration(series, *peak, fit.ResidualSd);
    if (!d.AroundPeak || !d.AfterPeak)
        return GrowthCurveStatus::BeforePeak;
    const double needed =
        std::max(ClearDecelerationAtLeast, ClearDecelerationStandardErrors * d.StandardError);
    if (*d.AroundPeak - *d.AfterPeak < needed)
        return GrowthCurveStatus::BeforePeak;
    return GrowthCurveStatus::Observed;
}

std::vector<HeightMeasurement> PrepareGrowthSeries(std::span<const HeightMeasurement> series)
{
    std::vector<HeightMeasurement> usable;
    usable.reserve(series.size());
    for (const HeightMeasurement& m : series)
        if (std::isfinite(m.AgeYears) && m.AgeYears > 0 && std::isfinite(m.StandingHeight) &&
            m.StandingHeight > 0)
            usable.push_back(m);
    std::stable_sort(
        usable.begin(), usable.end(),
        [](const HeightMeasurement& x, const HeightMeasurement& y) { return x.AgeYears < y.AgeYears; });
    return usable;
}

GrowthCurve FitGrowthCurve(Sex sex, std::span<const HeightMeasurement> series)
{
    GrowthCurve curve;
    const std::vector<HeightMeasurement> usable = PrepareGrowthSeries(series);
    curve.AssessmentCount = static_cast<int>(usable.size());
    if (usable.empty())
        return curve;
    curve.FirstAge = usable.front().AgeYears;
    curve.LastAge = usable.back().AgeYears;
    if (!Sufficient(usable))
        return curve;
    const PreeceBainesFit fit = FitPreeceBaines(sex, usable);
    curve.Status = JudgeGrowthCurve(usable, fit);
    if (DescribesMeasurements(fit)) {
        curve.Curve = fit.Parameters;
        curve.ResidualSd = fit.ResidualSd;
    }
    if (curve.Status == GrowthCurveStatus::Observed) {
        curve.AgeAtPhv = PreeceBainesPeakAge(fit.Parameters);
        curve.PeakVelocity = PreeceBainesVelocity(fit.Parameters, *curve.AgeAtPhv);
    }
    return curve;
}

std::optional<double> GrowthCurve::HeightAt(double ageYears) const noexcept
{
    if (!Curve || !(ageYears >= FirstAge && ageYears <= LastAge))
        return std::nullopt;
    return PreeceBainesHeight(*Curve, ageYears);
}

std::optional<double> GrowthCurve::VelocityAt(double ageYears) const noexcept
{
    if (!Curve || !(ageYears >= FirstAge && ageYears <= LastAge))
        return std::nullopt;
    return PreeceBainesVelocity(*Curve, ageYears);
}

} // namespace tolvanix::engine
