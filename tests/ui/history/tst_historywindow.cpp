// The window "Verlauf" offscreen on the golden record file: the athlete list
// and its search, the table of one athlete, the flags, the skipped lines, the
// charts' series, following changes of the record table, and how the
// program opens it from the editor and the menu.
#include "PdfText.h"
#include "ProgressCanceller.h"
#include "TestFiles.h"
#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "drawing/HistoryCharts.h"
#include "drawing/HistoryReport.h"
#include "ui/AppWindows.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/Dialogs.h"
#include "ui/editor/DatabaseEditorWindow.h"
#include "ui/history/AthleteListModel.h"
#include "ui/history/HistoryReportWindow.h"
#include "ui/history/HistoryWindow.h"
#include "ui/mainform/MainWindow.h"
#include "ui/report/PrinterChoiceWindow.h"

#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXYSeries>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace tolvanix::ui;
namespace data = tolvanix::data;

namespace {

const QString kRecords = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden/records.csv");
const QDate kToday(2018, 3, 1);

// Index of the athletes in the golden file's order: the German order of
// names puts MÜLLER before Muster.
enum Golden
{
    Brandt,
    Keller,
    Klein,
    Mueller,
    MusterBoy,
    MusterGirl,
    MusterYounger,
    Schmidt,
    Vogel,
    Weber,
    Weiss,
};

QString Cell(const QTableView* view, int row, data::HistoryColumn column)
{
    return view->model()->index(row, static_cast<int>(column)).data().toString();
}

bool Highlighted(const QTableView* view, int row, data::HistoryColumn column)
{
    return view->model()->index(row, static_cast<int>(column)).data(Qt::BackgroundRole).isValid();
}

QStringList SeriesNames(const QChartView* view)
{
    QStringList names;
    for (const QAbstractSeries* series : view->chart()->series())
        names.append(series->name());
    return names;
}

int PointCount(const QChartView* view, const QString& name)
{
    for (QAbstractSeries* series : view->chart()->series()) {
        if (series->name() == name)
            return static_cast<int>(static_cast<QXYSeries*>(series)->count());
    }
    return -1;
}

QLineSeries* LineNamed(const QChartView* view, const QString& name)
{
    for (QAbstractSeries* series : view->chart()->series()) {
        if (series->name() == name)
            return qobject_cast<QLineSeries*>(series);
    }
    return nullptr;
}

QStringList ListedSurnames(const QTableView* list)
{
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names.append(list->model()->index(row, 0).data().toString());
    return names;
}

QStringList ListedColumn(const QTableView* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts.append(list->model()->index(row, column).data().toString());
    return texts;
}

} // namespace

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void listOfAthletes();
    void sortedListOfAthletes_data();
    void sortedListOfAthletes();
    void tableOfOneAthlete();
    void flags_data();
    void flags();
    void chartSeries();
    void observedPeak();
    void noObservedPeakYet();
    void noVelocityYet();
    void searchByTyping();
    void athleteOfARecordRow_data();
    void athleteOfARecordRow();
    void followsTheRecordTable();
    void printButton();
    void keyboardOrder();
    void openedFromEditorAndMenu();
    void severalAthletes();
    void severalAthletesPrinted();
    void largeTableBuiltOffTheGuiThread();

private:
    data::RecordTable m_table;
    std::unique_ptr<HistoryWindow> m_window;
};

void TestHistoryWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // window places go to a settings file of the tests
    Dialogs::setTestMode(true);
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, m_table));
}

