// The squad overview: the golden record file against the JSON and the export
// file worked out from the rules (tests/fixtures/squad/expected_model.py),
// the day that decides the rows and squads, choosing one squad, and the
// export's writing rules.
#include "DataTestFiles.h"
#include "JsonCompare.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/HistoryTexts.h"
#include "data/monitoring/SquadOverview.h"
#include "data/monitoring/SquadTexts.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "data/text/GridWriter.h"
#include "engine/GrowthCurve.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;
namespace engine = tolvanix::engine;

namespace {

const QString kGolden = QStringLiteral(TOLVANIX_FIXTURES_DIR "/squad/golden");
const QDate kDay(2018, 3, 1);

RecordHistory GoldenHistory()
{
    RecordTable table;
    const std::optional<FileError> error = LoadRecordTableFromFile(kGolden + u"/records.csv"_s, table);
    if (error)
        qFatal("%s", qPrintable(error->message()));
    return BuildRecordHistory(table);
}

// "squad: surname (line)" of every row, in order.
QStringList Rows(const SquadOverview& overview)
{
    QStringList rows;
    for (const Squad& squad : overview.squads) {
        for (const SquadMember& m : squad.members)
            rows.append(u"%1: %2 (%3)"_s.arg(squad.name, m.surname).arg(m.latest.line));
    }
    return rows;
}

// A club's athlete measured every quarter from 11 to 16 along a Preece-Baines
// curve with its peak at about 13,5 (boys) or 11,5 years (girls, two years
// earlier), heights to the millimetre, in squad "A".
QList<QStringList> QuarterlyRecords(const QString& surname, engine::Sex sex, double shift)
{
    const bool boy = sex == engine::Sex::Male;
    const engine::PreeceBainesParameters curve{176, 162, 0.11, 1.15, (boy ? 14.0 : 12.0) + shift};
    const QDate birth(2003, 4, 1);
    QList<QStringList> records;
    for (double age = boy ? 11.0 : 9.0; age <= (boy ? 16.0 : 14.0); age += 0.25) {
        const double height = std::round(engine::PreeceBainesHeight(curve, age) * 10) / 10;
        QStringList cells(ColumnCount);
        cells[RecordColumn::TestDate] = birth.addDays(qRound(age * 365.25)).toString(u"dd.MM.yyyy"_s);
        cells[RecordColumn::Sex] = boy ? u"männlich"_s : u"weiblich"_s;
        cells[RecordColumn::Surname] = surname;
        cells[RecordColumn::FirstName] = u"Jo"_s;
        cells[RecordColumn::BirthDate] = birth.toString(u"dd.MM.yyyy"_s);
        cells[RecordColumn::Squad] = u"A"_s;
        cells[RecordColumn::StandingHeight] = QString::number(height, 'f', 1).replace(u'.', u',');
        cells[RecordColumn::SittingHeight] = QString::number(height * 0.52, 'f', 1).replace(u'.', u',');
        cells[RecordColumn::BodyMass] =
            QString::number(height * height * 0.00195, 'f', 1).replace(u'.', u',');
        records.append(cells);
    }
    return records;
}

RecordHistory HistoryOf(const QList<QStringList>& records)
{
    QList<QStringList> rows{RecordFileHeaderTexts()};
    rows += records;
    rows.append(QStringList(ColumnCount));
    RecordTable table;
    table.assign(rows);
    return BuildRecordHistory(table);
}

} // namespace

class TestSquad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFile();
    void theDayDecides_data();
    void theDayDecides();
    void oneSquad_data();
    void oneSquad();
    void namesOfTheLatestAssessmentUpToTheDay();
    void squadOrder_data();
    void squadOrder();
    void exportFile();
    void exportInTheTablesOrder();
    void exportWritingRules_data();
    void exportWritingRules();
    void exportReplacesOnlyWhenAllowed();
    void emptyHistory();
    void observedPeakUpToTheDay();
    void predictionErrorSummary();
};

