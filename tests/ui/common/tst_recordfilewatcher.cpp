// The record file changed by a real second process (tolvanix-cli records
// add): the program's windows show the new record within a moment; its own
// saves are not read again; a reload waits while the user has typed into the
// editor's edit box, and what was typed is not lost.
#include "RecordSurnames.h"
#include "TestFiles.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "ui/AppWindows.h"
#include "ui/common/Dialogs.h"
#include "ui/common/RecordFileWatcher.h"
#include "ui/editor/DatabaseEditorWindow.h"
#include "ui/mainform/MainWindow.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix;

using tolvanix::test::Surnames;

namespace {

const QByteArray kEmptyFile =
    "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;\"K\xF6rperh\xF6he stehend "
    "[cm]\";"
    "\"K\xF6rperh\xF6he sitzend [cm]\";\"K\xF6rpermasse [kg]\";\"BMI [kg/m\xB2]\";\"Zeitpunkt max. "
    "Wachstumsschub "
    "[Jahre]\";\"gesch\xE4tzte Erwachsenenh\xF6he [cm]\";\"prozentuale Erwachsenenh\xF6he [%]\";"
    "\"Wachstumsreserve [cm]\";Ergebnis\r\n;;;;;;;;;;;;;;;;;\r\n";

// tolvanix-cli records add, a program of its own, stores an athlete.
bool AddElsewhere(const QString& file, const QString& surname)
{
    QProcess cli;
    cli.start(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"),
              {u"records"_s,    u"add"_s,        file,
               u"--name"_s,     surname,         u"--first-name"_s,
               u"Max"_s,        u"--sport"_s,    u"Judo"_s,
               u"--sex"_s,      u"männlich"_s,   u"--birth"_s,
               u"15.03.2003"_s, u"--test"_s,     u"15.03.2016 10:30"_s,
               u"--mass"_s,     u"50,0"_s,       u"--sitting"_s,
               u"80,0"_s,       u"--standing"_s, u"160,0"_s});
    return cli.waitForFinished(30000) && cli.exitCode() == 0;
}

} // namespace

class TestRecordFileWatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::Dialogs::setTestMode(true); }
    void init() { ui::Dialogs::clear(); }
    void anotherProgramsRecordAppears();
    void ownSaveIsNotReadAgain();
    void waitsWhileTheUserEdits();
    void typedCellTextOfTheEditorIsKept();
};

void TestRecordFileWatcher::anotherProgramsRecordAppears()
{
    QTemporaryDir dir;
    QVERIFY(test::WriteBytes(dir.filePath(data::RecordDatabase::fileName()), kEmptyFile));
    data::RecordTable table;
    data::RecordDatabase database(dir.path(), table);
    QVERIFY(!database.load());
    ui::RecordFileWatcher watcher(database);
    QSignalSpy reloaded(&watcher, &ui::RecordFileWatcher::reloaded);
    QVERIFY(AddElsewhere(database.filePath(), u"Fremd"_s));
    QTRY_COMPARE_WITH_TIMEOUT(Surnames(table), QStringList{u"Fremd"_s}, 3000);
    QCOMPARE(reloaded.size(), 1);
    // The file is watched on after it was replaced.
    QVERIFY(AddElsewhere(database.filePath(), u"Noch"_s));
    QTRY_COMPARE_WITH_TIMEOUT(Surnames(table), (QStringList{u"Fremd"_s, u"Noch"_s}), 3000);
}

void TestRecordFileWatcher::ownSaveIsNotReadAgain()
{
    QTemporaryDir dir;
    QVERIFY(test::WriteBytes(dir.filePath(data::RecordDatabase::fileName()), kEmptyFile));
    data::RecordTable table;
    data::RecordDatabase database(dir.path(), table);
    QVERIFY(!database.load());
    ui::RecordFileWatcher watcher(database);
    QSignalSpy reloaded(&watcher, &ui::RecordFileWatcher::reloaded);
    QSignalSpy reset(&table, &data::TextTable::resetDone);
    QStringList record(data::ColumnCount);
    record[data::RecordColumn::Surname] = u"Selbst"_s;
    QVERIFY(!database.store(record).error);
    QTest::qWait(ui::RecordFileWatcher::DelayMs * 4);
    QCOMPARE(reloaded.size(), 0);
    QCOMPARE(reset.size(), 0);
}

void TestRecordFileWatcher::waitsWhileTheUserEdits()
{
    QTemporaryDir dir;
    QVERIFY(test::WriteBytes(dir.filePath(data::RecordDatabase::fileName()), kEmptyFile));
    data::RecordTable table;
    data::RecordDatabase database(dir.path(), table);
    QVERIFY(!database.load());
    ui::RecordFileWatcher watcher(database);
    bool editing = true;
    watcher.addEditingCheck([&editing] { return editing; });
    QVERIFY(AddElsewhere(database.filePath(), u"Fremd"_s));
    QTest::qWait(ui::RecordFileWatcher::DelayMs * 4);
    QCOMPARE(Surnames(table), QStringList());
    editing = false;
    QTRY_COMPARE_WITH_TIMEOUT(Surnames(table), QStringList{u"Fremd"_s}, 3000);
}

// The program's windows: the editor's typed text waits; the change it makes
// then goes onto the file as another program left it.
void TestRecordFileWatcher::typedCellTextOfTheEditorIsKept()
{
    QTemporaryDir dir;
    QVERIFY(test::WriteBytes(dir.filePath(data::RecordDatabase::fileName()), kEmptyFile));
    QVERIFY(AddElsewhere(dir.filePath(data::RecordDatabase::fileName()), u"Erster"_s));
    ui::AppWindows windows(dir.path());
    auto* editor = windows.mainWindow().findChild<ui::DatabaseEditorWindow*>();
    QVERIFY(editor);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QCOMPARE(Surnames(windows.recordTable()), QStringList{u"Erster"_s});

    // The remark of "Erster", a new text typed.
    editor->SGbearbeiten()->setCurrentIndex(
        editor->SGbearbeiten()->model()->index(1, data::RecordColumn::Remark));
    editor->Edit1()->selectAll();
    QTest::keyClicks(editor->Edit1(), u"Knie"_s);
    QVERIFY(editor->hasTypedCellText());
    QVERIFY(AddElsewhere(windows.recordDatabase().filePath(), u"Fremd"_s));
    QTest::qWait(ui::RecordFileWatcher::DelayMs * 4);
    QCOMPARE(Surnames(windows.recordTable()), QStringList{u"Erster"_s});
    QCOMPARE(editor->Edit1()->text(), u"Knie"_s);

    editor->findChild<QPushButton*>(u"Btbearbeiten"_s)->click();
    QCOMPARE(Surnames(windows.recordTable()), (QStringList{u"Erster"_s, u"Fremd"_s}));
    QVERIFY(AddElsewhere(windows.recordDatabase().filePath(), u"Dritter"_s));
    QTRY_COMPARE_WITH_TIMEOUT(Surnames(windows.recordTable()),
                              (QStringList{u"Erster"_s, u"Fremd"_s, u"Dritter"_s}), 3000);
    // The editor's own header texts stay.
    QCOMPARE(windows.recordTable().cell(0, data::RecordColumn::TestDate), u"Testdatum"_s);
    QCOMPARE(windows.recordTable().cell(1, data::RecordColumn::Remark), u"Knie"_s);
    QVERIFY(!editor->hasTypedCellText());
}

QTEST_MAIN(TestRecordFileWatcher)
#include "tst_recordfilewatcher.moc"
