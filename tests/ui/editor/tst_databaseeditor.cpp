// The database editor window on real record files: loading and showing, the
// handlers and their messages, the file's bytes after each change, the screen
// fit, records stored while the window is on show, failed rewrites.
#include "ColumnMeasure.h"
#include "ControlChecks.h"
#include "DialogsTestCase.h"
#include "EditorRig.h"
#include "Ink.h"
#include "LockHolder.h"
#include "ProgressCanceller.h"
#include "RecordSurnames.h"
#include "data/records/RecordFile.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ScreenFit.h"
#include "ui/editor/ColumnWidthCache.h"
#include "ui/editor/EditorColumns.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QProcess>
#include <QtTest>

using namespace tolvanix;
using namespace Qt::StringLiterals;
using namespace tolvanix::test;
using ui::BoxAnswer;
using ui::BoxButtons;
using ui::BoxIcon;
using ui::Dialogs;

using tolvanix::test::Surnames;

namespace {

const QByteArray HeaderLine = Bytes(QStringLiteral(
    "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;\"Körperhöhe stehend [cm]\";"
    "\"Körperhöhe sitzend [cm]\";\"Körpermasse [kg]\";\"BMI [kg/m²]\";\"Zeitpunkt max. Wachstumsschub "
    "[Jahre]\";"
    "\"geschätzte Erwachsenenhöhe [cm]\";\"prozentuale Erwachsenenhöhe [%]\";\"Wachstumsreserve "
    "[cm]\";Ergebnis"));

const QByteArray Record1 = Bytes(QStringLiteral(
    "01.03.2024;09:15;männlich;Meyer;Jan;12.05.2010;D/C;Fußball;\"ohne Befund\";\"  160,2\";\"   82,1\";"
    "\"   48,5\";\"   18,9\";\"   14,1\";\"  180,3\";\"   88,9\";\"   20,1\";\"durchschnittlich "
    "entwickelt\""));
const QByteArray Record2 = Bytes(QStringLiteral(
    "02.03.2024;10:40;weiblich;\"van Dijk\";Lena;03.11.2011;D;Schwimmen;\"Knie \"\"links\"\"\";\"  151,0\";"
    "\"   77,4\";\"   41,2\";\"   18,1\";\"   12,0\";\"  166,8\";\"   90,5\";\"   15,8\";\"früh "
    "entwickelt\""));
const QByteArray Record3 = Bytes(QStringLiteral(
    "04.03.2024;14:05;männlich;Schulz;Tom;30.01.2012;ohne;Judo;\"Test; Nachmessung\";\"  142,7\";\"   71,9\";"
    "\"   35,0\";\"   17,2\";\"   14,6\";\"  178,9\";\"   79,8\";\"   36,2\";\"spät entwickelt\""));

// The new-record row as written by "Alle Daten löschen" (and kept so by every
// save that does not change it), and as the program's form writes it after it
// was read back and changed (every empty field is read as a single blank).
const QByteArray EmptyLine = QByteArray(17, ';');
const QByteArray BlankLine = [] {
    QByteArrayList blanks;
    for (int i = 0; i < 18; ++i)
        blanks.append("\" \"");
    return blanks.join(';');
}();

const QString ReadError = QStringLiteral("Fehler beim Lesen der Datei Datenbank_Tolvanix.csv!");
const QString DeleteQuestion = QStringLiteral(
    "Soll der Datensatz wirklich gelöscht werden?\r\nEr wird auch aus der Datenbankdatei gelöscht!");
const QString DeleteAllQuestion = QStringLiteral(
    "Sollen wirklich alle Daten gelöscht werden?\r\nDie Daten werden auch aus der Datenbankdatei gelöscht!");

// three_records.csv: a save writes back every line it does not change.
QList<QByteArray> ThreeRecordsSaved()
{
    return {HeaderLine, Record1, Record2, Record3, EmptyLine};
}

QList<int> FitWidthsOf(const QTableView* grid)
{
    QList<int> widths;
    for (const ui::grid::ColumnWidth& fit : ui::editor::FitColumnWidths) {
        if (fit.column != 1) // column 1 is sized to its content afterwards
            widths.append(grid->columnWidth(fit.column));
    }
    return widths;
}

QList<int> ExpectedFitWidths()
{
    QList<int> widths;
    for (const ui::grid::ColumnWidth& fit : ui::editor::FitColumnWidths) {
        if (fit.column != 1)
            widths.append(fit.width);
    }
    return widths;
}

QList<int> DisplayWidthsOfFitColumns()
{
    QList<int> widths;
    for (const ui::grid::ColumnWidth& fit : ui::editor::FitColumnWidths) {
        if (fit.column != 1)
            widths.append(ui::editor::DisplayColumnWidths[size_t(fit.column)]);
    }
    return widths;
}

// The widths the content sizing must give, measured independently over all rows.
int ExpectedAutoWidth(const EditorRig& rig, int column, int margin)
{
    QFont bold = rig.grid()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return test::MeasureColumnWidth(rig.table, column, margin,
                                    [&](const QString& text) { return metrics.horizontalAdvance(text); });
}

// The fields of a line as written, split at the semicolons outside quotes.
QList<QByteArray> SplitFields(const QByteArray& line)
{
    QList<QByteArray> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted)
            fields.append(QByteArray());
        else
            fields.last().append(c);
    }
    return fields;
}

QColor Pixel(const QImage& image, QPoint at)
{
    return image.pixelColor(at);
}

// Leftmost and rightmost pixel columns inside `cell` that hold dark text.
std::pair<int, int> InkSpan(const QImage& image, const QRect& cell)
{
    const QRect ink = DarkBounds(image, cell.adjusted(1, 1, -1, -1));
    return ink.isValid() ? std::pair(ink.left(), ink.right()) : std::pair(-1, -1);
}

} // namespace

class TestDatabaseEditor : public DialogsTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void creation_loadsTableBeforeFirstShowing();
    void creation_unreadableFile_data();
    void creation_unreadableFile();
    void controls_data();
    void controls();
    void focusOrder();
    void show_appliesDisplayLayout();
    void show_paintsHeaderAndSelection();
    void show_currentCellKeepsTextColourWithoutFocus();
    void show_reloadsFileEveryTime();
    void show_keepsCurrentCellInsideShorterTable();
    void editBox_showsCurrentCellAfterChange_data();
    void editBox_showsCurrentCellAfterChange();
    void selectCell_data();
    void selectCell();
    void grid_refusesTypingAndHeaderRow();
    void changeCell_data();
    void changeCell();
    void changeCell_newRecordRowBecomesRecord();
    void changeCell_centredColumnShowsTextCentred();
    void changeCell_beforeAnySelectionKeepsRecord();
    void changeCell_noRecord();
    void deleteRecord_refused_data();
    void deleteRecord_refused();
    void deleteRecord_middleRow();
    void deleteRecord_onlyRecord();
    void deleteAll_data();
    void deleteAll();
    void screenFit_setsFitWidths();
    void screenFit_undoneBy_data();
    void screenFit_undoneBy();
    void screenFit_measuresAllRowsOnce();
    void storedRecord_appearsWhileShown();
    void otherProgram_storedMeanwhile_data();
    void otherProgram_storedMeanwhile();
    void otherProgram_storedBeforeThisStore();
    void otherProgram_changedTheRecord_data();
    void otherProgram_changedTheRecord();
    void failedRewrite_data();
    void failedRewrite();
    void failedRewrite_nextShowingSavesAgain();
    void failedRewrite_nextShowingFailsAgain();
    void largeFile_cancelledReadKeepsTable();
    void closingWithUnsavedChange_data();
    void closingWithUnsavedChange();
    void lossyRecords_markedAndNamedOnce();
    void lossyRecords_changeAsksFirst_data();
    void lossyRecords_changeAsksFirst();
    void otherProgramsLock_windowsKeepPainting();
};

