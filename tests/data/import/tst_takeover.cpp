// The import grid taken over into the record file: each fault a row can have
// and the cell it names, the record cells exactly as the main window stores
// the worked example, the reading of an import row's dates and time, and the
// question's text in its singular and plural forms.
#include "data/import/ImportTable.h"
#include "data/import/TakeOver.h"
#include "data/records/AthleteIndex.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

const QStringList kSquads{u"U13"_s, u"U15"_s};

// The boy of the worked example as an import row.
QStringList Boy()
{
    QStringList cells(ColumnCount);
    cells[RecordColumn::TestDate] = u"15.03.2016"_s;
    cells[RecordColumn::TestTime] = u"10:30"_s;
    cells[RecordColumn::Sex] = u"männlich"_s;
    cells[RecordColumn::Surname] = u"Muster"_s;
    cells[RecordColumn::FirstName] = u"Max"_s;
    cells[RecordColumn::BirthDate] = u"15.03.2003"_s;
    cells[RecordColumn::Squad] = u"U15"_s;
    cells[RecordColumn::Sport] = u"Judo"_s;
    cells[RecordColumn::StandingHeight] = u"160,0"_s;
    cells[RecordColumn::SittingHeight] = u"80,0"_s;
    cells[RecordColumn::BodyMass] = u"50,0"_s;
    return cells;
}

TakeOverPlan Plan(const QList<QStringList>& rows, const QList<QStringList>& records = {})
{
    ImportTable grid;
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid.setRow(static_cast<int>(i) + 1, rows[i]);
    RecordTable table;
    QList<QStringList> all{RecordFileHeaderTexts()};
    all += records;
    all.append(QStringList(ColumnCount));
    table.assign(all);
    return PlanTakeOver(grid, AthleteIndex(table), kSquads, QDate(2026, 12, 14));
}

} // namespace

class TestTakeOver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void faults_data();
    void faults();
    void storedAsTheMainWindowStores();
    void datesAndTimeOfAnImportRow();
    void duplicatesInFileAndGrid();
    void summary_data();
    void summary();
};

void TestTakeOver::faults_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    using C = QString;
    QTest::newRow("test date")
        << int(RecordColumn::TestDate) << u"31.02.2026"_s
        << C(u"Testdatum „31.02.2026“ ist kein gültiges Datum (TT.MM.JJJJ, ein Jahr von 1900 "
             u"bis 2100)."_s);
    QTest::newRow("test date missing") << int(RecordColumn::TestDate) << u" "_s << C(u"Testdatum fehlt."_s);
    QTest::newRow("year outside the date fields")
        << int(RecordColumn::BirthDate) << u"01.01.1899"_s
        << C(u"Geburtsdatum „01.01.1899“ ist kein gültiges Datum (TT.MM.JJJJ, ein Jahr von 1900 bis 2100)."_s);
    QTest::newRow("time") << int(RecordColumn::TestTime) << u"9.30"_s
                          << C(u"Uhrzeit „9.30“ ist keine Uhrzeit (HH:MM)."_s);
    QTest::newRow("sex") << int(RecordColumn::Sex) << u"Männlich"_s
                         << C(u"Geschlecht „Männlich“ ist weder „männlich“ noch „weiblich“."_s);
    QTest::newRow("mass missing") << int(RecordColumn::BodyMass) << u" "_s
                                  << C(u"Keine Dateneingabe! Bitte Körpermasse eingeben!"_s);
    QTest::newRow("mass 20") << int(RecordColumn::BodyMass) << u"20"_s
                             << C(u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"_s);
    QTest::newRow("standing with a point") << int(RecordColumn::StandingHeight) << u"160.0"_s
                                           << C(u"Falsche Dateneingabe! Bitte die Daten bearbeiten!"_s);
    QTest::newRow("name") << int(RecordColumn::Surname) << u" "_s
                          << C(u"Keine Dateneingabe! Bitte Namen eingeben!"_s);
    QTest::newRow("first name") << int(RecordColumn::FirstName) << QString()
                                << C(u"Keine Dateneingabe! Bitte Vornamen eingeben!"_s);
    QTest::newRow("sport") << int(RecordColumn::Sport) << u"  "_s
                           << C(u"Keine Dateneingabe! Bitte Sportart eingeben!"_s);
    QTest::newRow("squad of old")
        << int(RecordColumn::Squad) << u"D/C"_s
        << C(u"Kader „D/C“ gehört nicht zu den Kadern der Organisation (U13, U15)."_s);
    QTest::newRow("no squad") << int(RecordColumn::Squad) << u" "_s
                              << C(u"Kader „“ gehört nicht zu den Kadern der Organisation (U13, U15)."_s);
}

