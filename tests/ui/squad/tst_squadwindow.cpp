// The window "Kaderübersicht" offscreen on the golden record file of the
// squad overview: rows, band counts and chart for all squads and for one, a
// date typed into the date field, sorting by columns, the double-click that
// opens the athlete's "Verlauf", the export file, following changes of the
// record table, and how the program opens it from the menu.
#include "PdfText.h"
#include "ProgressCanceller.h"
#include "TestFiles.h"
#include "data/monitoring/SquadTexts.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "drawing/SquadChart.h"
#include "drawing/SquadReport.h"
#include "ui/AppWindows.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/DateField.h"
#include "ui/common/Dialogs.h"
#include "ui/history/HistoryWindow.h"
#include "ui/mainform/MainWindow.h"
#include "ui/report/PrinterChoiceWindow.h"
#include "ui/squad/SquadChartView.h"
#include "ui/squad/SquadReportWindow.h"
#include "ui/squad/SquadTableModel.h"
#include "ui/squad/SquadWindow.h"

#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QXYSeries>

using namespace Qt::StringLiterals;
using namespace tolvanix::ui;
namespace data = tolvanix::data;
using C = data::SquadColumn;

namespace {

const QString kGolden = QStringLiteral(TOLVANIX_FIXTURES_DIR "/squad/golden");
const QString kRecords = kGolden + u"/records.csv"_s;
const QDate kDay(2018, 3, 1);

QString Cell(const QTableView* view, int row, C column)
{
    return view->model()->index(row, static_cast<int>(column)).data().toString();
}

QStringList Column(const QTableView* view, C column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts.append(Cell(view, row, column));
    return texts;
}

QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

// Each row of the counts table, its cells joined by "|".
QStringList Counts(const QTableWidget* counts)
{
    QStringList rows;
    for (int row = 0; row < counts->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < counts->columnCount(); ++column)
            cells.append(counts->item(row, column)->text());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// "name: points" of every series of the chart.
QStringList Series(const QChartView* view)
{
    QStringList found;
    for (QAbstractSeries* series : view->chart()->series())
        found.append(u"%1: %2"_s.arg(series->name()).arg(static_cast<QXYSeries*>(series)->count()));
    return found;
}

void TypeDate(DateField* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestSquadWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void allSquads();
    void oneSquad();
    void marks();
    void typedDate();
    void sorting_data();
    void sorting();
    void selectionFollowsSorting();
    void doubleClickAsksForHistory();
    void exportFile();
    void chartPointsAtAthletes();
    void followsTheRecordTable();
    void openedFromTheMenu();
    void largeTableBuiltOffTheGuiThread();

private:
    data::RecordTable m_table;
    std::unique_ptr<SquadWindow> m_window;
};

void TestSquadWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // window places go to a settings file of the tests
    Dialogs::setTestMode(true);
}

void TestSquadWindow::init()
{
    Dialogs::clear();
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, m_table));
    m_window = std::make_unique<SquadWindow>(m_table, nullptr, [] { return kDay; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestSquadWindow::allSquads()
{
    QCOMPARE(m_window->windowTitle(), u"Kaderübersicht"_s);
    QCOMPARE(m_window->objectName(), u"TFormKader"_s);
    QCOMPARE(m_window->DateStand()->date(), kDay);
    QCOMPARE(Entries(m_window->CBoxKader()), (QStringList{u"alle"_s, u"A"_s, u"B"_s, u"ohne Angabe"_s}));
    QCOMPARE(m_window->CBoxKader()->currentIndex(), 0);
    const QTableView* table = m_window->SGKader();
    QCOMPARE(Column(table, C::Surname), (QStringList{u"Becker"_s, u"Lang"_s, u"Wagner"_s, u"Koch"_s,
                                                     u"Neumann"_s, u"Schulz"_s, u"Fischer"_s}));
    QCOMPARE(Column(table, C::Squad),
             (QStringList{u"A"_s, u"A"_s, u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"ohne Angabe"_s}));
    QVERIFY(!table->isColumnHidden(static_cast<int>(C::Squad)));
    QCOMPARE(table->model()->columnCount(), data::SquadColumnCount);
    QCOMPARE(table->model()->headerData(int(C::PercentOfAdultHeight), Qt::Horizontal).toString(),
             u"Erw.-Höhe\n[%]"_s);
    QCOMPARE(
        table->model()->headerData(int(C::PercentOfAdultHeight), Qt::Horizontal, Qt::ToolTipRole).toString(),
        u"prozentuale Erwachsenenhöhe [%]"_s);

    // Becker's row: every column.
    const QStringList becker{u"Becker"_s,
                             u"Tim"_s,
                             u"A"_s,
                             u"12,79"_s,
                             u"20.02.2018"_s,
                             u"86,04"_s,
                             u"183,63 ± 5,4 cm"_s,
                             u"frühpubertär"_s,
                             u"vor PHV"_s,
                             u"8,09"_s,
                             u"schnell"_s,
                             u"13,96 ± 0,5 Jahre"_s,
                             u"13,72 ± 0,5 Jahre"_s,
                             QString(),
                             u"durchschnittlich entwickelt"_s};
    for (int c = 0; c < data::SquadColumnCount; ++c)
        QCOMPARE(Cell(table, 0, static_cast<C>(c)), becker[c]);

    QCOMPARE(Counts(m_window->SGBaender()),
             (QStringList{u"A|1|1|1|0|3"_s, u"B|0|1|1|1|3"_s, u"ohne Angabe|0|1|0|0|1"_s,
                          u"zusammen|1|3|2|1|7"_s}));
    QCOMPARE(m_window->SGBaender()->horizontalHeaderItem(2)->text(), u"frühpubertär"_s);
    QCOMPARE(m_window->LabelAnzahl()->text(),
             u"7 Sportler, davon 1 mit letzter Messung älter als 6 Monate; 1 nicht ausgewertete Zeile"_s);
    QCOMPARE(Series(m_window->ChartBaender()),
             (QStringList{u"85 %: 2"_s, u"90 %: 2"_s, u"95 %: 2"_s, u"präpubertär: 1"_s, u"frühpubertär: 3"_s,
                          u"mittpubertär: 2"_s, u"spätpubertär: 1"_s, u"Auswahl: 0"_s}));
    const auto* late = static_cast<QXYSeries*>(m_window->ChartBaender()->chart()->series().at(6));
    // Neumann: age against percent of adult height.
    QVERIFY(qAbs(late->at(0).y() - 98.5456) < 1e-4);
    QVERIFY(qAbs(late->at(0).x() - 14.4) < 1e-9);
    QVERIFY(m_window->BtExportieren()->isEnabled());
    QVERIFY(m_window->BtDrucken()->isEnabled());
}

void TestSquadWindow::oneSquad()
{
    QComboBox* box = m_window->CBoxKader();
    box->setCurrentIndex(box->findText(u"B"_s));
    const QTableView* table = m_window->SGKader();
    QCOMPARE(Column(table, C::Surname), (QStringList{u"Koch"_s, u"Neumann"_s, u"Schulz"_s}));
    QVERIFY(table->isColumnHidden(static_cast<int>(C::Squad))); // the picker names it
    QCOMPARE(Counts(m_window->SGBaender()), QStringList{u"B|0|1|1|1|3"_s});
    QCOMPARE(m_window->LabelAnzahl()->text(),
             u"3 Sportler, davon 1 mit letzter Messung älter als 6 Monate; 1 nicht ausgewertete Zeile"_s);
    QCOMPARE(
        Series(m_window->ChartBaender()).mid(3, 4),
        (QStringList{u"präpubertär: 0"_s, u"frühpubertär: 1"_s, u"mittpubertär: 1"_s, u"spätpubertär: 1"_s}));
    QCOMPARE(m_window->shownOverview().squads.size(), 1);
    QCOMPARE(m_window->currentReport().title(), u"Kader B – 3 Sportler"_s);

    QVERIFY(m_window->showSquad(QString()));
    QCOMPARE(box->currentText(), u"ohne Angabe"_s);
    QCOMPARE(Column(table, C::Surname), QStringList{u"Fischer"_s});
    QVERIFY(!m_window->showSquad(u"C"_s)); // only after the day
    m_window->showAllSquads();
    QCOMPARE(table->model()->rowCount(), 7);
}

void TestSquadWindow::marks()
{
    const QAbstractItemModel* model = m_window->SGKader()->model();
    const auto marked = [model](int row, C column) {
        return model->index(row, int(column)).data(Qt::BackgroundRole).isValid();
    };
    // Schulz (row 5): stale; Fischer (row 6): the methods disagree; Becker (row 0): fast growth.
    QCOMPARE(Cell(m_window->SGKader(), 5, C::TestDate), u"29.08.2017 *"_s);
    QVERIFY(marked(5, C::TestDate));
    QCOMPARE(model->index(5, int(C::TestDate)).data(Qt::ToolTipRole).toString(),
             u"letzte Messung älter als 6 Monate"_s);
    QVERIFY(!marked(4, C::TestDate)); // Neumann: 183 days
    QCOMPARE(Cell(m_window->SGKader(), 6, C::MethodsDisagree), u"ja"_s);
    for (const C column : {C::AgeAtPhv, C::MooreAgeAtPhv, C::MethodsDisagree})
        QVERIFY(marked(6, column));
    QVERIFY(!marked(0, C::AgeAtPhv));
    QVERIFY(marked(0, C::HeightVelocity) && marked(0, C::GrowthRate));
    QCOMPARE(model->index(0, int(C::GrowthRate)).data(Qt::ToolTipRole).toString(), u"schnelles Wachstum"_s);
    QCOMPARE(model->index(0, int(C::Age)).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
}

// A date typed the German way: only assessments up to it count, the squad
// picked stays while the day has it.
void TestSquadWindow::typedDate()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QComboBox* box = m_window->CBoxKader();
    box->setCurrentIndex(box->findText(u"B"_s));

    TypeDate(m_window->DateStand(), u"1.6.2017"_s);
    QCOMPARE(m_window->DateStand()->date(), QDate(2017, 6, 1));
    QCOMPARE(m_window->overview().day, QDate(2017, 6, 1));
    QCOMPARE(Entries(box), (QStringList{u"alle"_s, u"A"_s, u"B"_s}));
    QCOMPARE(box->currentText(), u"B"_s);
    QCOMPARE(Column(m_window->SGKader(), C::Surname), QStringList{u"Wagner"_s}); // in B then
    QCOMPARE(Cell(m_window->SGKader(), 0, C::TestDate), u"05.05.2017"_s);

    TypeDate(m_window->DateStand(), u"01.05.2018"_s);
    QCOMPARE(Entries(box), (QStringList{u"alle"_s, u"A"_s, u"B"_s, u"C"_s, u"ohne Angabe"_s}));
    QCOMPARE(Column(m_window->SGKader(), C::Surname),
             (QStringList{u"Hoffmann"_s, u"Koch"_s, u"Neumann"_s, u"Schulz"_s}));

    TypeDate(m_window->DateStand(), u"09.01.2017"_s);
    QCOMPARE(Entries(box), QStringList{u"alle"_s});
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(m_window->SGKader()->model()->rowCount(), 0);
    QCOMPARE(m_window->LabelAnzahl()->text(), u"0 Sportler; 1 nicht ausgewertete Zeile"_s);
    QVERIFY(!m_window->BtExportieren()->isEnabled());
    QVERIFY(!m_window->BtDrucken()->isEnabled());
    QVERIFY(Dialogs::shownBoxes().isEmpty());
}

void TestSquadWindow::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("surnames");
    const auto up = int(Qt::AscendingOrder);
    const auto down = int(Qt::DescendingOrder);
    QTest::newRow("percent of adult height")
        << int(C::PercentOfAdultHeight) << up
        << QStringList{u"Lang"_s,   u"Schulz"_s, u"Becker"_s, u"Fischer"_s,
                       u"Wagner"_s, u"Koch"_s,   u"Neumann"_s};
    QTest::newRow("percent, descending") << int(C::PercentOfAdultHeight) << down
                                         << QStringList{u"Neumann"_s, u"Koch"_s,   u"Wagner"_s, u"Fischer"_s,
                                                        u"Becker"_s,  u"Schulz"_s, u"Lang"_s};
    // Bands in their order, not by their names; equal bands keep the order they had.
    QTest::newRow("band") << int(C::Band) << up
                          << QStringList{u"Lang"_s,   u"Becker"_s, u"Schulz"_s, u"Fischer"_s,
                                         u"Wagner"_s, u"Koch"_s,   u"Neumann"_s};
    QTest::newRow("band, descending")
        << int(C::Band) << down << QStringList{u"Neumann"_s, u"Wagner"_s,  u"Koch"_s, u"Becker"_s,
                                               u"Schulz"_s,  u"Fischer"_s, u"Lang"_s};
    // No velocity first.
    QTest::newRow("height velocity") << int(C::HeightVelocity) << up
                                     << QStringList{u"Lang"_s,   u"Neumann"_s, u"Schulz"_s, u"Fischer"_s,
                                                    u"Becker"_s, u"Wagner"_s,  u"Koch"_s};
    QTest::newRow("date of the latest test")
        << int(C::TestDate) << up << QStringList{u"Schulz"_s, u"Neumann"_s, u"Fischer"_s, u"Wagner"_s,
                                                 u"Koch"_s,   u"Becker"_s,  u"Lang"_s};
    QTest::newRow("first name") << int(C::FirstName) << up
                                << QStringList{u"Lang"_s,    u"Koch"_s,    u"Wagner"_s, u"Schulz"_s,
                                               u"Fischer"_s, u"Neumann"_s, u"Becker"_s};
    QTest::newRow("squad, descending: none given first")
        << int(C::Squad) << down << QStringList{u"Fischer"_s, u"Koch"_s, u"Neumann"_s, u"Schulz"_s,
                                                u"Becker"_s,  u"Lang"_s, u"Wagner"_s};
    QTest::newRow("methods disagree, descending")
        << int(C::MethodsDisagree) << down << QStringList{u"Fischer"_s, u"Becker"_s,  u"Lang"_s,  u"Wagner"_s,
                                                          u"Koch"_s,    u"Neumann"_s, u"Schulz"_s};
}

void TestSquadWindow::sorting()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, surnames);
    QTableView* table = m_window->SGKader();
    // As a click on the column's header does.
    table->horizontalHeader()->setSortIndicator(column, Qt::SortOrder(order));
    QCOMPARE(Column(table, C::Surname), surnames);
}

