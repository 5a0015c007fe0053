// A test day in the import window: the Messtag choice, the squad's grid,
// the keys from the first to the last cell, the take-over into the record
// file (all or none, duplicates skipped, slips named and marked, faults
// blocking), athletes added with the picker and removed, the grid saved as an
// import file, and the lines of the measuring sheet.
#include "DialogsTestCase.h"
#include "TestFiles.h"
#include "data/import/ImportFile.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "drawing/MeasuringSheet.h"
#include "ui/common/AthletePicker.h"
#include "ui/import/ImportGridView.h"
#include "ui/import/ImportWindow.h"
#include "ui/import/MeasuringDayWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix;
using ui::BoxAnswer;
using ui::Dialogs;
namespace Column = data::RecordColumn;

namespace {

QStringList Record(const QString& testDate, const QString& surname, const QString& firstName,
                   const QString& birth, const QString& sex, const QString& squad, const QString& standing,
                   const QString& sitting, const QString& mass)
{
    QStringList cells(data::ColumnCount);
    cells[Column::TestDate] = testDate;
    cells[Column::TestTime] = u"09:30"_s;
    cells[Column::Sex] = sex;
    cells[Column::Surname] = surname;
    cells[Column::FirstName] = firstName;
    cells[Column::BirthDate] = birth;
    cells[Column::Squad] = squad;
    cells[Column::Sport] = u"Fußball"_s;
    cells[Column::StandingHeight] = standing;
    cells[Column::SittingHeight] = sitting;
    cells[Column::BodyMass] = mass;
    return cells;
}

const QList<QStringList> kRecords{
    Record(u"14.09.2026"_s, u"Müller"_s, u"Jonas"_s, u"12.03.2011"_s, u"männlich"_s, u"C"_s, u"153,0"_s,
           u"78,0"_s, u"40,1"_s),
    Record(u"14.09.2026"_s, u"Weiß"_s, u"Anna"_s, u"01.02.2012"_s, u"weiblich"_s, u"C"_s, u"145,0"_s,
           u"74,0"_s, u"35,0"_s),
    Record(u"14.09.2026"_s, u"Adler"_s, u"Tom"_s, u"05.05.2011"_s, u"männlich"_s, u"C"_s, u"150,0"_s,
           u"77,0"_s, u"38,0"_s),
    Record(u"14.09.2026"_s, u"Bauer"_s, u"Ben"_s, u"06.06.2010"_s, u"männlich"_s, u"B"_s, u"158,0"_s,
           u"81,0"_s, u"45,0"_s),
};

// An import window over a record file of four athletes, three in squad C.
struct DayRig
{
    QTemporaryDir folder;
    data::RecordTable records;
    std::unique_ptr<data::RecordDatabase> database;
    std::unique_ptr<ui::ImportWindow> window;

    DayRig()
    {
        data::RecordTable start;
        start.assign(QList<QStringList>{start.row(0)} + kRecords + QList<QStringList>{{}});
        data::SaveRecordTableToFile(start, QDir(folder.path()).filePath(data::RecordDatabase::fileName()));
        database = std::make_unique<data::RecordDatabase>(folder.path(), records);
        database->load();
        window = std::make_unique<ui::ImportWindow>(nullptr, database.get());
        window->setToday([] { return QDate(2026, 12, 14); });
    }
    // The squad's day, the window shown.
    bool startDay(const QString& squad = u"C"_s)
    {
        window->startMeasuringDay(squad, QDate(2026, 12, 14), QTime(9, 30));
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    data::ImportTable& grid() const { return window->importTable(); }
    QLineEdit* edit() const { return window->Edit3(); }
    QPoint current() const
    {
        const QModelIndex index = window->SGImport()->currentIndex();
        return {index.column(), index.row()};
    }
    // Typed into the correction field, Return after each value.
    void type(const QStringList& values) const
    {
        for (const QString& value : values) {
            QTest::keyClicks(edit(), value);
            QTest::keyClick(edit(), Qt::Key_Return);
        }
    }
    QString file() const { return database->filePath(); }
    int recordsInFile() const
    {
        data::RecordTable table;
        data::LoadRecordTableFromFile(file(), table);
        return table.recordCount();
    }
    // "Berechnung" (no file), then "In Datenbank übernehmen" with `answers`.
    void evaluateAndTakeOver(const QList<BoxAnswer>& answers) const
    {
        Dialogs::setNextAnswer(BoxAnswer::No);
        window->Button1()->click();
        for (const BoxAnswer answer : answers)
            Dialogs::setNextAnswer(answer);
        window->BtUebernehmen()->click();
    }
    const QSet<QPoint>& marked() const
    {
        return static_cast<ui::import::ImportGridView*>(window->SGImport())->markedCells();
    }
};

} // namespace

class TestMeasuringDay : public test::DialogsTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void choiceOfTheDay();
    void squadFillsTheGrid();
    void keysFromFirstToLastCellAndTakeOver();
    void slipsAndDuplicatesAskedOnce();
    void faultBlocksEverything();
    void changedGridNeedsANewRun();
    void athletesAddedAndRemoved();
    void savedAsImportFile();
    void measuringSheetLines();
};