void TestHistoryWindow::init()
{
    Dialogs::clear();
    QVERIFY(!data::LoadRecordTableFromFile(kRecords, m_table));
    m_window = std::make_unique<HistoryWindow>(m_table, nullptr, [] { return kToday; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestHistoryWindow::listOfAthletes()
{
    const QTableView* list = m_window->SGSportler();
    QCOMPARE(ListedSurnames(list),
             (QStringList{u"Brandt"_s, u"Keller"_s, u"Klein"_s, u"MÜLLER"_s, u"Muster"_s, u"Muster"_s,
                          u"Muster"_s, u"schmidt"_s, u"Vogel"_s, u"Weber"_s, u"WEISS"_s})); // German order
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), u"Name"_s);
    const QAbstractItemModel* model = list->model();
    QCOMPARE(model->index(Schmidt, 1).data().toString(), u"anna"_s);
    QCOMPARE(model->index(Schmidt, 2).data().toString(), u"01.06.2004"_s);
    QCOMPARE(model->index(Schmidt, 4).data().toInt(), 3);
    QCOMPARE(m_window->findChild<QLabel*>(u"LabelAnzahl"_s)->text(),
             u"11 Sportler, 45 Messungen, 10 nicht ausgewertete Zeilen"_s);
    QCOMPARE(m_window->currentAthlete(), nullptr);
    QVERIFY(!m_window->findChild<QPushButton*>(u"BtDrucken"_s)->isEnabled());

    // Choosing a row shows that athlete.
    list->selectionModel()->setCurrentIndex(model->index(Schmidt, 0), QItemSelectionModel::ClearAndSelect);
    QVERIFY(m_window->currentAthlete());
    QCOMPARE(m_window->currentAthlete()->surname, u"schmidt"_s);
    QCOMPARE(m_window->LabelSportler()->text(), u"schmidt, anna – geb. 01.06.2004, weiblich – 3 Messungen"_s);
}

// A click on a column's header sorts the list: names in the German order,
// birth dates as dates, not as their texts.
void TestHistoryWindow::sortedListOfAthletes_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Name absteigend") << int(AthleteListModel::Surname) << Qt::DescendingOrder
                                     << QStringList{u"WEISS"_s,  u"Weber"_s,  u"Vogel"_s,  u"schmidt"_s,
                                                    u"Muster"_s, u"Muster"_s, u"Muster"_s, u"MÜLLER"_s,
                                                    u"Klein"_s,  u"Keller"_s, u"Brandt"_s};
    QTest::newRow("Vorname") << int(AthleteListModel::FirstName) << Qt::AscendingOrder
                             << QStringList{u"anna"_s, u"Jonas"_s,     u"Jonas"_s,     u"Lea"_s,
                                            u"LENA"_s, u"Max Peter"_s, u"Max Peter"_s, u"Max Peter"_s,
                                            u"Mia"_s,  u"Sophie"_s,    u"Tim"_s};
    QTest::newRow("Geburtsdatum") << int(AthleteListModel::BirthDate) << Qt::AscendingOrder
                                  << QStringList{u"01.09.2000"_s, u"10.10.2000"_s, u"15.03.2003"_s,
                                                 u"15.03.2003"_s, u"01.04.2003"_s, u"01.06.2004"_s,
                                                 u"20.08.2004"_s, u"15.05.2005"_s, u"03.03.2007"_s,
                                                 u"01.02.2008"_s, u"01.01.2010"_s};
    QTest::newRow("Geschlecht") << int(AthleteListModel::Sex) << Qt::AscendingOrder
                                << QStringList{u"männlich"_s, u"männlich"_s, u"männlich"_s, u"männlich"_s,
                                               u"männlich"_s, u"weiblich"_s, u"weiblich"_s, u"weiblich"_s,
                                               u"weiblich"_s, u"weiblich"_s, u"weiblich"_s};
}

void TestHistoryWindow::sortedListOfAthletes()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, texts);
    QTableView* list = m_window->SGSportler();
    list->horizontalHeader()->setSortIndicator(column, order);
    QCOMPARE(ListedColumn(list, column), texts);
}