void TestDatabaseEditor::creation_loadsTableBeforeFirstShowing()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QVERIFY(!rig.editor->isVisible());
    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Bearbeiten"));
    QCOMPARE(rig.editor->palette().color(QPalette::Window), QColor(0, 128, 0));
    QCOMPARE(rig.table.rowCount(), 5);
    QCOMPARE(rig.grid()->model()->rowCount(), 5);
    QCOMPARE(rig.table.cell(0, 0), QStringLiteral("Datum"));
    QCOMPARE(rig.grid()->model()->index(2, 3).data().toString(), QStringLiteral("van Dijk"));
    QCOMPARE(rig.edit()->text(), QStringLiteral("Zelle auswählen"));
    QCOMPARE(rig.currentCell(), QPoint(0, 1));
    QVERIFY(rig.grid()->isRowHidden(0));
    QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(QStringLiteral("three_records.csv"))));
}

void TestDatabaseEditor::creation_unreadableFile_data()
{
    QTest::addColumn<bool>("folderInstead");
    QTest::newRow("missing file") << false;
    QTest::newRow("folder of that name") << true;
}

void TestDatabaseEditor::creation_unreadableFile()
{
    QFETCH(bool, folderInstead);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(data::RecordDatabase::fileName());
    if (folderInstead)
        QVERIFY(QDir().mkdir(path));
    data::RecordTable table;
    data::RecordDatabase database(dir.path(), table);
    ui::DatabaseEditorWindow editor(table, database);

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Error);
    QCOMPARE(Dialogs::shownBoxes()[0].buttons, BoxButtons::Ok);
    QCOMPARE(Dialogs::shownBoxes()[0].text, ReadError);
    QCOMPARE(table.rowCount(), 2);

    // Every showing tries again, and the window is set up all the same.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(BoxTexts(), QStringList({ReadError, ReadError}));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Datenbank: ") + database.filePath());
    QCOMPARE(editor.palette().color(QPalette::Window), QColor(21, 131, 70));
    QCOMPARE(editor.headerRowHeight(), 80);
    QCOMPARE(table.cell(0, 17), QStringLiteral("Ergebnis"));
    QCOMPARE(table.cell(0, 12), QStringLiteral("BMI                                 [kg/m²]"));
    QCOMPARE(QFileInfo(path).isFile(), false);
}

void TestDatabaseEditor::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("zurück") << "Btspeichern" << QRect(17, 12, 97, 28) << "zurück" << 13 << true << false;
    QTest::newRow("edit box") << "Edit1" << QRect(17, 50, 169, 27) << "Zelle auswählen" << 16 << false
                              << true;
    QTest::newRow("change") << "Btbearbeiten" << QRect(202, 49, 169, 29) << "markierte Zelle ändern" << 13
                            << true << false;
    QTest::newRow("delete") << "BtDSloeschen" << QRect(377, 49, 169, 28) << "Datensatz löschen" << 13 << true
                            << false;
    QTest::newRow("delete all") << "Button3" << QRect(552, 49, 169, 28) << "Alle Daten löschen" << 13 << true
                                << false;
    QTest::newRow("fit") << "Button2" << QRect(1096, 0, 120, 25) << "Bildschirm anpassen" << 11 << false
                         << false;
    QTest::newRow("grid") << "SGbearbeiten" << QRect(17, 104, 1181, 576) << QString() << 12 << false << false;
    QTest::newRow("panel") << "PanelBearbeiten" << QRect(5, 5, 1217, 752) << QString() << 11 << false
                           << false;
}

void TestDatabaseEditor::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    EditorRig rig(QStringLiteral("three_records.csv"));
    QCOMPARE(rig.editor->size(), QSize(1228, 762));
    QCOMPARE(rig.editor->font().pixelSize(), 11);
    auto* control = rig.editor->findChild<QWidget*>(name);
    CompareControl(control, geometry, pixelSize, bold, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(control->font().italic(), italic);
}

void TestDatabaseEditor::focusOrder()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.editor.get()));
    QCOMPARE(QApplication::focusWidget(), rig.grid());

    const QStringList expected = {QStringLiteral("BtDSloeschen"), QStringLiteral("Btspeichern"),
                                  QStringLiteral("Btbearbeiten"), QStringLiteral("Edit1"),
                                  QStringLiteral("Button3"),      QStringLiteral("BtVerlauf"),
                                  QStringLiteral("Button2"),      QStringLiteral("SGbearbeiten")};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, expected);
    // Tab moved the focus on; it never moved the grid's current cell.
    QCOMPARE(rig.currentCell(), QPoint(0, 1));
}

void TestDatabaseEditor::show_appliesDisplayLayout()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());

    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Datenbank: ") + rig.database->filePath());
    QCOMPARE(rig.editor->palette().color(QPalette::Window), QColor(21, 131, 70));
    QCOMPARE(rig.editor->headerRowHeight(), 80);
    QCOMPARE(rig.grid()->horizontalHeader()->height(), 80);
    for (int column = 0; column < 18; ++column) {
        QCOMPARE(rig.table.cell(0, column), ui::editor::DisplayHeaderText(column));
        QCOMPARE(rig.grid()->model()->headerData(column, Qt::Horizontal).toString(),
                 ui::editor::DisplayHeaderText(column));
    }
    QCOMPARE(rig.table.cell(0, 11), QStringLiteral("Körper- masse                [kg]"));

    // Columns without content sizing keep the layout's widths; the others fit
    // their widest text (header included, in bold) plus their margin.
    for (int column : {5, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        QCOMPARE(rig.grid()->columnWidth(column), ui::editor::DisplayColumnWidths[size_t(column)]);
    for (const ui::editor::AutoSizeColumn& autoSize : ui::editor::AutoSizeColumns)
        QCOMPARE(rig.grid()->columnWidth(autoSize.column),
                 ExpectedAutoWidth(rig, autoSize.column, autoSize.margin));
    // "durchschnittlich entwickelt" is wider than the layout's 110.
    QVERIFY(rig.grid()->columnWidth(17) > 110);

    // Showing reads the file; it writes nothing.
    QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(QStringLiteral("three_records.csv"))));
}