void TestSquadWindow::selectionFollowsSorting()
{
    QTableView* table = m_window->SGKader();
    table->selectRow(3); // Koch
    table->horizontalHeader()->setSortIndicator(int(C::Age), Qt::AscendingOrder);
    const QModelIndex current = table->selectionModel()->currentIndex();
    QCOMPARE(Cell(table, current.row(), C::Surname), u"Koch"_s);
    QCOMPARE(current.row(), 2); // Lang 10,17, Schulz 11,08, Koch 12,55
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows()[0].row(), 2);
}

// A double-click asks for the athlete's history by the record-table row of
// the latest assessment shown (line 11 of the file is row 10).
void TestSquadWindow::doubleClickAsksForHistory()
{
    QSignalSpy asked(m_window.get(), &SquadWindow::historyRequested);
    QTableView* table = m_window->SGKader();
    const QRect cell = table->visualRect(table->model()->index(2, int(C::Surname))); // Wagner
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toInt(), 10);

    // Return on the row below does the same from the keyboard: Koch, line 12.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1][0].toInt(), 11);
}

void TestSquadWindow::exportFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"kader.csv"_s);
    Dialogs::setNextFileName(dir.filePath(u"kader"_s)); // ".csv" is added
    m_window->BtExportieren()->click();
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    QCOMPARE(Dialogs::shownFileDialogs()[0].kind, FileDialogKind::Save);
    QCOMPARE(Dialogs::shownFileDialogs()[0].filter, u"CSV-Dateien (*.csv)"_s);
    QCOMPARE(Dialogs::shownFileDialogs()[0].suggestedName, u"Kader_alle_2018-03-01.csv"_s);
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(tolvanix::test::ReadBytes(target),
             tolvanix::test::ReadBytes(kGolden + u"/expected_export.csv"_s));

    // An existing file: asked first, kept with No, replaced with Yes.
    QComboBox* box = m_window->CBoxKader();
    box->setCurrentIndex(box->findText(u"A"_s));
    Dialogs::setNextFileName(target);
    Dialogs::setNextAnswer(BoxAnswer::No);
    m_window->BtExportieren()->click();
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"Datei ist bereits vorhanden! Soll sie überschrieben werden?"_s);
    QCOMPARE(tolvanix::test::ReadBytes(target),
             tolvanix::test::ReadBytes(kGolden + u"/expected_export.csv"_s));

    Dialogs::setNextFileName(target);
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    m_window->BtExportieren()->click();
    QCOMPARE(Dialogs::shownFileDialogs()[2].suggestedName, u"Kader_A_2018-03-01.csv"_s);
    const QList<QByteArray> lines = tolvanix::test::ReadBytes(target).split('\n');
    QCOMPARE(lines.size(), 8); // day, squad, empty line, header, three athletes, the end of the last line
    QCOMPARE(lines.mid(0, 3), (QList<QByteArray>{"Stand;01.03.2018\r", "Kader;A\r", "\r"}));
    QVERIFY(lines[4].startsWith("A;Becker;Tim;") && lines[6].startsWith("A;Wagner;Jonas;"));
    QCOMPARE(tolvanix::test::FolderEntries(dir.path()), QStringList{u"kader.csv"_s});

    // The rows as the table is sorted, as the print has them: youngest first.
    m_window->SGKader()->horizontalHeader()->setSortIndicator(int(C::Age), Qt::AscendingOrder);
    Dialogs::setNextFileName(target);
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    m_window->BtExportieren()->click();
    QStringList surnames;
    for (const QByteArray& line : tolvanix::test::ReadBytes(target).split('\n').mid(4, 3))
        surnames.append(QString::fromLatin1(line.split(';').value(1)));
    QCOMPARE(surnames, Column(m_window->SGKader(), C::Surname));
    QCOMPARE(surnames, (QStringList{u"Lang"_s, u"Becker"_s, u"Wagner"_s}));
}

