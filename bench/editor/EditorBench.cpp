// The database editor with a large record file (100,000 records): showing
// the window (reload, model reset, display layout, first painting with the
// column auto-size), scrolling through the grid page by page, and the user's
// changes, next to the bare LoadRecordTable of the same file.
#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "engine/NumberText.h"
#include "ui/editor/ColumnWidthCache.h"
#include "ui/editor/DatabaseEditorWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

using namespace tolvanix;

namespace {

constexpr int kRecords = 100000;

QString Number(int tenths)
{
    // Width 7 with leading blanks, as the main window stores its numbers.
    return QString::fromStdString(engine::FormatFixed(tenths / 10.0, 7, 1));
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// A record file as the program writes it: varied names, dates and numbers.
QByteArray GeneratedFile(int records)
{
    const QStringList surnames = {
        QStringLiteral("Müller"),   QStringLiteral("Schmidt"), QStringLiteral("Schneider"),
        QStringLiteral("Fischer"),  QStringLiteral("Weber"),   QStringLiteral("Meyer"),
        QStringLiteral("Wagner"),   QStringLiteral("Becker"),  QStringLiteral("Schulz"),
        QStringLiteral("Hoffmann"), QStringLiteral("Koch"),    QStringLiteral("Richter")};
    const QStringList firstNames = {QStringLiteral("Jan"),  QStringLiteral("Lena"), QStringLiteral("Tom"),
                                    QStringLiteral("Mia"),  QStringLiteral("Paul"), QStringLiteral("Emma"),
                                    QStringLiteral("Finn"), QStringLiteral("Lea"),  QStringLiteral("Jonas")};
    const QStringList sports = {QStringLiteral("Fußball"), QStringLiteral("Schwimmen"),
                                QStringLiteral("Judo"),    QStringLiteral("Leichtathletik"),
                                QStringLiteral("Rudern"),  QStringLiteral("Handball")};
    const QStringList squads = {QStringLiteral("ohne"), QStringLiteral("A"),   QStringLiteral("B"),
                                QStringLiteral("C"),    QStringLiteral("D/C"), QStringLiteral("D")};
    const QStringList classes = {QStringLiteral("früh entwickelt"),
                                 QStringLiteral("durchschnittlich entwickelt"),
                                 QStringLiteral("spät entwickelt")};

    QString text = QStringLiteral(
        "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;\"Körperhöhe stehend "
        "[cm]\";"
        "\"Körperhöhe sitzend [cm]\";\"Körpermasse [kg]\";\"BMI [kg/m²]\";\"Zeitpunkt max. Wachstumsschub "
        "[Jahre]\";"
        "\"geschätzte Erwachsenenhöhe [cm]\";\"prozentuale Erwachsenenhöhe [%]\";\"Wachstumsreserve [cm]\";"
        "Ergebnis\r\n");
    text.reserve(qsizetype(records) * 220);
    for (int i = 0; i < records; ++i) {
        const QString date = QStringLiteral("%1.%2.%3")
                                 .arg(1 + i % 28, 2, 10, QChar(u'0'))
                                 .arg(1 + i / 28 % 12, 2, 10, QChar(u'0'))
                                 .arg(2010 + i / 336 % 15);
        const QString birth = QStringLiteral("%1.%2.%3")
                                  .arg(1 + i * 7 % 28, 2, 10, QChar(u'0'))
                                  .arg(1 + i * 5 % 12, 2, 10, QChar(u'0'))
                                  .arg(1995 + i % 20);
        // About 1,300 distinct surnames, double names among them.
        QString surname = surnames[i % surnames.size()];
        if (i % 3 == 0)
            surname += u'-' + surnames[i / 3 % surnames.size()];
        if (i % 10 == 0)
            surname += QStringLiteral(" %1").arg(i % 97);
        const QStringList cells = {
            date,
            QStringLiteral("%1:%2").arg(8 + i % 12, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')),
            i % 2 ? QStringLiteral("weiblich") : QStringLiteral("männlich"),
            surname,
            firstNames[i % firstNames.size()],
            birth,
            squads[i % squads.size()],
            sports[i % sports.size()],
            i % 5 == 0 ? Quoted(QStringLiteral("Nachmessung %1").arg(i % 40)) : QStringLiteral("\" \""),
            Quoted(Number(1400 + i % 500)),
            Quoted(Number(700 + i % 250)),
            Quoted(Number(350 + i % 400)),
            Quoted(Number(160 + i % 80)),
            Quoted(Number(120 + i % 40)),
            Quoted(Number(1600 + i % 300)),
            Quoted(Number(800 + i % 200)),
            Quoted(Number(i % 300)),
            Quoted(classes[i % classes.size()]),
        };
        text += cells.join(u';') + QStringLiteral("\r\n");
    }
    text += QStringLiteral(";;;;;;;;;;;;;;;;;\r\n");
    return text.toLatin1();
}

// One folder per size with the generated file, for the whole run.
QString Folder(int records = kRecords)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& dir = folders[records];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QFile file(QDir(dir->path()).filePath(data::RecordDatabase::fileName()));
        if (file.open(QIODevice::WriteOnly))
            file.write(GeneratedFile(records));
    }
    return dir->path();
}

struct Editor
{
    explicit Editor(int records = kRecords) : database(Folder(records), table), window(table, database) {}

