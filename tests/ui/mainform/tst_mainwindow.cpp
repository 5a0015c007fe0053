#include "MainWindowDriver.h"
#include "data/records/Organisation.h"
#include "drawing/OrganisationLogo.h"
#include "ui/common/Appearance.h"
#include "ui/common/PictureBox.h"
#include "ui/common/ScreenFit.h"
#include "ui/common/Shape.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

using namespace tolvanix::ui;

namespace {

const QString kTitle = u"Bestimmung des biologischen Reifegrades sowie Prognose der finalen Körperhöhe\n\r"
                       "bei Mädchen und Jungen"_s;

const QStringList kEntryControls = {u"GroupBoxSportler"_s, u"GroupBoxAnthro"_s, u"GroupBoxTest"_s,
                                    u"LabelTitel"_s,       u"BtAuswertung"_s,   u"MemoAnmerkung"_s};

// Receives the addresses handed to the desktop's "open" action.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

void OpenMenu(MainWindowDriver& driver, const QString& name)
{
    auto* menu = driver.control<QMenu>(name);
    menu->popup(QPoint(0, 0));
    menu->hide();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void designedGeometry_data();
    void designedGeometry();
    void designedFonts_data();
    void designedFonts();
    void designedColours();
    void menu_data();
    void menu();
    void startDefaults();
    void startScreen();
    void entryScreen_data();
    void entryScreen();
    void entryScreenKeepsResults();
    void newEntryEnabling_data();
    void newEntryEnabling();
    void clearEntry_data();
    void clearEntry();
    void remarkBox();
    void bmiLabelClick();
    void logoOpensTheWebAddress();
    void resizeKeepsPanelCentred();
    void navigation_data();
    void navigation();
    void fitToScreen();
    void quitAtOnce(); // last: it ends every running event loop
};

void TestMainWindow::init()
{
    Dialogs::setTestMode(true);
    Dialogs::clear();
}

void TestMainWindow::designedGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect"); // an empty size: the control sizes itself