void TestDatabaseEditor::show_paintsHeaderAndSelection()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    // Drag a range from (3, 1) to (4, 2); the current cell ends at (4, 2).
    QTableView* grid = rig.grid();
    const QModelIndex from = grid->model()->index(1, 3);
    const QModelIndex to = grid->model()->index(2, 4);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(from).center());
    QTest::mouseMove(grid->viewport(), grid->visualRect(to).center());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(to).center());
    QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 4);

    const QImage cells = rig.gridImage();
    const QColor yellow(233, 189, 0);
    for (const QModelIndex& index : {from, to, grid->model()->index(1, 4), grid->model()->index(2, 3)})
        QCOMPARE(Pixel(cells, grid->visualRect(index).bottomLeft() + QPoint(1, -1)), yellow);
    for (const QModelIndex& index : {grid->model()->index(3, 3), grid->model()->index(1, 5)})
        QCOMPARE(Pixel(cells, grid->visualRect(index).bottomLeft() + QPoint(1, -1)), QColor(Qt::white));

    const QImage header = grid->horizontalHeader()->viewport()->grab().toImage();
    const QColor headerColour(230, 242, 202);
    for (int column : {0, 9, 12, 17}) {
        const int left = grid->horizontalHeader()->sectionViewportPosition(column);
        QCOMPARE(Pixel(header, QPoint(left + 1, 78)), headerColour);
    }
    // Header texts are centred: "Anmerkung" leaves as much room left as right.
    const QRect cell(grid->horizontalHeader()->sectionViewportPosition(8), 0, grid->columnWidth(8) - 1, 79);
    const auto [inkLeft, inkRight] = InkSpan(header, cell);
    QVERIFY(inkLeft > cell.left() + 5);
    QVERIFY(qAbs((inkLeft - cell.left()) - (cell.right() - inkRight)) <= 2);
}

void TestDatabaseEditor::show_currentCellKeepsTextColourWithoutFocus()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    rig.edit()->setFocus();
    QVERIFY(!rig.grid()->hasFocus());

    // Yellow behind dark text, also while the edit box has the focus.
    const QRect cell = rig.grid()->visualRect(rig.grid()->model()->index(2, 3));
    const QImage image = rig.gridImage();
    QCOMPARE(Pixel(image, cell.bottomLeft() + QPoint(1, -1)), QColor(233, 189, 0));
    const auto [inkLeft, inkRight] = InkSpan(image, cell);
    QVERIFY(inkLeft >= 0);
    QVERIFY(inkRight > inkLeft);
}

void TestDatabaseEditor::show_reloadsFileEveryTime()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 4);
    QCOMPARE(rig.edit()->text(), QStringLiteral("Lena"));
    rig.button("Btspeichern")->click();
    QVERIFY(!rig.editor->isVisible());

    // Changed behind the window's back: the next showing reads it afresh.
    QFile file(rig.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(HeaderLine + "\r\n" + Record3 + "\r\n" + Record2 + "\r\n" + Record1 + "\r\n" + EmptyLine +
               "\r\n");
    file.close();
    // A change of the table that was never saved is dropped by the reload.
    rig.table.setCell(1, 3, QStringLiteral("Ungespeichert"));

    QVERIFY(rig.show());
    QCOMPARE(rig.table.rowCount(), 5);
    QCOMPARE(rig.grid()->model()->index(1, 3).data().toString(), QStringLiteral("Schulz"));
    QCOMPARE(rig.grid()->model()->index(2, 4).data().toString(), QStringLiteral("Lena"));
    QCOMPARE(rig.table.cell(0, 0), QStringLiteral("Testdatum"));
    // The reload leaves the current cell in its place.
    QCOMPARE(rig.currentCell(), QPoint(4, 2));
    QCOMPARE(rig.edit()->text(), QStringLiteral("Lena"));
    QVERIFY(Dialogs::shownBoxes().isEmpty());
}

// The edit box never keeps a text that the current cell no longer holds, so
// "markierte Zelle ändern" cannot write it into another record.
void TestDatabaseEditor::editBox_showsCurrentCellAfterChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    QTest::newRow("record deleted") << "delete"
                                    << "Schulz";
    QTest::newRow("file changed, window shown again") << "reload"
                                                      << "Neu";
    QTest::newRow("all records deleted") << "delete all"
                                         << "";
}

void TestDatabaseEditor::editBox_showsCurrentCellAfterChange()
{
    QFETCH(QString, change);
    QFETCH(QString, shown);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    QCOMPARE(rig.edit()->text(), QStringLiteral("van Dijk"));

    if (change == u"delete") {
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button("BtDSloeschen")->click();
    } else if (change == u"reload") {
        rig.editor->hide();
        QByteArray bytes = rig.bytes();
        bytes.replace("\"van Dijk\"", "Neu");
        QVERIFY(WriteBytes(rig.filePath(), bytes));
        QVERIFY(rig.show());
    } else {
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button("Button3")->click();
    }
    QCOMPARE(rig.edit()->text(), shown);

    // Pressing "markierte Zelle ändern" now leaves the record as it is.
    if (rig.table.rowCount() > 2) {
        const QStringList record = rig.table.row(2);
        rig.button("Btbearbeiten")->click();
        QCOMPARE(rig.table.row(2), record);
    }
}

void TestDatabaseEditor::show_keepsCurrentCellInsideShorterTable()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(3, 2);
    QCOMPARE(rig.edit()->text(), QStringLiteral("männlich"));
    rig.editor->hide();

    QVERIFY(QFile::remove(rig.filePath()));
    QVERIFY(QFile::copy(EditorFixture(QStringLiteral("one_record.csv")), rig.filePath()));
    QVERIFY(rig.show());
    // Row 3 is gone: the current cell moves to the last row, which empties the edit box.
    QCOMPARE(rig.table.rowCount(), 3);
    QCOMPARE(rig.currentCell(), QPoint(2, 2));
    QCOMPARE(rig.edit()->text(), QString());
}

void TestDatabaseEditor::selectCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("surname with blank") << 2 << 3 << "van Dijk";
    QTest::newRow("number with leading blanks") << 1 << 9 << "  160,2";
    QTest::newRow("remark with quotes") << 2 << 8 << "Knie \"links\"";
    QTest::newRow("result text") << 3 << 17 << "spät entwickelt";
    QTest::newRow("new-record row") << 4 << 0 << "";
}

void TestDatabaseEditor::selectCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());

    rig.clickCell(row, column);
    QCOMPARE(rig.currentCell(), QPoint(column, row));
    QCOMPARE(rig.edit()->text(), expected);

    // Typed-over edit box: a click on the same cell reads the cell again.
    rig.edit()->setText(QStringLiteral("anders"));
    rig.clickCell(row, column);
    QCOMPARE(rig.edit()->text(), expected);
}

void TestDatabaseEditor::grid_refusesTypingAndHeaderRow()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.grid()->setFocus();
    rig.clickCell(1, 3);

    QTest::keyClick(rig.grid(), Qt::Key_Up);
    QCOMPARE(rig.currentCell(), QPoint(3, 1));
    QTest::keyClick(rig.grid(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(rig.currentCell().y(), 1);
    QTest::keyClick(rig.grid(), Qt::Key_Down);
    QCOMPARE(rig.currentCell().y(), 2);
    QCOMPARE(rig.edit()->text(), rig.table.cell(2, rig.currentCell().x()));

    QTest::keyClicks(rig.grid(), QStringLiteral("xyz"));
    QTest::keyClick(rig.grid(), Qt::Key_F2);
    QTest::keyClick(rig.grid(), Qt::Key_Return);
    QVERIFY(rig.grid()->viewport()->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(rig.table.cell(2, rig.currentCell().x()), rig.edit()->text());
    QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(QStringLiteral("three_records.csv"))));
}

