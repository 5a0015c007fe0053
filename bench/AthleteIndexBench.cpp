// The athlete picker with 100,000 records (8,000 athletes, as a club collects
// them over the years, and 100,000 athletes of one record each): the offers
// for a keystroke, from one letter to a name that is nearly whole; reading
// the table into the index once; and a record just stored, read behind the
// others before the next offers.
#include "GeneratedHistoryTable.h"
#include "data/records/AthleteIndex.h"

#include <benchmark/benchmark.h>

using namespace tolvanix;

namespace {

constexpr int kRecords = 100000;

// Every record its own athlete: the most words to look through.
const data::RecordTable& OneRecordEach()
{
    static const data::RecordTable* table = [] {
        auto* t = new data::RecordTable;
        t->setRowCount(kRecords + 2);
        const QString surnames[] = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),
                                    QStringLiteral("Weiß"), QStringLiteral("Öztürk"),
                                    QStringLiteral("Nguyen")};
        for (int i = 0; i < kRecords; ++i) {
            QStringList row = bench::GeneratedTable(kRecords).row(i + 1);
            row[3] = surnames[i % 5] + QString::number(i / 5);
            row[4] = QStringLiteral("Kim%1").arg(i % 977);
            t->setRow(i + 1, row);
        }
        return t;
    }();
    return *table;
}

void Offers(benchmark::State& state, const data::RecordTable& table, const char* typed)
{
    const data::AthleteIndex index(table);
    const QString text = QString::fromUtf8(typed);
    qsizetype offered = 0;
    for (auto _ : state) {
        const QList<int> offers = index.offers(text, 50);
        offered = offers.size();
        benchmark::DoNotOptimize(offers.data());
    }
    state.counters["athletes"] = index.athleteCount();
    state.counters["offers"] = static_cast<double>(offered);
}

void BM_OffersClub(benchmark::State& state, const char* typed)
{
    Offers(state, bench::GeneratedTable(kRecords), typed);
}

void BM_OffersOneRecordEach(benchmark::State& state, const char* typed)
{
    Offers(state, OneRecordEach(), typed);
}

void BM_ReadIndex(benchmark::State& state)
{
    const data::RecordTable& table = bench::GeneratedTable(kRecords);
    for (auto _ : state) {
        data::AthleteIndex index(table);
        benchmark::DoNotOptimize(index.athleteCount());
    }
}

// A store appends a record to the table; the picker reads it behind the
// others and offers again.
void BM_StoredThenOffered(benchmark::State& state)
{
    data::RecordTable table;
    table.replaceRows(data::detail::TextRows(bench::GeneratedTable(kRecords).rows()));
    data::AthleteIndex index(table);
    const QStringList record = table.row(1);
    for (auto _ : state) {
        table.appendRow();
        table.setRow(table.rowCount() - 2, record);
        index.addRows(table, table.rowCount() - 2, table.rowCount() - 2);
        benchmark::DoNotOptimize(index.offers(QStringLiteral("mül"), 50).size());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_OffersClub, one_letter, "m")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersClub, two_letters, "mü")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersClub, name_and_digits, "müller12")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersClub, two_words, "vor mü")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersClub, nobody, "xaver")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersOneRecordEach, one_letter, "m")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersOneRecordEach, first_name, "kim9")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredThenOffered)->Unit(benchmark::kMicrosecond);
