// The athlete history: the golden record file against the JSON worked out by
// hand from the rules (tests/fixtures/history/expected_model.py), the date,
// time and name rules, choosing athletes, and the objects the squad overview
// reads.
#include "DataTestFiles.h"
#include "JsonCompare.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/HistoryJson.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "data/work/TaskProgress.h"

#include <QJsonArray>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;
namespace engine = tolvanix::engine;

namespace {

const QString kGolden = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden");

RecordHistory GoldenHistory()
{
    RecordTable table;
    const std::optional<FileError> error = LoadRecordTableFromFile(kGolden + u"/records.csv"_s, table);
    if (error)
        qFatal("%s", qPrintable(error->message()));
    return BuildRecordHistory(table);
}

QStringList Record(const QString& testDate, const QString& surname, const QString& firstName,
                   const QString& birthDate, const QString& standing)
{
    QStringList cells(ColumnCount);
    cells[RecordColumn::TestDate] = testDate;
    cells[RecordColumn::Sex] = u"männlich"_s;
    cells[RecordColumn::Surname] = surname;
    cells[RecordColumn::FirstName] = firstName;
    cells[RecordColumn::BirthDate] = birthDate;
    cells[RecordColumn::StandingHeight] = standing;
    cells[RecordColumn::SittingHeight] = u"80,0"_s;
    cells[RecordColumn::BodyMass] = u"45,0"_s;
    return cells;
}

// A record table: header, the given records, the empty new-record row.
void Fill(RecordTable& table, const QList<QStringList>& records)
{
    QList<QStringList> rows{RecordFileHeaderTexts()};
    rows += records;
    rows.append(QStringList(ColumnCount));
    table.assign(rows);
}

QJsonDocument Json(const RecordHistory& history)
{
    return QJsonDocument::fromJson(HistoryJsonText(history));
}

QList<int> Lines(const Athlete& athlete)
{
    QList<int> lines;
    for (const HistoryAssessment& a : athlete.assessments)
        lines.append(a.line);
    return lines;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFile();
    void numbersReadBackExactly();
    void recordDates_data();
    void recordDates();
    void recordTimes_data();
    void recordTimes();
    void names_data();
    void names();
    void unusualCaseFolding();
    void selection_data();
    void selection();
    void skippedOfAnAthlete();
    void latestUpToADay();
    void velocityAgainstLatestFarEnoughBack_data();
    void velocityAgainstLatestFarEnoughBack();
    void storedResultsAreNotRead();
    void emptyTable();
    void progressAndCancel();
    void takenRowsGiveTheSameHistory();
    void observedPeakLine_data();
    void observedPeakLine();
    void observedPeakCells();
};

void TestHistory::goldenFile()
{
    const QJsonDocument expected = QJsonDocument::fromJson(ReadBytes(kGolden + u"/expected.json"_s));
    QVERIFY(expected.isObject());
    const QJsonDocument actual = Json(GoldenHistory());
    // The growth curves are fitted on both sides, each to its own precision.
    const tolvanix::test::JsonTolerances fitted{{u"observedPhv"_s, 1e-4}, {u"predictionError"_s, 1e-4}};
    const QString difference = tolvanix::test::JsonDifference(actual.object(), expected.object(), {}, fitted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Printed and read again, every number is the double that was computed.
void TestHistory::numbersReadBackExactly()
{
    const RecordHistory history = GoldenHistory();
    const QJsonDocument read = Json(history);
    const QJsonArray athletes = read.object().value(u"athletes"_s).toArray();
    QCOMPARE(athletes.size(), history.athletes.size());
    int checked = 0;
    for (qsizetype i = 0; i < athletes.size(); ++i) {
        const QJsonArray assessments = athletes[i].toObject().value(u"assessments"_s).toArray();
        for (qsizetype j = 0; j < assessments.size(); ++j) {
            const HistoryAssessment& a = history.athletes[i].assessments[j];
            const QJsonObject o = assessments[j].toObject();
            QCOMPARE(o.value(u"ageYears"_s).toDouble(), a.result.AgeYears);
            QCOMPARE(o.value(u"maturityOffset"_s).toDouble(), a.result.MaturityOffset);
            QCOMPARE(o.value(u"percentOfAdultHeight"_s).toDouble(), a.result.PercentOfAdultHeight);
            QCOMPARE(o.value(u"mooreMaturityOffset"_s).toDouble(), a.moore.MaturityOffset);
            QCOMPARE(o.value(u"mooreAgeAtPhv"_s).toDouble(), a.moore.AgeAtPhv);
            if (a.growth) {
                QCOMPARE(o.value(u"legLengthVelocity"_s).toDouble(), a.growth->velocities.LegLength);
                QCOMPARE(o.value(u"bodyMassVelocity"_s).toDouble(), a.growth->velocities.BodyMass);
            }
            ++checked;
        }
    }
    QCOMPARE(checked, 45);
}

void TestHistory::recordDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two digits") << u"05.03.2016"_s << QDate(2016, 3, 5);
    QTest::newRow("one digit") << u"5.3.2016"_s << QDate(2016, 3, 5);
    QTest::newRow("blanks around") << u"  5.03.2016 "_s << QDate(2016, 3, 5);
    QTest::newRow("29 February of a leap year") << u"29.02.2016"_s << QDate(2016, 2, 29);
    QTest::newRow("29 February otherwise") << u"29.02.2015"_s << QDate();
    QTest::newRow("31 April") << u"31.04.2016"_s << QDate();
    QTest::newRow("two-digit year") << u"05.03.16"_s << QDate();
    QTest::newRow("five-digit year") << u"05.03.20160"_s << QDate();
    QTest::newRow("three-digit day") << u"005.03.2016"_s << QDate();
    QTest::newRow("blank inside") << u"05. 03.2016"_s << QDate();
    QTest::newRow("sign") << u"+5.03.2016"_s << QDate();
    QTest::newRow("other separator") << u"05-03-2016"_s << QDate();
    QTest::newRow("point after the year") << u"05.03.2016."_s << QDate();
    QTest::newRow("time behind") << u"05.03.2016 10:30"_s << QDate();
    QTest::newRow("Arabic-Indic digits") << u"٥.٣.٢٠١٦"_s << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestHistory::recordDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(ParseRecordDate(text).value_or(QDate()), date);
}

void TestHistory::recordTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes"); // -1: no time
    QTest::newRow("stored form") << u"09:05"_s << 545;
    QTest::newRow("one-digit hour") << u"9:05"_s << 545;
    QTest::newRow("blanks") << u" 23:59 "_s << 1439;
    QTest::newRow("midnight") << u"0:00"_s << 0;
    QTest::newRow("hour 24") << u"24:00"_s << -1;
    QTest::newRow("minute 60") << u"10:60"_s << -1;
    QTest::newRow("one-digit minute") << u"10:5"_s << -1;
    QTest::newRow("seconds") << u"10:05:00"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestHistory::recordTimes()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(ParseRecordTime(text).value_or(-1), minutes);
}

void TestHistory::names_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("case") << u"Muster"_s << u"mUSTER"_s << true;
    QTest::newRow("blanks at the ends") << u"  Muster "_s << u"Muster"_s << true;
    QTest::newRow("inner run of blanks") << u"Max   Peter"_s << u"max peter"_s << true;
    QTest::newRow("blank at the end only") << u"Muster "_s << u"Muster"_s << true;
    QTest::newRow("tab inside") << u"Max\tPeter"_s << u"Max Peter"_s << true;
    QTest::newRow("no-break space inside") << u"Max\u00a0Peter"_s << u"Max Peter"_s << true;
    QTest::newRow("two blanks of two kinds") << u"Max \tPeter"_s << u"Max Peter"_s << true;
    QTest::newRow("umlaut") << u"Müller"_s << u"MÜLLER"_s << true;
    QTest::newRow("capital sharp s") << u"Strauß"_s << u"STRAUẞ"_s << true;
    QTest::newRow("sharp s is ss") << u"Weiß"_s << u"WEISS"_s << true;
    QTest::newRow("capital sharp s is ss") << u"STRAUẞ"_s << u"strauss"_s << true;
    QTest::newRow("ligature") << u"Schäﬀer"_s << u"SCHÄFFER"_s << true;
    QTest::newRow("umlaut is not ue") << u"Müller"_s << u"Mueller"_s << false;
    QTest::newRow("no blank is not a blank") << u"MaxPeter"_s << u"Max Peter"_s << false;
    QTest::newRow("hyphen") << u"Meyer-Lutz"_s << u"Meyer Lutz"_s << false;
}

