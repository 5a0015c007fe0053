// The athlete's own growth curve: the closed-form age at peak height velocity
// against the numeric maximum of the velocity, the fit against noise-free
// curves and against an independent fit (scipy, tests/fixtures/growthcurve),
// the status rule on hand-made series, and the accuracy over seeded synthetic
// squads whose truth is known by construction, beside the error of the
// predictions from one visit on the same series.
#include "engine/Development.h"
#include "engine/GrowthCurve.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <vector>

using namespace tolvanix::engine;

Q_DECLARE_METATYPE(Sex)
Q_DECLARE_METATYPE(GrowthCurveStatus)
Q_DECLARE_METATYPE(PreeceBainesParameters)

namespace {

PreeceBainesParameters Curve(double h1, double hTheta, double s0, double s1, double theta)
{
    PreeceBainesParameters p;
    p.H1 = h1;
    p.HTheta = hTheta;
    p.S0 = s0;
    p.S1 = s1;
    p.Theta = theta;
    return p;
}

// Means of individual fits in the Berkeley Growth Study (see SquadGenerator).
const PreeceBainesParameters kBoy = Curve(180.0, 166.5, 0.103, 1.036, 14.11);
const PreeceBainesParameters kGirl = Curve(166.6, 154.3, 0.120, 1.001, 11.99);

// The last local maximum of the velocity (the spurt; the velocity of early
// childhood is higher still) by a fine grid, then golden sections.
std::optional<double> NumericPeakAge(const PreeceBainesParameters& p)
{
    const double step = 0.001;
    std::optional<double> found;
    for (double t = p.Theta - 8.0; t <= p.Theta + 4.0; t += step) {
        const double v = PreeceBainesVelocity(p, t);
        if (v > PreeceBainesVelocity(p, t - step) && v >= PreeceBainesVelocity(p, t + step))
            found = t;
    }
    if (!found)
        return std::nullopt;
    double a = *found - step, b = *found + step;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    while (b - a > 1e-10) {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        if (PreeceBainesVelocity(p, c) > PreeceBainesVelocity(p, d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2.0;
}

std::vector<HeightMeasurement> Sample(const PreeceBainesParameters& p, double first, double last, double step)
{
    std::vector<HeightMeasurement> series;
    for (double t = first; t <= last + 1e-9; t += step)
        series.push_back({t, PreeceBainesHeight(p, t)});
    return series;
}

QByteArray StatusName(GrowthCurveStatus status)
{
    switch (status) {
    case GrowthCurveStatus::Observed:
        return "observed";
    case GrowthCurveStatus::BeforePeak:
        return "beforePeak";
    case GrowthCurveStatus::AfterPeak:
        return "afterPeak";
    case GrowthCurveStatus::Insufficient:
        return "insufficient";
    case GrowthCurveStatus::NoFit:
        return "noFit";
    }
    return {};
}

enum class Timing
{
    Early,
    Average,
    Late,
};

// Where the assessments of a series lie.
enum class Span
{
    From9To17,
    From10To16,
    EndsBeforePeak,  // four years that end up to a year before the peak
    StartsAfterPeak, // four years that start up to a year after the peak
};

struct Assessment
{
    double AgeYears = 0;
    double StandingHeight = 0;
    double SittingHeight = 0;
    double BodyMass = 0;
};

struct SyntheticAthlete
{
    PreeceBainesParameters Curve;
    double AgeAtPhv = 0;
    double SittingRatioOffset = 0;
    double BodyMassIndexOffset = 0;
    std::vector<Assessment> Assessments;
};

// Athletes drawn around the means and spreads of the Preece–Baines model 1
// fitted to each child of the Berkeley Growth Study (66 boys, 70 girls, 2 to
// 21 years): boys h1 180.0 ± 6.6 cm, hθ 166.5 ± 5.9, s0 0.103 ± 0.007,
// s1 1.036 ± 0.170, θ 14.11 ± 1.13 years (peak at 13.5 years, 8.0 cm per
// year); girls h1 166.6 ± 6.2, hθ 154.3 ± 5.6, s0 0.120 ± 0.011,
// s1 1.001 ± 0.147, θ 11.99 ± 0.91 (11.1 years, 7.4 cm per year). The rise
// h1 - hθ is drawn with 1.5 cm spread. Early and late maturers have θ one
// standard deviation before or after the mean, with 0.3 years spread inside
// the group. Every draw stays within two standard deviations, and s1 at least
// 6.5 times s0: a curve without a distinct spurt is drawn again.
//
// For the predictions from one visit the series also carry a sitting height
// and a mass. The sitting-height ratio falls while the legs grow first and
// rises a little when the trunk follows: 0.515 at the peak, 0.003 higher per
// year before it, 0.004 higher per year after it up to 2.5 years, plus the
// athlete's own ±0.01. The body-mass index rises with age (16.0 at 9 years,
// 0.45 per year) and with maturity (0.35 per year from the peak, within two
// years of it), plus the athlete's own ±1.5. Sitting height is read with
// 0.3 cm noise, mass with 0.2 kg.
//
// Normal draws are made by Box–Muller from the raw output of std::mt19937,
// which the standard fixes; std::normal_distribution is not the same on every
// library.
class SquadGenerator
{
public:
    explicit SquadGenerator(std::uint32_t seed) : m_engine(seed) {}

    SyntheticAthlete Athlete(Sex sex, Timing timing)
    {
        const bool boy = sex == Sex::Male;
        const double shift = timing == Timing::Early ? -1.0 : timing == Timing::Late ? 1.0 : 0.0;
        SyntheticAthlete a;
        const double h1 = Normal(boy ? 180.0 : 166.6, boy ? 6.6 : 6.2);
        const double rise = Normal(boy ? 13.5 : 12.3, 1.5);
        double s0 = 0, s1 = 0;
        do {
            s0 = Normal(boy ? 0.103 : 0.120, boy ? 0.007 : 0.011);
            s1 = Normal(boy ? 1.036 : 1.001, boy ? 0.170 : 0.147);
        } while (s1 < 6.5 * s0);
        const double theta = (boy ? 14.11 + 1.13 * shift : 11.99 + 0.91 * shift) + Normal(0.0, 0.3);
        a.Curve = Curve(h1, h1 - rise, s0, s1, theta);
        a.AgeAtPhv = *PreeceBainesPeakAge(a.Curve);
        a.SittingRatioOffset = Normal(0.0, 0.01);
        a.BodyMassIndexOffset = Normal(0.0, 1.5);
        return a;
    }

    // Assessments every `interval` years over the span, each a few days off
    // the plan, heights with measurement noise of `noise` cm.
    void Measure(SyntheticAthlete& a, Span span, double interval, double noise)
    {
        double first = 0, last = 0, offset = 0;
        switch (span) {
        case Span::From9To17:
        case Span::From10To16:
            first = span == Span::From9To17 ? 9.0 : 10.0;
            last = span == Span::From9To17 ? 17.0 : 16.0;
            offset = Uniform() * interval;
            break;
        case Span::EndsBeforePeak:
            last = a.AgeAtPhv - Uniform();
            first = last - 4.0;
            break;
        case Span::StartsAfterPeak:
            first = a.AgeAtPhv + Uniform();
            last = first + 4.0;
            break;
        }
        a.Assessments.clear();
        for (double planned = first + offset; planned <= last + 1e-9; planned += interval) {
            const double t = std::clamp(planned + (Uniform() - 0.5) * 0.04, first, last);
            const double height = PreeceBainesHeight(a.Curve, t);
            const double fromPeak = t - a.AgeAtPhv;
            const double ratio = 0.515 + a.SittingRatioOffset +
                                 (fromPeak < 0 ? -0.003 * fromPeak : 0.004 * std::min(fromPeak, 2.5));
            const double bmi =
                16.0 + 0.45 * (t - 9.0) + 0.35 * std::clamp(fromPeak, -2.0, 2.0) + a.BodyMassIndexOffset;
            Assessment m;
            m.AgeYears = t;
            m.StandingHeight = height + Normal(0.0, noise);
            m.SittingHeight = ratio * height + Normal(0.0, 0.3);
            m.BodyMass = bmi * height * height / 10000.0 + Normal(0.0, 0.2);
            a.Assessments.push_back(m);
        }
    }

private:
    // In (0, 1).
    double Uniform() { return (static_cast<double>(m_engine()) + 0.5) / 4294967296.0; }

    double Normal(double mean, double sd)
    {
        while (true) {
            const double z =
                std::sqrt(-2.0 * std::log(Uniform())) * std::cos(2.0 * std::numbers::pi * Uniform());
            if (std::fabs(z) <= 2.0)
                return mean + sd * z;
        }
    }

    std::mt19937 m_engine;
};

struct Figures
{
    int Count = 0;
    double Sum = 0;
    double SumOfSquares = 0;

    void Add(double x)
    {
        ++Count;
        Sum += x;
        SumOfSquares += x * x;
    }
    double Mean() const { return Count ? Sum / Count : 0.0; }
    double Sd() const
    {
        return Count > 1 ? std::sqrt(std::max(0.0, (SumOfSquares - Sum * Sum / Count) / (Count - 1))) : 0.0;
    }
};

// Predicted minus true age at peak height velocity, for every assessment
// inside the equation's own range; how many Mirwald predictions lie within
// the bound of the schedule.
struct PredictionErrors
{
    Figures Mirwald, Moore, Fransen;
    int MirwaldWithin = 0;

    void Add(Sex sex, const Assessment& m, double truth, double bound)
    {
        const double offset =
            MirwaldMaturityOffset(sex, m.AgeYears, m.BodyMass, m.StandingHeight, m.SittingHeight);
        if (!OutsideValidRange(sex, m.AgeYears, offset)) {
            Mirwald.Add(m.AgeYears - offset - truth);
            MirwaldWithin += std::fabs(m.AgeYears - offset - truth) <= bound;
            Moore.Add(ComputeMooreEstimate(sex, m.AgeYears, m.StandingHeight, m.SittingHeight).AgeAtPhv -
                      truth);
        }
        const auto fransen =
            ComputeFransenEstimate(sex, m.AgeYears, m.BodyMass, m.StandingHeight, m.SittingHeight);
        if (fransen && !FransenOutsideValidRange(m.AgeYears))
            Fransen.Add(fransen->AgeAtPhv - truth);
    }
};

// The synthetic squads of one schedule taken together.
struct SchedulePool
{
    int Rows = 0;
    int Inside = 0;
    int InsideObserved = 0;
    int InsideWithin = 0;
    int EndsBeforeSeries = 0, EndsBeforeObserved = 0;
    int StartsAfterSeries = 0, StartsAfterObserved = 0;
    Figures Error;                // observed with the peak inside
    PredictionErrors Predictions; // the assessments of those athletes
};
std::map<int, SchedulePool> g_pools;
constexpr int kRowsPerSchedule = 2 * 3 * 4 * 2;

// series.csv and expected.csv of the independent fit: id;sex;age;height and
// id;count;status;aphv;peak_velocity;residual_sd.
std::vector<QList<QByteArray>> ReadFixture(const char* name)
{
    QFile file(QStringLiteral(TOLVANIX_FIXTURES_DIR "/growthcurve/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", name);
    std::vector<QList<QByteArray>> rows;
    file.readLine();
    while (!file.atEnd())
        rows.push_back(file.readLine().trimmed().split(';'));
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Timing)
Q_DECLARE_METATYPE(Span)

class TestGrowthCurve : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void peakAge_data();
    void peakAge();
    void noSpurtNoPeak_data();
    void noSpurtNoPeak();
    void recoversNoiseFreeCurve_data();
    void recoversNoiseFreeCurve();
    void status_data();
    void status();
    void straightLine_data();
    void straightLine();
    void slowingMustBeMeasured();
    void pastPeakMustBeMeasured_data();
    void pastPeakMustBeMeasured();
    void measuredDeceleration();
    void seriesAsItComes();
    void curveForDrawing();
    void independentFit_data();
    void independentFit();
    void syntheticSquads_data();
    void syntheticSquads();
    void accuracyBySchedule_data();
    void accuracyBySchedule();
};

void TestGrowthCurve::peakAge_data()
{
    QTest::addColumn<PreeceBainesParameters>("curve");
    QTest::newRow("boys' mean") << kBoy;
    QTest::newRow("girls' mean") << kGirl;
    QTest::newRow("sharp spurt") << Curve(174.6, 162.9, 0.1124, 1.2397, 14.60);
    QTest::newRow("early girl, flat spurt") << Curve(160.0, 149.0, 0.14, 0.90, 10.8);
    QTest::newRow("s1 fifty times s0") << Curve(185.0, 170.0, 0.05, 2.5, 15.0);
    QTest::newRow("s1 six times s0, spurt barely there") << Curve(170.0, 158.0, 0.12, 0.72, 12.5);
    QTest::newRow("large rate constants") << Curve(175.0, 165.0, 0.2, 3.0, 13.0);
}

// The closed form against the numeric maximum; the velocity against the
// numeric derivative of the height.
void TestGrowthCurve::peakAge()
{
    QFETCH(PreeceBainesParameters, curve);
    const std::optional<double> closed = PreeceBainesPeakAge(curve);
    const std::optional<double> numeric = NumericPeakAge(curve);
    QVERIFY(closed && numeric);
    QVERIFY2(std::fabs(*closed - *numeric) < 1e-6,
             qPrintable(QStringLiteral("%1 against %2").arg(*closed, 0, 'g', 12).arg(*numeric, 0, 'g', 12)));
    for (double t = curve.Theta - 5.0; t <= curve.Theta + 3.0; t += 0.25) {
        const double h = 1e-5;
        const double slope =
            (PreeceBainesHeight(curve, t + h) - PreeceBainesHeight(curve, t - h)) / (2.0 * h);
        QVERIFY2(std::fabs(PreeceBainesVelocity(curve, t) - slope) < 1e-5, qPrintable(QString::number(t)));
    }
}

void TestGrowthCurve::noSpurtNoPeak_data()
{
    QTest::addColumn<double>("s0");
    QTest::addColumn<double>("s1");
    QTest::newRow("s1 5.8 times s0") << 0.12 << 0.696;
    QTest::newRow("s1 three times s0") << 0.2 << 0.6;
    QTest::newRow("s1 equal to s0") << 0.3 << 0.3;
    QTest::newRow("s1 below s0") << 0.5 << 0.2;
    QTest::newRow("s0 zero") << 0.0 << 1.0;
}

// Below s1 = (3 + 2√2) s0 the velocity has no maximum: no peak age.
void TestGrowthCurve::noSpurtNoPeak()
{
    QFETCH(double, s0);
    QFETCH(double, s1);
    const PreeceBainesParameters curve = Curve(170.0, 158.0, s0, s1, 12.5);
    QVERIFY(!PreeceBainesPeakAge(curve));
    if (s0 > 0 && s1 > s0)
        QVERIFY(!NumericPeakAge(curve));
}

void TestGrowthCurve::recoversNoiseFreeCurve_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<PreeceBainesParameters>("curve");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("step");
    QTest::newRow("boy, quarterly 9-17") << Sex::Male << kBoy << 9.0 << 17.0 << 0.25;
    QTest::newRow("boy, yearly 10-17") << Sex::Male << kBoy << 10.0 << 17.0 << 1.0;
    QTest::newRow("girl, half-yearly 9-16") << Sex::Female << kGirl << 9.0 << 16.0 << 0.5;
    QTest::newRow("late boy, sharp spurt, half-yearly 11-18")
        << Sex::Male << Curve(174.6, 162.9, 0.1124, 1.2397, 15.6) << 11.0 << 18.0 << 0.5;
    QTest::newRow("early girl, quarterly 8.5-14")
        << Sex::Female << Curve(160.0, 148.5, 0.13, 1.1, 11.0) << 8.5 << 14.0 << 0.25;
}

// Without noise the least-squares minimum is the curve itself.
void TestGrowthCurve::recoversNoiseFreeCurve()
{
    QFETCH(Sex, sex);
    QFETCH(PreeceBainesParameters, curve);
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(double, step);
    const GrowthCurve fitted = FitGrowthCurve(sex, Sample(curve, first, last, step));
    QCOMPARE(StatusName(fitted.Status), StatusName(GrowthCurveStatus::Observed));
    QVERIFY(fitted.Curve);
    QVERIFY2(fitted.ResidualSd < 1e-4, qPrintable(QString::number(fitted.ResidualSd)));
    QVERIFY(std::fabs(fitted.Curve->H1 - curve.H1) < 1e-3);
    QVERIFY(std::fabs(fitted.Curve->HTheta - curve.HTheta) < 1e-3);
    QVERIFY(std::fabs(fitted.Curve->S0 - curve.S0) < 1e-4);
    QVERIFY(std::fabs(fitted.Curve->S1 - curve.S1) < 1e-4);
    QVERIFY(std::fabs(fitted.Curve->Theta - curve.Theta) < 1e-4);
    QVERIFY(std::fabs(*fitted.AgeAtPhv - *PreeceBainesPeakAge(curve)) < 1e-4);
    QVERIFY(std::fabs(*fitted.PeakVelocity - PreeceBainesVelocity(curve, *PreeceBainesPeakAge(curve))) <
            1e-3);
}

void TestGrowthCurve::status_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<PreeceBainesParameters>("curve");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("misread"); // cm added to every other height
    QTest::addColumn<GrowthCurveStatus>("status");
    // The boys' curve peaks at 13.55 years, the girls' at 11.22.
    QTest::newRow("boy 9-17") << Sex::Male << kBoy << 9.0 << 17.0 << 0.5 << 0.0
                              << GrowthCurveStatus::Observed;
    QTest::newRow("boy 9-12.5, the usual young athlete")
        << Sex::Male << kBoy << 9.0 << 12.5 << 0.5 << 0.0 << GrowthCurveStatus::BeforePeak;
    QTest::newRow("boy ending 0.75 years after the peak")
        << Sex::Male << kBoy << 9.8 << 14.3 << 0.5 << 0.0 << GrowthCurveStatus::BeforePeak;
    QTest::newRow("girl 13-17") << Sex::Female << kGirl << 13.0 << 17.0 << 0.5 << 0.0
                                << GrowthCurveStatus::AfterPeak;
    QTest::newRow("girl starting a year before the peak")
        << Sex::Female << kGirl << 10.2 << 16.2 << 0.5 << 0.0 << GrowthCurveStatus::AfterPeak;
    QTest::newRow("girl starting 1.5 years before the peak")
        << Sex::Female << kGirl << 9.7 << 16.2 << 0.5 << 0.0 << GrowthCurveStatus::Observed;
    QTest::newRow("four assessments")
        << Sex::Male << kBoy << 12.0 << 15.0 << 1.0 << 0.0 << GrowthCurveStatus::Insufficient;
    QTest::newRow("five assessments in 1.9 years")
        << Sex::Male << kBoy << 12.6 << 14.5 << 0.475 << 0.0 << GrowthCurveStatus::Insufficient;
    QTest::newRow("five assessments in 2 years")
        << Sex::Male << kBoy << 11.5 << 13.5 << 0.5 << 0.0 << GrowthCurveStatus::BeforePeak;
    QTest::newRow("every other height 3 cm off")
        << Sex::Male << kBoy << 9.0 << 17.0 << 0.5 << 3.0 << GrowthCurveStatus::NoFit;
    QTest::newRow("every other height 1 cm off")
        << Sex::Male << kBoy << 9.0 << 17.0 << 0.5 << 1.0 << GrowthCurveStatus::Observed;
}

void TestGrowthCurve::status()
{
    QFETCH(Sex, sex);
    QFETCH(PreeceBainesParameters, curve);
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(double, step);
    QFETCH(double, misread);
    QFETCH(GrowthCurveStatus, status);
    std::vector<HeightMeasurement> series = Sample(curve, first, last, step);
    for (std::size_t i = 1; i < series.size(); i += 2)
        series[i].StandingHeight += misread;
    const GrowthCurve fitted = FitGrowthCurve(sex, series);
    QCOMPARE(StatusName(fitted.Status), StatusName(status));
    QCOMPARE(fitted.AssessmentCount, int(series.size()));
    QCOMPARE(fitted.AgeAtPhv.has_value(), status == GrowthCurveStatus::Observed);
    QCOMPARE(fitted.PeakVelocity.has_value(), status == GrowthCurveStatus::Observed);
    const bool describes = status != GrowthCurveStatus::Insufficient && status != GrowthCurveStatus::NoFit;
    QCOMPARE(fitted.Curve.has_value(), describes);
    if (fitted.AgeAtPhv)
        QVERIFY(std::fabs(*fitted.AgeAtPhv - *PreeceBainesPeakAge(curve)) < 0.1);
}

// The curve alone does not make a peak observed: a fit that puts the peak
// inside the series counts only where the measured heights slow down after it.
void TestGrowthCurve::straightLine_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<double>("velocity"); // cm per year
    QTest::addColumn<double>("step");     // years
    QTest::addColumn<double>("years");
    QTest::newRow("boy, 7.5 cm a year, every 120 days") << Sex::Male << 7.5 << 120.0 / 365.0 << 4.0;
    QTest::newRow("girl, 7.5 cm a year, every 120 days") << Sex::Female << 7.5 << 120.0 / 365.0 << 4.0;
    QTest::newRow("girl, 5 cm a year, half-yearly") << Sex::Female << 5.0 << 0.5 << 3.0;
    QTest::newRow("boy, 6 cm a year, quarterly") << Sex::Male << 6.0 << 0.25 << 2.5;
}

// Growth along a straight line, as before the spurt, recorded to the
// millimetre: the curve can only approach it, along a valley without end.
// The search ends there all the same, with a curve for drawing and no peak.
void TestGrowthCurve::straightLine()
{
    QFETCH(Sex, sex);
    QFETCH(double, velocity);
    QFETCH(double, step);
    QFETCH(double, years);
    std::vector<HeightMeasurement> series;
    for (double t = 0; t <= years + 1e-9; t += step)
        series.push_back({11.0 + t, std::round((140.0 + velocity * t) * 10.0) / 10.0});
    const PreeceBainesFit fit = FitPreeceBaines(sex, series);
    QVERIFY(fit.Converged);
    QVERIFY2(fit.ResidualSd < 0.1, qPrintable(QString::number(fit.ResidualSd)));
    const GrowthCurve curve = FitGrowthCurve(sex, series);
    QCOMPARE(StatusName(curve.Status), StatusName(GrowthCurveStatus::BeforePeak));
    QVERIFY(curve.Curve);
    QVERIFY(!curve.AgeAtPhv);
}

void TestGrowthCurve::slowingMustBeMeasured()
{
    PreeceBainesFit fit;
    fit.Fitted = fit.Converged = true;
    fit.Parameters = kBoy;
    fit.ResidualSd = 0.3;
    const std::vector<HeightMeasurement> slowing = Sample(kBoy, 10.0, 16.0, 0.5);
    fit.Points = int(slowing.size());
    QCOMPARE(StatusName(JudgeGrowthCurve(slowing, fit)), StatusName(GrowthCurveStatus::Observed));

    std::vector<HeightMeasurement> steady;
    for (const HeightMeasurement& m : slowing)
        steady.push_back({m.AgeYears, 140.0 + 6.5 * (m.AgeYears - 10.0)});
    QCOMPARE(StatusName(JudgeGrowthCurve(steady, fit)), StatusName(GrowthCurveStatus::BeforePeak));

    fit.Converged = false;
    QCOMPARE(StatusName(JudgeGrowthCurve(slowing, fit)), StatusName(GrowthCurveStatus::NoFit));
    fit.Converged = true;
    fit.ResidualSd = 1.01;
    QCOMPARE(StatusName(JudgeGrowthCurve(slowing, fit)), StatusName(GrowthCurveStatus::NoFit));
}

void TestGrowthCurve::pastPeakMustBeMeasured_data()
{
    QTest::addColumn<double>("velocity"); // cm per year, steady; 0: the girls' curve itself
    QTest::addColumn<GrowthCurveStatus>("status");
    QTest::newRow("slowing down") << 0.0 << GrowthCurveStatus::AfterPeak;
    QTest::newRow("steady 6 cm a year") << 6.0 << GrowthCurveStatus::BeforePeak;
    QTest::newRow("steady 4.1 cm a year") << 4.1 << GrowthCurveStatus::BeforePeak;
    QTest::newRow("steady 3.9 cm a year") << 3.9 << GrowthCurveStatus::AfterPeak;
    QTest::newRow("steady 1 cm a year") << 1.0 << GrowthCurveStatus::AfterPeak;
}

// A fit that puts the peak before the series makes it past the peak only
// where the heights slow down over the series or grow slower than children
// do before their spurt.
void TestGrowthCurve::pastPeakMustBeMeasured()
{
    QFETCH(double, velocity);
    QFETCH(GrowthCurveStatus, status);
    std::vector<HeightMeasurement> series = Sample(kGirl, 12.5, 16.5, 0.5);
    if (velocity > 0)
        for (HeightMeasurement& m : series)
            m.StandingHeight = 150.0 + velocity * (m.AgeYears - 12.5);
    PreeceBainesFit fit;
    fit.Fitted = fit.Converged = true;
    fit.Parameters = kGirl;
    fit.ResidualSd = 0.3;
    fit.Points = int(series.size());
    QCOMPARE(StatusName(JudgeGrowthCurve(series, fit)), StatusName(status));
}

// Worked by hand. Around the peak at 13: 12 .. 14, on a line of 8 cm per
// year. From 13.5 on: 162, 166, 167, 168 at 13.5 .. 15, slope 4.75 / 1.25 =
// 3.8. The weights of the two slopes differ by -0.4, -0.2, 0, 0.8, 0.6,
// -0.2, -0.6 (13.5 and 14 lie in both), squares summing to 1.6.
void TestGrowthCurve::measuredDeceleration()
{
    const std::vector<HeightMeasurement> series = {{12.0, 150.0}, {12.5, 154.0}, {13.0, 158.0}, {13.5, 162.0},
                                                   {14.0, 166.0}, {14.5, 167.0}, {15.0, 168.0}};
    MeasuredDeceleration d = MeasureDeceleration(series, 13.0, 0.2);
    QVERIFY(d.AroundPeak && d.AfterPeak);
    QVERIFY(std::fabs(*d.AroundPeak - 8.0) < 1e-12);
    QVERIFY(std::fabs(*d.AfterPeak - 3.8) < 1e-12);
    // The residual SD of 0.2 is below the half centimetre every height is read with.
    QVERIFY(std::fabs(d.StandardError - 0.5 * std::sqrt(1.6)) < 1e-12);
    d = MeasureDeceleration(series, 13.0, 0.8);
    QVERIFY(std::fabs(d.StandardError - 0.8 * std::sqrt(1.6)) < 1e-12);
    // After 14.6 there is one height: no velocity after the peak, so neither.
    d = MeasureDeceleration(series, 14.1, 0.2);
    QVERIFY(!d.AroundPeak && !d.AfterPeak);
}

// Unusable points are left out, the rest put in order; a repeated day counts
// once as an assessment but stays in the fit.
void TestGrowthCurve::seriesAsItComes()
{
    const std::vector<HeightMeasurement> ordered = Sample(kGirl, 9.0, 16.0, 0.5);
    std::vector<HeightMeasurement> mixed = ordered;
    std::reverse(mixed.begin(), mixed.end());
    std::swap(mixed[2], mixed[9]);
    mixed.push_back({std::nan(""), 150.0});
    mixed.push_back({12.0, 0.0});
    mixed.push_back({-1.0, 150.0});
    mixed.push_back({13.0, HUGE_VAL});
    const std::vector<HeightMeasurement> prepared = PrepareGrowthSeries(mixed);
    QCOMPARE(prepared.size(), ordered.size());
    for (std::size_t i = 0; i < prepared.size(); ++i)
        QCOMPARE(prepared[i].AgeYears, ordered[i].AgeYears);

    const GrowthCurve fromOrdered = FitGrowthCurve(Sex::Female, ordered);
    const GrowthCurve fromMixed = FitGrowthCurve(Sex::Female, mixed);
    QCOMPARE(fromMixed.AssessmentCount, int(ordered.size()));
    QCOMPARE(StatusName(fromMixed.Status), StatusName(GrowthCurveStatus::Observed));
    QVERIFY(std::fabs(*fromMixed.AgeAtPhv - *fromOrdered.AgeAtPhv) < 1e-9);

    // Five readings on four days are four assessments.
    std::vector<HeightMeasurement> fourDays = Sample(kBoy, 12.0, 15.0, 1.0);
    fourDays.push_back({13.0, PreeceBainesHeight(kBoy, 13.0) + 0.2});
    QCOMPARE(StatusName(FitGrowthCurve(Sex::Male, fourDays).Status),
             StatusName(GrowthCurveStatus::Insufficient));
}

void TestGrowthCurve::curveForDrawing()
{
    const std::vector<HeightMeasurement> series = Sample(kBoy, 9.5, 12.5, 0.5);
    const GrowthCurve young = FitGrowthCurve(Sex::Male, series);
    QCOMPARE(StatusName(young.Status), StatusName(GrowthCurveStatus::BeforePeak));
    QCOMPARE(young.FirstAge, 9.5);
    QCOMPARE(young.LastAge, 12.5);
    // Where the peak is not observed the curve still follows the measurements.
    for (const HeightMeasurement& m : series)
        QVERIFY(std::fabs(*young.HeightAt(m.AgeYears) - m.StandingHeight) < 0.01);
    QVERIFY(std::fabs(*young.VelocityAt(11.0) - PreeceBainesVelocity(kBoy, 11.0)) < 0.2);
    QVERIFY(!young.HeightAt(9.49));
    QVERIFY(!young.VelocityAt(12.51));

    const GrowthCurve tooShort = FitGrowthCurve(Sex::Male, Sample(kBoy, 12.0, 13.5, 0.25));
    QCOMPARE(StatusName(tooShort.Status), StatusName(GrowthCurveStatus::Insufficient));
    QVERIFY(!tooShort.Curve);
    QVERIFY(!tooShort.HeightAt(13.0));
    QVERIFY(!FitGrowthCurve(Sex::Male, {}).HeightAt(13.0));
}

void TestGrowthCurve::independentFit_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<QList<double>>("ages");
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<QList<QByteArray>>("expected");
    std::map<QByteArray, std::pair<int, std::pair<QList<double>, QList<double>>>> series;
    for (const QList<QByteArray>& row : ReadFixture("series.csv")) {
        auto& s = series[row[0]];
        s.first = row[1] == "m" ? 0 : 1;
        s.second.first.append(row[2].toDouble());
        s.second.second.append(row[3].toDouble());
    }
    for (const QList<QByteArray>& row : ReadFixture("expected.csv")) {
        const auto& s = series.at(row[0]);
        QTest::newRow(row[0].constData()) << s.first << s.second.first << s.second.second << row;
    }
}