    const struct
    {
        const char* name;
        const char* parent;
        QRect rect;
    } rows[] = {
        {"PanelMain", "ClientArea", {5, 4, 976, 641}},
        {"LabelTitel", "PanelMain", {55, 29, 0, 0}},
        {"Button1", "PanelMain", {55, 29, 154, 33}},
        {"Button2", "PanelMain", {857, 1, 120, 25}},
        {"GroupBoxSportler", "PanelMain", {55, 95, 328, 200}},
        {"GroupBoxTest", "PanelMain", {55, 301, 328, 65}},
        {"GroupBoxAnthro", "PanelMain", {55, 372, 328, 200}},
        {"MemoAnmerkung", "PanelMain", {254, 250, 114, 27}},
        {"BtAuswertung", "PanelMain", {55, 585, 328, 40}},
        {"PanelAuswertung", "PanelMain", {389, 100, 538, 525}},
        {"ButtonInfo", "PanelMain", {852, 493, 75, 26}},
        {"Panel1", "PanelMain", {680, 525, 312, 107}},
        {"BtInternet", "PanelMain", {751, 596, 180, 25}},
        {"Button3", "PanelMain", {511, 599, 151, 29}},
        {"LabelName", "GroupBoxSportler", {19, 23, 0, 0}},
        {"editName", "GroupBoxSportler", {19, 47, 135, 27}},
        {"LabelVorname", "GroupBoxSportler", {176, 23, 0, 0}},
        {"editVorname", "GroupBoxSportler", {176, 47, 137, 27}},
        {"LabelGebdat", "GroupBoxSportler", {17, 80, 0, 0}},
        {"DateTimePickerGeb", "GroupBoxSportler", {17, 100, 107, 27}},
        {"LabelGeschl", "GroupBoxSportler", {134, 80, 0, 0}},
        {"CBoxGeschlecht", "GroupBoxSportler", {134, 100, 96, 27}},
        {"LabelKader", "GroupBoxSportler", {241, 80, 0, 0}},
        {"CBoxKader", "GroupBoxSportler", {241, 100, 72, 27}},
        {"LabelSport", "GroupBoxSportler", {17, 135, 0, 0}},
        {"EditSport", "GroupBoxSportler", {17, 155, 160, 27}},
        {"LabelAnmerkung", "GroupBoxSportler", {199, 135, 0, 0}},
        {"DateTimePickerDate", "GroupBoxTest", {17, 27, 105, 27}},
        {"DateTimePickerTime", "GroupBoxTest", {223, 27, 74, 27}},
        {"LabelMasse", "GroupBoxAnthro", {17, 25, 0, 0}},
        {"EditMasse", "GroupBoxAnthro", {17, 45, 59, 27}},
        {"LabelKoSi", "GroupBoxAnthro", {17, 80, 0, 0}},
        {"EditHoSi", "GroupBoxAnthro", {17, 100, 59, 27}},
        {"LabelKoSt", "GroupBoxAnthro", {17, 135, 0, 0}},
        {"EditHoSt", "GroupBoxAnthro", {17, 155, 59, 27}},
        {"LabelBMI", "GroupBoxAnthro", {258, 103, 0, 0}},
        {"ShapeBMI", "GroupBoxAnthro", {241, 131, 68, 30}},
        {"LabelBMI2", "GroupBoxAnthro", {243, 135, 65, 22}},
        {"BtManual", "GroupBoxAnthro", {258, 24, 60, 33}},
        {"GroupBoxAuswertung", "PanelAuswertung", {53, 0, 484, 181}},
        {"Label1", "GroupBoxAuswertung", {30, 60, 0, 0}},
        {"Label27", "GroupBoxAuswertung", {30, 93, 0, 0}},
        {"EditWaSchub", "GroupBoxAuswertung", {331, 37, 70, 27}},
        {"EditGeschEH", "GroupBoxAuswertung", {331, 70, 70, 27}},
        {"EditProzEH", "GroupBoxAuswertung", {331, 105, 70, 27}},
        {"EditWaReserve", "GroupBoxAuswertung", {331, 140, 70, 27}},
        {"Panel3", "PanelAuswertung", {53, 187, 489, 200}},
        {"LabelReife", "Panel3", {0, 5, 480, 29}},
        {"LabelReifeText", "Panel3", {0, 40, 480, 156}},
        {"BtPDF", "PanelAuswertung", {29, 431, 244, 29}},
        {"ButtonNeu", "PanelAuswertung", {29, 464, 244, 29}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.parent)
                                << row.rect;
}

void TestMainWindow::designedGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    MainWindowDriver driver;
    QWidget* control = driver.control(name);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (rect.isEmpty()) {
        QCOMPARE(control->pos(), rect.topLeft());
        QVERIFY(control->width() >= control->sizeHint().width());
    } else {
        QCOMPARE(control->geometry(), rect);
    }
}

void TestMainWindow::designedFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    const struct
    {
        const char* name;
        int pixelSize;
        bool bold;
    } rows[] = {
        {"Button1", 13, true},
        {"ButtonInfo", 13, true},
        {"Button3", 13, true},
        {"Button2", 11, false},
        {"LabelTitel", 21, true},
        {"GroupBoxSportler", 16, true},
        {"GroupBoxTest", 16, true},
        {"GroupBoxAnthro", 16, true},
        {"LabelName", 16, false},
        {"LabelAnmerkung", 16, false},
        {"DateTimePickerDate", 16, true},
        {"LabelMasse", 16, false},
        {"LabelEinheitMasse", 16, true},
        {"LabelBspMasse", 13, false},
        {"LabelBMI", 19, true},
        {"LabelBMI2", 19, true},
        {"BtManual", 13, true},
        {"BtAuswertung", 19, true},
        {"LabelGeschEH", 16, false},
        {"EditWaSchub", 16, true},
        {"EditProzEH", 16, true},
        {"LabelEinheitWaReserve", 16, true},
        {"Label1", 12, true},
        {"Label27", 12, true},
        {"LabelReife", 24, true},
        {"LabelReifeText", 21, true},
        {"BtPDF", 16, true},
        {"ButtonNeu", 16, true},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.pixelSize << row.bold;
}