void TestSquad::goldenFile()
{
    const SquadOverview overview = BuildSquadOverview(GoldenHistory(), kDay);
    const QJsonDocument expected = QJsonDocument::fromJson(ReadBytes(kGolden + u"/expected.json"_s));
    QVERIFY(expected.isObject());
    const QString difference = tolvanix::test::JsonDifference(
        QJsonDocument::fromJson(SquadOverviewJsonText(overview)).object(), expected.object());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Only assessments on or before the day count: they decide who is shown, in
// which squad, with which assessment, and who is stale.
void TestSquad::theDayDecides_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("stale");
    QTest::newRow("before every assessment") << QDate(2017, 1, 9) << QStringList() << QStringList();
    QTest::newRow("the first test day")
        << QDate(2017, 1, 10) << QStringList{u"A: Becker (2)"_s} << QStringList();
    QTest::newRow("Wagner still in B")
        << QDate(2017, 8, 29)
        << QStringList{u"A: Becker (2)"_s, u"B: koch (6)"_s, u"B: Schulz (4)"_s, u"B: Wagner (3)"_s}
        << QStringList{u"Becker"_s};
    // 183 days after 30.08.2017 is the day; one day later Neumann is stale too.
    QTest::newRow("the golden day") << kDay << QStringList{u"A: Becker (13)"_s, u"A: Lang (14)"_s,
                                                           u"A: Wagner (11)"_s, u"B: Koch (12)"_s,
                                                           u"B: Neumann (5)"_s, u"B: Schulz (4)"_s,
                                                           u": Fischer (8)"_s}
                                    << QStringList{u"Schulz"_s};
    QTest::newRow("a day later") << kDay.addDays(1)
                                 << QStringList{u"A: Becker (13)"_s, u"A: Lang (14)"_s,   u"A: Wagner (11)"_s,
                                                u"B: Koch (12)"_s,   u"B: Neumann (5)"_s, u"B: Schulz (4)"_s,
                                                u": Fischer (8)"_s}
                                 << QStringList{u"Neumann"_s, u"Schulz"_s};
    QTest::newRow("after every assessment")
        << QDate(2018, 5, 1)
        << QStringList{u"A: Becker (13)"_s, u"A: Lang (14)"_s,  u"B: Hoffmann (15)"_s, u"B: Koch (12)"_s,
                       u"B: Neumann (5)"_s, u"B: Schulz (4)"_s, u"C: WAGNER (16)"_s,   u": Fischer (8)"_s}
        << QStringList{u"Neumann"_s, u"Schulz"_s};
}

void TestSquad::theDayDecides()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, stale);
    const SquadOverview overview = BuildSquadOverview(GoldenHistory(), day);
    QCOMPARE(overview.day, day);
    QCOMPARE(Rows(overview), rows);
    QStringList found;
    for (const Squad& squad : overview.squads) {
        for (const SquadMember& m : squad.members) {
            if (m.stale)
                found.append(m.surname);
        }
    }
    found.sort();
    QCOMPARE(found, stale);
    QCOMPARE(overview.memberCount(), rows.size());
    QCOMPARE(overview.skipped.size(), 1); // every skipped line, whatever the day
}

void TestSquad::oneSquad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("A") << u"A"_s << QStringList{u"A: Becker (13)"_s, u"A: Lang (14)"_s, u"A: Wagner (11)"_s};
    QTest::newRow("blanks around") << u"  B "_s
                                   << QStringList{u"B: Koch (12)"_s, u"B: Neumann (5)"_s, u"B: Schulz (4)"_s};
    QTest::newRow("without a name") << QString() << QStringList{u": Fischer (8)"_s};
    QTest::newRow("case counts") << u"a"_s << QStringList();
    QTest::newRow("only after the day") << u"C"_s << QStringList();
    QTest::newRow("shown name is no squad text") << u"ohne Angabe"_s << QStringList();
}

void TestSquad::oneSquad()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    const SquadOverview all = BuildSquadOverview(GoldenHistory(), kDay);
    const SquadOverview one = SelectSquad(all, name);
    QCOMPARE(Rows(one), rows);
    QCOMPARE(one.day, kDay);
    QCOMPARE(one.skipped.size(), 1);
    if (!rows.isEmpty()) {
        QCOMPARE(one.squads.size(), 1);
        QCOMPARE(one.squads[0].bandCounts, all.squad(name)->bandCounts);
    }
}