// Grouping gives the same answer as the comparison does.
void TestHistory::names()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(SameName(a, b), same);
    RecordTable table;
    Fill(table, {Record(u"01.03.2016"_s, a, u"Max"_s, u"01.01.2004"_s, u"150,0"_s),
                 Record(u"01.09.2016"_s, b, u"MAX"_s, u"01.01.2004"_s, u"153,0"_s)});
    QCOMPARE(BuildRecordHistory(table).athletes.size(), same ? 1 : 2);
}

// Full case folding: final sigma and sigma fold alike, and a dotted capital I
// folds to an i with a combining dot above.
void TestHistory::unusualCaseFolding()
{
    for (const auto& [a, b] : {std::pair{u"Σίσυφος"_s, u"σίσυφοσ"_s}, std::pair{u"İnci"_s, u"i̇nci"_s}}) {
        RecordTable table;
        Fill(table, {Record(u"01.03.2016"_s, a, u"Max"_s, u"01.01.2004"_s, u"150,0"_s),
                     Record(u"01.09.2016"_s, b, u"Max"_s, u"01.01.2004"_s, u"153,0"_s)});
        QVERIFY(SameName(a, b));
        QCOMPARE(BuildRecordHistory(table).athletes.size(), 1);
    }
}

void TestHistory::selection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QStringList>("athletes"); // "surname|birth date|sex"
    QTest::addColumn<QList<int>>("skipped");
    QTest::newRow("name of three") << u"muster,  max peter"_s << QDate()
                                   << QStringList{u"Muster|15.03.2003|männlich"_s,
                                                  u"Muster|15.03.2003|weiblich"_s,
                                                  u"Muster|20.08.2004|männlich"_s}
                                   << QList<int>{7, 12};
    QTest::newRow("narrowed by birth")
        << u"Muster, Max Peter"_s << QDate(2004, 8, 20) << QStringList{u"Muster|20.08.2004|männlich"_s}
        << QList<int>{12}; // its birth date is unreadable, so it may be hers
    QTest::newRow("umlaut in capitals")
        << u"MÜLLER,JONAS"_s << QDate() << QStringList{u"MÜLLER|10.10.2000|männlich"_s} << QList<int>{19, 20};
    QTest::newRow("nobody") << u"Muster, Max"_s << QDate() << QStringList{} << QList<int>{};
}

