#include "MainWindowDriver.h"
#include "TestFiles.h"
#include "data/records/StoredAssessment.h"
#include "ui/common/Appearance.h"
#include "ui/common/Shape.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

using namespace tolvanix::ui;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

Q_DECLARE_METATYPE(Entry)

namespace {

const QString kStoreQuestion = u"Soll der Datensatz übernommen und gespeichert werden?"_s;
const QString kBirthQuestion = u"Hat der Sportler/in wirklich am 01.01.2001 Geburtstag?"_s;
const QString kConversion = u"Falsche Dateneingabe! Bitte die Daten bearbeiten!"_s;
const QString kMassMissing = u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s;
const QString kSittingMissing = u"Keine Dateneingabe! Bitte Körperhöhe sitzend eingeben!"_s;
const QString kStandingMissing = u"Keine Dateneingabe! Bitte Körperhöhe stehend eingeben!"_s;
const QString kMassWrong = u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"_s;
const QString kSittingWrong = u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe sitzend überprüfen!"_s;
const QString kStandingWrong = u"Falsche Dateneingabe! Bitte Eingabe Körperhöhe stehend überprüfen!"_s;
const QString kNameMissing = u"Keine Dateneingabe! Bitte Namen eingeben!"_s;
const QString kFirstNameMissing = u"Keine Dateneingabe! Bitte Vornamen eingeben!"_s;
const QString kSportMissing = u"Keine Dateneingabe! Bitte Sportart eingeben!"_s;

const QByteArray kHeaderLine =
    u"Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;\"Körperhöhe stehend "
    u"[cm]\";"
    "\"Körperhöhe sitzend [cm]\";\"Körpermasse [kg]\";\"BMI [kg/m²]\";\"Zeitpunkt max. Wachstumsschub "
    "[Jahre]\";"
    "\"geschätzte Erwachsenenhöhe [cm]\";\"prozentuale Erwachsenenhöhe [%]\";\"Wachstumsreserve [cm]\";Ergebnis\r\n"_s
        .toLatin1();
const QByteArray kBoyLine = u"15.03.2016;09:05;männlich;Muster;Max;15.03.2003;ohne;Handball;;160,0;80,0;50,0;"
                            "\"  19,53\";\"  14,02\";\" 185,63\";\"  86,19\";\"  25,63\";"
                            "\"durchschnittlich entwickelt\"\r\n"_s.toLatin1();
const QByteArray kNewRecordLine = ";;;;;;;;;;;;;;;;;\r\n";

const QStringList kBoyCells = {u"15.03.2016"_s, u"09:05"_s,    u"männlich"_s,
                               u"Muster"_s,     u"Max"_s,      u"15.03.2003"_s,
                               u"ohne"_s,       u"Handball"_s, QString(),
                               u"160,0"_s,      u"80,0"_s,     u"50,0"_s,
                               u"  19,53"_s,    u"  14,02"_s,  u" 185,63"_s,
                               u"  86,19"_s,    u"  25,63"_s,  u"durchschnittlich entwickelt"_s};

int ShapeColour(const MainWindowDriver& driver)
{
    return ColourValue(driver.control<Shape>(u"ShapeBMI"_s)->brushColor());
}

} // namespace

class TestEvaluationRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksInOrder_data();
    void checksInOrder();
    void messagesAreCentredWarnings();
    void birthDateQuestion_data();
    void birthDateQuestion();
    void results_data();
    void results();
    void storingQuestionAtWindowCorner();
    void storeYesWritesTheRecord();
    void storeNoChangesNothing();
    void storeYesTwiceAsksAboutTheDuplicate();
    void storeJoinsTheLoadedRecords();
    void storedRemarkKeepsItsLines();
    void recordsAddStoresTheSameRecord_data();
    void recordsAddStoresTheSameRecord();
    void storeAfterAnotherProgramStored();
    void failedSaveKeepsTheRecord_data();
    void failedSaveKeepsTheRecord();
};

