// The batch: reading an import file, the evaluation alone, writing the result,
// and tolvanix-cli batch end to end on a generated file of 1,000,000 rows.
//
// The generated file is kept as tolvanix-bench-import-1000000.csv in the
// temporary folder, so that the command can also be measured by hand:
//   /usr/bin/time -v build/bin/tolvanix-cli batch $TMPDIR/tolvanix-bench-import-1000000.csv
//       --output /tmp/result.csv --force --today 15.06.2016
#include "NullDevice.h"
#include "data/BatchEvaluation.h"
#include "data/GridWriter.h"
#include "data/ImportFile.h"
#include "data/ImportTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tolvanix::data;

namespace {

// An import file as a squad list would look: header line, then one athlete per
// line with the 12 input columns, a few with umlauts, boys and girls mixed.
QByteArray GenerateImportFile(int rows)
{
    static const char* const surnames[] = {"M\xFCller", "Schmidt", "Wei\xDF", "Nguyen", "Berg"};
    QByteArray file = "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"
                      "K\xF6rperh\xF6he stehend [cm];K\xF6rperh\xF6he sitzend [cm];K\xF6rpermasse [kg]\r\n";
    file.reserve(static_cast<qsizetype>(rows) * 96);
    char line[256];
    for (int i = 0; i < rows; ++i) {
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

QString BinaryFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? QFileInfo(QString::fromLocal8Bit(path, n)).absolutePath() : QString();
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

// tolvanix-cli batch on 1,000,000 rows, as a user runs it: wall time per run,
// rows per second, and the peak memory of the process against the file size.
void BM_CliBatchMillionRows(benchmark::State& state)
{
    constexpr int kRows = 1000000;
    const QString cli = BinaryFolder() + QStringLiteral("/tolvanix-cli");
    if (!QFileInfo(cli).isExecutable()) {
        state.SkipWithError("tolvanix-cli is not built");
        return;
    }
    const QString input = QDir::temp().filePath(QStringLiteral("tolvanix-bench-import-%1.csv").arg(kRows));
    if (!QFileInfo::exists(input)) {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(GenerateImportFile(kRows)) < 0) {
            state.SkipWithError("cannot write the generated import file");
            return;
        }
    }
    const QString output = QDir::temp().filePath(QStringLiteral("tolvanix-bench-result-%1.csv").arg(kRows));
    for (auto _ : state) {
        QProcess process;
        process.start(cli,
                      {QStringLiteral("batch"), input, QStringLiteral("--output"), output,
                       QStringLiteral("--force"), QStringLiteral("--today"), QStringLiteral("15.06.2016")});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("tolvanix-cli batch failed");
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double inputBytes = static_cast<double>(QFileInfo(input).size());
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_per_input"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / inputBytes;
    QFile::remove(output);
}
BENCHMARK(BM_CliBatchMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
