// Engine benchmarks: one complete assessment with its five fixed texts, the
// number texts alone, and snprintf for comparison.
#include "engine/Assessment.h"
#include "engine/NumberText.h"

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tolvanix::engine;

namespace {

MeasurementInput Boy()
{
    MeasurementInput input;
    input.Sex = Sex::Male;
    input.BirthDate = 2452714;
    input.TestDate = 2457463.4375;
    input.BodyMass = 50.0;
    input.SittingHeight = 80.0;
    input.StandingHeight = 160.0;
    return input;
}

const double kValues[] = {
    19.531249999999996, 14.0176005205479, 185.63, 86.1929644992727, 25.63, 90.625, 2.675};

void BM_AssessmentWithTexts(benchmark::State& state)
{
    MeasurementInput input = Boy();
    char buffer[5][FixedTextCapacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        const AssessmentResult r = Assess(input);
        FormatFixedTo(buffer[0], FixedTextCapacity, r.BodyMassIndex, 7, 2);
        FormatFixedTo(buffer[1], FixedTextCapacity, r.AgeAtPhv, 7, 2);
        FormatFixedTo(buffer[2], FixedTextCapacity, r.AdultHeight, 7, 2);
        FormatFixedTo(buffer[3], FixedTextCapacity, r.PercentOfAdultHeight, 7, 2);
        FormatFixedTo(buffer[4], FixedTextCapacity, r.GrowthReserve, 7, 2);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_AssessmentWithTexts);

void BM_AssessmentWithStringTexts(benchmark::State& state)
{
    MeasurementInput input = Boy();
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        const AssessmentResult r = Assess(input);
        std::string t[5] = {FormatFixed(r.BodyMassIndex, 7, 2), FormatFixed(r.AgeAtPhv, 7, 2),
                            FormatFixed(r.AdultHeight, 7, 2), FormatFixed(r.PercentOfAdultHeight, 7, 2),
                            FormatFixed(r.GrowthReserve, 7, 2)};
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_AssessmentWithStringTexts);

void BM_FormatFixed(benchmark::State& state)
{
    char buffer[FixedTextCapacity];
    std::size_t i = 0;
    for (auto _ : state) {
        const double v = kValues[i++ % std::size(kValues)];
        benchmark::DoNotOptimize(FormatFixedTo(buffer, sizeof buffer, v, 7, 2));
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatFixed);

void BM_FormatGeneral(benchmark::State& state)
{
    char buffer[GeneralTextCapacity];
    std::size_t i = 0;
    for (auto _ : state) {
        const double v = kValues[i++ % std::size(kValues)];
        benchmark::DoNotOptimize(FormatGeneralTo(buffer, sizeof buffer, v));
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_FormatGeneral);

void BM_Snprintf_7_2f(benchmark::State& state)
{
    char buffer[64];
    std::size_t i = 0;
    for (auto _ : state) {
        const double v = kValues[i++ % std::size(kValues)];
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%7.2f", v));
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Snprintf_7_2f);

void BM_ParseDecimal(benchmark::State& state)
{
    const std::string_view texts[] = {"69,2", " 161,0 ", "89,5", "1,5E1"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TryParseDecimal(texts[i++ % std::size(texts)]));
}
BENCHMARK(BM_ParseDecimal);

} // namespace