// One faulty row among good ones: it is named with its cell, nothing is stored.
void TestTakeOver::faults()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, fault);
    QStringList faulty = Boy();
    faulty[column] = text;
    QStringList other = Boy();
    other[RecordColumn::Surname] = u"Anders"_s;
    const TakeOverPlan plan = Plan({other, faulty});
    QCOMPARE(plan.faults.size(), 1);
    QCOMPARE(plan.faults[0].row, 2);
    QCOMPARE(plan.faults[0].column, column);
    QCOMPARE(NoteLines(plan.faults), QStringList{u"Zeile 3: "_s + fault});
    QVERIFY(!plan.canStore());
}

// The 18 cells of the worked example as the main window stores them.
void TestTakeOver::storedAsTheMainWindowStores()
{
    QStringList row = Boy();
    row[RecordColumn::Remark] = u" Knie links "_s;
    const TakeOverPlan plan = Plan({row});
    QVERIFY(plan.canStore());
    QCOMPARE(plan.records.size(), 1);
    QCOMPARE(plan.records[0], (QStringList{u"15.03.2016"_s, u"10:30"_s, u"männlich"_s, u"Muster"_s, u"Max"_s,
                                           u"15.03.2003"_s, u"U15"_s, u"Judo"_s, u"Knie links"_s, u"160,0"_s,
                                           u"80,0"_s, u"50,0"_s, u"  19,53"_s, u"  14,02"_s, u" 185,63"_s,
                                           u"  86,19"_s, u"  25,63"_s, u"durchschnittlich entwickelt"_s}));
    QCOMPARE(plan.recordRows, QList<int>{1});
}

// The import's date rule (short forms, a two-digit year near today) and an
// empty time, written as the record file writes them.
void TestTakeOver::datesAndTimeOfAnImportRow()
{
    QStringList row = Boy();
    row[RecordColumn::TestDate] = u" 15.3.16 "_s;
    row[RecordColumn::BirthDate] = u"15.03.03"_s;
    row[RecordColumn::TestTime] = u" "_s;
    const TakeOverPlan plan = Plan({row});
    QCOMPARE(NoteLines(plan.faults), QStringList());
    QCOMPARE(plan.records[0].mid(0, 6), (QStringList{u"15.03.2016"_s, u"00:00"_s, u"männlich"_s, u"Muster"_s,
                                                     u"Max"_s, u"15.03.2003"_s}));
    QCOMPARE(plan.records[0][RecordColumn::AgeAtPhv], u"  14,02"_s);
}

// Skipped: a measurement the file holds (the names spelt otherwise, the time
// shorter) and one a row above holds; an empty row is no row.
void TestTakeOver::duplicatesInFileAndGrid()
{
    QStringList stored = Boy();
    stored[RecordColumn::Surname] = u"MUSTER"_s;
    stored[RecordColumn::TestTime] = u"10:30"_s;
    QStringList again = Boy();
    again[RecordColumn::TestTime] = u"10:30"_s;
    QStringList later = Boy();
    later[RecordColumn::TestTime] = u"11:00"_s;
    const TakeOverPlan plan = Plan({again, later, QStringList(ColumnCount), later}, {stored});
    QCOMPARE(plan.duplicateRows, (QList<int>{1, 4}));
    QCOMPARE(plan.recordRows, QList<int>{2});
    QCOMPARE(plan.athleteCount, 1);
}

void TestTakeOver::summary_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("athletes");
    QTest::addColumn<QList<int>>("duplicates");
    QTest::addColumn<QString>("text");
    QTest::newRow("the issue's")
        << 40 << 40 << QList<int>{11, 30}
        << u"40 Messungen von 40 Sportlern werden in Datenbank_Tolvanix.csv übernommen. 2 sind "
           u"bereits gespeichert und werden übersprungen (Zeilen 12, 31)."_s;
    QTest::newRow("one") << 1 << 1 << QList<int>{}
                         << u"1 Messung von 1 Sportler wird in Datenbank_Tolvanix.csv übernommen."_s;
    QTest::newRow("two of one athlete, one skipped")
        << 2 << 1 << QList<int>{5}
        << u"2 Messungen von 1 Sportler werden in Datenbank_Tolvanix.csv übernommen. 1 ist bereits "
           u"gespeichert und "
           u"wird übersprungen (Zeile 6)."_s;
    QTest::newRow("nothing left")
        << 0 << 0 << QList<int>{1, 2}
        << u"Keine Messung wird in Datenbank_Tolvanix.csv übernommen. 2 sind bereits "
           u"gespeichert und werden übersprungen (Zeilen 2, 3)."_s;
}

void TestTakeOver::summary()
{
    QFETCH(int, records);
    QFETCH(int, athletes);
    QFETCH(QList<int>, duplicates);
    QFETCH(QString, text);
    TakeOverPlan plan;
    for (int i = 0; i < records; ++i)
        plan.records.append(QStringList(ColumnCount));
    plan.athleteCount = athletes;
    plan.duplicateRows = duplicates;
    QCOMPARE(plan.summary(u"Datenbank_Tolvanix.csv"_s), text);
}

QTEST_GUILESS_MAIN(TestTakeOver)
#include "tst_takeover.moc"