void TestHistoryWindow::tableOfOneAthlete()
{
    m_window->showAthlete(MusterBoy);
    const QTableView* table = m_window->SGVerlauf();
    QCOMPARE(table->model()->rowCount(), 5);
    QCOMPARE(table->model()->columnCount(), data::HistoryColumnCount);
    using C = data::HistoryColumn;
    // Same day: 9:30 (line 6) before 14:00 (line 5).
    const QStringList dates{u"15.03.2015"_s, u"10.05.2015"_s, u"01.07.2015"_s, u"15.03.2016"_s,
                            u"15.03.2016"_s};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(Cell(table, row, C::TestDate), dates[row]);
    QCOMPARE(Cell(table, 3, C::StandingHeight), u"158,1"_s);
    QCOMPARE(Cell(table, 4, C::StandingHeight), u"158,3"_s);
    // 56 days after the first: no velocity; line 4 against line 2 (108 days).
    QCOMPARE(Cell(table, 1, C::HeightVelocity), QString());
    QCOMPARE(Cell(table, 2, C::HeightVelocity), u"7,10"_s);
    QCOMPARE(Cell(table, 2, C::GrowthRate), u"mäßig"_s);
    QCOMPARE(Cell(table, 4, C::HeightVelocity), u"8,78"_s);
    QCOMPARE(Cell(table, 4, C::GrowthRate), u"schnell"_s);
    QCOMPARE(Cell(table, 4, C::AgeAtPhv), u"14,09 ± 0,5 Jahre"_s);
    QCOMPARE(Cell(table, 4, C::MooreAgeAtPhv), u"13,81 ± 0,5 Jahre"_s);
    QCOMPARE(Cell(table, 4, C::Band), u"frühpubertär"_s);
    QCOMPARE(Cell(table, 4, C::MaturityClass), u"durchschnittlich entwickelt"_s);
    QCOMPARE(Cell(table, 4, C::Flags), u"schnelles Wachstum"_s);
    QVERIFY(Highlighted(table, 4, C::HeightVelocity));
    QVERIFY(!Highlighted(table, 2, C::HeightVelocity));
    QCOMPARE(table->model()->index(4, int(C::StandingHeight)).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m_window->LabelUebersprungen()->text(),
             u"Nicht ausgewertete Zeilen mit diesem Namen: "
             u"Zeile 7: Testdatum „31.02.2016“ ist kein gültiges Datum (TT.MM.JJJJ); "
             u"Zeile 12: Geburtsdatum „15.3.03“ ist kein gültiges Datum (TT.MM.JJJJ)"_s);
}

void TestHistoryWindow::flags_data()
{
    QTest::addColumn<int>("athlete");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("flags");
    QTest::newRow("fast growth, stale") << int(MusterBoy) << kToday
                                        << u"Hinweise zur letzten Messung (15.03.2016): schnelles Wachstum; "
                                           u"letzte Messung älter als 6 Monate"_s;
    QTest::newRow("fast growth, 183 days later") << int(MusterBoy) << QDate(2016, 9, 14)
                                                 << u"Hinweise zur letzten Messung (15.03.2016): "
                                                    u"schnelles Wachstum"_s;
    QTest::newRow("184 days later") << int(MusterBoy) << QDate(2016, 9, 15)
                                    << u"Hinweise zur letzten Messung (15.03.2016): schnelles Wachstum; "
                                       u"letzte Messung älter als 6 Monate"_s;
    QTest::newRow("methods disagree") << int(Weber) << QDate(2016, 6, 1)
                                      << u"Hinweise zur letzten Messung (20.05.2016): "
                                         u"Methoden weichen um mehr als 0,5 Jahre ab"_s;
    QTest::newRow("outside the range") << int(Klein) << QDate(2017, 6, 1)
                                       << u"Hinweise zur letzten Messung (01.06.2017): "
                                          u"außerhalb des Gültigkeitsbereichs der Gleichung"_s;
    QTest::newRow("none") << int(Schmidt) << QDate(2018, 1, 1)
                          << u"Hinweise zur letzten Messung (01.12.2017): keine"_s;
}

void TestHistoryWindow::flags()
{
    QFETCH(int, athlete);
    QFETCH(QDate, today);
    QFETCH(QString, flags);
    HistoryWindow window(m_table, nullptr, [today] { return today; });
    window.show();
    window.showAthlete(athlete);
    QCOMPARE(window.LabelHinweise()->text(), flags);
}

void TestHistoryWindow::chartSeries()
{
    m_window->showAthlete(MusterBoy);
    const QChartView* growth = m_window->ChartWachstum();
    QCOMPARE(SeriesNames(growth),
             (QStringList{u"PHV Mirwald ± 0,5 Jahre"_s, HistorySeries::MirwaldPhv, u"PHV Moore ± 0,5 Jahre"_s,
                          HistorySeries::MoorePhv, HistorySeries::StandingHeight,
                          HistorySeries::SittingHeight, HistorySeries::AdultHeight}));
    QCOMPARE(PointCount(growth, HistorySeries::StandingHeight), 5);
    QCOMPARE(PointCount(growth, HistorySeries::AdultHeight), 5);
    QCOMPARE(PointCount(growth, HistorySeries::MirwaldPhv), 2); // a vertical line

    const QChartView* velocity = m_window->ChartGeschwindigkeit();
    QCOMPARE(SeriesNames(velocity),
             (QStringList{HistorySeries::ModerateLine, HistorySeries::FastLine, HistorySeries::HeightVelocity,
                          HistorySeries::LegLengthVelocity}));
    QCOMPARE(PointCount(velocity, HistorySeries::HeightVelocity), 3);
    QCOMPARE(PointCount(velocity, HistorySeries::LegLengthVelocity), 3);
    const auto* height = static_cast<QXYSeries*>(velocity->chart()->series()[2]);
    QCOMPARE(height->at(2).y(), 8.77732558139537); // line 5 against line 4
}