    data::RecordTable table;
    data::RecordDatabase database;
    ui::DatabaseEditorWindow window;
};

// Paints what the user sees: the header row (which sizes the columns) and
// the visible rows.
void Paint(ui::DatabaseEditorWindow& window)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.SGbearbeiten()->horizontalHeader()->viewport()->grab());
    benchmark::DoNotOptimize(window.SGbearbeiten()->viewport()->grab());
}

void BM_LoadRecordTable(benchmark::State& state)
{
    data::RecordTable table;
    data::RecordDatabase database(Folder(int(state.range(0))), table);
    for (auto _ : state)
        benchmark::DoNotOptimize(database.load());
    state.counters["rows"] = table.rowCount();
}
BENCHMARK(BM_LoadRecordTable)->Arg(kRecords)->Arg(1000000)->ArgName("records")->Unit(benchmark::kMillisecond);

QList<int> AutoSizedColumns()
{
    return {0, 1, 2, 3, 4, 6, 7, 17};
}

// The column auto-size's measuring of all rows after a reload: with the
// widths of the texts already known (same font), and with a new font.
void BM_AutoSizeMeasureAllRows(benchmark::State& state)
{
    data::RecordTable table;
    data::RecordDatabase database(Folder(), table);
    benchmark::DoNotOptimize(database.load());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    const QFontMetrics metrics(font);
    auto measure = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    ui::editor::ColumnWidthCache cache(table, AutoSizedColumns(), measure);
    benchmark::DoNotOptimize(cache.widestText(0));
    const bool newFont = state.range(0) != 0;
    for (auto _ : state) {
        if (newFont)
            cache.setTextWidth(measure);
        else
            Q_EMIT table.resetDone();
        benchmark::DoNotOptimize(cache.widestText(0));
    }
}
BENCHMARK(BM_AutoSizeMeasureAllRows)->Arg(0)->Arg(1)->ArgName("newFont")->Unit(benchmark::kMillisecond);

// The first showing of a freshly created window: every distinct text is
// measured for the column auto-size. With 10 records it shows what the
// window itself costs, whatever the file.
void BM_ShowEditorFirstTime(benchmark::State& state)
{
    const int records = int(state.range(0));
    data::RecordTable bareTable;
    data::RecordDatabase bare(Folder(records), bareTable);
    std::chrono::nanoseconds loading{0};
    std::chrono::nanoseconds showing{0};
    for (auto _ : state) {
        state.PauseTiming();
        // The bare load beside it, for the quotient; then a new window (which loads at creation).
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bare.load());
        loading += std::chrono::steady_clock::now() - start;
        auto editor = std::make_unique<Editor>(records);
        state.ResumeTiming();
        const auto shownFrom = std::chrono::steady_clock::now();
        editor->window.show();
        Paint(editor->window);
        showing += std::chrono::steady_clock::now() - shownFrom;
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["showPerLoad"] = double(showing.count()) / double(loading.count());
}
BENCHMARK(BM_ShowEditorFirstTime)
    ->Arg(10)
    ->Arg(kRecords)
    ->Arg(1000000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond);

