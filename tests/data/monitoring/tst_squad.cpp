// The squad overview: the golden record file against the JSON and the export
// file worked out from the rules (tests/fixtures/squad/expected_model.py),
// the day that decides the rows and squads, choosing one squad, and the
// export's writing rules.
#include "DataTestFiles.h"
#include "JsonCompare.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/SquadOverview.h"
#include "data/monitoring/SquadTexts.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "data/text/GridWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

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
    for (const QStringList& line : lines.mid(4))
        names.append(line[1]);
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
    QCOMPARE(lines[3].size(), 22);
}

QTEST_GUILESS_MAIN(TestSquad)
#include "tst_squad.moc"