void TestEvaluationRun::checksInOrder_data()
{
    QTest::addColumn<QString>("bodyMass");
    QTest::addColumn<QString>("sitting");
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("computed"); // the grey fill of stage 2 is set
    QTest::addColumn<bool>("results");

    const QStringList passed = {kStoreQuestion};
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
    const QString e;
    const QString m = u"50,0"_s, si = u"80,0"_s, st = u"160,0"_s, n = u"Muster"_s, f = u"Max"_s,
                  sp = u"Handball"_s;

    row("complete") << m << si << st << n << f << sp << passed << true << true;
    row("mass empty") << e << si << st << n << f << sp << QStringList{kMassMissing} << false << false;
    row("sitting empty") << m << "" << st << n << f << sp << QStringList{kSittingMissing} << false << false;
    row("standing empty") << m << si << "" << n << f << sp << QStringList{kStandingMissing} << false << false;
    row("all empty, mass first") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "" << QStringList{kMassMissing} << false << false;
    row("mass 20") << u"20"_s << si << st << n << f << sp << QStringList{kMassWrong} << false << false;
    row("mass 20,1") << u"20,1"_s << si << st << n << f << sp << passed << true << true;
    row("mass 199,9") << u"199,9"_s << si << st << n << f << sp << passed << true << true;
    row("mass 200") << u"200"_s << si << st << n << f << sp << QStringList{kMassWrong} << false << false;
    row("mass 200,0 before empty name")
        << u"200,0"_s << si << st << "" << f << sp << QStringList{kMassWrong} << false << false;
    row("sitting 40") << m << u"40"_s << st << n << f << sp << QStringList{kSittingWrong} << false << false;
    row("sitting 40,1") << m << u"40,1"_s << st << n << f << sp << passed << true << true;
    row("sitting 119,9") << m << u"119,9"_s << st << n << f << sp << passed << true << true;
    row("sitting 120, name not checked")
        << m << u"120"_s << st << "" << f << sp << QStringList{kSittingWrong} << false << false;
    row("standing 70") << m << si << u"70"_s << n << f << sp << QStringList{kStandingWrong} << false << false;
    row("standing 70,1") << m << u"50"_s << u"70,1"_s << n << f << sp << passed << true << true;
    row("standing 259,9") << m << si << u"259,9"_s << n << f << sp << passed << true << true;
    row("standing 260, name not checked")
        << m << si << u"260"_s << "" << f << sp << QStringList{kStandingWrong} << false << false;
    row("mass 69.2 skips the later checks")
        << u"69.2"_s << si << st << "" << f << "" << QStringList{kConversion} << true << false;
    row("mass blanks only") << u" "_s << si << st << n << f << sp << QStringList{kConversion} << true
                            << false;
    row("sitting no number, sitting range skipped") << m << u"abc"_s << u"300"_s << ""
                                                    << ""
                                                    << "" << QStringList{kConversion} << true << false;
    row("standing with grouping") << m << si << u"1.000,5"_s << "" << f << sp << QStringList{kConversion}
                                  << true << false;
    row("mass checked before unreadable sitting")
        << u"20"_s << u"x"_s << st << n << f << sp << QStringList{kMassWrong} << false << false;
    row("mass with blanks and exponent") << u" 5E1 "_s << si << st << n << f << sp << passed << true << true;
    row("name empty") << m << si << st << "" << f << sp << QStringList{kNameMissing} << false << false;
    row("first name empty") << m << si << st << n << "" << sp << QStringList{kFirstNameMissing} << false
                            << false;
    row("sport empty") << m << si << st << n << f << "" << QStringList{kSportMissing} << false << false;
    row("blank names and sport pass")
        << m << si << st << u" "_s << u" "_s << u" "_s << passed << true << true;
}