void TestMainWindow::designedFonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    MainWindowDriver driver;
    const QFont font = driver.control(name)->font();
    QCOMPARE(font.family(), u"Arial"_s);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
}

void TestMainWindow::designedColours()
{
    MainWindowDriver driver;
    const auto colour = [&](const QString& name) { return ColourValue(Background(driver.control(name))); };
    const auto text = [&](const QString& name) { return ColourValue(TextColour(driver.control(name))); };
    QCOMPARE(ColourValue(Background(driver.window.get())), 0x468315);
    QVERIFY(driver.window->autoFillBackground());
    for (const QString& white : {u"PanelMain"_s, u"GroupBoxSportler"_s, u"GroupBoxTest"_s,
                                 u"GroupBoxAnthro"_s, u"PanelAuswertung"_s, u"Panel3"_s, u"Panel1"_s})
        QCOMPARE(colour(white), 0xFFFFFF);
    QCOMPARE(colour(u"GroupBoxAuswertung"_s), 0xF0FBFF);
    for (const QString& black : {u"GroupBoxSportler"_s, u"GroupBoxAnthro"_s, u"GroupBoxAuswertung"_s,
                                 u"LabelTitel"_s, u"LabelBMI"_s})
        QCOMPARE(text(black), 0);
    for (const QString& white :
         {u"LabelBMI2"_s, u"LabelReife"_s, u"LabelReifeText"_s, u"BtAuswertung"_s, u"BtManual"_s})
        QCOMPARE(text(white), 0xFFFFFF);
    QCOMPARE(ColourValue(driver.control<Shape>(u"ShapeBMI"_s)->brushColor()), 0xFFFFFF);
    QCOMPARE(ColourValue(driver.control<Shape>(u"ShapeBMI"_s)->penColor()), 0);
    // The menu bar keeps the desktop's colours.
    QCOMPARE(driver.window->menuBar()->palette().color(QPalette::Window),
             QApplication::palette(driver.window->menuBar()).color(QPalette::Window));
}

void TestMainWindow::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("texts");
    // Each with the letter that Alt (in a menu the letter alone) chooses it by.
    QTest::newRow("Programm1") << u"Programm1"_s << u"&Programm"_s << QStringList{u"ffnen1"_s, u"Beenden1"_s}
                               << QStringList{u"&Öffnen"_s, u"&Beenden"_s};
    QTest::newRow("Daten1") << u"Daten1"_s << u"&Daten"_s
                            << QStringList{u"Bearbeiten1"_s, u"NeueEingabe1"_s, u"Import1"_s,
                                           u"Messtag1"_s,    u"Verlauf1"_s,     u"Kaderuebersicht1"_s}
                            << QStringList{u"&Bearbeiten"_s, u"&Neue Eingabe"_s, u"&Import"_s,
                                           u"&Messtag …"_s,  u"&Verlauf …"_s,    u"&Kaderübersicht"_s};
    QTest::newRow("N1") << u"N1"_s << u"?"_s << QStringList{u"Hilfe1"_s, u"Info1"_s}
                        << QStringList{u"&Hilfe"_s, u"&Info"_s};
}

void TestMainWindow::menu()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, texts);
    MainWindowDriver driver;
    QCOMPARE(driver.window->menuBar()->objectName(), u"MainMenu1"_s);
    auto* found = driver.control<QMenu>(menu);
    QCOMPARE(found->title(), title);
    QVERIFY(driver.window->menuBar()->actions().contains(found->menuAction()));
    QStringList names, shownTexts;
    const auto entries = found->actions();
    for (const QAction* action : entries) {
        names.append(action->objectName());
        shownTexts.append(action->text());
    }
    QCOMPARE(names, actions);
    QCOMPARE(shownTexts, texts);
}

