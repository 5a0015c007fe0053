// The squad overview of a record table of 100,000 records, in two shapes: a
// club's file collected over the years (8,000 athletes of 12 or 13
// assessments) and the worst case for the table (100,000 athletes of one
// assessment each). Building the overview from the history, sorting the
// window's table by a column, and opening the window "Kaderübersicht" (the
// history grouped, the overview, the table, the band counts and the scatter,
// up to the first painting) on the offscreen platform, and scrolling its
// table page by page.
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/SquadOverview.h"
#include "data/monitoring/SquadTexts.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordTable.h"
#include "ui/squad/SquadTableModel.h"
#include "ui/squad/SquadWindow.h"

#include <QChartView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>

using namespace tolvanix;

namespace {

constexpr int kRecords = 100000;
const QDate kDay(2018, 6, 1);

// The processor time of the calling thread: on the GUI thread, how long the
// window could not answer the user.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString Decimal(int tenths)
{
    return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10).rightJustified(7, u' ');
}

// `athletes` athletes sharing the records; their tests spread over four
// years up to the day, the squads as the program offers them and empty.
const data::RecordTable& GeneratedTable(int athletes, int records = kRecords)
{
    static std::map<std::pair<int, int>, std::unique_ptr<data::RecordTable>> tables;
    std::unique_ptr<data::RecordTable>& table = tables[{athletes, records}];
    if (table)
        return *table;
    table = std::make_unique<data::RecordTable>();
    const QString surnames[] = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),
                                QStringLiteral("von Berg"), QStringLiteral("Öztürk"),
                                QStringLiteral("Nguyen")};
    const QString squads[] = {QStringLiteral("ohne"),
                              QStringLiteral("A"),
                              QStringLiteral("B"),
                              QStringLiteral("C"),
                              QStringLiteral("D/C"),
                              QStringLiteral("D"),
                              QString()};
    table->setRowCount(records + 2);
    for (int i = 0; i < records; ++i) {
        // A fixed scramble of the order of the lines.
        const int athlete = static_cast<int>((static_cast<long long>(i) * 7919) % athletes);
        const int visit = i / athletes;
        const QDate birth = QDate(2002, 1, 1).addDays(athlete % 2500);
        const QDate test = QDate(2014, 6, 1).addDays(visit * 110 + athlete % 400);
        table->setRow(i + 1,
                      {test.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("10:30"),
                       athlete % 2 ? QStringLiteral("weiblich") : QStringLiteral("männlich"),
                       surnames[athlete % 5] + QString::number(athlete / 5), QStringLiteral("Vorname"),
                       birth.toString(QStringLiteral("dd.MM.yyyy")), squads[(athlete + visit / 4) % 7],
                       QStringLiteral("Fußball"), QString(), Decimal(1400 + visit * 25 + athlete % 300),
                       Decimal(720 + visit * 12 + athlete % 120), Decimal(350 + visit * 20 + athlete % 250),
                       QStringLiteral("  19,53"), QStringLiteral("  14,02"), QStringLiteral(" 185,63"),
                       QStringLiteral("  86,19"), QStringLiteral("  25,63"),
                       QStringLiteral("durchschnittlich entwickelt")});
    }
    return *table;
}

const data::RecordHistory& GeneratedHistory(int athletes)
{
    static std::map<int, data::RecordHistory> histories;
    auto found = histories.find(athletes);
    if (found == histories.end())
        found = histories.emplace(athletes, data::BuildRecordHistory(GeneratedTable(athletes))).first;
    return found->second;
}