void TestDatabaseEditor::changeCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("bare text") << 3 << 3 << "Schulze" << QByteArray("Schulze");
    QTest::newRow("blank in column 12") << 2 << 12 << "17 5" << QByteArray("\"17 5\"");
    QTest::newRow("semicolon and quote") << 1 << 8 << "a;\"b\"" << QByteArray("\"a;\"\"b\"\"\"");
    QTest::newRow("emptied cell") << 1 << 4 << "" << QByteArray("");
}

void TestDatabaseEditor::changeCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QByteArray, field);

    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(row, column);
    rig.edit()->setText(text);
    QTest::mouseClick(rig.button("Btbearbeiten"), Qt::LeftButton);

    QVERIFY2(Dialogs::shownBoxes().isEmpty(), qPrintable(BoxTexts().join(u'|')));
    QCOMPARE(rig.table.cell(row, column), text);
    QCOMPARE(rig.grid()->model()->index(row, column).data().toString(), text);

    QList<QByteArray> expected = ThreeRecordsSaved();
    QList<QByteArray> fields = SplitFields(expected[row]);
    fields[column] = field;
    expected[row] = fields.join(';');
    QCOMPARE(rig.lines(), expected);
    QVERIFY(rig.bytes().endsWith("\r\n"));
}

void TestDatabaseEditor::changeCell_newRecordRowBecomesRecord()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(4, 0);
    rig.edit()->setText(QStringLiteral("05.03.2024"));
    QTest::mouseClick(rig.button("Btbearbeiten"), Qt::LeftButton);

    // Not refused: the row keeps the text and an empty new-record row follows.
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(rig.table.rowCount(), 6);
    QCOMPARE(rig.table.cell(4, 0), QStringLiteral("05.03.2024"));
    QList<QByteArray> expected = ThreeRecordsSaved();
    QList<QByteArray> fields = SplitFields(BlankLine);
    fields[0] = "05.03.2024";
    expected[4] = fields.join(';');
    expected.append(EmptyLine);
    QCOMPARE(rig.lines(), expected);

    // An assessment stored next lands behind it instead of overwriting it.
    QStringList record = rig.table.row(1);
    record[3] = QStringLiteral("Neumann");
    rig.table.appendRow();
    rig.table.setRow(rig.table.rowCount() - 2, record);
    QVERIFY(!rig.database->save());
    QCOMPARE(rig.table.cell(4, 0), QStringLiteral("05.03.2024"));
    QCOMPARE(rig.table.cell(5, 3), QStringLiteral("Neumann"));
    QCOMPARE(rig.lines().size(), 7);
}

void TestDatabaseEditor::changeCell_centredColumnShowsTextCentred()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 12);
    rig.edit()->setText(QStringLiteral("17 5"));
    rig.button("Btbearbeiten")->click();
    // The same text in a left-aligned column, for comparison.
    rig.clickCell(3, 3);
    rig.edit()->setText(QStringLiteral("17 5"));
    rig.button("Btbearbeiten")->click();
    rig.clickCell(1, 0);
    rig.settle();

    const QImage image = rig.gridImage();
    const QRect centred = rig.grid()->visualRect(rig.grid()->model()->index(2, 12));
    const auto [left, right] = InkSpan(image, centred);
    QVERIFY(left > 0);
    const int roomLeft = left - centred.left();
    const int roomRight = centred.right() - right;
    QVERIFY2(qAbs(roomLeft - roomRight) <= 2,
             qPrintable(QStringLiteral("%1 / %2").arg(roomLeft).arg(roomRight)));
    QVERIFY(roomLeft > 10);

    const QRect plain = rig.grid()->visualRect(rig.grid()->model()->index(3, 3));
    const int plainLeft = InkSpan(image, plain).first - plain.left();
    QVERIFY2(plainLeft <= 4, qPrintable(QString::number(plainLeft)));
}

void TestDatabaseEditor::changeCell_beforeAnySelectionKeepsRecord()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QCOMPARE(rig.edit()->text(), QStringLiteral("Zelle auswählen"));
    QVERIFY(rig.show());
    // Showing reads the current cell, so the initial hint never lands in a record.
    QCOMPARE(rig.edit()->text(), QStringLiteral("01.03.2024"));
    rig.button("Btbearbeiten")->click();

    QCOMPARE(rig.table.cell(1, 0), QStringLiteral("01.03.2024"));
    QCOMPARE(rig.lines(), ThreeRecordsSaved());
}

void TestDatabaseEditor::changeCell_noRecord()
{
    EditorRig rig(QStringLiteral("header_only.csv"));
    QVERIFY(rig.show());
    rig.edit()->setText(QStringLiteral("etwas"));
    rig.button("Btbearbeiten")->click();

    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Information);
    QCOMPARE(Dialogs::shownBoxes()[0].buttons, BoxButtons::Ok);
    QCOMPARE(Dialogs::shownBoxes()[0].text,
             QStringLiteral("In diese Zeile können keine Daten eingefügt werden"));
    QCOMPARE(rig.table.cell(1, 0), QStringLiteral(" "));
    QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(QStringLiteral("header_only.csv"))));
}

void TestDatabaseEditor::deleteRecord_refused_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("row");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("no record") << "header_only.csv" << 1 << BoxAnswer::Yes
                               << QStringList{QStringLiteral("Es ist kein Datensatz vorhanden.")};
    QTest::newRow("new-record row") << "three_records.csv" << 4 << BoxAnswer::Yes
                                    << QStringList{
                                           QStringLiteral("Die letzte Zeile kann nicht gelöscht werden.")};
    QTest::newRow("answered No") << "three_records.csv" << 2 << BoxAnswer::No << QStringList{DeleteQuestion};
    QTest::newRow("box closed") << "three_records.csv" << 2 << BoxAnswer::Closed
                                << QStringList{DeleteQuestion};
}

void TestDatabaseEditor::deleteRecord_refused()
{
    QFETCH(QString, fixture);
    QFETCH(int, row);
    QFETCH(BoxAnswer, answer);
    QFETCH(QStringList, boxes);

    EditorRig rig(fixture);
    QVERIFY(rig.show());
    const int rows = rig.table.rowCount();
    rig.clickCell(row, 2);
    Dialogs::setNextAnswer(answer);
    rig.button("BtDSloeschen")->click();

    QCOMPARE(BoxTexts(), boxes);
    const ui::ShownBox& box = Dialogs::shownBoxes().constFirst();
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, boxes.first() == DeleteQuestion ? BoxButtons::YesNo : BoxButtons::Ok);
    QCOMPARE(rig.table.rowCount(), rows);
    QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(fixture)));
}

void TestDatabaseEditor::deleteRecord_middleRow()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    QCOMPARE(rig.edit()->text(), QStringLiteral("van Dijk"));
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    rig.button("BtDSloeschen")->click();

    QCOMPARE(BoxTexts(), QStringList{DeleteQuestion});
    QCOMPARE(Dialogs::shownBoxes()[0].buttons, BoxButtons::YesNo);
    QCOMPARE(rig.table.rowCount(), 4);
    QCOMPARE(rig.grid()->model()->rowCount(), 4);
    QCOMPARE(rig.grid()->model()->index(2, 3).data().toString(), QStringLiteral("Schulz"));
    QCOMPARE(rig.grid()->model()->index(3, 0).data().toString(), QStringLiteral(" "));
    QCOMPARE(rig.lines(), QList<QByteArray>({HeaderLine, Record1, Record3, EmptyLine}));
    // The current cell keeps its place and the edit box shows the record that moved up.
    QCOMPARE(rig.currentCell(), QPoint(3, 2));
    QCOMPARE(rig.edit()->text(), QStringLiteral("Schulz"));
    QCOMPARE(rig.table.cell(0, 5), QStringLiteral("Geburts- datum"));
}

