// The import window on real files: its controls at creation, the file choice
// and load on every showing, the run with its faulty cell and error reports,
// corrections through Edit3, the storing question, the save step with its
// name rules and bytes, the screen fit, and the same result file as
// tolvanix-cli batch.
#include "ControlChecks.h"
#include "ImportRig.h"
#include "ProgressCanceller.h"
#include "data/import/ImportFile.h"
#include "data/records/AthleteRecord.h"
#include "drawing/GridColours.h"
#include "ui/AppWindows.h"
#include "ui/common/BackgroundWork.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

using namespace tolvanix;
using namespace tolvanix::test;
using ui::BoxAnswer;
using ui::BoxButtons;
using ui::BoxIcon;
using ui::Dialogs;
using ui::FileDialogKind;
using namespace Qt::StringLiterals;

namespace {

const QString OpenFilter = QStringLiteral("CSV-Dateien (*.csv)");
const QString NoFileChosen = QStringLiteral("Keine Datei ausgewählt!");
const QString FaultyInput = QStringLiteral("Falsche Dateneingabe! Bitte die Daten bearbeiten!");
const QString StoringQuestion = QStringLiteral("Soll der Datensatz übernommen und gespeichert werden?");
const QString OverwriteQuestion =
    QStringLiteral("Datei ist bereits vorhanden! Soll sie überschrieben werden?");
const QString ApplyQuestion = QStringLiteral("Daten Übernehmen?");

QStringList ResultColumns(const QStringList& row)
{
    return row.mid(12, 6);
}

const QStringList WorkedExampleResults = {
    QStringLiteral("   19,5"), QStringLiteral("  14,02"), QStringLiteral("185,63"),
    QStringLiteral("  86,19"), QStringLiteral("25,63"),   QStringLiteral("durchschnittlich entwickelt")};

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QList<int> ColumnWidths(const QTableView* grid)
{
    QList<int> widths;
    for (int column = 0; column < ui::grid::ColumnCount; ++column)
        widths.append(grid->columnWidth(column));
    return widths;
}

QByteArray ValidRows(int count)
{
    return "Kopf\r\n" +
           QByteArray("15.03.2016;10:30;m\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0\r\n")
               .repeated(count);
}

} // namespace

class TestImportWindow : public DialogsTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void creationSetsControls_data();
    void creationSetsControls();
    void creationSetsGrid();
    void gridBottomFollowsWindow();

    void loadSetsCaptionAndRows();
    void cancelGivesSecondChance();
    void twoCancelsKeepCaptionAndGrid_data();
    void twoCancelsKeepCaptionAndGrid();
    void showingWhileVisibleRunsNoDialog();
    void openDialogStartsInFolderOfLastImport();
    void fileThatCannotBeOpened();
    void loadKeepsCurrentCellInGrid_data();
    void loadKeepsCurrentCellInGrid();

    void faultyCellStopsRun();
    void correctionThroughEdit3_data();
    void correctionThroughEdit3();
    void runErrorsGoToErrorReport_data();
    void runErrorsGoToErrorReport();
    void dateErrorDeepInLargeFile();
    void sampleFileEvaluatesWithoutFault();

    void storingQuestionAtWindowCorner();
    void saveStepNames_data();
    void saveStepNames();
    void saveStepTargets_data();
    void saveStepTargets();
    void cancelledSaveDialogKeepsWindowOpen();
    void writeFailureIsReported();
    void savedFileMatchesCli();

    void fitToScreenSetsWidths();

    // Long loads and runs
    void cancelledLoadKeepsCaptionAndGrid();
    void cancelledRunChangesNothing();
    void cancelledSaveLeavesTargetAsItWas();
};

// ---------------------------------------------------------------------------

void TestImportWindow::creationSetsControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");

    QTest::newRow("Button1") << u"Button1"_s << QRect(24, 564, 233, 35) << 16 << true << u"Berechnung"_s;
    QTest::newRow("Edit3") << u"Edit3"_s << QRect(632, 567, 121, 24) << 13 << false << u""_s;
    QTest::newRow("Button2") << u"Button2"_s << QRect(759, 565, 121, 28) << 16 << true << u"Bearbeiten"_s;
    QTest::newRow("btDbanpassen") << u"btDbanpassen"_s << QRect(1129, 0, 120, 25) << 11 << false
                                  << u"Bildschirm anpassen"_s;
    QTest::newRow("SGImport") << u"SGImport"_s << QRect(24, 52, 1210, 488) << 13 << false << u""_s;
}

