// The whole program in one process: the windows created by AppWindows working
// together as the user meets them (evaluation, printout, editor, import).
#include "TestFiles.h"
#include "data/records/ProgramFiles.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "drawing/PrintoutSheet.h"
#include "ui/AppWindows.h"
#include "ui/common/Dialogs.h"
#include "ui/editor/DatabaseEditorWindow.h"
#include "ui/import/ImportWindow.h"
#include "ui/mainform/MainWindow.h"
#include "ui/report/PrinterChoiceWindow.h"
#include "ui/report/PrintoutWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvanix::ui;
using namespace Qt::StringLiterals;

namespace {

template <typename T> T* Find(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

template <typename T> T* Window(AppWindows& windows)
{
    for (QWidget* window : windows.windows()) {
        if (auto* typed = qobject_cast<T*>(window))
            return typed;
    }
    qFatal("window missing");
    return nullptr;
}

// Enters an athlete and presses "Auswertung"; storing is answered with `store`.
void Evaluate(MainWindow& main, int sex, const QString& standing, bool store)
{
    Find<QAction>(&main, u"ffnen1"_s)->trigger();
    Find<QLineEdit>(&main, u"editName"_s)->setText(u"Muster"_s);
    Find<QLineEdit>(&main, u"editVorname"_s)->setText(u"Max"_s);
    Find<QLineEdit>(&main, u"EditSport"_s)->setText(u"Handball"_s);
    Find<QLineEdit>(&main, u"EditMasse"_s)->setText(u"50,0"_s);
    Find<QLineEdit>(&main, u"EditHoSi"_s)->setText(u"80,0"_s);
    Find<QLineEdit>(&main, u"EditHoSt"_s)->setText(standing);
    Find<QComboBox>(&main, u"CBoxGeschlecht"_s)->setCurrentIndex(sex);
    Find<QDateTimeEdit>(&main, u"DateTimePickerGeb"_s)->setDate(QDate(2003, 3, 15));
    Find<QDateTimeEdit>(&main, u"DateTimePickerDate"_s)
        ->setDateTime(QDateTime(QDate(2016, 3, 15), QTime(10, 30)));
    Dialogs::setNextAnswer(store ? BoxAnswer::Yes : BoxAnswer::No);
    Find<QPushButton>(&main, u"BtAuswertung"_s)->click();
}

QString Value(const QString& label, const QString& text, const QString& unit)
{
    return label + text + unit;
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { tolvanix::data::SetProgramNames(); }

    void init()
    {
        Dialogs::setTestMode(true);
        Dialogs::clear();
    }

    void printoutShowsTheCurrentAssessment()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        windows.start();
        MainWindow& main = windows.mainWindow();
        auto* sheet = Window<PrintoutWindow>(windows);
        auto* printer = Window<PrinterChoiceWindow>(windows);

        Evaluate(main, 0, u"160,0"_s, false);
        Find<QPushButton>(&main, u"BtPDF"_s)->click();
        QVERIFY(sheet->isVisible());
        QVERIFY(printer->isVisible());
        const QString phvLabel = u"maximalen Wachstumsschubes:                "_s;
        QCOMPARE(sheet->sheet().text(u"Label21"_s), Value(phvLabel, u"  14,02"_s, u" Jahre "_s));
        QCOMPARE(sheet->sheet().text(u"Label10"_s), u"Reifegrad: durchschnittlich entwickelt"_s);

        // A second assessment while the sheet is still open: the next press
        // shows the new results, not the old ones.
        Evaluate(main, 1, u"160,0"_s, false);
        Find<QPushButton>(&main, u"BtPDF"_s)->click();
        QCOMPARE(sheet->sheet().text(u"Label3"_s), u"Geschlecht: weiblich"_s);
        QCOMPARE(sheet->sheet().text(u"Label21"_s),
                 Value(phvLabel, Find<QLineEdit>(&main, u"EditWaSchub"_s)->text(), u" Jahre "_s));
        QVERIFY(sheet->sheet().text(u"Label21"_s) != Value(phvLabel, u"  14,02"_s, u" Jahre "_s));
    }

    void recordStoredWhileTheEditorIsOpen()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_FIXTURES_DIR "/editor/one_record.csv"),
                            QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s)));
        QFile(QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        AppWindows windows(folder.path());
        windows.start();
        MainWindow& main = windows.mainWindow();
        auto* editor = Window<DatabaseEditorWindow>(windows);
        QCOMPARE(windows.recordTable().rowCount(), 3);

        Find<QPushButton>(&main, u"Button3"_s)->click(); // "zur Datenbank"
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowTitle(),
                 u"Datenbank: "_s + QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s));

        Evaluate(main, 0, u"160,0"_s, true);
        QCOMPARE(windows.recordTable().rowCount(), 4);
        QTableView* grid = editor->SGbearbeiten();
        QCOMPARE(grid->model()->index(2, 14).data().toString(), u" 185,63"_s);
        QCOMPARE(grid->currentIndex().row(), 3);
        QCOMPARE(editor->Edit1()->text(), QString());

        // The file holds the old record, the new one and the new-record line.
        QFile file(windows.recordDatabase().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last CR LF
        QVERIFY(lines[2].contains(";Muster;Max;15.03.2003;ohne;Handball;;160,0;80,0;50,0;\"  19,53\";"));
        QCOMPARE(lines[3], QByteArray(17, ';') + '\r');
    }

    void importFromTheMenu()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        windows.start();
        auto* import = Window<ImportWindow>(windows);
        Dialogs::setNextFileName(QStringLiteral(TOLVANIX_FIXTURES_DIR "/importwindow/short.csv"));
        Find<QAction>(&windows.mainWindow(), u"Import1"_s)->trigger();
        QVERIFY(import->isVisible());
        QCOMPARE(import->windowTitle(), u"Import: short.csv"_s);
        QCOMPARE(Dialogs::shownFileDialogs().size(), 1);

        // Showing it again while it is open asks for no file.
        Find<QAction>(&windows.mainWindow(), u"Import1"_s)->trigger();
        QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    }

    void recordStoredInTheUserDataFolderWhenTheProgramFolderIsReadOnly()
    {
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        QTemporaryDir folder;
        const QFile::Permissions writable = QFile(folder.path()).permissions();
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                         QFile::ExeGroup | QFile::ReadOther |
                                                         QFile::ExeOther));

        const QString file = dataHome.filePath(u"Tolvanix/Datenbank_Tolvanix.csv"_s);
        {
            AppWindows windows(folder.path());
            // The first start made the file: no read error.
            QVERIFY(Dialogs::shownBoxes().isEmpty());
            QCOMPARE(windows.recordDatabase().filePath(), file);
            QCOMPARE(windows.recordTable().rowCount(), 2);
            windows.start();
            MainWindow& main = windows.mainWindow();

            Evaluate(main, 0, u"160,0"_s, true);
            QCOMPARE(Dialogs::shownBoxes().size(), 1);       // the storing question only
            Find<QPushButton>(&main, u"Button3"_s)->click(); // "zur Datenbank"
            QCOMPARE(Window<DatabaseEditorWindow>(windows)->windowTitle(), u"Datenbank: "_s + file);
            QCOMPARE(windows.recordTable().rowCount(), 3);
        }

        const QList<QByteArray> lines = tolvanix::test::ReadBytes(file).split('\n');
        QCOMPARE(lines.size(), 4); // header, record, new-record line and the empty rest
        QVERIFY(lines[0].startsWith("Datum;Uhrzeit;Geschlecht;"));
        QVERIFY(lines[1].contains(";Muster;Max;15.03.2003;ohne;Handball;;160,0;80,0;50,0;\"  19,53\";"));
        QCOMPARE(lines[2], QByteArray(17, ';') + '\r');
        QCOMPARE(tolvanix::test::FolderEntries(folder.path()), QStringList());

        QFile::setPermissions(folder.path(), writable);
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