void TestMainWindow::startDefaults()
{
    const QDateTime before = QDateTime::currentDateTime();
    MainWindowDriver driver;
    QCOMPARE(driver.window->windowTitle(), u"Tolvanix 3.4"_s);
    QCOMPARE(driver.window->centralWidget()->size(), QSize(986, 650));
    for (const QString& name :
         {u"editName"_s, u"editVorname"_s, u"EditMasse"_s, u"EditHoSi"_s, u"EditHoSt"_s, u"EditSport"_s,
          u"EditWaSchub"_s, u"EditGeschEH"_s, u"EditProzEH"_s, u"EditWaReserve"_s})
        QVERIFY2(driver.edit(name)->text().isEmpty(), qPrintable(name));
    QVERIFY(driver.remark()->toPlainText().isEmpty());

    auto* sex = driver.control<QComboBox>(u"CBoxGeschlecht"_s);
    QCOMPARE(sex->count(), 2);
    QCOMPARE(sex->itemText(0), u"männlich"_s);
    QCOMPARE(sex->itemText(1), u"weiblich"_s);
    QCOMPARE(sex->currentIndex(), 0);
    auto* squad = driver.control<QComboBox>(u"CBoxKader"_s);
    QStringList squads;
    for (int i = 0; i < squad->count(); ++i)
        squads.append(squad->itemText(i));
    QCOMPARE(squads, (QStringList{u"ohne"_s, u"A"_s, u"B"_s, u"C"_s, u"D/C"_s, u"D"_s}));
    QCOMPARE(squad->currentText(), u"ohne"_s);
    QVERIFY(!squad->isEditable());

    QDateTimeEdit* birth = driver.picker(u"DateTimePickerGeb"_s);
    QCOMPARE(birth->dateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    QCOMPARE(birth->text(), u"01.01.2001"_s);
    // The test date carries the time of day the window was made.
    QDateTimeEdit* testDate = driver.picker(u"DateTimePickerDate"_s);
    QVERIFY(testDate->dateTime() >= before.addMSecs(-before.time().msec()));
    QVERIFY(testDate->dateTime() <= QDateTime::currentDateTime());
    QCOMPARE(testDate->displayFormat(), u"dd.MM.yyyy"_s);
    QDateTimeEdit* testTime = driver.picker(u"DateTimePickerTime"_s);
    QCOMPARE(testTime->displayFormat(), u"HH:mm"_s);
    QVERIFY(qAbs(testTime->time().secsTo(before.time())) < 60);
    QCOMPARE(testTime->text(), testTime->time().toString(u"HH:mm"_s));

    QCOMPARE(driver.control<QPushButton>(u"BtInternet"_s)->text(),
             tolvanix::data::OrganisationSettings().webAddress);
    QVERIFY(!tolvanix::data::OrganisationSettings().webAddress.isEmpty());
    QCOMPARE(driver.control<PictureBox>(u"Image1"_s)->picture(), OrganisationLogo());
    QCOMPARE(driver.label(u"LabelTitel"_s)->text(), u"LabelTitel"_s);
    QCOMPARE(driver.label(u"LabelReife"_s)->text(), u"Reifegrad"_s);
    QCOMPARE(driver.label(u"LabelReifeText"_s)->text(), u"falsche Eingabe"_s);
}

void TestMainWindow::startScreen()
{
    MainWindowDriver driver;
    for (const QString& name : {u"Button1"_s, u"Button2"_s, u"ButtonInfo"_s, u"Button3"_s, u"Image1"_s})
        QVERIFY2(driver.shown(name), qPrintable(name));
    for (const QString& name : kEntryControls + QStringList{u"PanelAuswertung"_s, u"BtInternet"_s})
        QVERIFY2(!driver.shown(name), qPrintable(name));
}

void TestMainWindow::entryScreen_data()
{
    QTest::addColumn<bool>("quickStart");
    QTest::newRow("Programm, Öffnen") << false;
    QTest::newRow("Schnellstart") << true;
}

void TestMainWindow::entryScreen()
{
    QFETCH(bool, quickStart);
    MainWindowDriver driver;
    driver.edit(u"editName"_s)->setText(u"Muster"_s);
    if (quickStart)
        QTest::mouseClick(driver.control(u"Button1"_s), Qt::LeftButton);
    else
        driver.open();

    QCOMPARE(driver.label(u"LabelTitel"_s)->text(), kTitle);
    QCOMPARE(driver.label(u"LabelTitel"_s)->pos(), QPoint(55, 29));
    QVERIFY(driver.label(u"LabelTitel"_s)->width() >= driver.label(u"LabelTitel"_s)->sizeHint().width());
    for (const QString& name : kEntryControls)
        QVERIFY2(driver.shown(name), qPrintable(name));
    QVERIFY(!driver.shown(u"Button1"_s));
    QVERIFY(!driver.shown(u"PanelAuswertung"_s));
    QVERIFY(!driver.shown(u"BtInternet"_s));
    QCOMPARE(driver.edit(u"editName"_s)->text(), u"Muster"_s);

    // Either way again changes nothing; "Schnellstart" stays hidden.
    driver.open();
    driver.control<QPushButton>(u"Button1"_s)->click();
    QVERIFY(!driver.shown(u"Button1"_s));
    for (const QString& name : kEntryControls)
        QVERIFY2(driver.shown(name), qPrintable(name));
    QCOMPARE(driver.edit(u"editName"_s)->text(), u"Muster"_s);
}

void TestMainWindow::entryScreenKeepsResults()
{
    MainWindowDriver driver;
    driver.open();
    driver.fill(Entry());
    driver.evaluate();
    QVERIFY(driver.shown(u"PanelAuswertung"_s));
    driver.open();
    QVERIFY(driver.shown(u"PanelAuswertung"_s));
    QCOMPARE(driver.label(u"LabelReife"_s)->text(), u"durchschnittlich entwickelt"_s);
}

void TestMainWindow::newEntryEnabling_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all empty") << QString() << false;
    QTest::newRow("name") << u"editName"_s << true;
    QTest::newRow("first name") << u"editVorname"_s << true;
    QTest::newRow("body mass") << u"EditMasse"_s << true;
    QTest::newRow("sitting height") << u"EditHoSi"_s << true;
    QTest::newRow("standing height") << u"EditHoSt"_s << true;
    QTest::newRow("sport alone") << u"EditSport"_s << false;
    QTest::newRow("remark alone") << u"MemoAnmerkung"_s << false;
}