void TestDatabaseEditor::deleteRecord_onlyRecord()
{
    EditorRig rig(QStringLiteral("one_record.csv"));
    QVERIFY(rig.show());
    rig.clickCell(1, 0);
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    rig.button("BtDSloeschen")->click();

    QCOMPARE(rig.table.rowCount(), 2);
    QCOMPARE(rig.grid()->model()->rowCount(), 2);
    QCOMPARE(rig.lines(), QList<QByteArray>({HeaderLine, EmptyLine}));

    // Now there is nothing left to delete.
    Dialogs::clear();
    rig.button("BtDSloeschen")->click();
    QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Es ist kein Datensatz vorhanden.")});
}

void TestDatabaseEditor::deleteAll_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::newRow("Yes") << BoxAnswer::Yes;
    QTest::newRow("No") << BoxAnswer::No;
}

void TestDatabaseEditor::deleteAll()
{
    QFETCH(BoxAnswer, answer);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(3, 5);
    Dialogs::setNextAnswer(answer);
    rig.button("Button3")->click();

    QCOMPARE(BoxTexts(), QStringList{DeleteAllQuestion});
    QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Information);
    QCOMPARE(Dialogs::shownBoxes()[0].buttons, BoxButtons::YesNo);
    if (answer == BoxAnswer::Yes) {
        QCOMPARE(rig.bytes(), HeaderLine + "\r\n" + EmptyLine + "\r\n");
        QCOMPARE(rig.table.rowCount(), 2);
        QCOMPARE(rig.grid()->model()->rowCount(), 2);
        QVERIFY(!rig.editor->isVisible());
        QCOMPARE(rig.currentCell(), QPoint(5, 1));
    } else {
        QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(QStringLiteral("three_records.csv"))));
        QCOMPARE(rig.table.rowCount(), 5);
        QVERIFY(rig.editor->isVisible());
    }
}

void TestDatabaseEditor::screenFit_setsFitWidths()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    const int gridFont = rig.grid()->font().pixelSize();
    rig.button("Button2")->click();
    rig.settle();

    QVERIFY(rig.editor->isMaximized());
    QVERIFY(rig.grid()->font().pixelSize() != gridFont);
    QCOMPARE(FitWidthsOf(rig.grid()), ExpectedFitWidths());
    // Column 1 got 70 and is sized to its content again, in the new font.
    QCOMPARE(rig.grid()->columnWidth(1), ExpectedAutoWidth(rig, 1, 15));
    QCOMPARE(rig.grid()->columnWidth(0), ExpectedAutoWidth(rig, 0, 5));
    QCOMPARE(rig.editor->headerRowHeight(), ui::ScaleByMulDiv(80, rig.grid()->font().pixelSize(), 12));
    QCOMPARE(rig.bytes(), ReadBytes(EditorFixture(QStringLiteral("three_records.csv"))));
}

void TestDatabaseEditor::screenFit_undoneBy_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("next showing") << "show";
    QTest::newRow("cell change") << "change";
    QTest::newRow("deletion") << "delete";
}

void TestDatabaseEditor::screenFit_undoneBy()
{
    QFETCH(QString, action);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.button("Button2")->click();
    rig.settle();
    QCOMPARE(FitWidthsOf(rig.grid()), ExpectedFitWidths());

    if (action == QLatin1String("show")) {
        rig.button("Btspeichern")->click();
        QVERIFY(rig.show());
    } else if (action == QLatin1String("change")) {
        rig.clickCell(1, 3);
        rig.button("Btbearbeiten")->click();
    } else {
        rig.clickCell(1, 3);
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button("BtDSloeschen")->click();
    }
    rig.settle();
    // The display widths again, grown with the enlarged font.
    const int fontSize = rig.grid()->font().pixelSize();
    QVERIFY(fontSize > 12);
    QList<int> expected = DisplayWidthsOfFitColumns();
    for (int& width : expected)
        width = ui::ScaleByMulDiv(width, fontSize, 12);
    QCOMPARE(FitWidthsOf(rig.grid()), expected);
    QCOMPARE(rig.editor->headerRowHeight(), ui::ScaleByMulDiv(80, fontSize, 12));
    // No number is cut in the larger font.
    const QFontMetrics metrics(rig.grid()->font());
    for (int column = 9; column <= 16; ++column) {
        for (int row = 1; row < rig.table.rowCount(); ++row) {
            const int needed = metrics.horizontalAdvance(rig.table.cell(row, column)) + 4;
            QVERIFY2(needed <= rig.grid()->columnWidth(column),
                     qPrintable(QStringLiteral("column %1: %2 > %3")
                                    .arg(column)
                                    .arg(needed)
                                    .arg(rig.grid()->columnWidth(column))));
        }
    }
    // The screen fit itself (window size and fonts) stays.
    QVERIFY(rig.editor->isMaximized());
}

void TestDatabaseEditor::screenFit_measuresAllRowsOnce()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    const int before = rig.editor->columnWidths()->fullMeasureCount();
    rig.button("Button2")->click(); // two scalings, two new fonts
    rig.settle();
    QCOMPARE(rig.editor->columnWidths()->fullMeasureCount(), before + 1);

    // Changing, storing and deleting adjust the widths without measuring every row.
    rig.clickCell(1, 3);
    rig.edit()->setText(QStringLiteral("Ein sehr viel längerer Nachname"));
    rig.button("Btbearbeiten")->click();
    rig.settle();
    QCOMPARE(rig.grid()->columnWidth(3), ExpectedAutoWidth(rig, 3, 5));
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    rig.button("BtDSloeschen")->click();
    rig.settle();
    QCOMPARE(rig.grid()->columnWidth(3), ExpectedAutoWidth(rig, 3, 5));
    QCOMPARE(rig.editor->columnWidths()->fullMeasureCount(), before + 1);
}

void TestDatabaseEditor::storedRecord_appearsWhileShown()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    // Enough records that the end of the table lies outside the visible rows.
    for (int i = 0; i < 60; ++i) {
        rig.table.appendRow();
        rig.table.setRow(rig.table.rowCount() - 2, rig.table.row(1 + i % 3));
    }
    QVERIFY(!rig.database->save());
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    QCOMPARE(rig.edit()->text(), QStringLiteral("van Dijk"));
    const int rows = rig.table.rowCount();

    // What the evaluation run does when the user confirms storing.
    QStringList record = rig.table.row(3);
    record[3] = QStringLiteral("Neumann");
    QVERIFY(!rig.database->store(record).error);
    rig.settle();

    QCOMPARE(rig.grid()->model()->rowCount(), rows + 1);
    QCOMPARE(rig.grid()->model()->index(rows - 1, 3).data().toString(), QStringLiteral("Neumann"));
    QCOMPARE(rig.currentCell(), QPoint(3, rows));
    QCOMPARE(rig.edit()->text(), QString());
    const QRect visible = rig.grid()->viewport()->rect();
    QVERIFY(visible.contains(rig.grid()->visualRect(rig.grid()->model()->index(rows - 1, 3))));
    QVERIFY(visible.intersects(rig.grid()->visualRect(rig.grid()->model()->index(rows, 3))));
    const QList<QByteArray> lines = rig.lines();
    QCOMPARE(lines.size(), rows + 1);
    QVERIFY(lines[rows - 1].contains(";Neumann;"));
    QCOMPARE(lines.last(), EmptyLine);
}