// The boy measured every quarter through his peak: the line above the table
// with the independent model's numbers, the curve through the measurements
// over their span, the observed age as a solid line beside the dashed
// predictions, the curve's velocity, and the errors in the table.
void TestHistoryWindow::observedPeak()
{
    m_window->showAthlete(Keller);
    QCOMPARE(
        m_window->LabelWachstumsschub()->text(),
        u"Beobachteter Wachstumsschub: 13,7 Jahre, 9,2 cm/Jahr (Kurve aus 17 Messungen, Abweichung 0,3 cm)"_s);
    const data::Athlete& keller = *m_window->currentAthlete();

    const QChartView* growth = m_window->ChartWachstum();
    const QLineSeries* curve = LineNamed(growth, HistorySeries::FittedHeight);
    QVERIFY(curve && curve->count() > 50);
    QCOMPARE(curve->at(0).x(), keller.assessments.constFirst().result.AgeYears);
    QCOMPARE(curve->at(curve->count() - 1).x(), keller.latest().result.AgeYears);
    for (const data::HistoryAssessment& a : keller.assessments) {
        const double fitted = *keller.growthCurve.HeightAt(a.result.AgeYears);
        QVERIFY2(std::fabs(fitted - a.input.StandingHeight) < 1.0, qPrintable(QString::number(a.line)));
    }
    const QLineSeries* observed = LineNamed(growth, HistorySeries::ObservedPhv);
    QVERIFY(observed);
    QCOMPARE(observed->pen().style(), Qt::SolidLine);
    QCOMPARE(observed->at(0).x(), *keller.growthCurve.AgeAtPhv);
    QVERIFY(!SeriesNames(growth).contains(HistorySeries::ObservedPhv + u" ± 0,5 Jahre"_s)); // no band
    QCOMPARE(LineNamed(growth, HistorySeries::MirwaldPhv)->pen().style(), Qt::DashLine);

    // The curve's velocity peaks where the line stands, at the peak velocity.
    const QLineSeries* velocity = LineNamed(m_window->ChartGeschwindigkeit(), HistorySeries::FittedVelocity);
    QVERIFY(velocity && velocity->count() > 50);
    QPointF fastest;
    for (const QPointF& p : velocity->points())
        fastest = p.y() > fastest.y() ? p : fastest;
    QVERIFY(std::fabs(fastest.x() - *keller.growthCurve.AgeAtPhv) < 0.05);
    QVERIFY(std::fabs(fastest.y() - *keller.growthCurve.PeakVelocity) < 0.01);

    QTableView* table = m_window->SGVerlauf();
    using C = data::HistoryColumn;
    QVERIFY(!table->isColumnHidden(int(C::MirwaldError)));
    QVERIFY(Cell(table, 0, C::FransenAgeAtPhv).endsWith(u" ± 0,5 Jahre"_s));
    QCOMPARE(Cell(table, 0, C::MirwaldError),
             data::PredictionErrorText(keller.assessments[0].result.AgeAtPhv - *keller.growthCurve.AgeAtPhv));
    QCOMPARE(Cell(table, 0, C::PhvPhase), u"vor PHV (beobachtet)"_s);
}

