// Typing into the main window as a user does: the focus comes by Tab, keys
// and texts go to the focused control, and the fields read what was typed
// when they are left or on Return. Dates, the time, the Tab order, the focus
// after "Schnellstart" and "Neue Eingabe", and Return in an entry field.
#include "DialogsTestCase.h"
#include "MainWindowDriver.h"
#include "ui/common/DateField.h"
#include "ui/mainform/TimePicker.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using namespace tolvanix;
using namespace tolvanix::test;
using ui::BoxAnswer;
using ui::Dialogs;

namespace {

const QString kNoBodyMass = u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s;

QString DateRefusal(const QString& text)
{
    return u"'%1' ist kein gültiges Datum. Bitte als Tag.Monat.Jahr eingeben, z. B. 15.03.2003."_s.arg(text);
}

QString TimeRefusal(const QString& text)
{
    return u"'%1' ist keine gültige Uhrzeit. Bitte als Stunden:Minuten eingeben, z. B. 09:30."_s.arg(text);
}

// One step of a key sequence: "{Tab}", "{Ctrl+A}", "{Shift+Right}" and the
// like are keys; anything else is text typed character by character.
void Press(const QString& step)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target, qPrintable(step));
    if (!step.startsWith(u'{') || !step.endsWith(u'}')) {
        QTest::keyClicks(target, step);
        return;
    }
    const QKeySequence sequence(step.mid(1, step.size() - 2));
    QVERIFY2(sequence.count() == 1, qPrintable(step));
    const QKeyCombination key = sequence[0];
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

void Type(const QStringList& steps)
{
    for (const QString& step : steps) {
        Press(step);
        if (QTest::currentTestFailed())
            return;
    }
    QCoreApplication::processEvents(); // a refusal is reported once the focus has moved
}

} // namespace

class TestTypedEntry : public DialogsTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void typedDate_data();
    void typedDate();
    void typedTime_data();
    void typedTime();
    void testDateKeepsTimeOfDay();
    void refusedTextEndsEvaluation();
    void tabOrder();
    void focusAfterStartAndNewEntry_data();
    void focusAfterStartAndNewEntry();
    void remarkTakesNoTab();
    void returnStartsEvaluation_data();
    void returnStartsEvaluation();
};