void TestMainWindow::newEntryEnabling()
{
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    MainWindowDriver driver;
    driver.open();
    if (control == u"MemoAnmerkung"_s)
        driver.remark()->setPlainText(u"x"_s);
    else if (!control.isEmpty())
        driver.edit(control)->setText(u"x"_s);

    OpenMenu(driver, u"Daten1"_s);
    QCOMPARE(driver.action(u"NeueEingabe1"_s)->isEnabled(), enabled);

    // Decided anew each time the menu opens.
    for (const QString& name :
         {u"editName"_s, u"editVorname"_s, u"EditMasse"_s, u"EditHoSi"_s, u"EditHoSt"_s})
        driver.edit(name)->clear();
    OpenMenu(driver, u"Daten1"_s);
    QVERIFY(!driver.action(u"NeueEingabe1"_s)->isEnabled());
    driver.edit(u"EditHoSt"_s)->setText(u" "_s);
    OpenMenu(driver, u"Daten1"_s);
    QVERIFY(driver.action(u"NeueEingabe1"_s)->isEnabled());
}

void TestMainWindow::clearEntry_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Neue Dateneingabe") << false;
    QTest::newRow("Daten, Neue Eingabe") << true;
}

void TestMainWindow::clearEntry()
{
    QFETCH(bool, fromMenu);
    MainWindowDriver driver;
    driver.open();
    Entry entry;
    entry.sex = 1;
    entry.birthDate = QDate(2004, 6, 1);
    entry.testDate = QDateTime(QDate(2016, 5, 10), QTime(11, 12, 13));
    entry.bodyMass = u"42,5"_s;
    entry.sittingHeight = u"78,5"_s;
    entry.standingHeight = u"152,5"_s;
    driver.fill(entry);
    driver.control<QComboBox>(u"CBoxKader"_s)->setCurrentIndex(2);
    QTest::keyClicks(driver.remark(), u"verletzt"_s);
    QCOMPARE(driver.remark()->size(), QSize(200, 150));
    driver.evaluate();
    QVERIFY(driver.shown(u"PanelAuswertung"_s));
    const QString heightNote = driver.label(u"Label27"_s)->text();
    const QString ageNote = driver.label(u"Label1"_s)->text();

    for (int press = 0; press < 2; ++press) {
        if (fromMenu) {
            OpenMenu(driver, u"Daten1"_s);
            driver.action(u"NeueEingabe1"_s)->trigger();
        } else {
            driver.click(u"ButtonNeu"_s);
        }

        QVERIFY(!driver.shown(u"PanelAuswertung"_s));
        for (const QString& name :
             {u"editName"_s, u"editVorname"_s, u"EditMasse"_s, u"EditHoSi"_s, u"EditHoSt"_s, u"EditProzEH"_s,
              u"EditWaSchub"_s, u"EditGeschEH"_s, u"EditWaReserve"_s, u"EditSport"_s})
            QVERIFY2(driver.edit(name)->text().isEmpty(), qPrintable(name));
        QVERIFY(driver.remark()->toPlainText().isEmpty());
        for (const QString& name : {u"LabelReifeText"_s, u"LabelReife"_s, u"LabelBMI2"_s})
            QVERIFY2(driver.label(name)->text().isEmpty(), qPrintable(name));
        QCOMPARE(ColourValue(Background(driver.control(u"Panel3"_s))), 0xFFFFFF);
        QCOMPARE(ColourValue(Background(driver.control(u"LabelBMI2"_s))), 0xFFFFFF);
        QCOMPARE(ColourValue(driver.control<Shape>(u"ShapeBMI"_s)->brushColor()), 0xFFFFFF);

        // Kept as they were.
        QCOMPARE(driver.control<QComboBox>(u"CBoxGeschlecht"_s)->currentText(), u"weiblich"_s);
        QCOMPARE(driver.control<QComboBox>(u"CBoxKader"_s)->currentText(), u"B"_s);
        QCOMPARE(driver.picker(u"DateTimePickerGeb"_s)->date(), QDate(2004, 6, 1));
        QCOMPARE(driver.picker(u"DateTimePickerDate"_s)->dateTime(),
                 QDateTime(QDate(2016, 5, 10), QTime(11, 12, 13)));
        QCOMPARE(driver.picker(u"DateTimePickerTime"_s)->time(), QTime(9, 5));
        QCOMPARE(driver.remark()->size(), QSize(200, 150));
        QCOMPARE(driver.label(u"Label27"_s)->text(), heightNote);
        QCOMPARE(driver.label(u"Label1"_s)->text(), ageNote);
        for (const QString& name : kEntryControls)
            QVERIFY2(driver.shown(name), qPrintable(name));
    }
}