// Showing again after "zurück": reload, model reset, layout, painting.
void BM_ShowEditorAgain(benchmark::State& state)
{
    Editor editor;
    editor.window.show();
    Paint(editor.window);
    const int before = editor.window.columnWidths()->fullMeasureCount();
    for (auto _ : state) {
        editor.window.hide();
        editor.window.show();
        Paint(editor.window);
    }
    state.counters["fullMeasuresPerShow"] =
        double(editor.window.columnWidths()->fullMeasureCount() - before) / double(state.iterations());
}
BENCHMARK(BM_ShowEditorAgain)->Unit(benchmark::kMillisecond);

// The bare load and the showing of the editor, one after the other in every
// iteration, so that both meet the same load of the machine; the counter
// showPerLoad is the quotient of their total times.
void BM_ShowEditorAgainstLoad(benchmark::State& state)
{
    data::RecordTable bareTable;
    data::RecordDatabase bare(Folder(), bareTable);
    Editor editor;
    editor.window.show();
    Paint(editor.window);
    std::chrono::nanoseconds loading{0};
    std::chrono::nanoseconds showing{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bare.load());
        const auto loaded = std::chrono::steady_clock::now();
        editor.window.hide();
        editor.window.show();
        Paint(editor.window);
        const auto shown = std::chrono::steady_clock::now();
        loading += loaded - start;
        showing += shown - loaded;
    }
    const double iterations = double(state.iterations());
    state.counters["loadMs"] = std::chrono::duration<double, std::milli>(loading).count() / iterations;
    state.counters["showMs"] = std::chrono::duration<double, std::milli>(showing).count() / iterations;
    state.counters["showPerLoad"] = double(showing.count()) / double(loading.count());
}
BENCHMARK(BM_ShowEditorAgainstLoad)->Unit(benchmark::kMillisecond);

// One page down and its painting; at the end it starts at the top again.
void BM_ScrollPage(benchmark::State& state)
{
    Editor editor(int(state.range(0)));
    editor.window.show();
    Paint(editor.window);
    QScrollBar* bar = editor.window.SGbearbeiten()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(editor.window.SGbearbeiten()->viewport()->grab());
    }
    state.counters["rowsPerPage"] = bar->pageStep();
}
BENCHMARK(BM_ScrollPage)->Arg(kRecords)->Arg(1000000)->ArgName("records")->Unit(benchmark::kMicrosecond);

// "markierte Zelle ändern" in the middle of the table: the change, the
// rewrite of the whole file and the next painting.
void BM_ChangeCell(benchmark::State& state)
{
    Editor editor;
    editor.window.show();
    Paint(editor.window);
    QTableView* grid = editor.window.SGbearbeiten();
    grid->setCurrentIndex(grid->model()->index(kRecords / 2, 3));
    const int before = editor.window.columnWidths()->fullMeasureCount();
    int i = 0;
    for (auto _ : state) {
        editor.window.Edit1()->setText(QStringLiteral("Name %1").arg(i++ % 100));
        editor.window.changeCurrentCell();
        Paint(editor.window);
    }
    state.counters["fullMeasures"] = editor.window.columnWidths()->fullMeasureCount() - before;
}
BENCHMARK(BM_ChangeCell)->Unit(benchmark::kMillisecond);

// A record stored by the evaluation run while the window is on show.
void BM_StoreRecordWhileShown(benchmark::State& state)
{
    Editor editor;
    editor.window.show();
    Paint(editor.window);
    const QStringList record = editor.table.row(1);
    const int before = editor.window.columnWidths()->fullMeasureCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.database.store(record));
        Paint(editor.window);
    }
    state.counters["fullMeasures"] = editor.window.columnWidths()->fullMeasureCount() - before;
}
BENCHMARK(BM_StoreRecordWhileShown)->Unit(benchmark::kMillisecond);

} // namespace