// Each sequence starts in "Vorname"; its first Tab goes to "Geburtsdatum".
void TestTypedEntry::typedDate_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("held"); // the birth date afterwards, dd.MM.yyyy
    QTest::addColumn<QStringList>("boxes");

    const QString start = u"01.01.2001"_s;
    QTest::newRow("15.03.2003") << QStringList{u"{Tab}"_s, u"15.03.2003"_s, u"{Tab}"_s} << u"15.03.2003"_s
                                << QStringList();
    QTest::newRow("15.3.2003") << QStringList{u"{Tab}"_s, u"15.3.2003"_s, u"{Tab}"_s} << u"15.03.2003"_s
                               << QStringList();
    QTest::newRow("1.3.03") << QStringList{u"{Tab}"_s, u"1.3.03"_s, u"{Tab}"_s} << u"01.03.2003"_s
                            << QStringList();
    QTest::newRow("15032003") << QStringList{u"{Tab}"_s, u"15032003"_s, u"{Tab}"_s} << u"15.03.2003"_s
                              << QStringList();
    QTest::newRow("Ctrl+A, then typed") << QStringList{u"{Tab}"_s, u"{Ctrl+A}"_s, u"15.03.2003"_s, u"{Tab}"_s}
                                        << u"15.03.2003"_s << QStringList();
    QTest::newRow("over the day alone")
        << QStringList{u"{Tab}"_s,         u"{Home}"_s,     u"{Shift+Right}"_s,
                       u"{Shift+Right}"_s, u"15.03.2003"_s, u"{Tab}"_s}
        << u"15.03.2003"_s << QStringList();
    QTest::newRow("into the emptied field")
        << QStringList{u"{Tab}"_s, u"{Backspace}"_s, u"15.3.2003"_s, u"{Tab}"_s} << u"15.03.2003"_s
        << QStringList();
    QTest::newRow("year mended by hand")
        << QStringList{u"{Tab}"_s, u"{End}"_s, u"{Backspace}"_s, u"3"_s, u"{Tab}"_s} << u"01.01.2003"_s
        << QStringList();
    QTest::newRow("day stepped with the arrow key")
        << QStringList{u"{Tab}"_s, u"{Up}"_s, u"{Tab}"_s} << u"02.01.2001"_s << QStringList();
    QTest::newRow("month 13") << QStringList{u"{Tab}"_s, u"15.13.2003"_s, u"{Tab}"_s} << start
                              << QStringList{DateRefusal(u"15.13.2003"_s)};
    QTest::newRow("31 February") << QStringList{u"{Tab}"_s, u"31.02.2003"_s, u"{Tab}"_s} << start
                                 << QStringList{DateRefusal(u"31.02.2003"_s)};
    QTest::newRow("refused, then typed again")
        << QStringList{u"{Tab}"_s, u"31.02.2003"_s, u"{Tab}"_s, u"{Shift+Tab}"_s, u"28.02.2003"_s, u"{Tab}"_s}
        << u"28.02.2003"_s << QStringList{DateRefusal(u"31.02.2003"_s)};
    QTest::newRow("letters") << QStringList{u"{Tab}"_s, u"gestern"_s, u"{Tab}"_s} << start
                             << QStringList{DateRefusal(u"gestern"_s)};
    QTest::newRow("emptied and left")
        << QStringList{u"{Tab}"_s, u"{Delete}"_s, u"{Tab}"_s} << start << QStringList{DateRefusal(QString())};
    QTest::newRow("three-digit year") << QStringList{u"{Tab}"_s, u"1.1.999"_s, u"{Tab}"_s} << start
                                      << QStringList{DateRefusal(u"1.1.999"_s)};
    QTest::newRow("first year offered")
        << QStringList{u"{Tab}"_s, u"1.1.1900"_s, u"{Tab}"_s} << u"01.01.1900"_s << QStringList();
    QTest::newRow("last year offered")
        << QStringList{u"{Tab}"_s, u"31.12.2100"_s, u"{Tab}"_s} << u"31.12.2100"_s << QStringList();
    QTest::newRow("year before 1900") << QStringList{u"{Tab}"_s, u"31.12.1899"_s, u"{Tab}"_s} << start
                                      << QStringList{DateRefusal(u"31.12.1899"_s)};
    QTest::newRow("year after 2100") << QStringList{u"{Tab}"_s, u"1.1.2101"_s, u"{Tab}"_s} << start
                                     << QStringList{DateRefusal(u"1.1.2101"_s)};
    QTest::newRow("typed in the middle, made invalid")
        << QStringList{u"{Tab}"_s, u"{Home}"_s, u"{Right}"_s, u"9"_s, u"{Tab}"_s} << start
        << QStringList{DateRefusal(u"091.01.2001"_s)};
}

void TestTypedEntry::typedDate()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, held);
    QFETCH(QStringList, boxes);
    MainWindowDriver driver;
    driver.open();
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    driver.edit(u"editVorname"_s)->setFocus();
    QTRY_VERIFY(driver.edit(u"editVorname"_s)->hasFocus());

    Type(steps);

    QDateTimeEdit* field = driver.picker(u"DateTimePickerGeb"_s);
    QCOMPARE(field->date().toString(u"dd.MM.yyyy"_s), held);
    QCOMPARE(field->text(), held);
    QCOMPARE(field->time(), QTime(0, 0));
    QCOMPARE(BoxTexts(), boxes);
    // The focus went on to "Geschlecht" in every case.
    QCOMPARE(QApplication::focusWidget(), driver.control(u"CBoxGeschlecht"_s));
}