void TestHistory::selection()
{
    QFETCH(QString, text);
    QFETCH(QDate, birth);
    QFETCH(QStringList, athletes);
    QFETCH(QList<int>, skipped);
    std::optional<AthleteSelection> selection = AthleteSelection::fromText(text);
    QVERIFY(selection);
    if (birth.isValid())
        selection->birthDate = birth;
    const RecordHistory selected = SelectAthletes(GoldenHistory(), *selection);
    QStringList found;
    for (const Athlete& a : selected.athletes)
        found.append(a.surname + u'|' + RecordDateText(a.birthDate) + u'|' +
                     QString::fromUtf8(engine::SexText(a.sex).data()));
    QCOMPARE(found, athletes);
    QList<int> lines;
    for (const SkippedRecord& record : selected.skipped)
        lines.append(record.line);
    QCOMPARE(lines, skipped);

    QVERIFY(!AthleteSelection::fromText(u"Muster Max"_s));
    QVERIFY(!AthleteSelection::fromText(u" , Max"_s));
}

void TestHistory::skippedOfAnAthlete()
{
    const RecordHistory history = GoldenHistory();
    QList<int> lines;
    for (const Athlete& athlete : history.athletes) {
        if (athlete.surname == u"schmidt")
            for (const SkippedRecord& record : history.skippedOf(athlete))
                lines.append(record.line);
    }
    QCOMPARE(lines, (QList<int>{13, 14}));
}