void TestEvaluationRun::checksInOrder()
{
    QFETCH(QString, bodyMass);
    QFETCH(QString, sitting);
    QFETCH(QString, standing);
    QFETCH(QString, name);
    QFETCH(QString, firstName);
    QFETCH(QString, sport);
    QFETCH(QStringList, boxes);
    QFETCH(bool, computed);
    QFETCH(bool, results);

    MainWindowDriver driver;
    driver.open();
    Entry entry;
    entry.bodyMass = bodyMass;
    entry.sittingHeight = sitting;
    entry.standingHeight = standing;
    entry.name = name;
    entry.firstName = firstName;
    entry.sport = sport;
    driver.fill(entry);

    driver.evaluate();

    QCOMPARE(driver.boxTexts(), boxes);
    QCOMPARE(driver.shown(u"PanelAuswertung"_s), results);
    QCOMPARE(ShapeColour(driver), computed ? 0x999999 : 0xFFFFFF);
    QCOMPARE(driver.label(u"LabelBMI2"_s)->text().isEmpty(), !results);
    QCOMPARE(driver.edit(u"EditWaSchub"_s)->text().isEmpty(), !results);
    // The entries are left as typed.
    QCOMPARE(driver.edit(u"EditMasse"_s)->text(), bodyMass);
    QCOMPARE(driver.table().rowCount(), 2);
}

void TestEvaluationRun::messagesAreCentredWarnings()
{
    MainWindowDriver driver;
    driver.open();
    Entry entry;
    entry.bodyMass = u"20"_s;
    driver.fill(entry);
    driver.evaluate();
    entry.bodyMass = u"69.2"_s;
    driver.fill(entry);
    driver.evaluate();

    const QList<ShownBox>& boxes = Dialogs::shownBoxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].icon, BoxIcon::Warning);
    QCOMPARE(boxes[0].buttons, BoxButtons::Ok);
    QVERIFY(!boxes[0].topLeft);
    // The conversion message is a notice, not a warning.
    QCOMPARE(boxes[1].text, kConversion);
    QCOMPARE(boxes[1].icon, BoxIcon::Information);
    QCOMPARE(boxes[1].buttons, BoxButtons::Ok);
    QVERIFY(!boxes[1].topLeft);
}

void TestEvaluationRun::birthDateQuestion_data()
{
    QTest::addColumn<QTime>("birthTime");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("results");

    QTest::newRow("no") << QTime(0, 0) << u"Handball"_s << int(BoxAnswer::No) << QStringList{kBirthQuestion}
                        << false;
    QTest::newRow("closed") << QTime(0, 0) << u"Handball"_s << int(BoxAnswer::Closed)
                            << QStringList{kBirthQuestion} << false;
    QTest::newRow("yes") << QTime(0, 0) << u"Handball"_s << int(BoxAnswer::Yes)
                         << QStringList{kBirthQuestion, kStoreQuestion} << true;
    QTest::newRow("yes, then sport empty") << QTime(0, 0) << QString() << int(BoxAnswer::Yes)
                                           << QStringList{kBirthQuestion, kSportMissing} << false;
    QTest::newRow("time of day ignored")
        << QTime(13, 45) << u"Handball"_s << int(BoxAnswer::No) << QStringList{kBirthQuestion} << false;
}

void TestEvaluationRun::birthDateQuestion()
{
    QFETCH(QTime, birthTime);
    QFETCH(QString, sport);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, results);

    MainWindowDriver driver;
    driver.open();
    Entry entry;
    entry.sport = sport;
    driver.fill(entry);
    driver.picker(u"DateTimePickerGeb"_s)->setDateTime(QDateTime(QDate(2001, 1, 1), birthTime));

    driver.evaluate({BoxAnswer(answer)});

    QCOMPARE(driver.boxTexts(), boxes);
    const ShownBox& question = Dialogs::shownBoxes().first();
    QCOMPARE(question.icon, BoxIcon::Information);
    QCOMPARE(question.buttons, BoxButtons::YesNo);
    QVERIFY(!question.topLeft);
    QCOMPARE(driver.shown(u"PanelAuswertung"_s), results);
    QCOMPARE(ShapeColour(driver), results ? 0x999999 : 0xFFFFFF);
}