// Each sequence starts in the test date; its first Tab goes to the time.
void TestTypedEntry::typedTime_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("held"); // HH:mm
    QTest::addColumn<QStringList>("boxes");

    const QString start = u"14:25"_s;
    const QString tab = u"{Tab}"_s;
    QTest::newRow("10:30") << QStringList{tab, u"10:30"_s, tab} << u"10:30"_s << QStringList();
    QTest::newRow("1030") << QStringList{tab, u"1030"_s, tab} << u"10:30"_s << QStringList();
    QTest::newRow("9:30") << QStringList{tab, u"9:30"_s, tab} << u"09:30"_s << QStringList();
    QTest::newRow("9") << QStringList{tab, u"9"_s, tab} << u"09:00"_s << QStringList();
    QTest::newRow("23:59") << QStringList{tab, u"23:59"_s, tab} << u"23:59"_s << QStringList();
    QTest::newRow("Ctrl+A, then 09:30")
        << QStringList{tab, u"{Ctrl+A}"_s, u"09:30"_s, tab} << u"09:30"_s << QStringList();
    QTest::newRow("from the hour section")
        << QStringList{tab, u"{Home}"_s, u"{Shift+Right}"_s, u"{Shift+Right}"_s, u"10:30"_s, tab}
        << u"10:30"_s << QStringList();
    QTest::newRow("hour stepped with the arrow key")
        << QStringList{tab, u"{Up}"_s, tab} << u"15:25"_s << QStringList();
    QTest::newRow("minutes stepped with the arrow key")
        << QStringList{tab, u"{End}"_s, u"{Down}"_s, tab} << u"14:24"_s << QStringList();
    QTest::newRow("24:00") << QStringList{tab, u"24:00"_s, tab} << start
                           << QStringList{TimeRefusal(u"24:00"_s)};
    QTest::newRow("double colon") << QStringList{tab, u"10::30"_s, tab} << start
                                  << QStringList{TimeRefusal(u"10::30"_s)};
    QTest::newRow("one-digit minutes")
        << QStringList{tab, u"10:3"_s, tab} << start << QStringList{TimeRefusal(u"10:3"_s)};
    QTest::newRow("letters") << QStringList{tab, u"ab"_s, tab} << start << QStringList{TimeRefusal(u"ab"_s)};
    QTest::newRow("words") << QStringList{tab, u"9 Uhr"_s, tab} << start
                           << QStringList{TimeRefusal(u"9 Uhr"_s)};
}

void TestTypedEntry::typedTime()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, held);
    QFETCH(QStringList, boxes);
    MainWindowDriver driver;
    driver.open();
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    QDateTimeEdit* field = driver.picker(u"DateTimePickerTime"_s);
    field->setTime(QTime(14, 25));
    const QDate date = field->date();
    driver.picker(u"DateTimePickerDate"_s)->setFocus();
    QTRY_VERIFY(driver.picker(u"DateTimePickerDate"_s)->hasFocus());

    Type(steps);

    QCOMPARE(field->time().toString(u"HH:mm"_s), held);
    QCOMPARE(field->text(), held);
    QCOMPARE(field->date(), date);
    QCOMPARE(BoxTexts(), boxes);
    QCOMPARE(QApplication::focusWidget(), driver.edit(u"EditMasse"_s));
}

void TestTypedEntry::testDateKeepsTimeOfDay()
{
    MainWindowDriver driver;
    driver.open();
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    QDateTimeEdit* field = driver.picker(u"DateTimePickerDate"_s);
    field->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(10, 30, 15)));
    driver.remark()->setFocus();
    QTRY_VERIFY(driver.remark()->hasFocus());

    Type({u"{Tab}"_s, u"15.03.2016"_s, u"{Tab}"_s});

    QCOMPARE(field->dateTime(), QDateTime(QDate(2016, 3, 15), QTime(10, 30, 15)));
    QVERIFY(Dialogs::shownBoxes().isEmpty());
}

// A date typed and not yet read when "Auswertung" is pressed is read first; a
// refused one is reported once and nothing is evaluated.
void TestTypedEntry::refusedTextEndsEvaluation()
{
    MainWindowDriver driver;
    driver.open();
    driver.fill(Entry());
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    driver.edit(u"editVorname"_s)->setFocus();
    QTRY_VERIFY(driver.edit(u"editVorname"_s)->hasFocus());
    Type({u"{Tab}"_s, u"31.02.2003"_s});

    driver.evaluate();
    QCoreApplication::processEvents();

    QCOMPARE(BoxTexts(), QStringList{DateRefusal(u"31.02.2003"_s)});
    QVERIFY(!driver.shown(u"PanelAuswertung"_s));
    QCOMPARE(driver.picker(u"DateTimePickerGeb"_s)->date(), QDate(2003, 3, 15));

    // A readable one is read and used.
    Dialogs::clear();
    driver.edit(u"editVorname"_s)->setFocus();
    QTRY_VERIFY(driver.edit(u"editVorname"_s)->hasFocus());
    Type({u"{Tab}"_s, u"1.3.03"_s});
    driver.evaluate({BoxAnswer::No});
    QCOMPARE(BoxTexts(), QStringList{u"Soll der Datensatz übernommen und gespeichert werden?"_s});
    QCOMPARE(driver.picker(u"DateTimePickerGeb"_s)->date(), QDate(2003, 3, 1));
    QVERIFY(driver.shown(u"PanelAuswertung"_s));
}