// Against scipy's fit of the same model from a denser set of starts, and the
// rule worked out there on its own: the same status and count; for an
// observed peak its age within 0.005 years, its velocity within 0.01 cm per
// year; the residual SD within 0.001 cm wherever a curve is drawn.
void TestGrowthCurve::independentFit()
{
    QFETCH(int, sex);
    QFETCH(QList<double>, ages);
    QFETCH(QList<double>, heights);
    QFETCH(QList<QByteArray>, expected);
    std::vector<HeightMeasurement> series;
    for (qsizetype i = 0; i < ages.size(); ++i)
        series.push_back({ages[i], heights[i]});
    const GrowthCurve fitted = FitGrowthCurve(sex == 0 ? Sex::Male : Sex::Female, series);
    QCOMPARE(fitted.AssessmentCount, expected[1].toInt());
    QCOMPARE(StatusName(fitted.Status), expected[2]);
    QCOMPARE(fitted.AgeAtPhv.has_value(), !expected[3].isEmpty());
    if (fitted.AgeAtPhv) {
        QVERIFY2(std::fabs(*fitted.AgeAtPhv - expected[3].toDouble()) < 0.005,
                 qPrintable(QString::number(*fitted.AgeAtPhv, 'f', 6)));
        QVERIFY2(std::fabs(*fitted.PeakVelocity - expected[4].toDouble()) < 0.01,
                 qPrintable(QString::number(*fitted.PeakVelocity, 'f', 6)));
    }
    QCOMPARE(fitted.Curve.has_value(), !expected[5].isEmpty());
    if (fitted.Curve)
        QVERIFY2(std::fabs(fitted.ResidualSd - expected[5].toDouble()) < 0.001,
                 qPrintable(QString::number(fitted.ResidualSd, 'f', 6)));
}