void TestImportWindow::creationSetsControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QString, text);

    ImportRig rig;
    ui::ImportWindow& window = *rig.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Import"));
    QCOMPARE(window.size(), QSize(1258, 794));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 128, 0));
    QCOMPARE(window.font().pixelSize(), 11);
    QCOMPARE(window.panel()->geometry(), QRect(5, 5, 1249, 784));
    QCOMPARE(window.panel()->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(window.Label1()->pos(), QPoint(24, 27));
    QCOMPARE(window.Label1()->text(), QStringLiteral("Automatische Berechnung von importierten Daten"));
    QCOMPARE(window.Label1()->font().pixelSize(), 16);
    QVERIFY(window.Label1()->font().bold());

    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), window.panel());
    CompareControl(control, geometry, pixelSize, bold, text);
}

void TestImportWindow::creationSetsGrid()
{
    ImportRig rig;
    QTableView* grid = rig.grid();
    QCOMPARE(rig.table().rowCount(), 5);
    QCOMPARE(rig.table().row(0), data::ImportGridHeaderTexts());
    for (int column = 0; column < 18; ++column)
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(),
                 data::ImportGridHeaderTexts().at(column));
    QCOMPARE(ColumnWidths(grid),
             (QList<int>{85, 60, 70, 110, 100, 70, 80, 90, 100, 60, 60, 55, 50, 90, 50, 50, 60, 110}));
    QCOMPARE(rig.window->headerRowHeight(), 80);
    QCOMPARE(grid->rowHeight(1), 24);
    QCOMPARE(grid->palette().color(QPalette::Base), QColor(21, 131, 70));
    QVERIFY(grid->isRowHidden(0));
    QCOMPARE(rig.currentCell(), QPoint(0, 1));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(grid->model()->flags(grid->model()->index(1, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsSelectable));

    const data::WorkingTable& working = rig.window->StringGrid2();
    QCOMPARE(working.row(0), data::WorkingTable::headerTexts());
    QCOMPARE(working.headerTexts().size(), 11);
    QCOMPARE(working.headerTexts().first(), QStringLiteral("Alter"));
    QCOMPARE(working.headerTexts().last(), QStringLiteral("agephv"));
}

void TestImportWindow::gridBottomFollowsWindow()
{
    ImportRig rig;
    QVERIFY(rig.show({}));
    rig.window->resize(1258, 894);
    QTRY_COMPARE(rig.window->height(), 894);
    QCOMPARE(rig.window->panel()->geometry(), QRect(5, 5, 1249, 884));
    QCOMPARE(rig.grid()->geometry(), QRect(24, 52, 1210, 588));
    // The buttons below the grid stay where they are.
    QCOMPARE(rig.window->Button1()->geometry(), QRect(24, 564, 233, 35));
}

// ---------------------------------------------------------------------------

void TestImportWindow::loadSetsCaptionAndRows()
{
    ImportRig rig;
    const QString file = rig.copyFixture(QStringLiteral("faulty-row-3.csv"));
    QVERIFY(rig.show({file}));

    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Import: faulty-row-3.csv"));
    QCOMPARE(rig.table().rowCount(), 11);
    QCOMPARE(rig.grid()->model()->rowCount(), 11);
    QCOMPARE(rig.table().row(0), data::ImportGridHeaderTexts());
    QCOMPARE(rig.table().cell(1, 3), QStringLiteral("Muster"));
    QCOMPARE(rig.table().cell(1, 2), QStringLiteral("männlich"));
    QCOMPARE(rig.table().cell(1, 8), QStringLiteral(" "));
    QCOMPARE(rig.table().cell(10, 3), QStringLiteral("Zimmer"));
    QVERIFY(rig.table().isCellEmpty(1, 12));
    QCOMPARE(rig.table().cell(3, 9), QStringLiteral("160.5"));

    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    const ui::ShownFileDialog& dialog = Dialogs::shownFileDialogs().first();
    QCOMPARE(dialog.kind, FileDialogKind::Open);
    QCOMPARE(dialog.filter, OpenFilter);
    // The first choice starts where the sample import file lies beside the program.
    QCOMPARE(dialog.directory, QStringLiteral(TOLVANIX_BIN_DIR));
    QVERIFY(QFileInfo::exists(dialog.directory + QStringLiteral("/Beispiel_Import.csv")));
    // The correction field reads the current cell of the new grid.
    QCOMPARE(rig.edit()->text(), QStringLiteral("15.03.2016"));
}

void TestImportWindow::cancelGivesSecondChance()
{
    ImportRig rig;
    const QString file = rig.copyFixture(QStringLiteral("short.csv"));
    QVERIFY(rig.show({QString(), file}));

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.text, NoFileChosen);
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    QVERIFY(!box.topLeft);
    QCOMPARE(Dialogs::shownFileDialogs().size(), 2);
    QCOMPARE(Dialogs::shownFileDialogs().at(1).filter, OpenFilter);
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Import: short.csv"));
    QCOMPARE(rig.table().rowCount(), 4);
}