void TestEvaluationRun::results_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("test");
    QTest::addColumn<QString>("bodyMass");
    QTest::addColumn<QString>("sitting");
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QStringList>("numbers"); // BMI, age at peak, adult height, percent, reserve
    QTest::addColumn<QString>("maturityClass");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("description");

    const QString boyAverage =
        u"Der biologische Reifegrad des Sportlers ist durchschnittlich. Die "
        "entwicklungsabhängigen Körperbaumerkmale des Sportlers entsprechen Gleichaltrigen."_s;
    const QString girlAverage = u"Der biologische Reifegrad des Sportlerin ist durchschnittlich. Die "
                                "entwicklungsabhängigen Körperbaumerkmale der Sportlerin entsprechen "
                                "Gleichaltrigen."_s;
    const QString average = u"durchschnittlich entwickelt"_s;

    QTest::newRow("boy, worked example")
        << 0 << QDate(2003, 3, 15) << QDate(2016, 3, 15) << u"50,0"_s << u"80,0"_s << u"160,0"_s
        << QStringList{u"  19,53"_s, u"  14,02"_s, u" 185,63"_s, u"  86,19"_s, u"  25,63"_s} << average
        << 0x999999 << boyAverage;
    QTest::newRow("girl, worked example")
        << 1 << QDate(2004, 6, 1) << QDate(2016, 5, 10) << u"42,5"_s << u"78,5"_s << u"152,5"_s
        << QStringList{u"  18,27"_s, u"  12,01"_s, u" 168,83"_s, u"  90,33"_s, u"  16,33"_s} << average
        << 0x999999 << girlAverage;
    QTest::newRow("boy, test date before birth")
        << 0 << QDate(2016, 3, 15) << QDate(2003, 3, 15) << u"50,0"_s << u"80,0"_s << u"160,0"_s
        << QStringList{u"  19,53"_s, u"  14,02"_s, u" 185,63"_s, u"  86,19"_s, u"  25,63"_s} << average
        << 0x999999 << boyAverage;
    QTest::newRow("boy, early")
        << 0 << QDate(2003, 3, 15) << QDate(2016, 3, 15) << u"70,0"_s << u"95,0"_s << u"175,0"_s
        << QStringList{u"  22,86"_s, u"  12,08"_s, u" 186,26"_s, u"  93,95"_s, u"  11,26"_s}
        << u"früh entwickelt"_s << 0x468315
        << u"Der biologische Reifegrad des Sportlers ist beschleunigt. Die entwicklungsabhängigen "
           "Körperbaumerkmale des Sportlers sind bereits weit entwickelt und sollten im Vergleich zu "
           "Gleichaltrigen nicht überschätzt werden."_s;
    QTest::newRow("boy, late")
        << 0 << QDate(2003, 3, 15) << QDate(2016, 3, 15) << u"30,0"_s << u"70,0"_s << u"140,0"_s
        << QStringList{u"  15,31"_s, u"  15,37"_s, u" 167,60"_s, u"  83,53"_s, u"  27,60"_s}
        << u"spät entwickelt"_s << 0x1F0FBD
        << u"Der biologische Reifegrad des Sportlers ist verzögert. Die entwicklungsabhängigen "
           "Körperbaumerkmale des Sportlers sind noch unterentwickelt und sollten im Vergleich zu "
           "Gleichaltrigen nicht unterschätzt werden."_s;
    QTest::newRow("girl, early")
        << 1 << QDate(2004, 6, 1) << QDate(2016, 5, 10) << u"60,0"_s << u"88,0"_s << u"170,0"_s
        << QStringList{u"  20,76"_s, u"  10,86"_s, u" 179,69"_s, u"  94,61"_s, u"   9,69"_s}
        << u"früh entwickelt"_s << 0x468315
        << u"Der biologische Reifegrad der Sportlerin ist beschleunigt. Die entwicklungsabhängigen "
           "Körperbaumerkmale der Sportlerin sind bereits weit entwickelt und sollten im Vergleich zu "
           "Gleichaltrigen nicht überschätzt werden."_s;
    QTest::newRow("girl, late")
        << 1 << QDate(2004, 6, 1) << QDate(2016, 5, 10) << u"30,0"_s << u"68,0"_s << u"135,0"_s
        << QStringList{u"  16,46"_s, u"  13,20"_s, u" 155,47"_s, u"  86,83"_s, u"  20,47"_s}
        << u"spät entwickelt"_s << 0x1F0FBD
        << u"Der biologische Reifegrad der Sportlerin ist verzögert. Die entwicklungsabhängigen "
           "Körperbaumerkmale der Sportlerin sind noch unterentwickelt und sollten im Vergleich zu "
           "Gleichaltrigen nicht unterschätzt werden."_s;
}