// What the squad overview takes: the latest assessment up to a day.
void TestHistory::latestUpToADay()
{
    const RecordHistory history = GoldenHistory();
    const Athlete& max = history.athletes[4]; // after Brandt, Keller, Klein and MÜLLER
    QCOMPARE(Lines(max), (QList<int>{2, 3, 4, 6, 5}));
    QCOMPARE(max.latestOnOrBefore(QDate(2015, 3, 14)), nullptr);
    QCOMPARE(max.latestOnOrBefore(QDate(2015, 3, 15))->line, 2);
    QCOMPARE(max.latestOnOrBefore(QDate(2015, 6, 30))->line, 3);
    QCOMPARE(max.latestOnOrBefore(QDate(2016, 3, 15))->line, 5); // the later of the two that day
    QCOMPARE(max.latestOnOrBefore(QDate(2030, 1, 1))->line, 5);
    QCOMPARE(&max.latest(), max.latestOnOrBefore(QDate(2030, 1, 1)));
}

void TestHistory::velocityAgainstLatestFarEnoughBack_data()
{
    QTest::addColumn<QList<int>>("days");    // test dates, days after 1 January 2015, in order
    QTest::addColumn<QList<int>>("against"); // per assessment the one its velocity is against; -1: none
    QTest::newRow("first alone") << QList<int>{0} << QList<int>{-1};
    QTest::newRow("exactly 90 days") << QList<int>{0, 90} << QList<int>{-1, 0};
    QTest::newRow("89 days") << QList<int>{0, 89} << QList<int>{-1, -1};
    QTest::newRow("the latest far enough back") << QList<int>{0, 10, 50, 100} << QList<int>{-1, -1, -1, 1};
    QTest::newRow("one day, many times")
        << QList<int>{0, 0, 0, 95, 95, 95} << QList<int>{-1, -1, -1, 2, 2, 2};
    QTest::newRow("a gap, then close together")
        << QList<int>{0, 100, 150, 189, 195, 400} << QList<int>{-1, 0, 0, 0, 1, 4};
}

// The velocity looks back to the latest assessment at least 90 days earlier,
// however many lie in between or share a day.
void TestHistory::velocityAgainstLatestFarEnoughBack()
{
    QFETCH(QList<int>, days);
    QFETCH(QList<int>, against);
    QList<QStringList> records;
    for (qsizetype i = 0; i < days.size(); ++i)
        records.append(Record(QDate(2015, 1, 1).addDays(days[i]).toString(u"dd.MM.yyyy"_s), u"Muster"_s,
                              u"Max"_s, u"15.03.2003"_s, QString::number(150 + i) + u",0"_s));
    RecordTable table;
    Fill(table, records);
    const RecordHistory history = BuildRecordHistory(table);
    QCOMPARE(history.athletes.size(), 1);
    const QList<HistoryAssessment>& assessments = history.athletes[0].assessments;
    QCOMPARE(Lines(history.athletes[0]).size(), days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        const HistoryAssessment& a = assessments[i];
        QCOMPARE(a.line, int(i) + 2);
        if (against[i] < 0) {
            QVERIFY2(!a.growth, qPrintable(u"assessment %1"_s.arg(i)));
            continue;
        }
        QVERIFY2(a.growth, qPrintable(u"assessment %1"_s.arg(i)));
        QCOMPARE(a.growth->fromLine, against[i] + 2);
        QCOMPARE(a.growth->days, days[i] - days[against[i]]);
        // One centimetre per assessment over that many days, a year of 365.25 days.
        const double perYear = double(i - against[i]) * 365.25 / a.growth->days;
        QVERIFY(std::abs(a.growth->velocities.StandingHeight - perYear) < 1e-9);
    }
}