void TestImportWindow::twoCancelsKeepCaptionAndGrid_data()
{
    QTest::addColumn<QString>("earlierFixture");
    QTest::addColumn<QString>("caption");

    QTest::newRow("before any load") << QString() << QStringLiteral("Import");
    QTest::newRow("after a load") << QStringLiteral("short.csv") << QStringLiteral("Import: short.csv");
}

void TestImportWindow::twoCancelsKeepCaptionAndGrid()
{
    QFETCH(QString, earlierFixture);
    QFETCH(QString, caption);

    ImportRig rig;
    if (!earlierFixture.isEmpty()) {
        QVERIFY(rig.load(earlierFixture));
        rig.window->hide();
    }
    const QList<QStringList> before = rig.rows();
    Dialogs::clear();

    QVERIFY(rig.show({QString(), QString()}));
    QCOMPARE(BoxTexts(), QStringList{NoFileChosen});
    QCOMPARE(Dialogs::shownFileDialogs().size(), 2);
    QVERIFY(rig.window->isVisible());
    QCOMPARE(rig.window->windowTitle(), caption);
    QCOMPARE(rig.rows(), before);
}

void TestImportWindow::showingWhileVisibleRunsNoDialog()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("short.csv")));
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);

    rig.window->show();
    // As the main window's "Daten" -> "Import" shows it.
    ui::AppWindows::showWindow(rig.window.get());
    QCoreApplication::processEvents();
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    QVERIFY(Dialogs::shownBoxes().isEmpty());

    // Hidden and shown again: a new choice.
    rig.window->hide();
    QVERIFY(rig.show({QString(), QString()}));
    QCOMPARE(Dialogs::shownFileDialogs().size(), 3);
}

void TestImportWindow::openDialogStartsInFolderOfLastImport()
{
    ImportRig rig;
    QVERIFY(QDir(rig.dir.path()).mkpath(QStringLiteral("Messungen")));
    const QString folder = rig.path(QStringLiteral("Messungen"));
    QVERIFY(QFile::copy(ImportWindowFixture(QStringLiteral("short.csv")), folder + QStringLiteral("/a.csv")));

    QVERIFY(rig.show({folder + QStringLiteral("/a.csv")}));
    rig.window->hide();
    QVERIFY(rig.show({QString(), QString()}));
    rig.window->hide();
    QVERIFY(rig.show({QString(), QString()}));

    const QList<ui::ShownFileDialog>& dialogs = Dialogs::shownFileDialogs();
    QCOMPARE(dialogs.size(), 5);
    QCOMPARE(dialogs.at(0).directory, QStringLiteral(TOLVANIX_BIN_DIR));
    for (int i = 1; i < dialogs.size(); ++i)
        QCOMPARE(dialogs.at(i).directory, folder);
}

void TestImportWindow::fileThatCannotBeOpened()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("short.csv")));
    rig.window->hide();
    const QList<QStringList> before = rig.rows();
    Dialogs::clear();

    const QString missing = rig.path(QStringLiteral("fehlt.csv"));
    QVERIFY(rig.show({missing}));

    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Import: fehlt.csv"));
    QCOMPARE(rig.rows(), before);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.icon, BoxIcon::Error);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    const QString prefix =
        QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(QDir::toNativeSeparators(missing));
    QVERIFY2(box.text.startsWith(prefix), qPrintable(box.text));
    QVERIFY2(box.text.size() > prefix.size() + 1, qPrintable(box.text)); // the system's reason
    QVERIFY(box.text.endsWith(u'.'));
}

void TestImportWindow::loadKeepsCurrentCellInGrid_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QPoint>("currentAfter");
    QTest::addColumn<QString>("editAfter");

    // A row that is still there keeps the cursor; Edit3 reads the cell's new text.
    QTest::newRow("row kept") << 2 << 3 << QPoint(3, 2) << QStringLiteral("Kurz");
    // A row that dropped out moves the cursor to the last row, which reads it.
    QTest::newRow("row dropped") << 8 << 4 << QPoint(4, 3) << QStringLiteral("Ben");
}

void TestImportWindow::loadKeepsCurrentCellInGrid()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QPoint, currentAfter);
    QFETCH(QString, editAfter);

    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("faulty-row-3.csv")));
    rig.clickCell(row, column);
    QCOMPARE(rig.currentCell(), QPoint(column, row));

    QVERIFY(rig.load(QStringLiteral("short.csv")));
    QCOMPARE(rig.table().rowCount(), 4);
    QCOMPARE(rig.currentCell(), currentAfter);
    QCOMPARE(rig.edit()->text(), editAfter);
}

