// Fitting the growth curve of every athlete of a 100,000-record file, one
// athlete after the other on one core. The series are drawn once from
// Preece–Baines curves near the means of individual fits (0.4 cm noise), in
// four shapes a club's file holds:
//   around the peak  10,000 athletes of 10 half-yearly assessments across it;
//   young            10,000 of 10 quarterly ones that end before it, where the
//                    fit finds the least to hold on to;
//   academy          8,000 of 12 or 13, every 120 days from 9 to 13 years on;
//   quarterly        3,030 of 33, from 9 to 17 years.
#include "engine/GrowthCurve.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using namespace tolvanix::engine;

namespace {

constexpr int kRecords = 100000;

struct Athlete
{
    ::tolvanix::engine::Sex Sex = Sex::Male;
    std::vector<HeightMeasurement> Heights;
};

enum Shape
{
    AroundPeak,
    Young,
    Academy,
    Quarterly,
};

class Draw
{
public:
    double Uniform() { return (static_cast<double>(m_engine()) + 0.5) / 4294967296.0; }
    double Normal(double mean, double sd)
    {
        return mean + sd * std::sqrt(-2.0 * std::log(Uniform())) * std::cos(6.283185307179586 * Uniform());
    }

private:
    std::mt19937 m_engine{2024};
};

const std::vector<Athlete>& Athletes(Shape shape)
{
    static std::map<Shape, std::vector<Athlete>> made;
    std::vector<Athlete>& athletes = made[shape];
    if (!athletes.empty())
        return athletes;
    Draw draw;
    const int perAthlete = shape == Academy ? 12 : shape == Quarterly ? 33 : 10;
    for (int records = 0; records < kRecords;) {
        Athlete a;
        a.Sex = athletes.size() % 2 ? Sex::Female : Sex::Male;
        const bool boy = a.Sex == Sex::Male;
        PreeceBainesParameters p;
        p.H1 = draw.Normal(boy ? 180.0 : 166.6, 6.0);
        p.HTheta = p.H1 - draw.Normal(boy ? 13.5 : 12.3, 1.5);
        p.S0 = boy ? 0.103 : 0.120;
        p.S1 = draw.Normal(1.03, 0.1);
        p.Theta = draw.Normal(boy ? 14.1 : 12.0, 1.0);
        const double peak = *PreeceBainesPeakAge(p);
        double first = 9.0, step = 0.25;
        int count = perAthlete;
        switch (shape) {
        case AroundPeak:
            first = peak - 1.5 - 2.0 * draw.Uniform();
            step = 0.5;
            break;
        case Young:
            first = peak - 3.0 - draw.Uniform();
            break;
        case Academy:
            first = 9.0 + 4.0 * draw.Uniform();
            step = 120 / 365.25;
            count += static_cast<int>(athletes.size() % 2);
            break;
        case Quarterly:
            break;
        }
        for (int i = 0; i < count && records < kRecords; ++i, ++records) {
            const double t = first + i * step;
            a.Heights.push_back({t, PreeceBainesHeight(p, t) + draw.Normal(0.0, 0.4)});
        }
        athletes.push_back(std::move(a));
    }
    return athletes;
}

void BM_FitGrowthCurves(benchmark::State& state)
{
    const std::vector<Athlete>& athletes = Athletes(static_cast<Shape>(state.range(0)));
    int observed = 0;
    for (auto _ : state) {
        observed = 0;
        for (const Athlete& a : athletes) {
            const GrowthCurve curve = FitGrowthCurve(a.Sex, a.Heights);
            observed += curve.Status == GrowthCurveStatus::Observed;
            benchmark::DoNotOptimize(curve);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["athletes"] = static_cast<double>(athletes.size());
    state.counters["observed"] = observed;
}
BENCHMARK(BM_FitGrowthCurves)
    ->Arg(AroundPeak)
    ->Arg(Young)
    ->Arg(Academy)
    ->Arg(Quarterly)
    ->ArgName("shape")
    ->Unit(benchmark::kMillisecond);

} // namespace