// Wagner's record after the day spells him "WAGNER": the overview of an
// earlier day shows the name as it stood then, the history the latest one.
void TestSquad::namesOfTheLatestAssessmentUpToTheDay()
{
    const RecordHistory history = GoldenHistory();
    const SquadOverview overview = BuildSquadOverview(history, kDay);
    const SquadMember& wagner = overview.squad(u"A"_s)->members[2];
    QCOMPARE(wagner.displayName(), u"Wagner, Jonas"_s);
    QCOMPARE(history.athletes[wagner.athlete].surname, u"WAGNER"_s);
    QCOMPARE(wagner.birthDate, QDate(2004, 11, 20));
    const SquadMember& koch = overview.squad(u"B"_s)->members[0];
    QCOMPARE(koch.displayName(), u"Koch, Emma"_s);
    QCOMPARE(BandCountsText(overview.squad(u"B"_s)->bandCounts),
             u"präpubertär 0, frühpubertär 1, mittpubertär 1, spätpubertär 1"_s);
    QCOMPARE(SquadHeading(overview.squads[2]), u"Kader ohne Angabe – 1 Sportler"_s);
    QCOMPARE(SquadCellText(overview.squad(u"B"_s)->members[2], SquadColumn::TestDate), u"29.08.2017 *"_s);
    QCOMPARE(SquadCellText(overview.squads[2].members[0], SquadColumn::Squad), u"ohne Angabe"_s);
    QCOMPARE(SquadCellText(overview.squads[2].members[0], SquadColumn::MethodsDisagree), u"ja"_s);
}

// The organisation's squads in its order, the others after them in the
// German order, the squad without a name last.
void TestSquad::squadOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("the organisation's list")
        << QStringList{u"D"_s, u"C"_s, u"D/C"_s, u"A"_s, u"ohne"_s, u"B"_s}
        << QStringList{u"ohne"_s, u"A"_s, u"B"_s, u"C"_s, u"D/C"_s, u"D"_s};
    QTest::newRow("others after it, numbers by value")
        << QStringList{u"U15"_s, u"Ü18"_s, u"B"_s, u"U9"_s, u"Talente"_s}
        << QStringList{u"B"_s, u"Talente"_s, u"U9"_s, u"U15"_s, u"Ü18"_s};
    QTest::newRow("no name last") << QStringList{QString(), u"Zukunft"_s, u"A"_s}
                                  << QStringList{u"A"_s, u"Zukunft"_s, QString()};
    QTest::newRow("only the list's spelling")
        << QStringList{u"d/c"_s, u"D/C"_s, u"a"_s} << QStringList{u"D/C"_s, u"a"_s, u"d/c"_s};
}

void TestSquad::squadOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareSquadNames(a, b) < 0; });
    QCOMPARE(names, ordered);
}

// The export's bytes, worked out from the rules apart from the program.
void TestSquad::exportFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kader.csv"_s);
    const SquadOverview overview = BuildSquadOverview(GoldenHistory(), kDay);
    QCOMPARE(ErrorText(SaveSquadExport(overview, path, FileReplacement::Existing::Keep)), QString());
    QCOMPARE(ReadBytes(path), ReadBytes(kGolden + u"/expected_export.csv"_s));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
}

// The window hands over its rows as sorted on screen: the export keeps
// their order and names the one squad shown.
void TestSquad::exportInTheTablesOrder()
{
    const SquadOverview b = SelectSquad(BuildSquadOverview(GoldenHistory(), kDay), u"B"_s);
    QList<const SquadMember*> rows;
    for (const SquadMember& member : b.squads[0].members)
        rows.prepend(&member);
    const QList<QStringList> lines = SquadExportLines(b, rows);
    QCOMPARE(lines.mid(0, 3),
             (QList<QStringList>{{u"Stand"_s, u"01.03.2018"_s}, {u"Kader"_s, u"B"_s}, {QString()}}));
    QCOMPARE(lines[3].mid(0, 3), (QStringList{u"Kader"_s, u"Name"_s, u"Vorname"_s}));
    QStringList names;
    for (const QStringList& line : lines.mid(4, 3))
        names.append(line[1]);
    // After an empty line, the squad's prediction errors.
    QCOMPARE(lines.mid(7),
             (QList<QStringList>{{QString()}, {u"Kader B"_s, PredictionErrorSummaryText(b.squads[0])}}));
    QCOMPARE(names, (QStringList{u"Schulz"_s, u"Neumann"_s, u"Koch"_s}));
    QCOMPARE(SquadExportLines(SelectSquad(b, u"B"_s)).value(1), (QStringList{u"Kader"_s, u"B"_s}));
}