void TestEvaluationRun::results()
{
    QFETCH(int, sex);
    QFETCH(QDate, birth);
    QFETCH(QDate, test);
    QFETCH(QString, bodyMass);
    QFETCH(QString, sitting);
    QFETCH(QString, standing);
    QFETCH(QStringList, numbers);
    QFETCH(QString, maturityClass);
    QFETCH(int, colour);
    QFETCH(QString, description);

    MainWindowDriver driver;
    driver.open();
    Entry entry;
    entry.sex = sex;
    entry.birthDate = birth;
    entry.testDate = QDateTime(test, QTime(10, 30));
    entry.bodyMass = bodyMass;
    entry.sittingHeight = sitting;
    entry.standingHeight = standing;
    driver.fill(entry);

    driver.evaluate();

    QCOMPARE(driver.boxTexts(), QStringList{kStoreQuestion});
    QVERIFY(driver.shown(u"PanelAuswertung"_s));
    QCOMPARE(driver.label(u"LabelBMI2"_s)->text(), numbers[0]);
    QCOMPARE(driver.edit(u"EditWaSchub"_s)->text(), numbers[1]);
    QCOMPARE(driver.edit(u"EditGeschEH"_s)->text(), numbers[2]);
    QCOMPARE(driver.edit(u"EditProzEH"_s)->text(), numbers[3]);
    QCOMPARE(driver.edit(u"EditWaReserve"_s)->text(), numbers[4]);
    QCOMPARE(driver.label(u"LabelReife"_s)->text(), maturityClass);
    QCOMPARE(driver.label(u"LabelReifeText"_s)->text(), description);
    QCOMPARE(ColourValue(Background(driver.control(u"Panel3"_s))), colour);
    QCOMPARE(ShapeColour(driver), 0x999999);
    QCOMPARE(driver.label(u"Label27"_s)->text(), sex == 0
                                                     ? u"(effektive Höhe kann ±5,4 cm davon abweichen)"_s
                                                     : u"(effektive Höhe kann ±6,8 cm davon abweichen)"_s);
    QCOMPARE(driver.label(u"Label1"_s)->text(), u"(effektives Alter kann ±0,5 Jahre davon abweichen)"_s);
    // The notes size themselves to their text.
    QVERIFY(driver.label(u"Label27"_s)->width() >= driver.label(u"Label27"_s)->sizeHint().width());
    QCOMPARE(driver.window->displayedTexts().maturityDescription, description);
}

void TestEvaluationRun::storingQuestionAtWindowCorner()
{
    MainWindowDriver driver;
    driver.window->move(37, 41);
    QTRY_COMPARE(driver.window->frameGeometry().topLeft(), QPoint(37, 41));
    driver.open();
    driver.fill(Entry());
    driver.evaluate();

    const ShownBox& question = Dialogs::shownBoxes().last();
    QCOMPARE(question.text, kStoreQuestion);
    QCOMPARE(question.icon, BoxIcon::Information);
    QCOMPARE(question.buttons, BoxButtons::YesNo);
    QCOMPARE(question.topLeft, std::optional<QPoint>(QPoint(37, 41)));
}

void TestEvaluationRun::storeYesWritesTheRecord()
{
    MainWindowDriver driver;
    QSignalSpy inserted(&driver.table(), &tolvanix::data::TextTable::rowsInserted);
    driver.open();
    driver.fill(Entry());

    driver.evaluate({BoxAnswer::Yes});

    QCOMPARE(driver.boxTexts(), QStringList{kStoreQuestion}); // no confirmation follows
    QCOMPARE(driver.table().rowCount(), 3);
    QCOMPARE(driver.table().row(1), kBoyCells);
    QCOMPARE(driver.table().row(2), QStringList(18, QString()));
    QCOMPARE(inserted.size(), 1); // what a grid showing the table follows
    QCOMPARE(ReadBytes(driver.databasePath()), kHeaderLine + kBoyLine + kNewRecordLine);
    QCOMPARE(driver.window->displayedTexts().cells(), kBoyCells);
}