// A dot names its athlete under the pointer; a click chooses the athlete's
// row, whose dot is then ringed; the ring follows the row chosen in the table.
void TestSquadWindow::chartPointsAtAthletes()
{
    m_window->resize(1200, 900);
    SquadChartView* view = m_window->ChartBaender();
    QTRY_VERIFY(view->chart()->plotArea().width() > 100);
    QTableView* table = m_window->SGKader();
    // Koch: 12,55 years, 94,86 %.
    const int koch = Column(table, C::Surname).indexOf(u"Koch"_s);
    const data::SquadMember* member = static_cast<const SquadTableModel*>(table->model())->member(koch);
    QVERIFY(member);
    QAbstractSeries* anySeries = view->chart()->series().constFirst();
    const QPointF scene = view->chart()->mapToScene(view->chart()->mapToPosition(
        QPointF(member->latest.result.AgeYears, member->latest.result.PercentOfAdultHeight), anySeries));
    const QPoint dot = view->mapFromScene(scene);
    QCOMPARE(view->memberAt(dot), member);
    QCOMPARE(view->memberAt(dot + QPoint(3, -3)), member); // near is enough
    QCOMPARE(view->memberAt(dot + QPoint(40, 40)), nullptr);
    QCOMPARE(SquadChartTip(*member),
             u"Koch, Emma – 12,55 Jahre, 94,86 % der Erwachsenenhöhe, mittpubertär"_s);
    // The pointer resting on the dot, and away from it.
    const auto rest = [view](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
    };
    rest(dot);
    QCOMPARE(QToolTip::text(), SquadChartTip(*member));
    rest(dot + QPoint(40, 40));
    QTRY_COMPARE(QToolTip::text(), QString());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dot);
    QCOMPARE(table->currentIndex().row(), koch);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    const auto ring = [view] {
        const auto* series = static_cast<const QXYSeries*>(view->chart()->series().constLast());
        return series->count() == 1 ? series->at(0) : QPointF();
    };
    QCOMPARE(ring(), QPointF(member->latest.result.AgeYears, member->latest.result.PercentOfAdultHeight));

    // Chosen in the table, another athlete is ringed; after a new sort too.
    table->selectRow(0);
    const data::SquadMember* first = static_cast<const SquadTableModel*>(table->model())->member(0);
    QCOMPARE(ring(), QPointF(first->latest.result.AgeYears, first->latest.result.PercentOfAdultHeight));
}

