// The window "Verlauf" with a large record table (100,000 and 1,000,000
// records, 12 or 13 assessments per athlete) on the offscreen platform:
// opening it (the athletes grouped, the list filled, painted once), scrolling
// the list of athletes page by page, stepping to the next athlete (the table
// and both charts of that athlete), and printing a squad's histories.
#include "GeneratedHistoryTable.h"
#include "drawing/HistoryReport.h"
#include "ui/history/HistoryWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace tolvanix;

namespace {

const QDate kDay(2018, 6, 1);

// The processor time of the calling thread: on the GUI thread, how long the
// window could not answer the user.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void Paint(QWidget& widget)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(widget.grab());
}

// What the user waits for when the window opens, up to its first painting.
void BM_OpenHistoryWindow(benchmark::State& state)
{
    const data::RecordTable& table = bench::GeneratedTable(int(state.range(0)));
    double gui = 0;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        {
            ui::HistoryWindow window(table, nullptr, [] { return kDay; });
            window.resize(1440, 900);
            window.show();
            Paint(window);
            gui += ThreadMilliseconds() - start;
            state.PauseTiming();
            window.close();
        }
        state.ResumeTiming();
    }
    state.counters["guiMs"] = gui / double(state.iterations());
}
BENCHMARK(BM_OpenHistoryWindow)->Arg(100000)->Arg(1000000)->ArgName("records")->Unit(benchmark::kMillisecond);

// One page down in the list of athletes and its painting; at the end it
// starts at the top again.
void BM_ScrollAthleteList(benchmark::State& state)
{
    ui::HistoryWindow window(bench::GeneratedTable(int(state.range(0))), nullptr, [] { return kDay; });
    window.resize(1440, 900);
    window.show();
    Paint(window);
    QScrollBar* bar = window.SGSportler()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(window.SGSportler()->viewport()->grab());
    }
    state.counters["rowsPerPage"] = bar->pageStep();
    state.counters["athletes"] = window.SGSportler()->model()->rowCount();
}
BENCHMARK(BM_ScrollAthleteList)->Arg(100000)->Arg(1000000)->ArgName("records")->Unit(benchmark::kMicrosecond);

// The arrow key's step to the next athlete of the list: the athlete's
// assessments and charts shown and painted.
void BM_NextAthlete(benchmark::State& state)
{
    ui::HistoryWindow window(bench::GeneratedTable(int(state.range(0))), nullptr, [] { return kDay; });
    window.resize(1440, 900);
    window.show();
    Paint(window);
    QTableView* list = window.SGSportler();
    const int athletes = list->model()->rowCount();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % athletes;
        list->setCurrentIndex(list->model()->index(row, 0));
        Paint(window);
    }
}
BENCHMARK(BM_NextAthlete)->Arg(100000)->Arg(1000000)->ArgName("records")->Unit(benchmark::kMillisecond);

// "Drucken oder PDF erstellen" for a squad chosen in the list: one page per
// athlete (12 or 13 assessments each, both charts) into an A4 PDF, as the
// printer choice writes it, the file kept in memory.
void BM_PrintSquadHistories(benchmark::State& state)
{
    const auto athletes = int(state.range(0));
    const data::RecordHistory history = data::BuildRecordHistory(bench::GeneratedTable(athletes * 25 / 2));
    QList<ui::HistoryReport> reports;
    for (const data::Athlete& athlete : history.athletes)
        reports.append(ui::HistoryReport(athlete, {}, kDay));
    for (auto _ : state) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(7.0, 7.0, 7.0, 7.0), QPageLayout::Millimeter));
        if (ui::PaintHistoryReports(reports, writer) != ui::ReportPainting::Done)
            state.SkipWithError("the pages were not written");
        state.counters["pdfKiB"] = double(file.size()) / 1024;
    }
    state.counters["pages"] = double(reports.size());
}
BENCHMARK(BM_PrintSquadHistories)->Arg(40)->ArgName("athletes")->Unit(benchmark::kMillisecond);

} // namespace