void TestGrowthCurve::syntheticSquads_data()
{
    QTest::addColumn<Sex>("sex");
    QTest::addColumn<Timing>("timing");
    QTest::addColumn<Span>("span");
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("noise");
    const std::pair<Sex, const char*> sexes[] = {{Sex::Male, "boys"}, {Sex::Female, "girls"}};
    const std::pair<Timing, const char*> timings[] = {
        {Timing::Early, "early"}, {Timing::Average, "average"}, {Timing::Late, "late"}};
    const std::pair<Span, const char*> spans[] = {{Span::From9To17, "9-17"},
                                                  {Span::From10To16, "10-16"},
                                                  {Span::EndsBeforePeak, "ends before peak"},
                                                  {Span::StartsAfterPeak, "starts after peak"}};
    for (const auto& [sex, sexName] : sexes)
        for (const auto& [timing, timingName] : timings)
            for (const auto& [span, spanName] : spans)
                for (int months : {3, 6, 12})
                    for (double noise : {0.3, 0.5})
                        QTest::addRow("%s %s, %s, %d months, noise %.1f", sexName, timingName, spanName,
                                      months, noise)
                            << sex << timing << span << months << noise;
}

// 200 athletes per row, each row its own seed. A series that ends before its
// peak is never observed; one that starts after it at most once in a
// hundred. Where the peak lies inside the span with the margins the rule asks
// for (1.25 years after the first, a year before the last assessment), the
// observed age at peak height velocity of nine in ten lies within half a year
// of the truth on quarterly and half-yearly series, of 85 in 100 within 0.75
// years on yearly ones: a floor for every kind of athlete. The figures go to
// the log and to the pool of the schedule (accuracyBySchedule).
void TestGrowthCurve::syntheticSquads()
{
    QFETCH(Sex, sex);
    QFETCH(Timing, timing);
    QFETCH(Span, span);
    QFETCH(int, months);
    QFETCH(double, noise);
    constexpr int kAthletes = 200;
    const auto row =
        static_cast<std::uint32_t>(((int(sex) * 3 + int(timing)) * 4 + int(span)) * 100 + months);
    SquadGenerator generator(20240611u + row * 10u + static_cast<std::uint32_t>(noise * 10));
    const double bound = months == 12 ? 0.75 : 0.5;
    SchedulePool& pool = g_pools[months];
    int observed = 0, inside = 0, insideObserved = 0, insideWithin = 0;
    Figures error;
    PredictionErrors predictions;
    for (int i = 0; i < kAthletes; ++i) {
        SyntheticAthlete a = generator.Athlete(sex, timing);
        generator.Measure(a, span, months / 12.0, noise);
        std::vector<HeightMeasurement> heights;
        for (const Assessment& m : a.Assessments) {
            heights.push_back({m.AgeYears, m.StandingHeight});
            predictions.Add(sex, m, a.AgeAtPhv, bound);
        }
        const GrowthCurve curve = FitGrowthCurve(sex, heights);
        const bool isObserved = curve.Status == GrowthCurveStatus::Observed;
        const double first = heights.front().AgeYears, last = heights.back().AgeYears;
        const bool isInside = a.AgeAtPhv >= first + GrowthCurveYearsBeforePeak &&
                              a.AgeAtPhv <= last - GrowthCurveYearsAfterPeak;
        observed += isObserved;
        inside += isInside;
        if (!isObserved || !isInside)
            continue;
        error.Add(*curve.AgeAtPhv - a.AgeAtPhv);
        pool.Error.Add(*curve.AgeAtPhv - a.AgeAtPhv);
        for (const Assessment& m : a.Assessments)
            pool.Predictions.Add(sex, m, a.AgeAtPhv, bound);
        ++insideObserved;
        insideWithin += std::fabs(*curve.AgeAtPhv - a.AgeAtPhv) <= bound;
    }
    ++pool.Rows;
    pool.Inside += inside;
    pool.InsideObserved += insideObserved;
    pool.InsideWithin += insideWithin;
    if (span == Span::EndsBeforePeak) {
        pool.EndsBeforeSeries += kAthletes;
        pool.EndsBeforeObserved += observed;
    }
    if (span == Span::StartsAfterPeak) {
        pool.StartsAfterSeries += kAthletes;
        pool.StartsAfterObserved += observed;
    }
    qInfo("inside %3d, observed %3d of them, %3d within %.2f years, error %+.3f ± %.3f; observed in all %3d; "
          "Mirwald %+.2f ± %.2f, Moore %+.2f ± %.2f, Fransen %+.2f ± %.2f",
          inside, insideObserved, insideWithin, bound, error.Mean(), error.Sd(), observed,
          predictions.Mirwald.Mean(), predictions.Mirwald.Sd(), predictions.Moore.Mean(),
          predictions.Moore.Sd(), predictions.Fransen.Mean(), predictions.Fransen.Sd());
    if (span == Span::EndsBeforePeak)
        QCOMPARE(observed, 0);
    if (span == Span::StartsAfterPeak)
        QVERIFY2(observed <= kAthletes / 100, qPrintable(QString::number(observed)));
    if (insideObserved >= 20)
        QVERIFY2(insideWithin >= (months == 12 ? 0.85 : 0.90) * insideObserved,
                 qPrintable(QStringLiteral("%1 of %2").arg(insideWithin).arg(insideObserved)));
}