void TestMeasuringDay::choiceOfTheDay()
{
    DayRig rig;
    ui::MeasuringDayWindow choice(rig.records);
    choice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&choice));
    QStringList squads;
    for (int i = 0; i < choice.CBoxKader()->count(); ++i)
        squads.append(choice.CBoxKader()->itemText(i));
    QCOMPARE(squads, (QStringList{u"ohne"_s, u"A"_s, u"B"_s, u"C"_s, u"D/C"_s, u"D"_s}));
    QCOMPARE(choice.DateTimePickerDate()->date(), QDate::currentDate());
    choice.CBoxKader()->setCurrentText(u"C"_s);
    QCOMPARE(choice.LabelAnzahl()->text(), u"3 Sportler im Kader C"_s);
    choice.DateTimePickerDate()->setDate(QDate(2026, 12, 14));
    choice.DateTimePickerTime()->setTime(QTime(9, 30));
    QSignalSpy chosen(&choice, &ui::MeasuringDayWindow::chosen);
    QTest::keyClick(choice.CBoxKader(), Qt::Key_Return); // the default button
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0], (QVariantList{u"C"_s, QDate(2026, 12, 14), QTime(9, 30)}));
    QVERIFY(!choice.isVisible());
}

// One row per athlete of the squad, by name, from the latest record; no file dialog.
void TestMeasuringDay::squadFillsTheGrid()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    QVERIFY(Dialogs::shownFileDialogs().isEmpty());
    QCOMPARE(rig.window->windowTitle(), u"Import: Messtag C – 14.12.2026 09:30"_s);
    QCOMPARE(rig.grid().rowCount(), 4);
    QCOMPARE(rig.grid().row(1),
             (QStringList{u"14.12.2026"_s, u"09:30"_s, u"männlich"_s, u"Adler"_s, u"Tom"_s, u"05.05.2011"_s,
                          u"C"_s, u"Fußball"_s, QString(), QString(), QString(), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString()}));
    QCOMPARE(rig.grid().cell(2, Column::Surname), u"Müller"_s);
    QCOMPARE(rig.grid().cell(3, Column::Surname), u"Weiß"_s);
    QCOMPARE(rig.current(), QPoint(Column::StandingHeight, 1));
    QTRY_COMPARE(QApplication::focusWidget(), rig.edit());
    QCOMPARE(rig.window->LabelZuletzt()->text(), u"zuletzt am 14.09.2026: 150,0 / 77,0 / 38,0"_s);

    // A squad without athletes: one empty row and a hint.
    rig.window->startMeasuringDay(u"D"_s, QDate(2026, 12, 14), QTime(9, 30));
    QCOMPARE(rig.grid().rowCount(), 2);
    QCOMPARE(rig.window->LabelZuletzt()->text(),
             u"Im Kader D ist noch kein Sportler gespeichert; „Sportler hinzufügen …“ trägt einen ein."_s);
}