// ---------------------------------------------------------------------------

void TestImportWindow::faultyCellStopsRun()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("faulty-row-3.csv")));
    rig.clickCell(1, 4);
    const QList<QStringList> before = rig.rows();
    Dialogs::clear();

    rig.click(rig.window->Button1());

    QCOMPARE(ResultColumns(rig.table().row(1)), WorkedExampleResults);
    QCOMPARE(ResultColumns(rig.table().row(2)), WorkedExampleResults);
    QCOMPARE(rig.currentCell(), QPoint(9, 3));
    QCOMPARE(rig.edit()->text(), QStringLiteral("160.5"));
    for (int row = 3; row <= 10; ++row)
        QCOMPARE(rig.table().row(row), before.at(row));
    QCOMPARE(rig.table().row(0), before.at(0));

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.text, FaultyInput);
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    QVERIFY(!box.topLeft);
    QVERIFY(Dialogs::shownFileDialogs().isEmpty());
    QVERIFY(rig.window->isVisible());
    QCOMPARE(rig.window->StringGrid2().rowCount(), 11);
    QCOMPARE(rig.window->StringGrid2().cell(1, 1), QStringLiteral("160,0"));
}

void TestImportWindow::correctionThroughEdit3_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QString>("cellAfter");
    QTest::addColumn<QString>("secondRunBox");

    // Edit3's text goes in unchanged, blanks included.
    QTest::newRow("yes") << BoxAnswer::Yes << QStringLiteral(" 160,5 ") << StoringQuestion;
    QTest::newRow("no") << BoxAnswer::No << QStringLiteral("160.5") << FaultyInput;
}

void TestImportWindow::correctionThroughEdit3()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(QString, cellAfter);
    QFETCH(QString, secondRunBox);

    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("faulty-row-3.csv")));
    rig.click(rig.window->Button1());
    QCOMPARE(rig.currentCell(), QPoint(9, 3));
    Dialogs::clear();

    rig.edit()->setText(QStringLiteral(" 160,5 "));
    Dialogs::setNextAnswer(answer);
    rig.click(rig.window->Button2());

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.text, ApplyQuestion);
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, BoxButtons::YesNo);
    QVERIFY(!box.topLeft);
    QCOMPARE(rig.table().cell(3, 9), cellAfter);
    QCOMPARE(rig.currentCell(), QPoint(9, 3));
    // Nothing is evaluated before "Berechnung".
    QCOMPARE(rig.table().cell(3, 14), u"alt"_s);

    Dialogs::clear();
    Dialogs::setNextAnswer(BoxAnswer::No);
    rig.click(rig.window->Button1());
    QCOMPARE(BoxTexts(), QStringList{secondRunBox});
}

void TestImportWindow::runErrorsGoToErrorReport_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("bodyMassIndexWritten");
    QTest::addColumn<QPoint>("faultyCell");

    QTest::newRow("birth date") << QByteArray("15.03.2016;10:30;m\xe4nnlich;Muster;Max;31.02.2003;A;Judo;;"
                                              "160,0;80,0;50,0")
                                << QStringLiteral(
                                       "Zeile 3, Spalte Geburtsdatum: '31.02.2003' ist kein gültiges Datum.")
                                << true << QPoint(5, 2);
    QTest::newRow("test date") << QByteArray("15.13.2016;10:30;m\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;"
                                             "160,0;80,0;50,0")
                               << QStringLiteral(
                                      "Zeile 3, Spalte Datum: '15.13.2016' ist kein gültiges Datum.")
                               << true << QPoint(0, 2);
    // An unknown sex keeps column 16, which a file without results leaves empty.
    QTest::newRow("growth reserve") << QByteArray(
                                           "15.03.2016;10:30;M\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;"
                                           "160,0;80,0;50,0")
                                    << QStringLiteral(
                                           "Zeile 3, Spalte Wachstumsreserve [cm]: '' ist kein gültiger "
                                           "Gleitkommawert.")
                                    << true << QPoint(16, 2);
    QTest::newRow("standing height zero")
        << QByteArray("15.03.2016;10:30;m\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;0;80,0;50,0")
        << QStringLiteral("Zeile 3, Spalte Körperhöhe stehend [cm]: Gleitkommadivision durch Null.") << false
        << QPoint(9, 2);
}