void TestSquad::exportWritingRules_data()
{
    QTest::addColumn<QList<QStringList>>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252, quotes where the record file has them")
        << QList<QStringList>{{u"Größe [cm]"_s, u"Name"_s}, {u"158,0"_s, u"von Berg"_s}}
        << QByteArray("\"Gr\xF6\xDF"
                      "e [cm]\";Name\r\n158,0;\"von Berg\"\r\n");
    QTest::newRow("quote, semicolon, line break")
        << QList<QStringList>{{u"a\"b"_s, u"c;d"_s, u"e\nf"_s, QString()}}
        << QByteArray("\"a\"\"b\";\"c;d\";e\xB6"
                      "f;\r\n");
    QTest::newRow("a character Windows-1252 lacks: UTF-8 with its mark")
        << QList<QStringList>{{u"Kader"_s, u"Name"_s}, {u"A"_s, u"Łukasz"_s}}
        << QByteArray("\xEF\xBB\xBFKader;Name\r\nA;\xC5\x81ukasz\r\n");
    QTest::newRow("lines of different lengths")
        << QList<QStringList>{{u"a"_s}, {u"b"_s, u"c"_s, u"d"_s}} << QByteArray("a\r\nb;c;d\r\n");
}

void TestSquad::exportWritingRules()
{
    QFETCH(QList<QStringList>, lines);
    QFETCH(QByteArray, bytes);
    QCOMPARE(SerializeTextLines(lines), bytes);
}