void TestEvaluationRun::storeNoChangesNothing()
{
    MainWindowDriver driver;
    const QByteArray before = kHeaderLine + kNewRecordLine;
    QVERIFY(WriteBytes(driver.databasePath(), before));
    QVERIFY(!driver.database().load());
    driver.open();
    driver.fill(Entry());

    driver.evaluate({BoxAnswer::No});

    QVERIFY(driver.shown(u"PanelAuswertung"_s)); // the results stay
    QCOMPARE(driver.table().rowCount(), 2);
    QCOMPARE(ReadBytes(driver.databasePath()), before);

    driver.evaluate({BoxAnswer::Closed});
    QCOMPARE(driver.table().rowCount(), 2);
    QCOMPARE(ReadBytes(driver.databasePath()), before);
}

// The second "Ja" for the same entries is a duplicate: asked about, with
// "Nein" the default; "Ja" stores the second record, "Nein" nothing.
void TestEvaluationRun::storeYesTwiceAsksAboutTheDuplicate()
{
    MainWindowDriver driver;
    driver.open();
    driver.fill(Entry());

    driver.evaluate({BoxAnswer::Yes});
    driver.evaluate({BoxAnswer::Yes, BoxAnswer::No});
    const QString duplicate =
        u"Für Muster, Max ist am 15.03.2016 um 09:05 bereits eine Messung gespeichert. Trotzdem speichern?"_s;
    QCOMPARE(driver.boxTexts(), (QStringList{kStoreQuestion, kStoreQuestion, duplicate}));
    QCOMPARE(Dialogs::shownBoxes().last().buttons, BoxButtons::YesNoDefaultNo);
    QCOMPARE(ReadBytes(driver.databasePath()), kHeaderLine + kBoyLine + kNewRecordLine);

    driver.evaluate({BoxAnswer::Yes, BoxAnswer::Yes});
    QCOMPARE(driver.table().rowCount(), 4);
    QCOMPARE(driver.table().row(1), kBoyCells);
    QCOMPARE(driver.table().row(2), kBoyCells);
    QCOMPARE(ReadBytes(driver.databasePath()), kHeaderLine + kBoyLine + kBoyLine + kNewRecordLine);
}

void TestEvaluationRun::storeJoinsTheLoadedRecords()
{
    QTemporaryDir folder;
    // Written by an earlier run: one record, the new-record row read back as blanks.
    const QByteArray earlier = kHeaderLine + kBoyLine + kNewRecordLine;
    QVERIFY(WriteBytes(QDir(folder.path()).filePath(u"Datenbank_Tolvanix.csv"_s), earlier));
    MainWindowDriver driver(folder.path());
    QVERIFY(!driver.database().load());
    QCOMPARE(driver.table().rowCount(), 3);
    driver.open();
    Entry girl;
    girl.sex = 1;
    girl.name = u"von Berg"_s;
    girl.firstName = u"Lena"_s;
    girl.birthDate = QDate(2004, 6, 1);
    girl.testDate = QDateTime(QDate(2016, 5, 10), QTime(14, 0));
    girl.testTime = QTime(14, 0);
    girl.bodyMass = u"42,5"_s;
    girl.sittingHeight = u"78,5"_s;
    girl.standingHeight = u"152,5"_s;
    driver.fill(girl);
    driver.control<QComboBox>(u"CBoxKader"_s)->setCurrentIndex(4); // "D/C"

    driver.evaluate({BoxAnswer::Yes});

    QCOMPARE(driver.table().rowCount(), 4);
    const QByteArray girlLine =
        u"10.05.2016;14:00;weiblich;\"von Berg\";Lena;01.06.2004;D/C;Handball;;152,5;78,5;42,5;"
        "\"  18,27\";\"  12,01\";\" 168,83\";\"  90,33\";\"  16,33\";"
        "\"durchschnittlich entwickelt\"\r\n"_s.toLatin1();
    // The line already stored is written back as it was.
    QCOMPARE(ReadBytes(driver.databasePath()), kHeaderLine + kBoyLine + girlLine + kNewRecordLine);
}

