// The batch: reading an import file, the evaluation alone, writing the result,
// and tolvanix-cli batch end to end on a generated file of 1,000,000 rows.
//
// The generated file is kept as tolvanix-bench-import-1000000.csv in the
// temporary folder, so that the command can also be measured by hand:
//   /usr/bin/time -v build/bin/tolvanix-cli batch $TMPDIR/tolvanix-bench-import-1000000.csv
//       --output /tmp/result.csv --force --today 15.06.2016
#include "MeasuredRun.h"
#include "NullDevice.h"
#include "data/import/BatchEvaluation.h"
#include "data/import/ImportFile.h"
#include "data/import/ImportTable.h"
#include "data/text/GridWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tolvanix::data;
using tolvanix::bench::BinaryFolder;
using tolvanix::bench::RunMeasured;

namespace {

// An import file as a squad list would look: header line, then one athlete per
// line with the 12 input columns, a few with umlauts, boys and girls mixed.
QByteArray GenerateImportFile(int rows, int first = 0)
{
    static const char* const surnames[] = {"M\xFCller", "Schmidt", "Wei\xDF", "Nguyen", "Berg"};
    QByteArray file = "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"
                      "K\xF6rperh\xF6he stehend [cm];K\xF6rperh\xF6he sitzend [cm];K\xF6rpermasse [kg]\r\n";
    file.reserve(static_cast<qsizetype>(rows) * 96);
    char line[256];
    for (int i = first; i < first + rows; ++i) {
        const int length = std::snprintf(line, sizeof line,
                                         "%02d.%02d.2016;10:%02d;%s;%s;Vorname%d;%02d.%02d.%d;D/C;Fu\xDF"
                                         "ball;;%d,%d;%d,%d;%d,%d\r\n",
                                         1 + i % 28, 1 + i % 12, i % 60, i % 2 ? "m\xE4nnlich" : "weiblich",
                                         surnames[i % 5], i, 1 + i % 28, 1 + (i * 7) % 12, 2000 + i % 8,
                                         140 + i % 50, i % 10, 70 + i % 25, i % 10, 35 + i % 40, i % 10);
        file.append(line, length);
    }
    return file;
}

const QByteArray& ImportFileBytes()
{
    static const QByteArray file = GenerateImportFile(100000);
    return file;
}

BatchEvaluator::Clock Today()
{
    return [] { return QDate(2016, 6, 15); };
}

void BM_ImportLoad(benchmark::State& state)
{
    const QByteArray& file = ImportFileBytes();
    ImportTable table;
    for (auto _ : state) {
        ReadImportTable(file, table);
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * (table.rowCount() - 1));
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ImportLoad)->Unit(benchmark::kMillisecond);

// The evaluation alone, rows already loaded; each run writes the same results again.
void BM_BatchEvaluation(benchmark::State& state)
{
    ImportTable table;
    ReadImportTable(ImportFileBytes(), table);
    BatchEvaluator evaluator(table, nullptr, Today());
    for (auto _ : state) {
        const BatchOutcome outcome = evaluator.run();
        benchmark::DoNotOptimize(outcome.kind);
    }
    state.SetItemsProcessed(state.iterations() * (table.rowCount() - 1));
}
BENCHMARK(BM_BatchEvaluation)->Unit(benchmark::kMillisecond);

// The same with the import window's working table.
void BM_BatchEvaluationWithWorkingTable(benchmark::State& state)
{
    ImportTable table;
    ReadImportTable(ImportFileBytes(), table);
    WorkingTable working;
    BatchEvaluator evaluator(table, &working, Today());
    for (auto _ : state) {
        const BatchOutcome outcome = evaluator.run();
        benchmark::DoNotOptimize(outcome.kind);
    }
    state.SetItemsProcessed(state.iterations() * (table.rowCount() - 1));
}
BENCHMARK(BM_BatchEvaluationWithWorkingTable)->Unit(benchmark::kMillisecond);

void BM_ImportSave(benchmark::State& state)
{
    ImportTable table;
    ReadImportTable(ImportFileBytes(), table);
    BatchEvaluator(table, nullptr, Today()).run();
    TakeOverHeader(table);
    const GridWriteOptions options = ImportGridWriteOptions();
    const qsizetype bytes = SerializeGrid(table, options).size();
    NullDevice device;
    for (auto _ : state) {
        const std::optional<QString> failure = WriteGrid(table, device, options);
        benchmark::DoNotOptimize(failure);
    }
    state.SetItemsProcessed(state.iterations() * (table.rowCount() - 1));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ImportSave)->Unit(benchmark::kMillisecond);

// The generated import file of `rows` rows in the temporary folder, written
// in pieces (10,000,000 rows are about 900 MB).
QString GeneratedImportFile(int rows)
{
    const QString path = QDir::temp().filePath(QStringLiteral("tolvanix-bench-import-%1.csv").arg(rows));
    if (QFileInfo::exists(path))
        return path;
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    constexpr int kPiece = 100000;
    for (int first = 0; first < rows; first += kPiece) {
        QByteArray piece = GenerateImportFile(std::min(kPiece, rows - first), first);
        if (first > 0)
            piece.remove(0, piece.indexOf('\n') + 1); // the header line once
        if (file.write(piece) != piece.size())
            return {};
    }
    file.close();
    return QFile::rename(file.fileName(), path) ? path : QString();
}

// tolvanix-cli batch as a user runs it, on 1,000,000 and 10,000,000 rows:
// wall time per run, rows per second, and the peak memory of the process.
void BM_CliBatch(benchmark::State& state)
{
    const auto rows = static_cast<int>(state.range(0));
    const QString cli = BinaryFolder() + QStringLiteral("/tolvanix-cli");
    if (!QFileInfo(cli).isExecutable()) {
        state.SkipWithError("tolvanix-cli is not built");
        return;
    }
    const QString input = GeneratedImportFile(rows);
    if (input.isEmpty()) {
        state.SkipWithError("cannot write the generated import file");
        return;
    }
    const QString output = QDir::temp().filePath(QStringLiteral("tolvanix-bench-result-%1.csv").arg(rows));
    long peakKilobytes = 0;
    for (auto _ : state) {
        const long peak = RunMeasured(cli, {QStringLiteral("batch"), input, QStringLiteral("--output"),
                                            output, QStringLiteral("--force"), QStringLiteral("--today"),
                                            QStringLiteral("15.06.2016")});
        if (peak < 0) {
            state.SkipWithError("tolvanix-cli batch failed");
            return;
        }
        peakKilobytes = std::max(peakKilobytes, peak);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * QFileInfo(input).size());
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = tolvanix::bench::Megabytes(peakKilobytes);
    QFile::remove(output);
}
BENCHMARK(BM_CliBatch)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
