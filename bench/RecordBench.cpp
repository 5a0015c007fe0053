// Load and save of the record database file: 100,000 records (the load also
// 1,000,000) generated here,
// parsed from memory and written to a device that discards the bytes, so
// that the figures are the codec's own (no disk). Then storing one record
// into such a file on disk, the way the program stores: under the lock, the
// file read and hashed first; alone, and with a second program storing in
// turn, so that each store is made on a file the other changed.
#include "NullDevice.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "data/text/GridWriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace tolvanix::data;

namespace {

constexpr int kRecords = 100000;

QString Fixed(int value, int decimals)
{
    // Width 7 with leading blanks, as the main window stores its numbers.
    QString text = QString::number(value / 100) + u',' + QString::number(value % 100).rightJustified(2, u'0');
    if (decimals == 1)
        text.chop(1);
    return text.rightJustified(7, u' ');
}

const RecordTable& GeneratedTable(int records = kRecords)
{
    static std::map<int, RecordTable*> tables;
    RecordTable*& table = tables[records];
    if (!table) {
        auto* t = new RecordTable;
        const QString surnames[] = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),
                                    QStringLiteral("von Berg"), QStringLiteral("Weiß"),
                                    QStringLiteral("Nguyen")};
        const QString classes[] = {QStringLiteral("früh entwickelt"),
                                   QStringLiteral("durchschnittlich entwickelt"),
                                   QStringLiteral("spät entwickelt")};
        t->setRowCount(records + 2);
        for (int i = 0; i < records; ++i) {
            const int day = 1 + i % 28, month = 1 + i % 12;
            const QString date = QStringLiteral("%1.%2.%3")
                                     .arg(day, 2, 10, QChar(u'0'))
                                     .arg(month, 2, 10, QChar(u'0'))
                                     .arg(2016 + i % 5);
            const QString birth = QStringLiteral("%1.%2.%3")
                                      .arg(day, 2, 10, QChar(u'0'))
                                      .arg(month, 2, 10, QChar(u'0'))
                                      .arg(2003 + i % 6);
            t->setRow(i + 1,
                      {date, QStringLiteral("10:%1").arg(i % 60, 2, 10, QChar(u'0')),
                       i % 2 ? QStringLiteral("weiblich") : QStringLiteral("männlich"), surnames[i % 5],
                       QStringLiteral("Vorname%1").arg(i), birth, QStringLiteral("D/C"),
                       QStringLiteral("Fußball"), i % 7 ? QString() : QStringLiteral("Knie; \"links\""),
                       Fixed(15000 + i % 3000, 1), Fixed(7500 + i % 1500, 1), Fixed(4000 + i % 2500, 1),
                       Fixed(1800 + i % 400, 2), Fixed(1300 + i % 300, 2), Fixed(17000 + i % 2000, 2),
                       Fixed(8500 + i % 1000, 2), Fixed(1000 + i % 2000, 2), classes[i % 3]});
        }
        table = t;
    }
    return *table;
}

const QByteArray& GeneratedFile(int records = kRecords)
{
    static std::map<int, QByteArray> files;
    QByteArray& file = files[records];
    if (file.isEmpty())
        file = SerializeRecordTable(GeneratedTable(records));
    return file;
}

// 100,000 records (about 10 MB) and 1,000,000 (about 100 MB).
void BM_RecordFileLoad(benchmark::State& state)
{
    const QByteArray& file = GeneratedFile(int(state.range(0)));
    RecordTable table;
    for (auto _ : state) {
        ReadRecordTable(file, table);
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
    state.counters["records"] = table.recordCount();
}
BENCHMARK(BM_RecordFileLoad)->Arg(kRecords)->Arg(1000000)->ArgName("records")->Unit(benchmark::kMillisecond);

// Each load into memory fresh from the system, as the first load of a
// program: the table and its memory go back between the loads, untimed.
void BM_RecordFileLoadFresh(benchmark::State& state)
{
    const QByteArray& file = GeneratedFile(int(state.range(0)));
    for (auto _ : state) {
        auto table = std::make_unique<RecordTable>();
        ReadRecordTable(file, *table);
        benchmark::DoNotOptimize(table->rowCount());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_RecordFileLoadFresh)
    ->Arg(kRecords)
    ->Arg(1000000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond);

void BM_RecordFileSave(benchmark::State& state)
{
    const RecordTable& table = GeneratedTable();
    const GridWriteOptions options{&RecordFileHeaderTexts(), {}};
    NullDevice device;
    for (auto _ : state) {
        const std::optional<QString> failure = WriteGrid(table, device, options);
        benchmark::DoNotOptimize(failure);
    }
    state.SetBytesProcessed(state.iterations() * GeneratedFile().size());
}
BENCHMARK(BM_RecordFileSave)->Unit(benchmark::kMillisecond);

// A save of a table read from a file: every row gives back its line as it
// was read (the program's form plus the empty fields it had, or the kept
// bytes of a line no form gives).
void BM_RecordFileSaveLoaded(benchmark::State& state)
{
    RecordTable table;
    ReadRecordTable(GeneratedFile(), table);
    NullDevice device;
    for (auto _ : state) {
        const std::optional<QString> failure = WriteRecordTable(table, device);
        benchmark::DoNotOptimize(failure);
    }
    state.SetBytesProcessed(state.iterations() * GeneratedFile().size());
}
BENCHMARK(BM_RecordFileSaveLoaded)->Unit(benchmark::kMillisecond);

// Arg 0: this program alone; 1: another program stores between two stores of
// this one, which then merges its record into the changed file (both counted).
void BM_StoreRecord(benchmark::State& state)
{
    QTemporaryDir dir;
    RecordTable mine;
    RecordTable other;
    RecordDatabase database(dir.path(), mine);
    RecordDatabase otherDatabase(dir.path(), other);
    mine.replaceRows(detail::TextRows(GeneratedTable().rows()));
    if (database.save() || database.load() || otherDatabase.load()) {
        state.SkipWithError("the record file cannot be written");
        return;
    }
    const QStringList record = GeneratedTable().row(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(database.store(record));
        if (state.range(0) == 1)
            benchmark::DoNotOptimize(otherDatabase.store(record));
    }
    state.counters["records"] = mine.recordCount();
}
BENCHMARK(BM_StoreRecord)->Arg(0)->Arg(1)->ArgName("otherProgram")->Unit(benchmark::kMillisecond);

} // namespace