namespace {

// tolvanix-cli records add, a second program storing into the same file.
bool StoreFromOtherProgram(const QString& file, const QString& surname)
{
    QProcess other;
    other.start(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"), {QStringLiteral("records"),
                                                                   QStringLiteral("add"),
                                                                   file,
                                                                   QStringLiteral("--name"),
                                                                   surname,
                                                                   QStringLiteral("--first-name"),
                                                                   QStringLiteral("Eva"),
                                                                   QStringLiteral("--sport"),
                                                                   QStringLiteral("Rudern"),
                                                                   QStringLiteral("--sex"),
                                                                   QStringLiteral("weiblich"),
                                                                   QStringLiteral("--birth"),
                                                                   QStringLiteral("15.03.2003"),
                                                                   QStringLiteral("--test"),
                                                                   QStringLiteral("15.03.2016"),
                                                                   QStringLiteral("--mass"),
                                                                   QStringLiteral("50,0"),
                                                                   QStringLiteral("--sitting"),
                                                                   QStringLiteral("80,0"),
                                                                   QStringLiteral("--standing"),
                                                                   QStringLiteral("160,0")});
    return other.waitForFinished(30000) && other.exitCode() == 0;
}

const QString ConflictMessage = QStringLiteral(
    "Der Datensatz wurde inzwischen von einem anderen Programm geändert oder gelöscht. Ihre Änderung wurde "
    "deshalb nicht gespeichert.\n\nDie Tabelle zeigt jetzt den aktuellen Inhalt der Datei "
    "Datenbank_Tolvanix.csv; ein eingegebener Text steht weiter im Eingabefeld.");

} // namespace

void TestDatabaseEditor::otherProgram_storedMeanwhile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("surnames"); // the records afterwards, in file and grid
    QTest::newRow("cell change") << "change" << QString(u"Meyer Neu Schulz Fremd"_s).split(u' ');
    QTest::newRow("deletion") << "delete" << QString(u"Meyer Schulz Fremd"_s).split(u' ');
    QTest::newRow("delete all") << "delete all" << QStringList{u"Fremd"_s};
}

// Another program stores a record after the editor loaded the file: the
// editor's change is made on the file as it is, the other record survives,
// and the grid shows it.
void TestDatabaseEditor::otherProgram_storedMeanwhile()
{
    QFETCH(QString, action);
    QFETCH(QStringList, surnames);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    QVERIFY(StoreFromOtherProgram(rig.filePath(), QStringLiteral("Fremd")));

    if (action == QLatin1String("change")) {
        rig.edit()->setText(QStringLiteral("Neu"));
        rig.button("Btbearbeiten")->click();
    } else {
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button(action == QLatin1String("delete") ? "BtDSloeschen" : "Button3")->click();
    }
    rig.settle();

    data::RecordTable file;
    QVERIFY(!data::LoadRecordTableFromFile(rig.filePath(), file));
    QCOMPARE(Surnames(file), surnames);
    QCOMPARE(Surnames(rig.table), surnames);
    if (action == QLatin1String("delete all")) {
        QCOMPARE(
            BoxTexts(),
            (QStringList{DeleteAllQuestion,
                         QStringLiteral("Ein Datensatz, den ein anderes Programm inzwischen gespeichert hat, "
                                        "wurde nicht gelöscht.")}));
        QVERIFY(!rig.editor->isVisible());
    } else {
        QCOMPARE(rig.edit()->text(), rig.table.cell(2, 3));
        QCOMPARE(rig.table.cell(0, 5), QStringLiteral("Geburts- datum")); // display headers stay
    }
}

// The evaluation run stores while the window is on show, after another
// program stored: both records appear, and the new-record row stays current
// with an empty edit box.
void TestDatabaseEditor::otherProgram_storedBeforeThisStore()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(4, 3);
    QCOMPARE(rig.edit()->text(), QString());
    QVERIFY(StoreFromOtherProgram(rig.filePath(), QStringLiteral("Fremd")));

    QStringList record = rig.table.row(1);
    record[3] = QStringLiteral("Neumann");
    const data::RecordDatabase::SaveResult saved = rig.database->store(record);
    QVERIFY(!saved.error);
    QVERIFY(!saved.conflict);
    rig.settle();

    QCOMPARE(Surnames(rig.table),
             (QStringList{u"Meyer"_s, u"van Dijk"_s, u"Schulz"_s, u"Fremd"_s, u"Neumann"_s}));
    QCOMPARE(rig.currentCell(), QPoint(3, 6));
    QCOMPARE(rig.edit()->text(), QString());
}

void TestDatabaseEditor::otherProgram_changedTheRecord_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("cell change") << "change";
    QTest::newRow("deletion") << "delete";
    QTest::newRow("delete all") << "delete all";
}

// A program that does not lock (a spreadsheet) changed the very record the
// editor changes: nothing is written, the grid shows the file as it is now,
// and the typed text stays in the edit box.
void TestDatabaseEditor::otherProgram_changedTheRecord()
{
    QFETCH(QString, action);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    QByteArray changed = rig.bytes();
    changed.replace("\"Knie \"\"links\"\"\"", "\"Knie rechts\"");
    QVERIFY(WriteBytes(rig.filePath(), changed));

    rig.edit()->setText(QStringLiteral("Neu"));
    if (action == QLatin1String("change")) {
        rig.button("Btbearbeiten")->click();
    } else {
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button(action == QLatin1String("delete") ? "BtDSloeschen" : "Button3")->click();
    }
    rig.settle();

    QCOMPARE(BoxTexts().constLast(), ConflictMessage);
    QCOMPARE(Dialogs::shownBoxes().constLast().icon, BoxIcon::Information);
    QCOMPARE(rig.bytes(), changed);
    QCOMPARE(Surnames(rig.table), (QStringList{u"Meyer"_s, u"van Dijk"_s, u"Schulz"_s}));
    QCOMPARE(rig.grid()->model()->index(2, 8).data().toString(), QStringLiteral("Knie rechts"));
    QCOMPARE(rig.edit()->text(), QStringLiteral("Neu"));
    QVERIFY(!rig.database->hasUnsavedChanges());
    QVERIFY(rig.editor->isVisible());
    QCOMPARE(rig.table.cell(0, 5), QStringLiteral("Geburts- datum"));
}

void TestDatabaseEditor::failedRewrite_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("cell change") << "change";
    QTest::newRow("deletion") << "delete";
    QTest::newRow("delete all") << "delete all";
}

namespace {

// The file's place taken by a folder: nothing can be written there.
bool BlockFile(const EditorRig& rig)
{
    return QFile::remove(rig.filePath()) && QDir().mkdir(rig.filePath());
}

} // namespace