// A girl still before her peak: the sentence why, no curve drawn, no errors.
void TestHistoryWindow::noObservedPeakYet()
{
    m_window->showAthlete(Brandt);
    QCOMPARE(
        m_window->LabelWachstumsschub()->text(),
        u"Der Wachstumsschub ist in den Messungen noch nicht erkennbar: die Wachstumsgeschwindigkeit steigt "
        u"noch."_s);
    QVERIFY(!SeriesNames(m_window->ChartWachstum()).contains(HistorySeries::FittedHeight));
    QVERIFY(!SeriesNames(m_window->ChartWachstum()).contains(HistorySeries::ObservedPhv));
    QVERIFY(!SeriesNames(m_window->ChartGeschwindigkeit()).contains(HistorySeries::FittedVelocity));
    QTableView* table = m_window->SGVerlauf();
    QVERIFY(table->isColumnHidden(int(data::HistoryColumn::MirwaldError)));
    QVERIFY(table->isColumnHidden(int(data::HistoryColumn::FransenError)));
    QCOMPARE(Cell(table, 0, data::HistoryColumn::FransenAgeAtPhv), u"nur für Jungen"_s);
    QCOMPARE(Cell(table, 0, data::HistoryColumn::PhvPhase), u"vor PHV"_s);

    // Back to the boy, the columns return.
    m_window->showAthlete(Keller);
    QVERIFY(!table->isColumnHidden(int(data::HistoryColumn::FransenError)));
}

void TestHistoryWindow::noVelocityYet()
{
    m_window->showAthlete(Weber);
    const QChartView* velocity = m_window->ChartGeschwindigkeit();
    QCOMPARE(velocity->chart()->series().size(), 4);
    QCOMPARE(PointCount(velocity, HistorySeries::HeightVelocity), 0);
    QVERIFY(velocity->chart()->title().contains(u"keine Messungen im Abstand von mindestens 90 Tagen"_s));
    QCOMPARE(m_window->SGVerlauf()->model()->rowCount(), 1);
    QVERIFY(m_window->LabelUebersprungen()->text().isEmpty());
}

void TestHistoryWindow::searchByTyping()
{
    QLineEdit* search = m_window->EditSuche();
    search->setFocus();
    QTest::keyClicks(search, u"ller 2000"_s); // Keller is born in 2003
    QCOMPARE(ListedSurnames(m_window->SGSportler()), QStringList{u"MÜLLER"_s});
    QCOMPARE(m_window->currentAthlete()->surname, u"MÜLLER"_s); // the only one found is shown

    search->clear();
    QTest::keyClicks(search, u"max 2004"_s); // words in any column
    QCOMPARE(ListedSurnames(m_window->SGSportler()), QStringList{u"Muster"_s});
    QCOMPARE(m_window->currentAthlete()->birthDate, QDate(2004, 8, 20));

    search->clear();
    QTest::keyClicks(search, u"zorro"_s);
    QCOMPARE(m_window->SGSportler()->model()->rowCount(), 0);
    QCOMPARE(m_window->currentAthlete()->birthDate, QDate(2004, 8, 20)); // still shown
}

void TestHistoryWindow::athleteOfARecordRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("athlete"); // -1: none
    QTest::addColumn<QString>("search");
    QTest::newRow("first record") << 1 << int(MusterBoy) << QString();
    QTest::newRow("name in capitals") << 21 << int(Mueller) << QString();
    QTest::newRow("other birth date") << 23 << int(MusterYounger) << QString();
    QTest::newRow("skipped record") << 12 << int(Schmidt) << u"Schmidt Anna"_s;
    QTest::newRow("empty line") << 7 << -1 << QString();
}

void TestHistoryWindow::athleteOfARecordRow()
{
    QFETCH(int, row);
    QFETCH(int, athlete);
    QFETCH(QString, search);
    m_window->showAthleteOfRow(row);
    QCOMPARE(m_window->EditSuche()->text(), search);
    if (athlete < 0)
        QCOMPARE(m_window->currentAthlete(), nullptr);
    else
        QCOMPARE(m_window->currentAthlete(), &m_window->history().athletes[athlete]);
}

void TestHistoryWindow::followsTheRecordTable()
{
    m_window->showAthlete(Weber);
    // A later assessment of hers is stored: the window shows it once the event is done.
    QStringList record = m_table.row(25); // line 26
    record[data::RecordColumn::TestDate] = u"20.05.2017"_s;
    record[data::RecordColumn::StandingHeight] = u"177,5"_s;
    m_table.appendRow();
    m_table.setRow(m_table.rowCount() - 2, record);
    QTRY_COMPARE(m_window->SGVerlauf()->model()->rowCount(), 2);
    QCOMPARE(m_window->currentAthlete()->surname, u"Weber"_s);
    QCOMPARE(Cell(m_window->SGVerlauf(), 1, data::HistoryColumn::HeightVelocity), u"7,51"_s);

    // A cell changed in the editor.
    m_table.setCell(m_table.rowCount() - 2, data::RecordColumn::StandingHeight, u"171,0"_s);
    QTRY_COMPARE(Cell(m_window->SGVerlauf(), 1, data::HistoryColumn::StandingHeight), u"171,0"_s);

    // All records deleted.
    m_table.clearRecords();
    QTRY_COMPARE(m_window->SGSportler()->model()->rowCount(), 0);
    QCOMPARE(m_window->currentAthlete(), nullptr);
    QCOMPARE(m_window->LabelSportler()->text(), u"Keine auswertbaren Messungen vorhanden."_s);
}

