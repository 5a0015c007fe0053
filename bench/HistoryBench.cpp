// The history and the squad overview: grouping 100,000 records into athletes
// (every record evaluated anew, put in order, velocities worked out) for a
// club's file and for one athlete measured 100,000 times on one day, and
// tolvanix-cli history --json and squad --json end to end on record files of
// 1,000,000 records with the peak memory of the process beside the file's
// size.
//
// The generated files are kept in the temporary folder, so that the commands
// can also be measured by hand:
//   /usr/bin/time -v build/bin/tolvanix-cli history $TMPDIR/tolvanix-bench-records-1000000.csv --json
#include "GeneratedHistoryTable.h"
#include "MeasuredRun.h"
#include "data/monitoring/AthleteHistory.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace tolvanix::data;
using tolvanix::bench::Athletes;
using tolvanix::bench::GeneratedTable;
using tolvanix::bench::SameDayTable;

namespace {

constexpr int kRecords = 100000;

void BM_GroupRecordsIntoAthletes(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    const RecordTable& table = GeneratedTable(records);
    for (auto _ : state) {
        RecordHistory history = BuildRecordHistory(table);
        benchmark::DoNotOptimize(history);
        if (int(history.athletes.size()) != Athletes(records) || history.assessmentCount() != records)
            state.SkipWithError("unexpected grouping");
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_GroupRecordsIntoAthletes)
    ->Arg(kRecords)
    ->Arg(1000000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond);

// Every assessment looks back for one at least 90 days earlier: on one day
// there is none.
void BM_GroupSameDayAssessments(benchmark::State& state)
{
    const auto records = static_cast<int>(state.range(0));
    const RecordTable& table = SameDayTable(records);
    for (auto _ : state) {
        RecordHistory history = BuildRecordHistory(table);
        benchmark::DoNotOptimize(history);
        if (history.athletes.size() != 1 || history.assessmentCount() != records)
            state.SkipWithError("unexpected grouping");
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_GroupSameDayAssessments)
    ->Arg(25000)
    ->Arg(kRecords)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

enum class Shape
{
    Club,
    SameDay,
};

// tolvanix-cli COMMAND FILE --json --today ...: wall time, and the peak
// memory of the process in MB and as a multiple of the file's size.
void RunCliJson(benchmark::State& state, const QString& command)
{
    const auto records = static_cast<int>(state.range(0));
    const auto shape = static_cast<Shape>(state.range(1));
    const QString cli = tolvanix::bench::BinaryFolder() + QStringLiteral("/tolvanix-cli");
    if (!QFileInfo(cli).isExecutable()) {
        state.SkipWithError("tolvanix-cli is not built");
        return;
    }
    const QString file =
        shape == Shape::Club
            ? tolvanix::bench::RecordFileOf(GeneratedTable(records),
                                            QStringLiteral("tolvanix-bench-records-%1.csv").arg(records))
            : tolvanix::bench::RecordFileOf(SameDayTable(records),
                                            QStringLiteral("tolvanix-bench-same-day-%1.csv").arg(records));
    if (file.isEmpty()) {
        state.SkipWithError("cannot write the generated record file");
        return;
    }
    long peakKilobytes = 0;
    for (auto _ : state) {
        const long peak =
            tolvanix::bench::RunMeasured(cli, {command, file, QStringLiteral("--json"),
                                               QStringLiteral("--today"), QStringLiteral("01.06.2018")});
        if (peak < 0) {
            state.SkipWithError("tolvanix-cli failed");
            return;
        }
        peakKilobytes = std::max(peakKilobytes, peak);
    }
    const qint64 fileBytes = QFileInfo(file).size();
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["file_MB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = tolvanix::bench::Megabytes(peakKilobytes);
    state.counters["peak_per_file"] =
        static_cast<double>(peakKilobytes) * 1024.0 / static_cast<double>(fileBytes);
}

void BM_CliHistoryJson(benchmark::State& state)
{
    RunCliJson(state, QStringLiteral("history"));
}

void BM_CliSquadJson(benchmark::State& state)
{
    RunCliJson(state, QStringLiteral("squad"));
}

void CliArguments(benchmark::internal::Benchmark* b)
{
    b->Args({1000000, int(Shape::Club)})
        ->Args({kRecords, int(Shape::SameDay)})
        ->ArgNames({"records", "sameDay"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
}
BENCHMARK(BM_CliHistoryJson)->Apply(CliArguments);
BENCHMARK(BM_CliSquadJson)->Apply(CliArguments);

} // namespace