void TestMainWindow::remarkBox()
{
    MainWindowDriver driver;
    driver.open();
    QPlainTextEdit* remark = driver.remark();
    QCOMPARE(remark->parentWidget()->objectName(), u"PanelMain"_s);
    // Above the boxes and the result panel.
    const QList<QWidget*> siblings =
        remark->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(siblings.last(), remark);

    QTest::keyClicks(remark, u"v"_s);
    QCOMPARE(remark->size(), QSize(200, 150));
    QCOMPARE(remark->pos(), QPoint(254, 250));

    QTest::mouseClick(driver.control(u"LabelAnmerkung"_s), Qt::LeftButton);
    QCOMPARE(remark->size(), QSize(105, 27));
    QCOMPARE(remark->toPlainText(), u"v"_s);

    // Deleting all the text is a change too.
    remark->setFocus();
    QTest::keyClick(remark, Qt::Key_Backspace);
    QVERIFY(remark->toPlainText().isEmpty());
    QCOMPARE(remark->size(), QSize(200, 150));

    // Emptied by "Neue Dateneingabe", it keeps its size.
    QTest::mouseClick(driver.control(u"LabelAnmerkung"_s), Qt::LeftButton);
    remark->setPlainText(u"Knie"_s);
    QTest::mouseClick(driver.control(u"LabelAnmerkung"_s), Qt::LeftButton);
    QCOMPARE(remark->size(), QSize(105, 27));
    driver.click(u"ButtonNeu"_s);
    QVERIFY(remark->toPlainText().isEmpty());
    QCOMPARE(remark->size(), QSize(105, 27));
}