void TestHistoryWindow::printButton()
{
    QSignalSpy printing(m_window.get(), &HistoryWindow::printRequested);
    m_window->showAthlete(Schmidt);
    QPushButton* button = m_window->BtDrucken();
    QCOMPARE(button->text(), u"Drucken oder PDF erstellen"_s);
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(printing.size(), 1);
    QCOMPARE(m_window->currentReport().athlete().surname, u"schmidt"_s);
}

// Tab runs search, list, squad button, table, the two buttons; the arrow
// keys choose in the list.
void TestHistoryWindow::keyboardOrder()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->EditSuche()->setFocus();
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, (QStringList{u"SGSportler"_s, u"BtKader"_s, u"SGVerlauf"_s, u"BtDrucken"_s,
                                   u"BtSchliessen"_s, u"EditSuche"_s}));

    QTest::keyClick(m_window->EditSuche(), Qt::Key_Tab);
    QTest::keyClick(m_window->SGSportler(), Qt::Key_Down);
    const int row = m_window->SGSportler()->currentIndex().row();
    QTest::keyClick(m_window->SGSportler(), Qt::Key_Down);
    QCOMPARE(m_window->SGSportler()->currentIndex().row(), row + 1);
    QCOMPARE(m_window->currentAthlete(), &m_window->history().athletes[row + 1]);
    QSignalSpy printing(m_window.get(), &HistoryWindow::printRequested);
    m_window->BtDrucken()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(printing.size(), 1);
}

void TestHistoryWindow::openedFromEditorAndMenu()
{
    QTemporaryDir folder;
    tolvanix::test::CopyWritable(kRecords, folder.filePath(u"Datenbank_Tolvanix.csv"_s));
    AppWindows windows(folder.path());
    windows.start();
    QCOMPARE(windows.historyWindow(), nullptr); // made when first asked for

    // The editor's button, with the record of line 10 current.
    auto* editor = windows.mainWindow().findChild<DatabaseEditorWindow*>();
    AppWindows::showWindow(editor);
    editor->SGbearbeiten()->setCurrentIndex(editor->SGbearbeiten()->model()->index(9, 3));
    QPushButton* button = editor->findChild<QPushButton*>(u"BtVerlauf"_s);
    QCOMPARE(button->text(), u"Verlauf"_s);
    button->click();
    HistoryWindow* history = windows.historyWindow();
    QVERIFY(history);
    QVERIFY(history->isVisible());
    QCOMPARE(history->windowTitle(), u"Verlauf"_s);
    QCOMPARE(history->currentAthlete()->surname, u"schmidt"_s);
    // A window of its own beside the main window, not one of its secondary windows.
    QCOMPARE(history->parentWidget(), nullptr);
    QCOMPARE(history->windowHandle()->transientParent(), nullptr);

    // The menu "Daten" → "Verlauf …" shows the same window.
    history->hide();
    auto* action = windows.mainWindow().findChild<QAction*>(u"Verlauf1"_s);
    QCOMPARE(action->text(), u"&Verlauf …"_s);
    action->trigger();
    QVERIFY(history->isVisible());
    QCOMPARE(windows.historyWindow(), history);

    // Its print button shows the report on screen with the printer choice in
    // front, which prints that report.
    history->BtDrucken()->click();
    HistoryReportWindow* report = windows.historyReport();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->windowTitle(), u"Verlaufsbericht"_s);
    QCOMPARE(report->parentWidget(), history); // in front of "Verlauf"
    QCOMPARE(report->reports().size(), 1);
    QCOMPARE(report->reports()[0].heading(), u"schmidt, anna – geb. 01.06.2004, weiblich – 3 Messungen"_s);
    QCOMPARE(report->page()->size(), QSize(HistoryReport::Width, HistoryReport::Height));
    QVERIFY(report->screen()->availableGeometry().contains(report->frameGeometry())); // lower than the page
    QVERIFY(report->page()->grab().toImage() == report->reports()[0].toImage());
    PrinterChoiceWindow& printerChoice = windows.printerChoice();
    QVERIFY(printerChoice.isVisible());
    QCOMPARE(printerChoice.parentWidget(), report); // in front of the report

    // Another athlete in "Verlauf" does not change what is printed until the
    // button is pressed again. The file dialog offers the athlete's name;
    // the saved file is confirmed, and the printer choice and the report close.
    history->showAthlete(Weber);
    auto* list = printerChoice.findChild<QComboBox*>(u"ComboBox1"_s);
    list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));
    const QString pdf = folder.filePath(u"verlauf.pdf"_s);
    Dialogs::setNextFileName(pdf);
    printerChoice.findChild<QPushButton*>(u"Button1"_s)->click();
    QCOMPARE(Dialogs::shownFileDialogs().constLast().suggestedName,
             u"Verlauf_schmidt_anna_%1.pdf"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].text, u"PDF gespeichert: "_s + pdf);
    QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Information);
    QVERIFY(!printerChoice.isVisible());
    QVERIFY(!report->isVisible());
    QVERIFY(history->isVisible());
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(u"schmidt, anna"_s));

    // The main window's printout takes the printer choice back for the sheet.
    windows.showPrintout();
    QCOMPARE(printerChoice.parentWidget(), &windows.mainWindow());
    Dialogs::setNextFileName(folder.filePath(u"blatt.pdf"_s));
    printerChoice.findChild<QPushButton*>(u"Button1"_s)->click();
    QVERIFY(tolvanix::test::PdfPageTexts(folder.filePath(u"blatt.pdf"_s)).value(0).contains(u"Testdatum"_s));
}