void TestDatabaseEditor::failedRewrite()
{
    QFETCH(QString, action);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.button("Button2")->click();
    rig.settle();
    rig.clickCell(2, 3);
    QVERIFY(BlockFile(rig));

    if (action == QLatin1String("change")) {
        rig.edit()->setText(QStringLiteral("Neu"));
        rig.button("Btbearbeiten")->click();
    } else if (action == QLatin1String("delete")) {
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button("BtDSloeschen")->click();
    } else {
        Dialogs::setNextAnswer(BoxAnswer::Yes);
        rig.button("Button3")->click();
    }
    rig.settle();

    // The default error report: error icon, the fault's text with a full stop.
    const ui::ShownBox& report = Dialogs::shownBoxes().constLast();
    QCOMPARE(report.icon, BoxIcon::Error);
    QCOMPARE(report.buttons, BoxButtons::Ok);
    QVERIFY2(report.text.startsWith(QStringLiteral("Datei \"") + QDir::toNativeSeparators(rig.filePath())),
             qPrintable(report.text));
    QVERIFY(report.text.contains(QStringLiteral("kann nicht erstellt werden")));
    // The reason ends in a letter, so the report adds one full stop.
    QVERIFY2(report.text.endsWith(u'.') && report.text.at(report.text.size() - 2).isLetter(),
             qPrintable(report.text));
    QVERIFY(rig.database->hasUnsavedChanges());
    QVERIFY(QFileInfo(rig.filePath()).isDir());

    // The grid keeps the change; the handler stopped before the layout.
    if (action == QLatin1String("change")) {
        QCOMPARE(rig.grid()->model()->index(2, 3).data().toString(), QStringLiteral("Neu"));
    } else if (action == QLatin1String("delete")) {
        QCOMPARE(rig.grid()->model()->rowCount(), 4);
        QCOMPARE(rig.grid()->model()->index(2, 3).data().toString(), QStringLiteral("Schulz"));
    } else {
        QCOMPARE(rig.grid()->model()->rowCount(), 2);
    }
    QCOMPARE(FitWidthsOf(rig.grid()), ExpectedFitWidths());
    QVERIFY(rig.editor->isVisible());
}

void TestDatabaseEditor::failedRewrite_nextShowingSavesAgain()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(2, 3);
    QVERIFY(BlockFile(rig));
    rig.edit()->setText(QStringLiteral("Neu"));
    rig.button("Btbearbeiten")->click();
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    // Hidden while the change waits (as when a store of the main window failed).
    rig.editor->hide();

    // The obstacle is gone: showing writes the kept change before it reads.
    QVERIFY(QDir().rmdir(rig.filePath()));
    Dialogs::clear();
    QVERIFY(rig.show());
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QVERIFY(!rig.database->hasUnsavedChanges());
    QList<QByteArray> expected = ThreeRecordsSaved();
    expected[2].replace("\"van Dijk\"", "Neu");
    QCOMPARE(rig.lines(), expected);
    QCOMPARE(rig.grid()->model()->index(2, 3).data().toString(), QStringLiteral("Neu"));
}

void TestDatabaseEditor::failedRewrite_nextShowingFailsAgain()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    rig.clickCell(3, 1);
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    QVERIFY(BlockFile(rig));
    rig.button("BtDSloeschen")->click();
    rig.editor->hide();
    Dialogs::clear();

    QVERIFY(rig.show());
    // Told once, and the table is neither reloaded nor dropped.
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ui::ShownBox& box = Dialogs::shownBoxes()[0];
    QCOMPARE(box.icon, BoxIcon::Error);
    QVERIFY2(box.text.contains(QStringLiteral("nicht gespeichert")), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("bleiben in der Tabelle erhalten")));
    QVERIFY(rig.database->hasUnsavedChanges());
    QCOMPARE(rig.table.rowCount(), 4);
    QCOMPARE(rig.grid()->model()->index(3, 3).data().toString(), QStringLiteral(" "));
    QCOMPARE(rig.grid()->model()->index(2, 3).data().toString(), QStringLiteral("van Dijk"));
    QCOMPARE(rig.editor->windowTitle(), QStringLiteral("Datenbank: ") + rig.database->filePath());
    QCOMPARE(rig.table.cell(0, 0), QStringLiteral("Testdatum"));
}

// A large record file is read off the GUI thread with a progress dialog; a
// cancelled read leaves the table as it was, and the next showing reads it.
void TestDatabaseEditor::largeFile_cancelledReadKeepsTable()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    const QList<QStringList> before = {rig.table.row(1), rig.table.row(2), rig.table.row(3)};
    rig.editor->hide();
    const QList<QByteArray> lines = rig.lines();
    QByteArray large = lines[0] + "\r\n";
    for (int i = 0; i < 100000; ++i)
        large += lines[1 + i % 3] + "\r\n";
    large += lines.last() + "\r\n";
    QVERIFY(large.size() > (8 << 20));
    QVERIFY(WriteBytes(rig.filePath(), large));

    ui::BackgroundWork::setDialogDelay(0);
    {
        ProgressCanceller canceller;
        QVERIFY(rig.show());
        QCOMPARE(canceller.label(), u"Die Datenbank wird gelesen …"_s);
    }
    ui::BackgroundWork::setDialogDelay(500);
    QCOMPARE(rig.table.rowCount(), 5);
    QCOMPARE((QList<QStringList>{rig.table.row(1), rig.table.row(2), rig.table.row(3)}), before);
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(rig.bytes(), large);

    rig.editor->hide();
    QVERIFY(rig.show());
    QCOMPARE(rig.table.rowCount(), 100002);
    QCOMPARE(rig.table.row(100000), before[0]);
}

void TestDatabaseEditor::closingWithUnsavedChange_data()
{
    QTest::addColumn<QString>("how"); // "zurück" or the window's close box
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("roomAgain"); // the obstacle gone before the answer
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("fileHolds"); // the surname in the record's line afterwards
    for (const QString& how : {u"zurück"_s, u"close box"_s}) {
        const QByteArray name = how.toUtf8();
        QTest::addRow("%s, Speichern", name.constData())
            << how << int(BoxAnswer::Save) << true << true << u"Neu"_s;
        QTest::addRow("%s, Speichern fails again", name.constData())
            << how << int(BoxAnswer::Save) << false << false << QString();
        QTest::addRow("%s, Verwerfen", name.constData())
            << how << int(BoxAnswer::Discard) << true << true << u"\"van Dijk\""_s;
        QTest::addRow("%s, Abbrechen", name.constData())
            << how << int(BoxAnswer::Cancel) << true << false << u"\"van Dijk\""_s;
    }
}