void TestMainWindow::bmiLabelClick()
{
    MainWindowDriver driver;
    driver.open();
    QTest::mouseClick(driver.control(u"LabelBMI2"_s), Qt::LeftButton);
    QCOMPARE(Dialogs::shownBoxes().size(), 1);
    const ShownBox& box = Dialogs::shownBoxes().first();
    QCOMPARE(box.text, u"BMI wird berechnet!"_s);
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.buttons, BoxButtons::Ok);
}

void TestMainWindow::logoOpensTheWebAddress()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    QDesktopServices::setUrlHandler(u"http"_s, &catcher, "open");
    MainWindowDriver driver;

    QTest::mouseClick(driver.control(u"Image1"_s), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(tolvanix::data::OrganisationSettings().webAddress)});
    QTest::mouseClick(driver.control(u"Image1"_s), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(catcher.opened.size(), 2);
    QVERIFY(!driver.shown(u"BtInternet"_s));

    QDesktopServices::unsetUrlHandler(u"https"_s);
    QDesktopServices::unsetUrlHandler(u"http"_s);
}

void TestMainWindow::resizeKeepsPanelCentred()
{
    MainWindowDriver driver;
    QWidget* panel = driver.control(u"PanelMain"_s);
    QCOMPARE(driver.control(u"Image1"_s)->size(), QSize(312, 107)); // the size of Panel1

    driver.window->resize(1400, 900 + driver.window->menuBar()->height());
    QTRY_COMPARE(driver.window->centralWidget()->size(), QSize(1400, 900));
    QCOMPARE(panel->size(), QSize(976, 641));
    // The centre keeps its share of the client area: 493 / 986 and 324.5 / 650.
    QCOMPARE(panel->x(), 700 - 488);
    QCOMPARE(panel->y(), 129); // 324.5 / 650 * 900 - 320.5 = 128.8
    QCOMPARE(driver.control(u"Image1"_s)->size(), QSize(312, 107));

    driver.window->resize(986, 650 + driver.window->menuBar()->height());
    QTRY_COMPARE(panel->pos(), QPoint(5, 4));
}

void TestMainWindow::navigation_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("request");
    QTest::newRow("Bearbeiten1") << u"Bearbeiten1"_s << u"editor"_s;
    QTest::newRow("Button3") << u"Button3"_s << u"editor"_s;
    QTest::newRow("Import1") << u"Import1"_s << u"import"_s;
    QTest::newRow("Messtag1") << u"Messtag1"_s << u"measuringDay"_s;
    QTest::newRow("Hilfe1") << u"Hilfe1"_s << u"help"_s;
    QTest::newRow("Info1") << u"Info1"_s << u"info"_s;
    QTest::newRow("ButtonInfo") << u"ButtonInfo"_s << u"info"_s;
    QTest::newRow("BtManual") << u"BtManual"_s << u"manual"_s;
    QTest::newRow("BtPDF") << u"BtPDF"_s << u"printout"_s;
}