// Several athletes chosen with Ctrl, or every athlete whose latest
// assessment names a squad ("alle des Kaders …"): in the list's order.
void TestHistoryWindow::severalAthletes()
{
    const auto surnames = [this] {
        QStringList names;
        for (const data::Athlete* athlete : m_window->chosenAthletes())
            names.append(athlete->surname + u' ' + data::RecordDateText(athlete->birthDate));
        return names;
    };
    QTableView* list = m_window->SGSportler();
    const auto ctrlClick = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(list->model()->index(row, 0)).center());
    };
    QCOMPARE(surnames(), QStringList());
    ctrlClick(MusterYounger);
    ctrlClick(Klein);
    QCOMPARE(surnames(), (QStringList{u"Klein 01.01.2010"_s, u"Muster 20.08.2004"_s}));
    QCOMPARE(m_window->chosenFileName(), u"Verlauf_2_Sportler_2018-03-01.pdf"_s);
    QVERIFY(m_window->findChild<QLabel*>(u"LabelAnzahl"_s)->text().endsWith(u"; 2 ausgewählt"_s));
    // The list's order, also after sorting it anew.
    list->horizontalHeader()->setSortIndicator(AthleteListModel::BirthDate, Qt::DescendingOrder);
    QCOMPARE(surnames(), (QStringList{u"Klein 01.01.2010"_s, u"Muster 20.08.2004"_s}));
    list->horizontalHeader()->setSortIndicator(AthleteListModel::Surname, Qt::AscendingOrder);

    // The squads of the latest assessments, in the organisation's order.
    QMenu* menu = m_window->BtKader()->menu();
    QVERIFY(menu);
    Q_EMIT menu->aboutToShow();
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    QCOMPARE(entries, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"ohne Angabe"_s}));
    m_window->EditSuche()->setText(u"Klein"_s);
    menu->actions()[0]->trigger();
    QCOMPARE(m_window->EditSuche()->text(), QString()); // every athlete of the squad in view
    QCOMPARE(surnames(), (QStringList{u"Keller 01.04.2003"_s, u"MÜLLER 10.10.2000"_s, u"schmidt 01.06.2004"_s,
                                      u"Vogel 01.09.2000"_s, u"Weber 15.05.2005"_s}));
    QCOMPARE(m_window->chosenFileName(), u"Verlauf_Kader_A_2018-03-01.pdf"_s);
    QCOMPARE(m_window->chosenReports().size(), 5);
    QCOMPARE(m_window->chosenReports()[2].heading(),
             u"schmidt, anna – geb. 01.06.2004, weiblich – 3 Messungen"_s);
    QVERIFY(m_window->chooseSquad(u"D"_s));
    QCOMPARE(surnames(), (QStringList{u"Muster 15.03.2003"_s, u"Muster 20.08.2004"_s}));
    QVERIFY(!m_window->chooseSquad(u"D/C"_s)); // only earlier assessments name it

    // One athlete: the name.
    m_window->showAthlete(Weber);
    QCOMPARE(m_window->chosenFileName(), u"Verlauf_Weber_Sophie_2018-03-01.pdf"_s);
}

