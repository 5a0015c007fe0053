// Picking an athlete on the real main window: typed keys in "Name" give the
// offers, the arrows and Return (or a click) fill the athlete's fields from
// the latest record and move the focus to the first measurement; Return
// without a chosen offer only closes the list; a name that matches nobody is
// typed as before; a record just stored is offered at once. Then the
// questions before storing a duplicate or a measuring slip, answered through
// Dialogs.
#include "MainWindowDriver.h"
#include "TestFiles.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "ui/common/AthletePicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>

using namespace tolvanix::ui;
namespace data = tolvanix::data;

namespace {

QStringList Record(const QString& testDate, const QString& surname, const QString& firstName,
                   const QString& birth, const QString& sex, const QString& squad, const QString& sport,
                   const QString& standing, const QString& sitting, const QString& mass)
{
    QStringList cells(data::ColumnCount);
    cells[data::RecordColumn::TestDate] = testDate;
    cells[data::RecordColumn::TestTime] = u"09:30"_s;
    cells[data::RecordColumn::Sex] = sex;
    cells[data::RecordColumn::Surname] = surname;
    cells[data::RecordColumn::FirstName] = firstName;
    cells[data::RecordColumn::BirthDate] = birth;
    cells[data::RecordColumn::Squad] = squad;
    cells[data::RecordColumn::Sport] = sport;
    cells[data::RecordColumn::StandingHeight] = standing;
    cells[data::RecordColumn::SittingHeight] = sitting;
    cells[data::RecordColumn::BodyMass] = mass;
    return cells;
}

// Müller's latest record is of September, in squad C; Mayer's names a squad
// the list does not have.
void WriteRecords(const QString& folder)
{
    data::RecordTable table;
    table.assign({table.row(0),
                  Record(u"14.06.2026"_s, u"Müller"_s, u"Jonas"_s, u"12.03.2011"_s, u"männlich"_s, u"B"_s,
                         u"Handball"_s, u"151,0"_s, u"77,0"_s, u"39,0"_s),
                  Record(u"14.09.2026"_s, u"Müller"_s, u"Jonas"_s, u"12.03.2011"_s, u"männlich"_s, u"C"_s,
                         u"Fußball"_s, u"153,0"_s, u"78,0"_s, u"40,1"_s),
                  Record(u"14.09.2026"_s, u"Mayer"_s, u"Jonas"_s, u"01.01.2010"_s, u"männlich"_s, u"U15"_s,
                         u"Tennis"_s, u"160,0"_s, u"82,0"_s, u"48,0"_s),
                  Record(u"14.09.2026"_s, u"Weiß"_s, u"Anna Lena"_s, u"01.02.2012"_s, u"weiblich"_s, u"A"_s,
                         u"Turnen"_s, u"145,0"_s, u"74,0"_s, u"35,0"_s),
                  {}});
    data::SaveRecordTableToFile(table, QDir(folder).filePath(u"Datenbank_Tolvanix.csv"_s));
}

// Key by key, as typed; a letter beyond ASCII with its own key code.
void TypeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// A main window on the records, the entry screen open, test day 14.12.2026 10:00.
struct PickerRig
{
    QTemporaryDir folder;
    std::unique_ptr<MainWindowDriver> driver;

    PickerRig()
    {
        WriteRecords(folder.path());
        driver = std::make_unique<MainWindowDriver>(folder.path());
        driver->database().load();
        driver->open();
        driver->picker(u"DateTimePickerDate"_s)->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        driver->picker(u"DateTimePickerTime"_s)->setTime(QTime(10, 0));
        name()->setFocus();
    }
    QLineEdit* name() const { return driver->edit(u"editName"_s); }
    AthletePicker& picker() const { return driver->window->athletePicker(); }
    QAbstractItemView* offers() const
    {
        return qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    }
    void type(const QString& text) const { TypeKeys(name(), text); }
};

} // namespace

class TestAthletePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Dialogs::setTestMode(true); }
    void init() { Dialogs::clear(); }
    void typedKeysOffer_data();
    void typedKeysOffer();
    void arrowsAndReturnFillTheAthlete();
    void clickFillsTheAthlete();
    void returnWithoutChoiceOnlyCloses();
    void unknownNameIsTypedAsBefore();
    void storedRecordIsOfferedAtOnce();
    void questionsBeforeStoring_data();
    void questionsBeforeStoring();
};

void TestAthletePicker::typedKeysOffer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offers");
    const QString jonas = u"Müller, Jonas · 12.03.2011 · männlich · C · Fußball"_s;
    const QString mayer = u"Mayer, Jonas · 01.01.2010 · männlich · U15 · Tennis"_s;
    const QString anna = u"Weiß, Anna Lena · 01.02.2012 · weiblich · A · Turnen"_s;
    QTest::newRow("surname") << u"Mü"_s << QStringList{jonas};
    QTest::newRow("first name, two athletes") << u"jon"_s << QStringList{mayer, jonas};
    QTest::newRow("ss for ß") << u"weiss"_s << QStringList{anna};
    QTest::newRow("second first name") << u"LENA"_s << QStringList{anna};
    QTest::newRow("surname and first name") << u"m jo"_s << QStringList{mayer, jonas};
}