void TestEvaluationRun::storedRemarkKeepsItsLines()
{
    MainWindowDriver driver;
    driver.open();
    driver.fill(Entry());
    driver.remark()->setPlainText(u"Zeile 1\nZeile 2"_s);

    driver.evaluate({BoxAnswer::Yes});

    QCOMPARE(driver.table().cell(1, 8), u"Zeile 1\nZeile 2"_s);
    QVERIFY(QFileInfo::exists(driver.databasePath()));
}

namespace {

// tolvanix-cli records add with `args` into `file`; its standard error, or
// a marker when it did not succeed.
QString RecordsAdd(const QString& file, const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"),
                  QStringList{u"records"_s, u"add"_s, file} + args);
    if (!process.waitForFinished(30000))
        return u"<did not finish>"_s;
    const QString err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode() == 0 ? err : u"<exit %1> "_s.arg(process.exitCode()) + err;
}

} // namespace

void TestEvaluationRun::recordsAddStoresTheSameRecord_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("squad");
    QTest::addColumn<QString>("remark");
    QTest::newRow("boy") << Entry() << u"ohne"_s << QString();
    Entry girl;
    girl.sex = 1;
    girl.name = u"von Berg"_s;
    girl.firstName = u"Lena"_s;
    girl.sport = u"Rudern; Kanu"_s;
    girl.birthDate = QDate(2004, 6, 1);
    girl.testDate = QDateTime(QDate(2016, 5, 10), QTime(14, 0));
    girl.testTime = QTime(14, 0);
    girl.bodyMass = u" 42,5"_s;
    girl.sittingHeight = u"78,5"_s;
    girl.standingHeight = u"152,5"_s;
    QTest::newRow("girl, squad, two-line remark") << girl << u"D/C"_s << u"Knie \"links\"\nSchonung"_s;
}

// The window and tolvanix-cli records add store the same bytes for the same
// entries, and offer the same squads.
void TestEvaluationRun::recordsAddStoresTheSameRecord()
{
    QFETCH(Entry, entry);
    QFETCH(QString, squad);
    QFETCH(QString, remark);
    MainWindowDriver driver;
    auto* squads = driver.control<QComboBox>(u"CBoxKader"_s);
    QStringList listed;
    for (int i = 0; i < squads->count(); ++i)
        listed.append(squads->itemText(i));
    QCOMPARE(listed, tolvanix::data::SquadNames());
    driver.open();
    driver.fill(entry);
    squads->setCurrentIndex(squads->findText(squad));
    driver.remark()->setPlainText(remark);
    driver.evaluate({BoxAnswer::Yes});
    QCOMPARE(driver.boxTexts(), QStringList{kStoreQuestion});

    QTemporaryDir other;
    const QString file = other.filePath(u"Datenbank_Tolvanix.csv"_s);
    const QString test =
        entry.testDate.date().toString(u"dd.MM.yyyy"_s) + u' ' + entry.testTime.toString(u"HH:mm"_s);
    QCOMPARE(RecordsAdd(file, {u"--name"_s,       entry.name,
                               u"--first-name"_s, entry.firstName,
                               u"--sport"_s,      entry.sport,
                               u"--squad"_s,      squad,
                               u"--remark"_s,     remark,
                               u"--sex"_s,        entry.sex == 0 ? u"männlich"_s : u"weiblich"_s,
                               u"--birth"_s,      entry.birthDate.toString(u"dd.MM.yyyy"_s),
                               u"--test"_s,       test,
                               u"--mass"_s,       entry.bodyMass,
                               u"--sitting"_s,    entry.sittingHeight,
                               u"--standing"_s,   entry.standingHeight}),
             QString());
    QCOMPARE(ReadBytes(file), ReadBytes(driver.databasePath()));
}