// The table in memory counts, not the result cells it carries.
void TestHistory::storedResultsAreNotRead()
{
    QStringList record = Record(u"15.03.2016"_s, u"Muster"_s, u"Max"_s, u"15.03.2003"_s, u"160,0"_s);
    for (int column = RecordColumn::BodyMassIndex; column <= RecordColumn::ResultText; ++column)
        record[column] = u"kaputt"_s;
    record[RecordColumn::BodyMass] = u"50,0"_s;
    RecordTable table;
    Fill(table, {record});
    const RecordHistory history = BuildRecordHistory(table);
    QCOMPARE(history.athletes.size(), 1);
    const engine::AssessmentResult& r = history.athletes[0].latest().result;
    QCOMPARE(r.AgeDays, 4749);
    QCOMPARE(r.AdultHeight, 185.63);
    QCOMPARE(r.MaturityClass, engine::MaturityClass::Average);
}

void TestHistory::emptyTable()
{
    RecordTable table;
    const RecordHistory history = BuildRecordHistory(table);
    QVERIFY(history.athletes.isEmpty());
    QVERIFY(history.skipped.isEmpty());
    QCOMPARE(HistoryJsonText(history),
             QByteArray("{\n    \"athletes\": [\n    ],\n    \"skipped\": [\n    ]\n}\n"));
}

// With a progress the grouping counts its rows and comes to the same result;
// a cancel stops it with nothing, long before the end.
void TestHistory::progressAndCancel()
{
    QList<QStringList> records;
    for (int i = 0; i < 10000; ++i) {
        records.append(Record(QDate(2014, 1, 1).addDays(i % 1500).toString(u"dd.MM.yyyy"_s),
                              u"Name%1"_s.arg(i % 700), u"Max"_s, u"15.03.2003"_s, u"160,0"_s));
    }
    RecordTable table;
    Fill(table, records);
    const QByteArray plain = HistoryJsonText(BuildRecordHistory(table));
    TaskProgress progress;
    QCOMPARE(HistoryJsonText(BuildRecordHistory(table, &progress)), plain);
    QCOMPARE(progress.total.load(), qint64(table.rowCount()));
    QVERIFY(progress.done.load() > 0);
    QVERIFY(progress.done.load() < progress.total.load());

    TaskProgress cancelled;
    cancelled.cancelled = true;
    const RecordHistory none = BuildRecordHistory(table, &cancelled);
    QVERIFY(none.athletes.isEmpty());
    QVERIFY(none.skipped.isEmpty());
}

// A table handed over (as tolvanix-cli does) gives the history the table
// itself gives, though its rows are freed on the way.
void TestHistory::takenRowsGiveTheSameHistory()
{
    QList<QStringList> records;
    for (int i = 0; i < 30000; ++i) {
        QStringList record = Record(QDate(2014, 1, 1).addDays((i * 37) % 1500).toString(u"dd.MM.yyyy"_s),
                                    i % 3 ? u"Name%1"_s.arg(i % 2000) : u" NAME%1 "_s.arg(i % 2000), u"Max"_s,
                                    u"15.03.2003"_s, QString::number(140 + i % 40) + u",0"_s);
        if (i % 997 == 0)
            record[RecordColumn::BodyMass] = u"schwer"_s; // skipped
        records.append(record);
    }
    RecordTable table;
    Fill(table, records);
    const QByteArray kept = HistoryJsonText(BuildRecordHistory(table));
    const int rows = table.rowCount();
    detail::TextRows taken = table.takeRows();
    QCOMPARE(taken.size(), rows);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(HistoryJsonText(BuildRecordHistory(std::move(taken))), kept);
    QCOMPARE(HistoryJsonText(GoldenHistory()), HistoryJsonText([] {
                 RecordTable golden;
                 LoadRecordTableFromFile(kGolden + u"/records.csv"_s, golden);
                 return BuildRecordHistory(golden.takeRows());
             }()));
}

