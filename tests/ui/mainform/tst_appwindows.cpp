#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "ui/AppWindows.h"
#include "ui/common/Dialogs.h"
#include "ui/help/InfoBox.h"
#include "ui/mainform/MainWindow.h"
#include "ui/report/PrintoutWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace tolvanix::ui;
using namespace Qt::StringLiterals;

namespace {

QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> visible;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible())
            visible.append(window);
    }
    return visible;
}

} // namespace

class TestAppWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Dialogs::setTestMode(true);
        Dialogs::clear();
    }

    void germanTexts()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(QLocale().territory(), QLocale::Germany);
        // The message boxes' buttons speak German.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Ja"_s);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), u"&Nein"_s);
    }

    void onlyTheMainWindowCentred()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        QVERIFY(!windows.mainWindow().isVisible());
        windows.start();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
        QCOMPARE(VisibleWindows(), QList<QWidget*>{&windows.mainWindow()});
        QCOMPARE(windows.mainWindow().windowTitle(), u"Tolvanix 3.4"_s);
        const QPoint centre = windows.mainWindow().frameGeometry().center();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY(qAbs(centre.x() - screenCentre.x()) <= 1);
        QVERIFY(qAbs(centre.y() - screenCentre.y()) <= 1);
    }

    void secondaryWindows()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        windows.start();
        auto* form = new QWidget;
        form->setWindowTitle(u"Hilfe"_s);
        windows.adoptSecondary(form);
        QCOMPARE(form->parentWidget(), &windows.mainWindow());
        QVERIFY(form->isWindow());
        QVERIFY(!form->isVisible());
        QCOMPARE(VisibleWindows(), QList<QWidget*>{&windows.mainWindow()});

        AppWindows::showWindow(form);
        QVERIFY(form->isVisible());
        AppWindows::showWindow(form); // already visible: only to the front
        QVERIFY(form->isVisible());
        QCOMPARE(VisibleWindows().size(), 2);
    }

    // Every secondary window is transient for the main window (the window
    // manager's hint for "no task-bar entry, in front of its owner") and can
    // still be minimised and maximised.
    void secondaryWindowsTransientForMainWindow()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        windows.start();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
        const QList<QWidget*> created = windows.windows();
        QCOMPARE(created.size(), 7);
        for (QWidget* window : created.mid(1)) {
            const QString name = window->objectName();
            QCOMPARE(window->windowType(), Qt::Dialog);
            QVERIFY2(window->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
                     qPrintable(name));
            window->winId(); // its platform window, as showing it makes one
            QVERIFY2(window->windowHandle(), qPrintable(name));
            QCOMPARE(window->windowHandle()->transientParent(), windows.mainWindow().windowHandle());
            QVERIFY2(!window->isModal(), qPrintable(name));
        }
    }

    // The printout sheet holds what the main window shows after every
    // evaluation and after "Neue Dateneingabe", open or not: the printer
    // choice prints the sheet as it stands.
    void printoutFollowsMainWindow()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        windows.start();
        MainWindow& main = windows.mainWindow();
        auto set = [&main](const QString& name, const QString& text) {
            main.findChild<QLineEdit*>(name)->setText(text);
        };
        main.findChild<QAction*>(u"ffnen1"_s)->trigger();
        set(u"editName"_s, u"Muster"_s);
        set(u"editVorname"_s, u"Max"_s);
        set(u"EditSport"_s, u"Judo"_s);
        set(u"EditMasse"_s, u"50,0"_s);
        set(u"EditHoSi"_s, u"80,0"_s);
        set(u"EditHoSt"_s, u"160,0"_s);
        main.findChild<QDateTimeEdit*>(u"DateTimePickerGeb"_s)->setDate(QDate(2003, 3, 15));
        main.findChild<QDateTimeEdit*>(u"DateTimePickerDate"_s)
            ->setDateTime(QDateTime(QDate(2016, 3, 15), QTime(10, 30)));
        auto* printout = qobject_cast<PrintoutWindow*>(windows.windows().at(3));
        QVERIFY(printout);
        const PrintoutSheet& sheet = printout->sheet();
        windows.showPrintout();
        QVERIFY(printout->isVisible());
        QCOMPARE(sheet.text(u"Label10"_s), u"Reifegrad: Reifegrad"_s);
        Dialogs::clear();

        auto evaluate = [&main] {
            Dialogs::setNextAnswer(BoxAnswer::No);
            main.findChild<QPushButton*>(u"BtAuswertung"_s)->click();
        };
        evaluate();
        QCOMPARE(sheet.text(u"Label10"_s), u"Reifegrad: durchschnittlich entwickelt"_s);
        QCOMPARE(sheet.text(u"Label24"_s), u"Body-Mass-Index (BMI):  19,53 kg/m²"_s);
        QCOMPARE(sheet.text(u"Label1"_s), u"Name: Muster, Max"_s);

        // Closed, and another athlete evaluated.
        printout->hide();
        set(u"editVorname"_s, u"Lea"_s);
        main.findChild<QComboBox*>(u"CBoxGeschlecht"_s)->setCurrentIndex(1);
        evaluate();
        QCOMPARE(sheet.text(u"Label1"_s), u"Name: Muster, Lea"_s);
        QCOMPARE(sheet.text(u"Label3"_s), u"Geschlecht: weiblich"_s);

        // A run that ends at a check changes nothing on the sheet.
        set(u"EditMasse"_s, u"20"_s);
        set(u"editVorname"_s, u"Tom"_s);
        main.findChild<QPushButton*>(u"BtAuswertung"_s)->click();
        QCOMPARE(sheet.text(u"Label1"_s), u"Name: Muster, Lea"_s);

        // A new entry empties it.
        main.findChild<QPushButton*>(u"ButtonNeu"_s)->click();
        QCOMPARE(sheet.text(u"Label1"_s), u"Name: , "_s);
        QCOMPARE(sheet.text(u"Label10"_s), u"Reifegrad: "_s);
        QCOMPARE(sheet.text(u"Label7"_s), u"Körpermasse:  kg"_s);
        QStringList texts;
        for (const ShownBox& box : Dialogs::shownBoxes())
            texts.append(box.text);
        QCOMPARE(texts, (QStringList{u"Soll der Datensatz übernommen und gespeichert werden?"_s,
                                     u"Soll der Datensatz übernommen und gespeichert werden?"_s,
                                     u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"_s}));
    }

    void recordTableFromTheProgramFolder()
    {
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Datum;Uhrzeit\r\n15.03.2016;09:05;m\xE4nnlich;Muster\r\n;;;;;;;;;;;;;;;;;\r\n");
        file.close();

        AppWindows windows(folder.path());
        QCOMPARE(windows.recordDatabase().filePath(), file.fileName());
        QCOMPARE(windows.recordTable().rowCount(), 3);
        QCOMPARE(windows.recordTable().cell(1, 2), u"männlich"_s);
        QVERIFY(Dialogs::shownBoxes().isEmpty());
    }

    // Closing the main window ends the program: a change that could not be
    // saved is asked about first, and "Abbrechen" keeps the program running.
    void programEndAsksForUnsavedChange()
    {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Datum;Uhrzeit\r\n;;;;;;;;;;;;;;;;;\r\n");
        file.close();
        AppWindows windows(folder.path());
        windows.start();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        QVERIFY(windows.recordDatabase().store(QStringList(18, u"x"_s)).error);

        Dialogs::setNextAnswer(BoxAnswer::Cancel);
        windows.mainWindow().close();
        QCOMPARE(Dialogs::shownBoxes().size(), 1);
        QCOMPARE(Dialogs::shownBoxes()[0].buttons, BoxButtons::SaveDiscardCancel);
        QVERIFY(windows.mainWindow().isVisible());
        QVERIFY(windows.recordDatabase().hasUnsavedChanges());

        Dialogs::setNextAnswer(BoxAnswer::Discard);
        windows.mainWindow().close();
        QVERIFY(!windows.mainWindow().isVisible());
        QVERIFY(!windows.recordDatabase().hasUnsavedChanges());
    }

    void missingDatabaseReportedOnceAtStart()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        QCOMPARE(Dialogs::shownBoxes().size(), 1);
        QCOMPARE(Dialogs::shownBoxes()[0].text, u"Fehler beim Lesen der Datei Datenbank_Tolvanix.csv!"_s);
        QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Error);
        QCOMPARE(windows.recordTable().rowCount(), 2);
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s)));
    }

    void windowsCreatedInOrder()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        QStringList captions;
        for (QWidget* window : windows.windows())
            captions.append(window->windowTitle());
        QCOMPARE(captions, (QStringList{u"Tolvanix 3.4"_s, u"Manual"_s, u"Drucken"_s, u"Ausdruck"_s,
                                        u"Hilfe"_s, u"Bearbeiten"_s, u"Import"_s}));
        for (QWidget* window : windows.windows().mid(1)) {
            QCOMPARE(window->parentWidget(), &windows.mainWindow());
            QVERIFY(window->isWindow());
            QVERIFY(!window->isVisible());
        }
    }

    void infoBoxFromMenuAndButton()
    {
        QTemporaryDir folder;
        AppWindows windows(folder.path());
        windows.start();
        Dialogs::clear();
        windows.mainWindow().findChild<QAction*>(u"Info1"_s)->trigger();
        windows.mainWindow().findChild<QPushButton*>(u"ButtonInfo"_s)->click();
        QCOMPARE(Dialogs::shownBoxes().size(), 2);
        const QString text = InfoBoxText(windows.recordDatabase().filePath());
        QCOMPARE(Dialogs::shownBoxes()[0].text, text);
        QCOMPARE(Dialogs::shownBoxes()[1].text, text);
        QVERIFY(
            text.endsWith(u"\n\rDatenbank: "_s + QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s)));
        QCOMPARE(Dialogs::shownBoxes()[0].icon, BoxIcon::Information);
        QCOMPARE(Dialogs::shownBoxes()[0].buttons, BoxButtons::Ok);
    }

    void programComesUpAndStaysUp()
    {
        // A copy of the program in a folder of its own, as installed.
        QTemporaryDir folder;
        const QString program = QDir(folder.path()).filePath(u"tolvanix"_s);
        QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix"), program));
        QProcess process;
        StartProgram(process, program, QProcessEnvironment::systemEnvironment());
        QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));

        QVERIFY(!process.waitForFinished(1500)); // still running
        QCOMPARE(process.state(), QProcess::Running);
        // Nothing is written at start.
        QVERIFY(!QFile::exists(QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s)));

        StopProgram(process);
    }

    void readOnlyProgramFolderKeepsTheRecordsInTheUserDataFolder()
    {
        QTemporaryDir folder;
        const QString program = QDir(folder.path()).filePath(u"tolvanix"_s);
        QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix"), program));
        const QFile::Permissions writable = QFile(folder.path()).permissions();
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                         QFile::ExeGroup | QFile::ReadOther |
                                                         QFile::ExeOther));
        QTemporaryDir dataHome;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, dataHome.path());
        QProcess process;
        StartProgram(process, program, environment);
        QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));

        // The first start makes the user's data folder and the file in it.
        const QString file = dataHome.filePath(u"Tolvanix/Datenbank_Tolvanix.csv"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 10000);
        QCOMPARE(process.state(), QProcess::Running);
        StopProgram(process);

        QFile records(file);
        QVERIFY(records.open(QIODevice::ReadOnly));
        QCOMPARE(records.readAll().split('\n').size(), 3); // header, new-record line, empty rest
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"tolvanix"_s});
        QFile::setPermissions(folder.path(), writable);
    }

private:
    static void StartProgram(QProcess& process, const QString& program, QProcessEnvironment environment)
    {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
    }

    static void StopProgram(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        QCOMPARE(process.state(), QProcess::NotRunning);
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVANIX_FIXTURES_DIR "/screens/1920x1080.json");
    QApplication app(argc, argv);
    TestAppWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_appwindows.moc"