void TestAthletePicker::typedKeysOffer()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offers);
    PickerRig rig;
    rig.type(typed);
    QTRY_VERIFY(rig.picker().offersShown());
    QCOMPARE(rig.picker().offerTexts(), offers);
    QCOMPARE(rig.name()->text(), typed);
}

void TestAthletePicker::arrowsAndReturnFillTheAthlete()
{
    PickerRig rig;
    rig.type(u"jon"_s);
    QTRY_VERIFY(rig.offers());
    QTest::keyClick(rig.offers(), Qt::Key_Down);
    QTest::keyClick(rig.offers(), Qt::Key_Down); // the second: Müller
    QTest::keyClick(rig.offers(), Qt::Key_Return);
    MainWindowDriver& d = *rig.driver;
    QCOMPARE(d.edit(u"editName"_s)->text(), u"Müller"_s);
    QCOMPARE(d.edit(u"editVorname"_s)->text(), u"Jonas"_s);
    QCOMPARE(d.picker(u"DateTimePickerGeb"_s)->date(), QDate(2011, 3, 12));
    QCOMPARE(d.control<QComboBox>(u"CBoxGeschlecht"_s)->currentText(), u"männlich"_s);
    QCOMPARE(d.control<QComboBox>(u"CBoxKader"_s)->currentText(), u"C"_s);
    QCOMPARE(d.edit(u"EditSport"_s)->text(), u"Fußball"_s);
    QTRY_COMPARE(d.window->focusWidget(), d.edit(u"EditMasse"_s));
    // The test day's date and time stay.
    QCOMPARE(d.picker(u"DateTimePickerDate"_s)->date(), QDate(2026, 12, 14));
    QCOMPARE(d.picker(u"DateTimePickerTime"_s)->time(), QTime(10, 0));
    QVERIFY(Dialogs::shownBoxes().isEmpty());
}

// Picking Mayer, whose squad the list lacks: the squad stays as it was.
void TestAthletePicker::clickFillsTheAthlete()
{
    PickerRig rig;
    rig.driver->set(u"CBoxKader"_s, u"B"_s);
    rig.driver->edit(u"EditMasse"_s)->setText(u"48,5"_s);
    rig.type(u"may"_s);
    QTRY_VERIFY(rig.offers());
    QAbstractItemView* offers = rig.offers();
    QTest::mouseClick(offers->viewport(), Qt::LeftButton, {},
                      offers->visualRect(offers->model()->index(0, 0)).center());
    MainWindowDriver& d = *rig.driver;
    QCOMPARE(d.edit(u"editName"_s)->text(), u"Mayer"_s);
    QCOMPARE(d.edit(u"EditSport"_s)->text(), u"Tennis"_s);
    QCOMPARE(d.control<QComboBox>(u"CBoxKader"_s)->currentText(), u"B"_s);
    QTRY_COMPARE(d.window->focusWidget(), d.edit(u"EditMasse"_s));
    QCOMPARE(d.edit(u"EditMasse"_s)->selectedText(), u"48,5"_s); // typed over
}

void TestAthletePicker::returnWithoutChoiceOnlyCloses()
{
    PickerRig rig;
    rig.type(u"mü"_s);
    QTRY_VERIFY(rig.offers());
    QTest::keyClick(rig.offers(), Qt::Key_Return);
    QTRY_VERIFY(!rig.picker().offersShown());
    QCOMPARE(rig.name()->text(), u"mü"_s);
    QCOMPARE(rig.driver->edit(u"editVorname"_s)->text(), QString());
    QVERIFY(Dialogs::shownBoxes().isEmpty()); // no evaluation either
}

// No offers, no list: Return evaluates as it always did.
void TestAthletePicker::unknownNameIsTypedAsBefore()
{
    PickerRig rig;
    rig.type(u"Neumann"_s);
    QVERIFY(!rig.picker().offersShown());
    QTest::keyClick(rig.name(), Qt::Key_Return);
    QCOMPARE(rig.name()->text(), u"Neumann"_s);
    QCOMPARE(rig.driver->boxTexts(), QStringList{u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s});
}