// The line above the table, for the golden file's athletes; the numbers of
// the observed peak are those of the independent model (expected.json).
void TestHistory::observedPeakLine_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("line");
    QTest::newRow("observed")
        << u"Keller"_s
        << u"Beobachteter Wachstumsschub: 13,7 Jahre, 9,2 cm/Jahr (Kurve aus 17 Messungen, "
           u"Abweichung 0,3 cm)"_s;
    QTest::newRow("still accelerating") << u"Brandt"_s
                                        << u"Der Wachstumsschub ist in den Messungen noch nicht erkennbar: "
                                           u"die Wachstumsgeschwindigkeit steigt "
                                           u"noch."_s;
    QTest::newRow("too few") << u"WEISS"_s
                             << u"Für eine eigene Wachstumskurve braucht es mindestens 5 Messungen über "
                                u"mindestens 2 Jahre (bisher 2 Messungen über 0,6 Jahre)."_s;
}

void TestHistory::observedPeakLine()
{
    QFETCH(QString, surname);
    QFETCH(QString, line);
    const RecordHistory history = GoldenHistory();
    const auto athlete = std::find_if(history.athletes.cbegin(), history.athletes.cend(),
                                      [&](const Athlete& a) { return a.surname == surname; });
    QVERIFY(athlete != history.athletes.cend());
    QCOMPARE(ObservedPeakText(athlete->growthCurve), line);
}

// Fransen for boys, "nur für Jungen" for girls; the errors signed, only
// beside an observed peak; the phase from it marked.
void TestHistory::observedPeakCells()
{
    const RecordHistory history = GoldenHistory();
    const auto named = [&](const QString& surname) -> const Athlete& {
        return *std::find_if(history.athletes.cbegin(), history.athletes.cend(),
                             [&](const Athlete& a) { return a.surname == surname; });
    };
    const HistoryAssessment& girl = named(u"Brandt"_s).latest();
    QCOMPARE(HistoryCellText(girl, HistoryColumn::FransenAgeAtPhv), u"nur für Jungen"_s);
    QCOMPARE(HistoryCellText(girl, HistoryColumn::MirwaldError), QString());
    QVERIFY(!HistoryCellText(girl, HistoryColumn::PhvPhase).contains(u"beobachtet"_s));

    const Athlete& keller = named(u"Keller"_s);
    const HistoryAssessment& first = keller.assessments.constFirst();
    QVERIFY(first.fransen);
    QCOMPARE(HistoryCellText(first, HistoryColumn::FransenAgeAtPhv), AgeAtPhvText(first.fransen->AgeAtPhv));
    // 11,5 years, 2,2 before the observed peak.
    QCOMPARE(HistoryCellText(first, HistoryColumn::PhvPhase), u"vor PHV (beobachtet)"_s);
    for (const HistoryColumn column :
         {HistoryColumn::MirwaldError, HistoryColumn::MooreError, HistoryColumn::FransenError}) {
        const QString text = HistoryCellText(first, column);
        QVERIFY2(text.startsWith(u'+') || text.startsWith(u'-'), qPrintable(text));
        QVERIFY2(text.contains(u','), qPrintable(text));
    }
    QCOMPARE(HistoryCellText(keller.latest(), HistoryColumn::PhvPhase), u"nach PHV (beobachtet)"_s);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