// Without leave an existing file stays; with it the file is replaced keeping its mode.
void TestSquad::exportReplacesOnlyWhenAllowed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(path, "alt"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const SquadOverview overview = BuildSquadOverview(GoldenHistory(), kDay);
    const std::optional<FileError> kept = SaveSquadExport(overview, path, FileReplacement::Existing::Keep);
    QVERIFY(kept);
    QCOMPARE(kept->kind, FileError::Kind::Exists);
    QCOMPARE(ReadBytes(path), QByteArray("alt"));
    QCOMPARE(ErrorText(SaveSquadExport(overview, path, FileReplacement::Existing::Replace)), QString());
    QCOMPARE(ReadBytes(path), ReadBytes(kGolden + u"/expected_export.csv"_s));
#ifndef Q_OS_WIN // mode bits; on Windows the access control list is kept, which Qt does not show
    // Owner, group and others; the "user" bits only repeat the owner's for the caller.
    const QFileDevice::Permissions mode = QFile::permissions(path) & QFileDevice::Permissions(0x7077);
    QCOMPARE(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
#endif
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
}

void TestSquad::emptyHistory()
{
    const SquadOverview overview = BuildSquadOverview(RecordHistory(), kDay);
    QCOMPARE(
        SquadOverviewJsonText(overview),
        QByteArray(
            "{\n    \"skipped\": [\n    ],\n    \"squads\": [\n    ],\n    \"today\": \"01.03.2018\"\n}\n"));
    const QList<QStringList> lines = SquadExportLines(overview);
    QCOMPARE(lines.size(), 4); // day, squads, empty line, the header alone
    QCOMPARE(lines[1], (QStringList{u"Kader"_s, u"alle"_s}));
    QCOMPARE(lines[3].size(), 26);
}

// The curve takes only the assessments up to the day: a day before the
// slowing after the peak has no observed peak, no errors and the Mirwald phase.
void TestSquad::observedPeakUpToTheDay()
{
    const RecordHistory history = HistoryOf(QuarterlyRecords(u"Kurz"_s, engine::Sex::Male, 0));
    QCOMPARE(history.athletes.size(), 1);
    QCOMPARE(history.athletes[0].growthCurve.Status, engine::GrowthCurveStatus::Observed);

    const SquadMember whole = BuildSquadOverview(history, QDate(2020, 1, 1)).squads[0].members[0];
    QCOMPARE(whole.growthCurve.Status, engine::GrowthCurveStatus::Observed);
    QVERIFY(whole.latest.predictionError() && whole.latest.phvPhaseObserved());
    QCOMPARE(SquadCellText(whole, SquadColumn::ObservedPhv), DecimalText(*whole.growthCurve.AgeAtPhv, 2));

    // At 14 years, half a year after the peak.
    const SquadMember early = BuildSquadOverview(history, QDate(2017, 4, 1)).squads[0].members[0];
    QVERIFY(early.growthCurve.Status != engine::GrowthCurveStatus::Observed);
    QVERIFY(!early.latest.predictionError());
    QVERIFY(!early.latest.phvPhaseObserved());
    QCOMPARE(early.latest.phvPhase, engine::ClassifyPhvPhase(early.latest.result.MaturityOffset));
    QCOMPARE(SquadCellText(early, SquadColumn::ObservedPhv), ObservedPeakCellText(early.growthCurve));
    const QJsonObject json =
        QJsonDocument::fromJson(SquadOverviewJsonText(BuildSquadOverview(history, QDate(2017, 4, 1))))
            .object()[u"squads"_s][0][u"athletes"_s][0]
            .toObject();
    QVERIFY(json[u"observedAgeAtPhv"_s].isNull());
    QCOMPARE(json[u"observedPhvStatus"_s].toString(), GrowthCurveStatusKey(early.growthCurve.Status));
}

// Mean and spread of each equation's errors over the athletes whose peak is
// observed, Fransen's over the boys among them.
void TestSquad::predictionErrorSummary()
{
    QList<QStringList> records = QuarterlyRecords(u"Früh"_s, engine::Sex::Male, -0.5);
    records += QuarterlyRecords(u"Spät"_s, engine::Sex::Male, 0.5);
    records += QuarterlyRecords(u"Mädchen"_s, engine::Sex::Female, 0);
    records += QuarterlyRecords(u"Kurz"_s, engine::Sex::Male, 0).mid(0, 6); // too short for a curve
    const SquadOverview overview = BuildSquadOverview(HistoryOf(records), QDate(2020, 1, 1));
    QCOMPARE(overview.squads.size(), 1);
    QList<double> mirwald;
    QList<double> fransen;
    for (const SquadMember& m : overview.squads[0].members) {
        if (const auto errors = m.latest.predictionError()) {
            mirwald.append(errors->mirwald);
            if (errors->fransen)
                fransen.append(*errors->fransen);
        }
    }
    QCOMPARE(mirwald.size(), 3);
    QCOMPARE(fransen.size(), 2);
    const PredictionErrorSummary summary = overview.squads[0].predictionErrors();
    QCOMPARE(summary.mirwald.athletes, 3);
    QCOMPARE(summary.fransen.athletes, 2);
    const double mean = (mirwald[0] + mirwald[1] + mirwald[2]) / 3;
    QVERIFY(std::fabs(summary.mirwald.mean - mean) < 1e-12);
    double squares = 0;
    for (const double e : mirwald)
        squares += (e - mean) * (e - mean);
    QVERIFY(summary.mirwald.sd && std::fabs(*summary.mirwald.sd - std::sqrt(squares / 2)) < 1e-12);
    QVERIFY(std::fabs(summary.fransen.mean - (fransen[0] + fransen[1]) / 2) < 1e-12);
    QVERIFY(summary.fransen.sd &&
            std::fabs(*summary.fransen.sd - std::fabs(fransen[0] - fransen[1]) / std::sqrt(2.0)) < 1e-12);

    const QString text = PredictionErrorSummaryText(overview.squads[0]);
    QVERIFY2(text.startsWith(u"Vorhersagefehler (Mittelwert ± Standardabweichung) bei 3 Sportlern mit "
                             u"beobachtetem PHV: Mirwald "_s +
                             PredictionErrorText(summary.mirwald.mean) + u" ± "_s +
                             DecimalText(*summary.mirwald.sd, 2) + u" Jahre, Moore "_s),
             qPrintable(text));
    QVERIFY2(text.endsWith(u" Jahre (2 Jungen)"_s), qPrintable(text));
    // The export ends with the squad's line.
    const QList<QStringList> lines = SquadExportLines(overview);
    QCOMPARE(lines.constLast(), (QStringList{u"Kader A"_s, text}));
}

QTEST_GUILESS_MAIN(TestSquad)
#include "tst_squad.moc"