void TestMeasuringDay::keysFromFirstToLastCellAndTakeOver()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    rig.type({u"151,0"_s, u"77,5"_s, u"39,0"_s});
    QCOMPARE(rig.current(), QPoint(Column::StandingHeight, 2));
    QCOMPARE(rig.window->LabelZuletzt()->text(), u"zuletzt am 14.09.2026: 153,0 / 78,0 / 40,1"_s);
    rig.type({u"154,0"_s, u"78,5"_s, u"41,0"_s, u"146,0"_s, u"74,5"_s, u"36,0"_s});
    QCOMPARE(rig.grid().row(1).mid(Column::StandingHeight, 3),
             (QStringList{u"151,0"_s, u"77,5"_s, u"39,0"_s}));
    QCOMPARE(rig.grid().row(3).mid(Column::StandingHeight, 3),
             (QStringList{u"146,0"_s, u"74,5"_s, u"36,0"_s}));
    QTRY_COMPARE(QApplication::focusWidget(), rig.window->Button1()); // "Berechnung" next

    QVERIFY(!rig.window->BtUebernehmen()->isEnabled());
    rig.evaluateAndTakeOver({BoxAnswer::Yes});
    QCOMPARE(test::BoxTexts(),
             (QStringList{u"Soll der Datensatz übernommen und gespeichert werden?"_s,
                          u"3 Messungen von 3 Sportlern werden in Datenbank_Tolvanix.csv übernommen."_s}));
    QCOMPARE(rig.recordsInFile(), 7);
    QCOMPARE(rig.records.recordCount(), 7);
    const QStringList adler = rig.records.row(5);
    QCOMPARE(adler.mid(0, 12),
             (QStringList{u"14.12.2026"_s, u"09:30"_s, u"männlich"_s, u"Adler"_s, u"Tom"_s, u"05.05.2011"_s,
                          u"C"_s, u"Fußball"_s, QString(), u"151,0"_s, u"77,5"_s, u"39,0"_s}));
    QVERIFY(!adler[Column::ResultText].isEmpty());
    QVERIFY(!rig.window->BtUebernehmen()->isEnabled());
    QCOMPARE(rig.window->LabelZuletzt()->text(), u"3 Messungen in Datenbank_Tolvanix.csv gespeichert."_s);
}

// The one question names what is skipped and every slip; the slip's cell is marked.
void TestMeasuringDay::slipsAndDuplicatesAskedOnce()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    rig.type({u"151,0"_s, u"77,5"_s, u"39,0"_s, u"151,2"_s, u"78,0"_s, u"40,1"_s, u"146,0"_s, u"74,5"_s,
              u"36,0"_s});
    // Anna's September measurement once more.
    QStringList again = kRecords[1];
    rig.grid().setRowCount(5);
    rig.grid().setRow(4, again);
    rig.evaluateAndTakeOver({BoxAnswer::No});
    QCOMPARE(
        test::BoxTexts().last(),
        u"3 Messungen von 3 Sportlern werden in Datenbank_Tolvanix.csv übernommen. 1 ist bereits gespeichert "
        u"und wird übersprungen (Zeile 5).\n\nAuffällige Werte:\nZeile 3: Körperhöhe stehend 151,2 cm – am "
        u"14.09.2026 waren es 153,0 cm (1,8 cm weniger).\n\nTrotzdem übernehmen?"_s);
    QCOMPARE(Dialogs::shownBoxes().last().buttons, ui::BoxButtons::YesNoDefaultNo);
    QCOMPARE(rig.marked(), (QSet<QPoint>{QPoint(Column::StandingHeight, 2)}));
    QCOMPARE(rig.recordsInFile(), 4);

    Dialogs::setNextAnswer(BoxAnswer::Yes);
    rig.window->BtUebernehmen()->click();
    QCOMPARE(rig.recordsInFile(), 7);
}

void TestMeasuringDay::faultBlocksEverything()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    rig.type({u"151,0"_s, u"77,5"_s, u"39,0"_s, u"154,0"_s, u"78,5"_s, u"41,0"_s, u"146,0"_s, u"74,5"_s,
              u"36,0"_s});
    rig.grid().setCell(3, Column::Squad, u"U12"_s);
    const QByteArray before = test::ReadBytes(rig.file());
    rig.evaluateAndTakeOver({});
    QCOMPARE(test::BoxTexts().last(), u"Es wurde nichts übernommen. Bitte diese Zeilen bearbeiten:\n\nZeile "
                                      u"4: Kader „U12“ gehört nicht zu den "
                                      u"Kadern der Organisation (ohne, A, B, C, D/C, D)."_s);
    QCOMPARE(Dialogs::shownBoxes().last().icon, ui::BoxIcon::Warning);
    QCOMPARE(rig.current(), QPoint(Column::Squad, 3));
    QCOMPARE(rig.marked(), (QSet<QPoint>{QPoint(Column::Squad, 3)}));
    QCOMPARE(test::ReadBytes(rig.file()), before);
}

void TestMeasuringDay::changedGridNeedsANewRun()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    rig.type({u"151,0"_s, u"77,5"_s, u"39,0"_s, u"154,0"_s, u"78,5"_s, u"41,0"_s, u"146,0"_s, u"74,5"_s,
              u"36,0"_s});
    Dialogs::setNextAnswer(BoxAnswer::No);
    rig.window->Button1()->click();
    QVERIFY(rig.window->BtUebernehmen()->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), rig.window->BtUebernehmen());
    rig.grid().setCell(1, Column::BodyMass, u"39,5"_s);
    QVERIFY(!rig.window->BtUebernehmen()->isEnabled());
}