// "Drucken oder PDF erstellen" with a squad chosen: one page per athlete in
// the list's order, each shown in the preview; cancelled in the progress
// dialog, no file is left.
void TestHistoryWindow::severalAthletesPrinted()
{
    QTemporaryDir folder;
    tolvanix::test::CopyWritable(kRecords, folder.filePath(u"Datenbank_Tolvanix.csv"_s));
    AppWindows windows(folder.path());
    windows.start();
    windows.showHistory();
    HistoryWindow* history = windows.historyWindow();
    QVERIFY(history->chooseSquad(u"A"_s));
    history->BtDrucken()->click();
    QCOMPARE(windows.historyReport()->pages().size(), 5);
    PrinterChoiceWindow& printerChoice = windows.printerChoice();
    auto* list = printerChoice.findChild<QComboBox*>(u"ComboBox1"_s);
    list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));

    const QString pdf = folder.filePath(u"kader-a.pdf"_s);
    BackgroundWork::setDialogDelay(0);
    {
        tolvanix::test::ProgressCanceller canceller;
        Dialogs::setNextFileName(pdf);
        printerChoice.findChild<QPushButton*>(u"Button1"_s)->click();
        QVERIFY(canceller.label().startsWith(u"Die Seiten werden gedruckt …"_s));
    }
    BackgroundWork::setDialogDelay(500);
    QVERIFY(Dialogs::shownBoxes().isEmpty()); // neither a fault nor a confirmation
    QVERIFY(printerChoice.isVisible());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"Datenbank_Tolvanix.csv"_s}));

    Dialogs::setNextFileName(pdf);
    printerChoice.findChild<QPushButton*>(u"Button1"_s)->click();
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 5);
    QVERIFY(pages[0].contains(u"Keller, Jonas"_s));
    QVERIFY(pages[1].contains(u"MÜLLER, Jonas"_s));
    QVERIFY(pages[2].contains(u"schmidt, anna"_s));
    QVERIFY(pages[4].contains(u"Weber, Sophie"_s));
}

// A large record table is grouped off the GUI thread with a progress dialog;
// a cancelled build keeps the list the window showed.
void TestHistoryWindow::largeTableBuiltOffTheGuiThread()
{
    const QLabel* count = m_window->findChild<QLabel*>(u"LabelAnzahl"_s);
    const QString before = count->text();
    m_window->hide();
    // 60,000 more records, put in at once.
    const data::detail::TextRows& current = m_table.rows();
    data::detail::TextRows rows;
    for (int r = 0; r < current.size() - 1; ++r)
        rows.append(current.joined(r), current.flags(r));
    std::string_view cells[data::ColumnCount];
    data::detail::SplitCells(current.joined(1), cells);
    for (int i = 0; i < 60000; ++i) {
        // Athletes of two assessments each.
        const std::string surname = "Sportler" + std::to_string(i / 2);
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
    QCOMPARE(count->text(), before);

    m_window->hide();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(count->text() != before);

    // A build that a change started and the user cancelled leaves the
    // athletes stale; the next change is taken up all the same.
    const QString shown = count->text();
    BackgroundWork::setDialogDelay(0);
    {
        tolvanix::test::ProgressCanceller canceller;
        m_table.setCell(1, data::RecordColumn::Remark, u"geändert"_s);
        QTRY_COMPARE(canceller.label(), u"Die Sportler werden zusammengestellt …"_s);
    }
    BackgroundWork::setDialogDelay(500);
    QCOMPARE(count->text(), shown);
    m_table.clearRecords();
    QTRY_COMPARE(m_window->SGSportler()->model()->rowCount(), 0);
    QCOMPARE(count->text(), u"0 Sportler, 0 Messungen, 0 nicht ausgewertete Zeilen"_s);
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