void TestGrowthCurve::accuracyBySchedule_data()
{
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("share");
    QTest::newRow("quarterly") << 3 << 0.5 << 0.95;
    QTest::newRow("half-yearly") << 6 << 0.5 << 0.95;
    QTest::newRow("yearly") << 12 << 0.75 << 0.90;
}

// Over all athletes of a schedule whose peak lies inside the span (the rows
// of syntheticSquads together): on half-yearly series the observed age at
// peak height velocity lies within half a year of the truth for 95 %, on
// yearly series within 0.75 years for 90 %; quarterly like half-yearly.
void TestGrowthCurve::accuracyBySchedule()
{
    QFETCH(int, months);
    QFETCH(double, bound);
    QFETCH(double, share);
    const SchedulePool& pool = g_pools[months];
    if (pool.Rows != kRowsPerSchedule)
        QSKIP("needs every row of syntheticSquads");
    const PredictionErrors& p = pool.Predictions;
    qInfo("inside %d, observed %d of them (%.1f %%), %.1f %% of these within %.2f years, error %+.3f ± %.3f; "
          "observed: %d of %d ending before the peak, %d of %d starting after it; on the same athletes' "
          "assessments: Mirwald %.1f %% within, %+.2f ± %.2f, Moore %+.2f ± %.2f, Fransen %+.2f ± %.2f",
          pool.Inside, pool.InsideObserved, 100.0 * pool.InsideObserved / pool.Inside,
          100.0 * pool.InsideWithin / pool.InsideObserved, bound, pool.Error.Mean(), pool.Error.Sd(),
          pool.EndsBeforeObserved, pool.EndsBeforeSeries, pool.StartsAfterObserved, pool.StartsAfterSeries,
          100.0 * p.MirwaldWithin / p.Mirwald.Count, p.Mirwald.Mean(), p.Mirwald.Sd(), p.Moore.Mean(),
          p.Moore.Sd(), p.Fransen.Mean(), p.Fransen.Sd());
    QVERIFY(pool.InsideWithin >= share * pool.InsideObserved);
    QCOMPARE(pool.EndsBeforeObserved, 0);
}

QTEST_APPLESS_MAIN(TestGrowthCurve)
#include "tst_growthcurve.moc"