void TestImportWindow::runErrorsGoToErrorReport()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, report);
    QFETCH(bool, bodyMassIndexWritten);
    QFETCH(QPoint, faultyCell);

    ImportRig rig;
    const QByteArray valid = "15.03.2016;10:30;m\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0";
    const QString file = rig.writeFile(QStringLiteral("fehler.csv"),
                                       "Kopf\r\n" + valid + "\r\n" + line + "\r\n" + valid + "\r\n");
    QVERIFY(rig.show({file}));
    const QList<QStringList> before = rig.rows();
    Dialogs::clear();

    rig.click(rig.window->Button1());

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.icon, BoxIcon::Error);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    QCOMPARE(box.text, report);
    QVERIFY(rig.window->isVisible());
    QCOMPARE(ResultColumns(rig.table().row(1)), WorkedExampleResults);
    QCOMPARE(rig.table().cell(2, 12), bodyMassIndexWritten ? QStringLiteral("   19,5") : QString());
    QCOMPARE(rig.table().row(2).mid(13), before.at(2).mid(13));
    QCOMPARE(rig.table().row(3), before.at(3));
    // The cursor is on the cell the report names, and Edit3 shows its text.
    QCOMPARE(rig.currentCell(), faultyCell);
    QCOMPARE(rig.edit()->text(), rig.table().cell(faultyCell.y(), faultyCell.x()));
}

// The case of a large file: the report names the line of the file, the
// grid's row numbers are those lines, and the cursor stands on the date.
void TestImportWindow::dateErrorDeepInLargeFile()
{
    ImportRig rig;
    const QByteArray valid = "15.03.2016;10:30;m\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0\r\n";
    QByteArray bytes = "Kopf\r\n" + valid.repeated(179999);
    bytes += "12.13.2016;10:30;m\xe4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0\r\n" + valid;
    QVERIFY(rig.show({rig.writeFile(QStringLiteral("gross.csv"), bytes)}));
    QCOMPARE(rig.table().rowCount(), 180002);
    Dialogs::clear();

    rig.click(rig.window->Button1());

    QCOMPARE(BoxTexts(), QStringList{QStringLiteral(
                             "Zeile 180001, Spalte Datum: '12.13.2016' ist kein gültiges Datum.")});
    QCOMPARE(rig.currentCell(), QPoint(0, 180000));
    QCOMPARE(rig.edit()->text(), QStringLiteral("12.13.2016"));
    const QHeaderView* rowNumbers = rig.grid()->verticalHeader();
    QVERIFY(rowNumbers->isVisible());
    QCOMPARE(rig.grid()->model()->headerData(180000, Qt::Vertical).toString(), QStringLiteral("180001"));
    QCOMPARE(rig.grid()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    // The faulty row is scrolled into view, its number beside it.
    const int y = rig.grid()->rowViewportPosition(180000);
    QVERIFY(y >= 0 && y < rig.grid()->viewport()->height());
    QCOMPARE(rowNumbers->logicalIndexAt(y + 1), 180000);
}

// The sample file beside the program, chosen in the dialog that starts in its
// folder: every row is evaluated and the storing question follows.
void TestImportWindow::sampleFileEvaluatesWithoutFault()
{
    ImportRig rig;
    QVERIFY(rig.show({QStringLiteral(TOLVANIX_BIN_DIR "/Beispiel_Import.csv")}));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Import: Beispiel_Import.csv"));
    QCOMPARE(rig.table().rowCount(), 13);
    QCOMPARE(rig.table().cell(1, 3), QStringLiteral("Müller"));
    QCOMPARE(rig.table().cell(9, 4), QStringLiteral("Zoë"));
    Dialogs::clear();

    rig.click(rig.window->Button1());

    QCOMPARE(BoxTexts(), QStringList{StoringQuestion});
    for (int row = 1; row < rig.table().rowCount(); ++row) {
        const QString result = rig.table().cell(row, 17);
        QVERIFY2(result.endsWith(QStringLiteral(" entwickelt")), qPrintable(result));
    }
}

// ---------------------------------------------------------------------------

void TestImportWindow::storingQuestionAtWindowCorner()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("save-input.csv")));
    rig.window->move(40, 30);
    QCoreApplication::processEvents();
    Dialogs::clear();

    rig.click(rig.window->Button1());

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.text, StoringQuestion);
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, BoxButtons::YesNo);
    QVERIFY(box.topLeft);
    QCOMPARE(*box.topLeft, rig.window->frameGeometry().topLeft());
    QCOMPARE(box.answer, BoxAnswer::No);

    // "No": no dialog, no file, the import headers stay.
    QVERIFY(Dialogs::shownFileDialogs().isEmpty());
    QCOMPARE(FilesIn(rig.dir.path()), QStringList{QStringLiteral("save-input.csv")});
    QCOMPARE(rig.table().row(0), data::ImportGridHeaderTexts());
    QVERIFY(rig.window->isVisible());
    const QList<QStringList> afterFirst = rig.rows();
    QCOMPARE(ResultColumns(afterFirst.at(1)), WorkedExampleResults);

    // A second run right away gives the same results and asks again.
    rig.click(rig.window->Button1());
    QCOMPARE(BoxTexts(), (QStringList{StoringQuestion, StoringQuestion}));
    QCOMPARE(rig.rows(), afterFirst);
}