void TestTypedEntry::tabOrder()
{
    MainWindowDriver driver;
    driver.open();
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), driver.control(u"editName"_s));

    const QStringList expected = {u"editVorname"_s,        u"DateTimePickerGeb"_s,  u"CBoxGeschlecht"_s,
                                  u"CBoxKader"_s,          u"EditSport"_s,          u"MemoAnmerkung"_s,
                                  u"DateTimePickerDate"_s, u"DateTimePickerTime"_s, u"EditMasse"_s,
                                  u"EditHoSi"_s,           u"EditHoSt"_s,           u"BtAuswertung"_s};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The fields' inner text boxes count as the field.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        visited.append(focus ? focus->objectName() : QString());
    }
    QCOMPARE(visited, expected);
}

void TestTypedEntry::focusAfterStartAndNewEntry_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Schnellstart") << u"Button1"_s;
    QTest::newRow("Öffnen") << u"ffnen1"_s;
    QTest::newRow("Neue Dateneingabe") << u"ButtonNeu"_s;
    QTest::newRow("Neue Eingabe") << u"NeueEingabe1"_s;
}

void TestTypedEntry::focusAfterStartAndNewEntry()
{
    QFETCH(QString, how);
    MainWindowDriver driver;
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    if (how.startsWith(u"Neue") || how == u"ButtonNeu") {
        driver.open();
        driver.fill(Entry());
        driver.evaluate({BoxAnswer::Yes, BoxAnswer::No});
        driver.edit(u"EditHoSt"_s)->setFocus();
        QTRY_VERIFY(driver.edit(u"EditHoSt"_s)->hasFocus());
    }
    if (how.startsWith(u"Bu"))
        QTest::mouseClick(driver.control<QPushButton>(how), Qt::LeftButton);
    else
        driver.action(how)->trigger();

    QTRY_COMPARE(QApplication::focusWidget(), driver.control(u"editName"_s));
    Type({u"Muster"_s});
    QCOMPARE(driver.edit(u"editName"_s)->text(), u"Muster"_s);
}

void TestTypedEntry::remarkTakesNoTab()
{
    MainWindowDriver driver;
    driver.open();
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    driver.edit(u"EditSport"_s)->setFocus();
    QTRY_VERIFY(driver.edit(u"EditSport"_s)->hasFocus());

    Type({u"{Tab}"_s, u"Knie"_s, u"{Return}"_s, u"links"_s, u"{Tab}"_s});

    QCOMPARE(driver.remark()->toPlainText(), u"Knie\nlinks"_s);
    QCOMPARE(QApplication::focusWidget(), driver.control(u"DateTimePickerDate"_s));
    // Backwards as well.
    Type({u"{Shift+Tab}"_s, u"{Shift+Tab}"_s});
    QCOMPARE(QApplication::focusWidget(), driver.control(u"EditSport"_s));
    QVERIFY(!driver.remark()->toPlainText().contains(u'\t'));

    // Pasted tabs (a spreadsheet's cells) become blanks, the cursor stays behind the paste.
    Type({u"{Tab}"_s, u"{Ctrl+End}"_s});
    QGuiApplication::clipboard()->setText(u"\tRücken\t\tSchulter"_s);
    Type({u"{Ctrl+V}"_s, u"!"_s});
    QCOMPARE(driver.remark()->toPlainText(), u"Knie\nlinks Rücken  Schulter!"_s);
}

void TestTypedEntry::returnStartsEvaluation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("name") << u"editName"_s << QStringList{kNoBodyMass};
    QTest::newRow("birth date") << u"DateTimePickerGeb"_s << QStringList{kNoBodyMass};
    QTest::newRow("sex") << u"CBoxGeschlecht"_s << QStringList{kNoBodyMass};
    QTest::newRow("time") << u"DateTimePickerTime"_s << QStringList{kNoBodyMass};
    QTest::newRow("standing height") << u"EditHoSt"_s << QStringList{kNoBodyMass};
    QTest::newRow("remark: a line break instead") << u"MemoAnmerkung"_s << QStringList();
    QTest::newRow("Info button: not an entry field") << u"ButtonInfo"_s << QStringList();
}

void TestTypedEntry::returnStartsEvaluation()
{
    QFETCH(QString, field);
    QFETCH(QStringList, boxes);
    MainWindowDriver driver;
    driver.open();
    QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));
    QWidget* control = driver.control(field);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());

    Type({u"{Return}"_s});

    QCOMPARE(BoxTexts(), boxes);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestTypedEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typedentry.moc"