void TestSquadWindow::followsTheRecordTable()
{
    // Lang is measured again in squad B on the day.
    QStringList record = m_table.row(13); // line 14
    record[data::RecordColumn::TestTime] = u"19:00"_s;
    record[data::RecordColumn::Squad] = u"B"_s;
    m_table.appendRow();
    m_table.setRow(m_table.rowCount() - 2, record);
    QTRY_COMPARE(Counts(m_window->SGBaender()).value(0), u"A|0|1|1|0|2"_s);
    QCOMPARE(Counts(m_window->SGBaender()).value(1), u"B|1|1|1|1|4"_s);

    m_table.clearRecords();
    QTRY_COMPARE(m_window->SGKader()->model()->rowCount(), 0);
    QCOMPARE(Entries(m_window->CBoxKader()), QStringList{u"alle"_s});
}

void TestSquadWindow::openedFromTheMenu()
{
    QTemporaryDir folder;
    tolvanix::test::CopyWritable(kRecords, folder.filePath(u"Datenbank_Tolvanix.csv"_s));
    AppWindows windows(folder.path());
    windows.start();
    QCOMPARE(windows.squadWindow(), nullptr); // made when first asked for
    auto* action = windows.mainWindow().findChild<QAction*>(u"Kaderuebersicht1"_s);
    QCOMPARE(action->text(), u"&Kaderübersicht"_s);
    action->trigger();
    SquadWindow* squad = windows.squadWindow();
    QVERIFY(squad);
    QVERIFY(squad->isVisible());
    QCOMPARE(squad->parentWidget(), nullptr); // a window of its own
    QCOMPARE(squad->DateStand()->date(), QDate::currentDate());
    QCOMPARE(squad->SGKader()->model()->rowCount(), 8); // every athlete, tested long ago

    // A double-click opens "Verlauf" with that athlete.
    QTableView* table = squad->SGKader();
    int wagner = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (Cell(table, row, C::FirstName) == u"Jonas"_s)
            wagner = row;
    }
    QVERIFY(wagner >= 0);
    const QRect cell = table->visualRect(table->model()->index(wagner, int(C::Surname)));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    HistoryWindow* history = windows.historyWindow();
    QVERIFY(history);
    QVERIFY(history->isVisible());
    QVERIFY(history->currentAthlete());
    QCOMPARE(history->currentAthlete()->surname, u"WAGNER"_s);
    QCOMPARE(history->currentAthlete()->assessments.size(), 3);

    // Its print button shows the pages in "Kaderbericht", the printer choice in front.
    QVERIFY(squad->showSquad(u"B"_s));
    squad->BtDrucken()->click();
    SquadReportWindow* report = windows.squadReport();
    QVERIFY(report);
    QVERIFY(report->isVisible());
    QCOMPARE(report->windowTitle(), u"Kaderbericht"_s);
    QCOMPARE(report->pages().size(), 1);
    QCOMPARE(report->pages()[0]->size(), SquadReport::LandscapeSize);
    QCOMPARE(report->report()->title(), u"Kader B – 4 Sportler"_s);
    PrinterChoiceWindow* printerChoice = &windows.printerChoice();
    QVERIFY(printerChoice->isVisible());
    QCOMPARE(report->parentWidget(), squad);
    QCOMPARE(printerChoice->parentWidget(), report);
    QCOMPARE(windows.windows().last(), static_cast<QWidget*>(report));

    // The printer choice prints the pages shown, also when the overview shows another squad meanwhile.
    squad->showAllSquads();
    auto* list = printerChoice->findChild<QComboBox*>(u"ComboBox1"_s);
    list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));
    const QString pdf = folder.filePath(u"kader.pdf"_s);
    Dialogs::setNextFileName(pdf);
    printerChoice->findChild<QPushButton*>(u"Button1"_s)->click();
    QCOMPARE(Dialogs::shownFileDialogs().constLast().suggestedName,
             u"Kaderbericht_B_%1.pdf"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"PDF gespeichert: "_s + pdf);
    QVERIFY(!report->isVisible());
    QVERIFY(!printerChoice->isVisible());
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(u"Kader B – 4 Sportler"_s));
    QVERIFY(!pages[0].contains(u"Becker"_s));
}