void TestMainWindow::navigation()
{
    QFETCH(QString, control);
    QFETCH(QString, request);
    MainWindowDriver driver;
    driver.open();
    driver.fill(Entry());
    driver.evaluate(); // the result panel with "Drucken oder PDF erstellen"
    MainWindow* window = driver.window.get();
    QSignalSpy editor(window, &MainWindow::editorRequested);
    QSignalSpy import(window, &MainWindow::importRequested);
    QSignalSpy measuringDay(window, &MainWindow::measuringDayRequested);
    QSignalSpy help(window, &MainWindow::helpRequested);
    QSignalSpy info(window, &MainWindow::infoRequested);
    QSignalSpy manual(window, &MainWindow::manualRequested);
    QSignalSpy printout(window, &MainWindow::printoutRequested);

    if (auto* action = window->findChild<QAction*>(control))
        action->trigger();
    else
        QTest::mouseClick(driver.control(control), Qt::LeftButton);

    const QMap<QString, int> counts = {{u"editor"_s, int(editor.size())},
                                       {u"import"_s, int(import.size())},
                                       {u"measuringDay"_s, int(measuringDay.size())},
                                       {u"help"_s, int(help.size())},
                                       {u"info"_s, int(info.size())},
                                       {u"manual"_s, int(manual.size())},
                                       {u"printout"_s, int(printout.size())}};
    for (auto it = counts.begin(); it != counts.end(); ++it)
        QCOMPARE(it.value(), it.key() == request ? 1 : 0);
}

void TestMainWindow::fitToScreen()
{
    MainWindowDriver driver;
    driver.open();
    const ScreenFitScale scale =
        ComputeScreenFitScale(QSize(1920, 1080), driver.window->frameGeometry().size()); // the test's monitor
    QCOMPARE(scale.M, 1102);
    const int d = scale.D;
    const QRect panel = driver.control(u"PanelMain"_s)->geometry();

    QTest::mouseClick(driver.control(u"Button2"_s), Qt::LeftButton);

    QVERIFY(!driver.shown(u"Button2"_s));
    QVERIFY(driver.window->isMaximized());
    QCOMPARE(driver.control(u"PanelMain"_s)->size(),
             QSize(ScaleByMulDiv(panel.right() + 1, 1102, d) - ScaleByMulDiv(panel.left(), 1102, d),
                   ScaleByMulDiv(panel.bottom() + 1, 1102, d) - ScaleByMulDiv(panel.top(), 1102, d)));
    QCOMPARE(driver.label(u"LabelTitel"_s)->font().pixelSize(), ScaleByMulDiv(21, 1102, d));
    QCOMPARE(driver.control(u"Button1"_s)->font().pixelSize(), ScaleByMulDiv(13, 1102, d));
    QCOMPARE(driver.control(u"GroupBoxSportler"_s)->geometry().topLeft(),
             QPoint(ScaleByMulDiv(55, 1102, d), ScaleByMulDiv(95, 1102, d)));
    // Labels size themselves to their scaled text; the logo fills its panel.
    QVERIFY(driver.label(u"LabelTitel"_s)->width() >= driver.label(u"LabelTitel"_s)->sizeHint().width());
    QTRY_COMPARE(driver.control(u"Image1"_s)->size(), driver.control(u"Panel1"_s)->size());
    // The panel stays centred in the maximised window.
    QTRY_COMPARE(driver.window->frameGeometry().size(), QSize(1920, 1080));
    QVERIFY(qAbs(driver.control(u"PanelMain"_s)->geometry().center().x() -
                 driver.window->centralWidget()->width() / 2) <= 1);

    // The remark sizes stay absolute pixels.
    QTest::keyClicks(driver.remark(), u"x"_s);
    QCOMPARE(driver.remark()->size(), QSize(200, 150));
    QTest::mouseClick(driver.control(u"LabelAnmerkung"_s), Qt::LeftButton);
    QCOMPARE(driver.remark()->size(), QSize(105, 27));
}

void TestMainWindow::quitAtOnce()
{
    MainWindowDriver driver;
    QEventLoop loop;
    QTimer::singleShot(0, driver.window.get(), [&] { driver.action(u"Beenden1"_s)->trigger(); });
    QTimer::singleShot(5000, &loop, [&] { loop.exit(7); });
    QCOMPARE(loop.exec(), 0);
    QVERIFY(Dialogs::shownBoxes().isEmpty()); // nothing asked
}

int main(int argc, char* argv[])
{
    // One monitor of 1920 x 1080 for "Bildschirm anpassen".
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVANIX_FIXTURES_DIR "/screens/1920x1080.json");
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