// Another program stored after this window loaded the file: the window's
// record goes behind it, and its table shows both.
void TestEvaluationRun::storeAfterAnotherProgramStored()
{
    MainWindowDriver driver;
    QVERIFY(WriteBytes(driver.databasePath(), kHeaderLine + kNewRecordLine));
    QVERIFY(!driver.database().load());
    QCOMPARE(
        RecordsAdd(driver.databasePath(),
                   {u"--name"_s, u"Fremd"_s, u"--first-name"_s, u"Eva"_s, u"--sport"_s, u"Rudern"_s,
                    u"--sex"_s, u"weiblich"_s, u"--birth"_s, u"15.03.2003"_s, u"--test"_s, u"15.03.2016"_s,
                    u"--mass"_s, u"50,0"_s, u"--sitting"_s, u"80,0"_s, u"--standing"_s, u"160,0"_s}),
        QString());
    driver.open();
    driver.fill(Entry());
    driver.evaluate({BoxAnswer::Yes});

    QCOMPARE(driver.boxTexts(), QStringList{kStoreQuestion});
    QCOMPARE(driver.table().rowCount(), 4);
    QCOMPARE(driver.table().cell(1, 3), u"Fremd"_s);
    QCOMPARE(driver.table().row(2), kBoyCells);
    const QList<QByteArray> lines = ReadBytes(driver.databasePath()).split('\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[1].contains(";Fremd;Eva;"));
    QCOMPARE(lines[2] + '\n', kBoyLine);
}

void TestEvaluationRun::failedSaveKeepsTheRecord_data()
{
    QTest::addColumn<bool>("folderBelowAFile");
    QTest::newRow("folder below a regular file") << true;
    QTest::newRow("a folder where the file should be") << false;
}

void TestEvaluationRun::failedSaveKeepsTheRecord()
{
    QFETCH(bool, folderBelowAFile);
    QTemporaryDir root;
    const QString plainFile = QDir(root.path()).filePath(u"Programm"_s);
    QString folder;
    if (folderBelowAFile) {
        QVERIFY(WriteBytes(plainFile, "x"));
        folder = plainFile + u"/bin"_s;
    } else {
        folder = root.path();
        QVERIFY(QDir(folder).mkdir(u"Datenbank_Tolvanix.csv"_s));
    }
    MainWindowDriver driver(folder);
    driver.open();
    driver.fill(Entry());

    driver.evaluate({BoxAnswer::Yes});

    QCOMPARE(Dialogs::shownBoxes().size(), 2);
    const ShownBox& report = Dialogs::shownBoxes().last();
    QCOMPARE(report.icon, BoxIcon::Error);
    QCOMPARE(report.buttons, BoxButtons::Ok);
    QVERIFY2(report.text.startsWith(u"Datei \""_s), qPrintable(report.text));
    QVERIFY2(report.text.contains(u"Datenbank_Tolvanix.csv\" kann nicht erstellt werden."_s),
             qPrintable(report.text));
    QVERIFY(report.text.endsWith(u'.'));
    // The record stays in the table, and the results on screen.
    QCOMPARE(driver.table().rowCount(), 3);
    QCOMPARE(driver.table().row(1), kBoyCells);
    QVERIFY(driver.shown(u"PanelAuswertung"_s));

    if (!folderBelowAFile) {
        // Once the file can be written, the next save brings the kept record
        // along; the same entries again are a duplicate of it, asked about.
        QVERIFY(QDir(folder).rmdir(u"Datenbank_Tolvanix.csv"_s));
        driver.evaluate({BoxAnswer::Yes, BoxAnswer::Yes});
        QCOMPARE(Dialogs::shownBoxes().size(), 4);
        QCOMPARE(ReadBytes(driver.databasePath()), kHeaderLine + kBoyLine + kBoyLine + kNewRecordLine);
    }
}

QTEST_MAIN(TestEvaluationRun)
#include "tst_evaluationrun.moc"