void TestAthletePicker::storedRecordIsOfferedAtOnce()
{
    PickerRig rig;
    MainWindowDriver& d = *rig.driver;
    d.set({u"editName=Neumann"_s, u"editVorname=Lea"_s, u"EditSport=Turnen"_s, u"EditMasse=38,0"_s,
           u"EditHoSi=75,5"_s, u"EditHoSt=148,0"_s, u"CBoxGeschlecht=weiblich"_s,
           u"DateTimePickerGeb=05.06.2012"_s});
    d.evaluate({BoxAnswer::Yes});
    d.click(u"ButtonNeu"_s);
    rig.name()->setFocus();
    rig.type(u"lea"_s);
    QTRY_VERIFY(rig.picker().offersShown());
    QCOMPARE(rig.picker().offerTexts(),
             QStringList{u"Neumann, Lea · 05.06.2012 · weiblich · ohne · Turnen"_s});
}

void TestAthletePicker::questionsBeforeStoring_data()
{
    QTest::addColumn<QString>("testDate");         // of the new measurement, 09:30
    QTest::addColumn<QStringList>("measurements"); // standing, sitting, mass
    QTest::addColumn<QList<BoxAnswer>>("answers");
    QTest::addColumn<QStringList>("questions"); // after the storing question
    QTest::addColumn<bool>("stored");

    const QString duplicate =
        u"Für Müller, Jonas ist am 14.09.2026 um 09:30 bereits eine Messung gespeichert. "
        u"Trotzdem speichern?"_s;
    const QString shorter =
        u"Körperhöhe stehend 151,2 cm – am 14.09.2026 waren es 153,0 cm (1,8 cm weniger). "
        u"Trotzdem speichern?"_s;
    const QString heavier =
        u"Körpermasse 52,0 kg – am 14.09.2026 waren es 40,1 kg (29,7 % mehr). Trotzdem speichern?"_s;
    const QStringList grown{u"154,0"_s, u"78,5"_s, u"41,0"_s};
    const QStringList slip{u"151,2"_s, u"78,0"_s, u"40,1"_s};
    const QStringList twoSlips{u"151,2"_s, u"78,0"_s, u"52,0"_s};
    using A = BoxAnswer;
    QTest::newRow("nothing to ask") << u"14.12.2026"_s << grown << QList<A>{} << QStringList{} << true;
    QTest::newRow("duplicate, Nein") << u"14.09.2026"_s << grown << QList<A>{A::No} << QStringList{duplicate}
                                     << false;
    QTest::newRow("duplicate, Ja") << u"14.09.2026"_s << grown << QList<A>{A::Yes} << QStringList{duplicate}
                                   << true;
    QTest::newRow("slip, Nein") << u"14.12.2026"_s << slip << QList<A>{A::No} << QStringList{shorter}
                                << false;
    QTest::newRow("slip, Ja") << u"14.12.2026"_s << slip << QList<A>{A::Yes} << QStringList{shorter} << true;
    QTest::newRow("two slips, Ja then Nein")
        << u"14.12.2026"_s << twoSlips << QList<A>{A::Yes, A::No} << QStringList{shorter, heavier} << false;
    QTest::newRow("two slips, Ja to both")
        << u"14.12.2026"_s << twoSlips << QList<A>{A::Yes, A::Yes} << QStringList{shorter, heavier} << true;
    QTest::newRow("duplicate Nein, no slip asked")
        << u"14.09.2026"_s << twoSlips << QList<A>{A::No} << QStringList{duplicate} << false;
}

// Each question comes after "Ja" to the storing question, with "Nein" the
// default; any "Nein" stores nothing.
void TestAthletePicker::questionsBeforeStoring()
{
    QFETCH(QString, testDate);
    QFETCH(QStringList, measurements);
    QFETCH(QList<BoxAnswer>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, stored);
    PickerRig rig;
    MainWindowDriver& d = *rig.driver;
    d.set({u"editName=Müller"_s, u"editVorname=Jonas"_s, u"EditSport=Fußball"_s,
           u"DateTimePickerGeb=12.03.2011"_s, u"DateTimePickerDate="_s + testDate,
           u"DateTimePickerTime=9:30"_s, u"EditHoSt="_s + measurements[0], u"EditHoSi="_s + measurements[1],
           u"EditMasse="_s + measurements[2]});
    const QByteArray before = tolvanix::test::ReadBytes(d.databasePath());
    d.evaluate(QList<BoxAnswer>{BoxAnswer::Yes} + answers);
    QCOMPARE(d.boxTexts(),
             QStringList{u"Soll der Datensatz übernommen und gespeichert werden?"_s} + questions);
    for (qsizetype i = 1; i < Dialogs::shownBoxes().size(); ++i)
        QCOMPARE(Dialogs::shownBoxes()[i].buttons, BoxButtons::YesNoDefaultNo);
    QCOMPARE(d.table().recordCount(), stored ? 5 : 4);
    QCOMPARE(tolvanix::test::ReadBytes(d.databasePath()) != before, stored);
}

QTEST_MAIN(TestAthletePicker)
#include "tst_athletepicker.moc"
