// The keyboard in the program's windows, as AppWindows sets them up: Return
// and Enter press the focused button, Escape closes the dialogs and
// previews, F10 and Alt+letter open the menus, and an Alt+letter that no
// shortcut takes types nothing into a field. One row per window and key.
#include "TestFiles.h"
#include "ui/AppWindows.h"
#include "ui/common/Dialogs.h"
#include "ui/history/HistoryReportWindow.h"
#include "ui/history/HistoryWindow.h"
#include "ui/mainform/MainWindow.h"
#include "ui/report/PrinterChoiceWindow.h"
#include "ui/squad/SquadReportWindow.h"
#include "ui/squad/SquadWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::ui;

namespace {

const QString kRecords = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden/records.csv");

// Opens the window of this title as a user gets to it and returns it.
QWidget* Open(AppWindows& windows, const QString& title)
{
    MainWindow& main = windows.mainWindow();
    if (title == u"Tolvanix 3.4") {
        main.findChild<QAction*>(u"ffnen1"_s)->trigger();
        return &main;
    }
    if (title == u"Drucken" || title == u"Ausdruck") {
        windows.showPrintout();
        auto* list = windows.printerChoice().findChild<QComboBox*>(u"ComboBox1"_s);
        list->setCurrentIndex(list->findText(PrinterChoiceWindow::pdfFileEntry()));
        return title == u"Drucken" ? static_cast<QWidget*>(&windows.printerChoice())
                                   : main.findChild<QWidget*>(u"TForm4"_s);
    }
    if (title.startsWith(u"Verlauf")) {
        windows.showHistory();
        windows.historyWindow()->showAthlete(0);
        if (title == u"Verlauf")
            return windows.historyWindow();
        windows.historyWindow()->BtDrucken()->click();
        windows.printerChoice().hide();
        return windows.historyReport();
    }
    windows.showSquad();
    if (title == u"Kaderübersicht")
        return windows.squadWindow();
    windows.squadWindow()->BtDrucken()->click();
    windows.printerChoice().hide();
    return windows.squadReport();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keys_data();
    void keys();

private:
    QTemporaryDir m_folder;
};

void TestKeyboard::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // window places go to a settings file of the tests
    Dialogs::setTestMode(true);
    tolvanix::test::CopyWritable(kRecords, m_folder.filePath(u"Datenbank_Tolvanix.csv"_s));
}

void TestKeyboard::keys_data()
{
    QTest::addColumn<QString>("window");  // its title
    QTest::addColumn<QString>("control"); // that has the focus; empty: the window
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // "closed", "open" (the window), "file dialog", "shown:<title>",
    // "menu:<object name>" (the menu open), "untyped" (the field stays empty)
    QTest::addColumn<QString>("outcome");

    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Drucken: Return on the button")
        << u"Drucken"_s << u"Button1"_s << int(Qt::Key_Return) << none << u"file dialog"_s;
    QTest::newRow("Drucken: Enter on the button")
        << u"Drucken"_s << u"Button1"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"file dialog"_s;
    QTest::newRow("Drucken: Escape in the list")
        << u"Drucken"_s << u"ComboBox1"_s << int(Qt::Key_Escape) << none << u"closed"_s;
    QTest::newRow("Ausdruck: Escape")
        << u"Ausdruck"_s << QString() << int(Qt::Key_Escape) << none << u"closed"_s;
    QTest::newRow("Verlaufsbericht: Escape")
        << u"Verlaufsbericht"_s << QString() << int(Qt::Key_Escape) << none << u"closed"_s;
    QTest::newRow("Kaderbericht: Escape")
        << u"Kaderbericht"_s << QString() << int(Qt::Key_Escape) << none << u"closed"_s;
    QTest::newRow("Verlauf: Return on Drucken")
        << u"Verlauf"_s << u"BtDrucken"_s << int(Qt::Key_Return) << none << u"shown:Verlaufsbericht"_s;
    QTest::newRow("Verlauf: Return on Schließen")
        << u"Verlauf"_s << u"BtSchliessen"_s << int(Qt::Key_Return) << none << u"closed"_s;
    QTest::newRow("Verlauf: a window to work beside, Escape keeps it")
        << u"Verlauf"_s << u"EditSuche"_s << int(Qt::Key_Escape) << none << u"open"_s;
    QTest::newRow("Verlauf: Alt+X in the search")
        << u"Verlauf"_s << u"EditSuche"_s << int(Qt::Key_X) << alt << u"untyped"_s;
    QTest::newRow("Kaderübersicht: Return on Exportieren")
        << u"Kaderübersicht"_s << u"BtExportieren"_s << int(Qt::Key_Return) << none << u"file dialog"_s;
    QTest::newRow("Kaderübersicht: Return on Drucken")
        << u"Kaderübersicht"_s << u"BtDrucken"_s << int(Qt::Key_Return) << none << u"shown:Kaderbericht"_s;
    QTest::newRow("main window: Return on zur Datenbank")
        << u"Tolvanix 3.4"_s << u"Button3"_s << int(Qt::Key_Return) << none << u"shown:Datenbank"_s;
    QTest::newRow("main window: F10")
        << u"Tolvanix 3.4"_s << u"editName"_s << int(Qt::Key_F10) << none << u"menu:Programm1"_s;
    QTest::newRow("main window: Alt+D in the name")
        << u"Tolvanix 3.4"_s << u"editName"_s << int(Qt::Key_D) << alt << u"menu:Daten1"_s;
    QTest::newRow("main window: Alt+P")
        << u"Tolvanix 3.4"_s << u"EditMasse"_s << int(Qt::Key_P) << alt << u"menu:Programm1"_s;
    QTest::newRow("main window: Alt+Q, no shortcut, in the name")
        << u"Tolvanix 3.4"_s << u"editName"_s << int(Qt::Key_Q) << alt << u"untyped"_s;
}

void TestKeyboard::keys()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    Dialogs::clear();
    AppWindows windows(m_folder.path());
    windows.start();
    QWidget* shown = Open(windows, window);
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->windowTitle(), window);
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QWidget* target = control.isEmpty() ? shown : shown->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (outcome == u"closed")
        QVERIFY(!shown->isVisible());
    else if (outcome == u"open")
        QVERIFY(shown->isVisible());
    else if (outcome == u"file dialog")
        QCOMPARE(Dialogs::shownFileDialogs().size(), 1);
    else if (outcome == u"untyped")
        QCOMPARE(qobject_cast<QLineEdit*>(target)->text(), QString());
    else if (outcome.startsWith(u"shown:")) {
        const QString title = outcome.mid(6);
        bool found = false;
        for (QWidget* w : windows.windows())
            found = found || (w->windowTitle().startsWith(title) && w->isVisible());
        QVERIFY2(found, qPrintable(title));
    } else if (outcome.startsWith(u"menu:")) {
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), outcome.mid(5));
        if (auto* field = qobject_cast<QLineEdit*>(target))
            QCOMPARE(field->text(), QString()); // the shortcut typed nothing
        popup->close();
    } else {
        QFAIL(qPrintable(u"unknown outcome "_s + outcome));
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