void TestImportWindow::saveStepNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("written");

    const QString none;
    QTest::newRow("new name gets .csv")
        << u"Ergebnis"_s << QStringList{} << BoxAnswer::No << false << u"Ergebnis.csv"_s;
    QTest::newRow("existing exact name, yes")
        << u"Ergebnis.csv"_s << QStringList{u"Ergebnis.csv"_s} << BoxAnswer::Yes << true << u"Ergebnis.csv"_s;
    QTest::newRow("existing exact name, no")
        << u"Ergebnis.csv"_s << QStringList{u"Ergebnis.csv"_s} << BoxAnswer::No << true << none;
    QTest::newRow("appended name exists, yes")
        << u"Ergebnis"_s << QStringList{u"Ergebnis.csv"_s} << BoxAnswer::Yes << true << u"Ergebnis.csv"_s;
    QTest::newRow("appended name exists, no")
        << u"Ergebnis"_s << QStringList{u"Ergebnis.csv"_s} << BoxAnswer::No << true << none;
    QTest::newRow("new name ending in .csv")
        << u"Neu.csv"_s << QStringList{} << BoxAnswer::No << false << u"Neu.csv"_s;
    QTest::newRow("new name ending in .CSV")
        << u"Neu.CSV"_s << QStringList{} << BoxAnswer::No << false << u"Neu.CSV"_s;
    QTest::newRow("new name ending in .csv.txt")
        << u"Neu.csv.txt"_s << QStringList{} << BoxAnswer::No << false << u"Neu.csv.txt.csv"_s;
    QTest::newRow("existing name without suffix")
        << u"Ergebnis"_s << QStringList{u"Ergebnis"_s} << BoxAnswer::Yes << true << u"Ergebnis"_s;
}

void TestImportWindow::saveStepNames()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, existing);
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(QString, written);

    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("save-input.csv")));
    const QByteArray old = "alt\r\n";
    for (const QString& name : existing)
        rig.writeFile(name, old);
    Dialogs::clear();

    Dialogs::setNextAnswer(BoxAnswer::Yes);
    Dialogs::setNextFileName(rig.path(chosen));
    if (asked)
        Dialogs::setNextAnswer(answer);
    rig.click(rig.window->Button1());

    // Confirming a name hides the window, whatever the overwrite question gets.
    QVERIFY(!rig.window->isVisible());
    QCOMPARE(rig.table().row(0), data::TakeOverHeaderTexts());
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    const ui::ShownFileDialog& dialog = Dialogs::shownFileDialogs().first();
    QCOMPARE(dialog.kind, FileDialogKind::Save);
    QCOMPARE(dialog.directory, rig.dir.path());
    QVERIFY(dialog.filter.contains(QStringLiteral("*.csv")));

    QStringList expectedBoxes{StoringQuestion};
    if (asked)
        expectedBoxes.append(OverwriteQuestion);
    QCOMPARE(BoxTexts(), expectedBoxes);
    if (asked) {
        const ui::ShownBox& box = Dialogs::shownBoxes().last();
        QCOMPARE(box.icon, BoxIcon::Information);
        QCOMPARE(box.buttons, BoxButtons::YesNo);
        QVERIFY(!box.topLeft);
    }

    QStringList files = existing;
    files.append(QStringLiteral("save-input.csv"));
    if (!written.isEmpty() && !files.contains(written))
        files.append(written);
    files.sort();
    QCOMPARE(FilesIn(rig.dir.path()), files);
    for (const QString& name : existing) {
        if (name != written)
            QCOMPARE(ReadBytes(rig.path(name)), old);
    }
    if (!written.isEmpty())
        QCOMPARE(ReadBytes(rig.path(written)),
                 ReadBytes(ImportWindowFixture(QStringLiteral("save-expected.csv"))));
}

void TestImportWindow::saveStepTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal"); // empty: the result replaces the file
    QTest::newRow("file 0640 keeps its mode") << u"file"_s << QString();
    QTest::newRow("FIFO")
        << u"fifo"_s
        << u"Das Ziel ist eine FIFO (benannte Pipe) und keine gewöhnliche Datei; es wird nicht "
           u"ersetzt."_s;
}