// A large record table is grouped off the GUI thread with a progress dialog;
// a cancelled build keeps the overview the window showed, as does a
// cancelled overview of another day.
void TestSquadWindow::largeTableBuiltOffTheGuiThread()
{
    const QString before = m_window->LabelAnzahl()->text();
    m_window->hide();
    // 60,000 more records of athletes of their own, put in at once.
    const data::detail::TextRows& current = m_table.rows();
    data::detail::TextRows rows;
    for (int r = 0; r < current.size() - 1; ++r)
        rows.append(current.joined(r), current.flags(r));
    std::string_view cells[data::ColumnCount];
    data::detail::SplitCells(current.joined(1), cells);
    for (int i = 0; i < 60000; ++i) {
        const std::string surname = "Sportler" + std::to_string(i);
        data::detail::RowBuilder row;
        for (int c = 0; c < data::ColumnCount; ++c)
            row.addCell(c == 3 ? std::string_view(surname) : cells[c]);
        rows.append(row);
    }
    rows.append(current.joined(current.size() - 1), current.flags(current.size() - 1));
    m_table.replaceRows(std::move(rows));

    BackgroundWork::setDialogDelay(0);
    {
        tolvanix::test::ProgressCanceller canceller;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE(canceller.label(), u"Die Sportler werden zusammengestellt …"_s);
    }
    BackgroundWork::setDialogDelay(500);
    QCOMPARE(m_window->LabelAnzahl()->text(), before);

    // A date typed while the athletes are grouped is taken up after the
    // grouping, not in the middle of it.
    m_window->hide();
    const QDate day = m_window->DateStand()->date();
    QTimer::singleShot(0, m_window.get(), [this] { m_window->DateStand()->setDate(QDate(1990, 1, 1)); });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE(m_window->DateStand()->date(), QDate(1990, 1, 1));
    QCOMPARE(m_window->overview().day, QDate(1990, 1, 1));
    QCOMPARE(m_window->SGKader()->model()->rowCount(), 0);

    // So many athletes: the overview of another day is made off the GUI
    // thread as well; cancelled, the window keeps the day it showed.
    m_window->DateStand()->setDate(day);
    const QString shown = m_window->LabelAnzahl()->text();
    QVERIFY(shown != before);
    BackgroundWork::setDialogDelay(0);
    {
        tolvanix::test::ProgressCanceller canceller;
        m_window->DateStand()->setDate(QDate(1990, 1, 1));
        QCOMPARE(canceller.label(), u"Die Kaderübersicht wird erstellt …"_s);
    }
    BackgroundWork::setDialogDelay(500);
    QCOMPARE(m_window->DateStand()->date(), day);
    QCOMPARE(m_window->overview().day, day);
    QCOMPARE(m_window->LabelAnzahl()->text(), shown);

    // A build that a change started and the user cancelled leaves the
    // athletes stale; the next change is taken up all the same.
    BackgroundWork::setDialogDelay(0);
    {
        tolvanix::test::ProgressCanceller canceller;
        m_table.setCell(1, data::RecordColumn::Remark, u"geändert"_s);
        QTRY_COMPARE(canceller.label(), u"Die Sportler werden zusammengestellt …"_s);
    }
    BackgroundWork::setDialogDelay(500);
    QCOMPARE(m_window->LabelAnzahl()->text(), shown);
    m_table.clearRecords();
    QTRY_COMPARE(m_window->SGKader()->model()->rowCount(), 0);
}

QTEST_MAIN(TestSquadWindow)
#include "tst_squadwindow.moc"