void BM_BuildSquadOverview(benchmark::State& state)
{
    const data::RecordHistory& history = GeneratedHistory(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        const data::SquadOverview overview = data::BuildSquadOverview(history, kDay);
        rows = overview.memberCount();
        benchmark::DoNotOptimize(overview);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BuildSquadOverview)
    ->Arg(8000)
    ->Arg(kRecords)
    ->ArgName("athletes")
    ->Unit(benchmark::kMillisecond);

// The table of all squads sorted by one column, each time the other way round.
void BM_SortSquadTable(benchmark::State& state)
{
    const data::SquadOverview overview =
        data::BuildSquadOverview(GeneratedHistory(int(state.range(0))), kDay);
    QList<const data::SquadMember*> members;
    for (const data::Squad& squad : overview.squads) {
        for (const data::SquadMember& member : squad.members)
            members.append(&member);
    }
    ui::SquadTableModel model;
    model.setMembers(members);
    const int column = int(state.range(1));
    bool ascending = true;
    for (auto _ : state) {
        model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_SortSquadTable)
    ->ArgsProduct({{8000, kRecords},
                   {int(data::SquadColumn::Surname), int(data::SquadColumn::PercentOfAdultHeight),
                    int(data::SquadColumn::Band), int(data::SquadColumn::HeightVelocity)}})
    ->ArgNames({"athletes", "column"})
    ->Unit(benchmark::kMillisecond);

// The first sort by name after the table was filled, when the names are
// folded for the comparison.
void BM_FirstSortByName(benchmark::State& state)
{
    const data::SquadOverview overview =
        data::BuildSquadOverview(GeneratedHistory(int(state.range(0))), kDay);
    QList<const data::SquadMember*> members;
    for (const data::Squad& squad : overview.squads) {
        for (const data::SquadMember& member : squad.members)
            members.append(&member);
    }
    ui::SquadTableModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.sort(int(data::SquadColumn::Age));
        model.setMembers(members);
        state.ResumeTiming();
        model.sort(int(data::SquadColumn::Surname));
    }
}
BENCHMARK(BM_FirstSortByName)->Arg(8000)->Arg(kRecords)->ArgName("athletes")->Unit(benchmark::kMillisecond);

// What the user waits for when the window opens: the history grouped, the
// overview built, the table filled, the counts and the scatter, painted once.
void BM_OpenSquadWindow(benchmark::State& state)
{
    const data::RecordTable& table = GeneratedTable(int(state.range(0)), int(state.range(1)));
    double gui = 0;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        ui::SquadWindow window(table, nullptr, [] { return kDay; });
        window.resize(1440, 900);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        gui += ThreadMilliseconds() - start;
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
    state.counters["guiMs"] = gui / double(state.iterations());
}
BENCHMARK(BM_OpenSquadWindow)
    ->Args({8000, kRecords})
    ->Args({kRecords, kRecords})
    ->Args({80000, 1000000})
    ->ArgNames({"athletes", "records"})
    ->Unit(benchmark::kMillisecond);

// One page down in the table of the open window and its painting; at the
// end it starts at the top again.
void BM_ScrollSquadWindow(benchmark::State& state)
{
    ui::SquadWindow window(GeneratedTable(int(state.range(0)), int(state.range(1))), nullptr,
                           [] { return kDay; });
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = window.SGKader()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(window.SGKader()->viewport()->grab());
    }
    state.counters["rowsPerPage"] = bar->pageStep();
    state.counters["rows"] = window.SGKader()->model()->rowCount();
}
BENCHMARK(BM_ScrollSquadWindow)
    ->Args({8000, kRecords})
    ->Args({80000, 1000000})
    ->ArgNames({"athletes", "records"})
    ->Unit(benchmark::kMicrosecond);

// A click on a column's header in the open window, up to the repainted table.
void BM_ResortShownWindow(benchmark::State& state)
{
    const data::RecordTable& table = GeneratedTable(int(state.range(0)));
    ui::SquadWindow window(table, nullptr, [] { return kDay; });
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    QHeaderView* header = window.SGKader()->horizontalHeader();
    bool ascending = true;
    for (auto _ : state) {
        header->setSortIndicator(int(data::SquadColumn::PercentOfAdultHeight),
                                 ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
        benchmark::DoNotOptimize(window.SGKader()->viewport()->grab());
    }
}
BENCHMARK(BM_ResortShownWindow)->Arg(8000)->Arg(kRecords)->ArgName("athletes")->Unit(benchmark::kMillisecond);

} // namespace