// The result file goes through the safe replace: an existing file keeps its
// mode, a FIFO is not replaced (and not waited on).
void TestImportWindow::saveStepTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("save-input.csv")));
    const QString file = rig.path(u"Ergebnis.csv"_s);
    if (target == u"fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    } else {
        rig.writeFile(u"Ergebnis.csv"_s, "alt\r\n");
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    }
    Dialogs::clear();
    Dialogs::setNextAnswer(BoxAnswer::Yes); // store
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(BoxAnswer::Yes); // replace
    rig.click(rig.window->Button1());

    struct stat info
    {};
    QVERIFY(::lstat(QFile::encodeName(file).constData(), &info) == 0);
    if (refusal.isEmpty()) {
        QCOMPARE(BoxTexts(), (QStringList{StoringQuestion, OverwriteQuestion}));
        QCOMPARE(int(info.st_mode & 07777), 0640);
        QCOMPARE(ReadBytes(file), ReadBytes(ImportWindowFixture(QStringLiteral("save-expected.csv"))));
    } else {
        QCOMPARE(BoxTexts().size(), 3);
        QCOMPARE(Dialogs::shownBoxes().last().icon, BoxIcon::Error);
        QCOMPARE(BoxTexts().last(), u"Datei \""_s + file + u"\" kann nicht erstellt werden. "_s + refusal);
        QVERIFY(S_ISFIFO(info.st_mode));
    }
    QCOMPARE(
        QDir(rig.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{u"Ergebnis.csv"_s, u"save-input.csv"_s}));
}

void TestImportWindow::cancelledSaveDialogKeepsWindowOpen()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("save-input.csv")));
    Dialogs::clear();
    Dialogs::setNextAnswer(BoxAnswer::Yes);

    rig.click(rig.window->Button1());

    QVERIFY(rig.window->isVisible());
    QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    QCOMPARE(Dialogs::shownFileDialogs().first().kind, FileDialogKind::Save);
    QCOMPARE(BoxTexts(), QStringList{StoringQuestion});
    QCOMPARE(FilesIn(rig.dir.path()), QStringList{QStringLiteral("save-input.csv")});
    QCOMPARE(rig.table().row(0), data::TakeOverHeaderTexts());
}

void TestImportWindow::writeFailureIsReported()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("save-input.csv")));
    rig.writeFile(QStringLiteral("Datei"), "kein Ordner\r\n");
    Dialogs::clear();
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    Dialogs::setNextFileName(rig.path(QStringLiteral("Datei/Ergebnis")));

    rig.click(rig.window->Button1());

    QVERIFY(!rig.window->isVisible());
    QCOMPARE(Dialogs::shownBoxes().size(), 2);
    const ui::ShownBox& box = Dialogs::shownBoxes().last();
    QCOMPARE(box.icon, BoxIcon::Error);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    const QString prefix = QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ")
                               .arg(QDir::toNativeSeparators(rig.path(QStringLiteral("Datei/Ergebnis.csv"))));
    QVERIFY2(box.text.startsWith(prefix), qPrintable(box.text));
    QVERIFY2(box.text.size() > prefix.size() + 1, qPrintable(box.text));
    // The window keeps its content for the next showing.
    QCOMPARE(rig.table().row(0), data::TakeOverHeaderTexts());
    QCOMPARE(ResultColumns(rig.table().row(1)), WorkedExampleResults);
    QCOMPARE(FilesIn(rig.dir.path()),
             (QStringList{QStringLiteral("Datei"), QStringLiteral("save-input.csv")}));
}

void TestImportWindow::savedFileMatchesCli()
{
    const QString cli = QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli");
    QVERIFY2(QFileInfo(cli).isExecutable(), qPrintable(cli));

    ImportRig rig;
    const QString input = rig.copyFixture(QStringLiteral("save-input.csv"));
    QVERIFY(rig.show({input}));
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    Dialogs::setNextFileName(rig.path(QStringLiteral("Fenster")));
    rig.click(rig.window->Button1());
    const QByteArray fromWindow = ReadBytes(rig.path(QStringLiteral("Fenster.csv")));
    QVERIFY(!fromWindow.isEmpty());

    const QString output = rig.path(QStringLiteral("Befehl.csv"));
    QProcess process;
    process.start(cli, {QStringLiteral("batch"), input, QStringLiteral("--output"), output});
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QCOMPARE(ReadBytes(output), fromWindow);
}

// ---------------------------------------------------------------------------

void TestImportWindow::fitToScreenSetsWidths()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("short.csv")));
    const int gridFont = rig.grid()->font().pixelSize();

    rig.click(rig.window->btDbanpassen());
    QTRY_VERIFY(rig.window->isMaximized());

    QCOMPARE(ColumnWidths(rig.grid()),
             (QList<int>{85, 70, 70, 110, 100, 90, 80, 90, 100, 70, 70, 70, 70, 110, 60, 65, 70, 140}));
    QCOMPARE(rig.window->headerRowHeight(), 80);
    QCOMPARE(rig.grid()->rowHeight(1), 24);
    // The controls and fonts follow the monitor.
    QVERIFY(rig.grid()->font().pixelSize() != gridFont);
    QVERIFY(rig.window->panel()->width() != 1249);
}