void TestMeasuringDay::athletesAddedAndRemoved()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    QLineEdit* add = rig.window->EditSportler();
    add->setFocus();
    QTest::keyClicks(add, u"bau"_s);
    QTRY_VERIFY(rig.window->athletePicker()->offersShown());
    auto* offers = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    QVERIFY(offers);
    QTest::keyClick(offers, Qt::Key_Down);
    QTest::keyClick(offers, Qt::Key_Return);
    QCOMPARE(rig.grid().rowCount(), 5);
    // Bauer joins the day's squad, date and time.
    QCOMPARE(rig.grid().row(4).mid(0, 8), (QStringList{u"14.12.2026"_s, u"09:30"_s, u"männlich"_s, u"Bauer"_s,
                                                       u"Ben"_s, u"06.06.2010"_s, u"C"_s, u"Fußball"_s}));
    QCOMPARE(rig.current(), QPoint(Column::StandingHeight, 4));
    QTRY_COMPARE(QApplication::focusWidget(), rig.edit());
    QCOMPARE(add->text(), QString());

    // A name the record file does not know: a row with it, the first name next.
    QTest::keyClicks(add, u"Neu, Nina"_s);
    QTest::keyClick(add, Qt::Key_Return);
    QCOMPARE(rig.grid().rowCount(), 6);
    QCOMPARE(rig.grid().row(5).mid(0, 7),
             (QStringList{u"14.12.2026"_s, u"09:30"_s, QString(), u"Neu"_s, u"Nina"_s, QString(), u"C"_s}));
    QCOMPARE(rig.current(), QPoint(Column::BirthDate, 5));

    rig.window->SGImport()->setCurrentIndex(rig.window->SGImport()->model()->index(2, 0));
    Dialogs::setNextAnswer(BoxAnswer::No);
    rig.window->removeCurrentRow();
    QCOMPARE(rig.grid().rowCount(), 6);
    Dialogs::setNextAnswer(BoxAnswer::Yes);
    rig.window->removeCurrentRow();
    QCOMPARE(test::BoxTexts(), (QStringList{u"Soll die Zeile 3 (Müller, Jonas) entfernt werden?"_s,
                                            u"Soll die Zeile 3 (Müller, Jonas) entfernt werden?"_s}));
    QCOMPARE(rig.grid().rowCount(), 5);
    QCOMPARE(rig.grid().cell(2, Column::Surname), u"Weiß"_s);
}

// To be filled in elsewhere: the file reads back as the grid.
void TestMeasuringDay::savedAsImportFile()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    rig.type({u"151,0"_s});
    const QString target = QDir(rig.folder.path()).filePath(u"Messtag_C"_s);
    Dialogs::setNextFileName(target);
    rig.window->saveAsImportFile();
    QVERIFY(rig.window->isVisible());
    data::ImportTable read;
    QVERIFY(!data::LoadImportFile(target + u".csv"_s, read));
    QCOMPARE(read.rowCount(), rig.grid().rowCount());
    for (int row = 1; row < read.rowCount(); ++row) {
        // An empty cell comes back as the import file's blank.
        QStringList cells = rig.grid().row(row);
        for (QString& cell : cells)
            cell = cell.isEmpty() ? u" "_s : cell;
        QCOMPARE(read.row(row), cells);
    }
}

void TestMeasuringDay::measuringSheetLines()
{
    DayRig rig;
    QVERIFY(rig.startDay());
    // Another first name is another athlete: nothing earlier to print.
    rig.grid().setCell(1, Column::FirstName, u"Tom Luca"_s);
    const ui::MeasuringSheet sheet = rig.window->measuringSheet();
    QCOMPARE(sheet.title(), u"Messtag C – 14.12.2026 09:30"_s);
    QCOMPARE(sheet.lines().size(), 3);
    const ui::MeasuringSheetLine& adler = sheet.lines()[0];
    QCOMPARE(adler.name, u"Adler, Tom Luca"_s);
    QCOMPARE(adler.previousDate, QString());
    const ui::MeasuringSheetLine& mueller = sheet.lines()[1];
    QCOMPARE(mueller.name, u"Müller, Jonas"_s);
    QCOMPARE(mueller.birthDate, u"12.03.2011"_s);
    QCOMPARE(mueller.previousDate, u"14.09.2026"_s);
    QCOMPARE((QStringList{mueller.previous[0], mueller.previous[1], mueller.previous[2]}),
             (QStringList{u"153,0"_s, u"78,0"_s, u"40,1"_s}));
}

QTEST_MAIN(TestMeasuringDay)
#include "tst_measuringday.moc"