// A change that could not be saved is never dropped without a question:
// closing asks "Speichern", "Verwerfen" or "Abbrechen".
void TestDatabaseEditor::closingWithUnsavedChange()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, roomAgain);
    QFETCH(bool, closes);
    QFETCH(QString, fileHolds);
    EditorRig rig(QStringLiteral("three_records.csv"));
    QVERIFY(rig.show());
    const QByteArray before = rig.bytes();
    rig.clickCell(2, 3);
    QVERIFY(BlockFile(rig));
    rig.edit()->setText(QStringLiteral("Neu"));
    rig.button("Btbearbeiten")->click();
    QVERIFY(rig.database->hasUnsavedChanges());
    if (roomAgain) {
        QVERIFY(QDir().rmdir(rig.filePath()));
        QVERIFY(WriteBytes(rig.filePath(), before));
    }
    Dialogs::clear();
    Dialogs::setNextAnswer(BoxAnswer(answer));
    if (how == u"zurück")
        rig.button("Btspeichern")->click();
    else
        rig.editor->close();

    const ui::ShownBox& question = Dialogs::shownBoxes().value(0);
    QCOMPARE(question.buttons, BoxButtons::SaveDiscardCancel);
    QCOMPARE(question.text,
             u"Die letzten Änderungen an der Datenbank sind noch nicht gespeichert; beim Schließen "
             u"gingen sie verloren.\n\nSollen sie jetzt gespeichert werden?"_s);
    QCOMPARE(rig.editor->isVisible(), !closes);
    if (!roomAgain) {
        // Told why, and the change still waits.
        QCOMPARE(Dialogs::shownBoxes().size(), 2);
        QCOMPARE(Dialogs::shownBoxes()[1].icon, BoxIcon::Error);
        QVERIFY(rig.database->hasUnsavedChanges());
        return;
    }
    QCOMPARE(rig.database->hasUnsavedChanges(), answer == int(BoxAnswer::Cancel));
    QCOMPARE(rig.lines().value(2).split(';').value(3), fileHolds.toLatin1());
}

namespace {

// three_records.csv with a spreadsheet's line between Meyer and van Dijk:
// "von Berg" and "Ski alpin" without quotes make 20 fields.
const QByteArray SpreadsheetLine = Bytes(QStringLiteral(
    "03.03.2024;11:00;weiblich;von Berg;Vera;01.02.2011;D;Ski alpin;;150,0;75,0;40,0;17,8;12,5;168,0;89,3;"
    "18,0;durchschnittlich entwickelt"));

QByteArray WithSpreadsheetLine()
{
    return HeaderLine + "\r\n" + Record1 + "\r\n" + SpreadsheetLine + "\r\n" + Record2 + "\r\n" + Record3 +
           "\r\n" + EmptyLine + "\r\n";
}

const QString LossyLoadText =
    u"In der Datei Datenbank_Tolvanix.csv lässt sich 1 Zeile nicht als 18 Felder lesen:\nZeile 3: die Felder "
    u"19 bis 21 („18,0“, „durchschnittlich“, „entwickelt“)\n\nDie Tabelle zeigt sie rot hinterlegt. Beim "
    u"Speichern bleiben "
    u"sie in der Datei unverändert, solange ihr Datensatz nicht geändert oder gelöscht wird."_s;

} // namespace

// A line that holds more than the grid shows is named when the file is
// loaded (once, not again at every showing) and its cells are marked.
void TestDatabaseEditor::lossyRecords_markedAndNamedOnce()
{
    EditorRig rig(QString{});
    QVERIFY(WriteBytes(rig.filePath(), WithSpreadsheetLine()));
    Dialogs::clear(); // the missing file at the window's creation
    QVERIFY(rig.show());
    QCOMPARE(BoxTexts(), QStringList{LossyLoadText});
    QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Information);
    rig.clickCell(1, 0);
    rig.settle();
    const QImage image = rig.gridImage();
    const auto background = [&](int row) {
        const QRect cell = rig.grid()->visualRect(rig.grid()->model()->index(row, 4));
        return image.pixelColor(cell.right() - 3, cell.bottom() - 3);
    };
    QCOMPARE(background(2), ui::editor::LossyRecordColour());
    QCOMPARE(background(3), QColor(Qt::white));

    rig.editor->hide();
    Dialogs::clear();
    QVERIFY(rig.show());
    QVERIFY(Dialogs::shownBoxes().isEmpty());
    QCOMPARE(rig.bytes(), WithSpreadsheetLine());
}

void TestDatabaseEditor::lossyRecords_changeAsksFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::newRow("change, no") << u"change"_s << int(BoxAnswer::No);
    QTest::newRow("change, yes") << u"change"_s << int(BoxAnswer::Yes);
    QTest::newRow("delete, no") << u"delete"_s << int(BoxAnswer::No);
    QTest::newRow("delete, yes") << u"delete"_s << int(BoxAnswer::Yes);
}

// Changing or deleting such a record asks first, naming what would be lost;
// the other lines stay as they were either way.
void TestDatabaseEditor::lossyRecords_changeAsksFirst()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    EditorRig rig(QString{});
    QVERIFY(WriteBytes(rig.filePath(), WithSpreadsheetLine()));
    QVERIFY(rig.show());
    Dialogs::clear();
    rig.clickCell(2, 3);
    Dialogs::setNextAnswer(BoxAnswer(answer));
    const QString lost =
        u"Zeile 3 der Datei enthält mehr, als die Tabelle zeigt: die Felder 19 bis 21 („18,0“, "
        u"„durchschnittlich“, „entwickelt“)."_s;
    QByteArray expected = WithSpreadsheetLine();
    if (action == u"change") {
        rig.edit()->setText(QStringLiteral("Berg"));
        rig.button("Btbearbeiten")->click();
        QCOMPARE(BoxTexts().value(0),
                 lost + u" Wird der Datensatz geändert, schreibt das Programm die Zeile neu, "
                        u"und das geht verloren.\n\nSoll der Datensatz trotzdem geändert "
                        u"werden?"_s);
        expected.replace(SpreadsheetLine,
                         "03.03.2024;11:00;weiblich;Berg;Berg;Vera;01.02.2011;D;Ski;alpin;\" \";"
                         "150,0;75,0;40,0;17,8;12,5;168,0;89,3");
    } else {
        rig.button("BtDSloeschen")->click();
        QCOMPARE(BoxTexts().value(0), DeleteQuestion + u"\r\n\r\n"_s + lost +
                                          u" Das geht mit dem Datensatz "
                                          u"verloren."_s);
        expected.replace(QByteArray(SpreadsheetLine + "\r\n"), QByteArray());
    }
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    QCOMPARE(rig.bytes(), answer == int(BoxAnswer::Yes) ? expected : WithSpreadsheetLine());
}

// While another program holds the lock, a store from the main window waits;
// meanwhile the windows keep painting (their timers run) under a busy pointer.
void TestDatabaseEditor::otherProgramsLock_windowsKeepPainting()
{
    EditorRig rig(QStringLiteral("three_records.csv"));
    rig.database->setLockWait(&ui::BackgroundWork::lockWait());
    rig.database->setLockTimeout(400);
    QVERIFY(rig.show());
    const QByteArray before = rig.bytes();
    tolvanix::test::LockHolder holder(rig.filePath() + u".lock"_s);
    QVERIFY(holder.locked());

    int ticks = 0;
    std::optional<Qt::CursorShape> pointer;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (QGuiApplication::overrideCursor())
            pointer = QGuiApplication::overrideCursor()->shape();
    });
    timer.start(20);
    QStringList record = rig.table.row(1);
    const data::RecordDatabase::SaveResult waited = rig.database->store(record);
    timer.stop();
    QVERIFY(waited.error);
    QCOMPARE(waited.error->kind, data::FileError::Kind::Locked);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(pointer == Qt::WaitCursor);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(rig.bytes(), before);

    holder.kill();
    QVERIFY(!rig.database->save());
    QCOMPARE(rig.lines().size(), 6);
}

int main(int argc, char* argv[])
{
    // A monitor larger than the window, so that the screen fit enlarges the fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVANIX_FIXTURES_DIR "/screens/1920x1080.json");
    QApplication app(argc, argv);
    TestDatabaseEditor test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_databaseeditor.moc"