// A load that takes a while shows its progress off the GUI thread; cancelling
// it leaves the window as it was.
void TestImportWindow::cancelledLoadKeepsCaptionAndGrid()
{
    ImportRig rig;
    QVERIFY(rig.load(QStringLiteral("short.csv")));
    const QString caption = rig.window->windowTitle();
    const QList<QStringList> rows = rig.rows();
    const QString large = rig.writeFile(u"gross.csv"_s, ValidRows(400000));
    rig.window->hide();
    Dialogs::clear();

    ui::BackgroundWork::setDialogDelay(0);
    {
        ProgressCanceller canceller;
        QVERIFY(rig.show({large}));
        QCOMPARE(canceller.label(), u"Die Importdatei wird gelesen …"_s);
    }
    QCOMPARE(rig.window->windowTitle(), caption);
    QCOMPARE(rig.rows(), rows);
    QVERIFY(BoxTexts().isEmpty());

    // Not cancelled, the same file loads.
    rig.window->hide();
    QVERIFY(rig.show({large}));
    ui::BackgroundWork::setDialogDelay(500);
    QCOMPARE(rig.window->windowTitle(), u"Import: gross.csv"_s);
    QCOMPARE(rig.table().rowCount(), 400001);
}

// A cancelled "Berechnung" writes no result and asks nothing; the next one
// runs through.
void TestImportWindow::cancelledRunChangesNothing()
{
    ImportRig rig;
    QVERIFY(rig.show({rig.writeFile(u"gross.csv"_s, ValidRows(300000))}));
    const QList<QStringList> rows = rig.rows();
    Dialogs::clear();

    ui::BackgroundWork::setDialogDelay(0);
    {
        ProgressCanceller canceller;
        rig.click(rig.window->Button1());
        QCOMPARE(canceller.label(), u"Berechnung läuft …"_s);
    }
    ui::BackgroundWork::setDialogDelay(500);
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(rig.rows(), rows);
    QCOMPARE(rig.window->StringGrid2().cell(300000, 0), QString());

    Dialogs::setNextAnswer(BoxAnswer::No);
    rig.click(rig.window->Button1());
    QCOMPARE(BoxTexts(), QStringList{StoringQuestion});
    QCOMPARE(ResultColumns(rig.table().row(300000)), WorkedExampleResults);
    QCOMPARE(ResultColumns(rig.table().row(1)), WorkedExampleResults);
}

// Writing a large result shows its progress off the GUI thread; cancelled,
// it leaves no file behind, an existing file as it was, and reports nothing.
void TestImportWindow::cancelledSaveLeavesTargetAsItWas()
{
    ImportRig rig;
    QVERIFY(rig.show({rig.writeFile(u"gross.csv"_s, ValidRows(300000))}));
    const QByteArray old = "alt\r\n";
    rig.writeFile(u"alt.csv"_s, old);
    const QString saving = u"Die Datei wird gespeichert …"_s;

    ui::BackgroundWork::setDialogDelay(0);
    for (const QString& name : {u"neu"_s, u"alt"_s}) {
        Dialogs::clear();
        Dialogs::setNextAnswer(BoxAnswer::Yes); // store
        Dialogs::setNextFileName(rig.path(name));
        const bool exists = name == u"alt";
        if (exists)
            Dialogs::setNextAnswer(BoxAnswer::Yes); // replace
        {
            ProgressCanceller canceller(saving);
            rig.window->Button1()->click();
            QCOMPARE(canceller.label(), saving);
        }
        const QStringList asked =
            exists ? QStringList{StoringQuestion, OverwriteQuestion} : QStringList{StoringQuestion};
        QCOMPARE(BoxTexts(), asked);
        QCOMPARE(FilesIn(rig.dir.path()), (QStringList{u"alt.csv"_s, u"gross.csv"_s}));
        QCOMPARE(ReadBytes(rig.path(u"alt.csv"_s)), old);
    }
    ui::BackgroundWork::setDialogDelay(500);

    // Not cancelled, the same save writes every row.
    Dialogs::clear();
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    Dialogs::setNextFileName(rig.path(u"neu"_s));
    rig.window->Button1()->click();
    QCOMPARE(BoxTexts(), QStringList{StoringQuestion});
    QCOMPARE(ReadBytes(rig.path(u"neu.csv"_s)).count("\r\n"), 300001);
}

QTEST_MAIN(TestImportWindow)
#include "tst_importwindow.moc"
