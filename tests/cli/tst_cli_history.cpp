// tolvanix-cli history, run as the built executable: the golden record file
// against the JSON worked out from the rules, the readable tables, choosing
// athletes, the PDF reports and the usage errors.
#include "CliRun.h"
#include "JsonCompare.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/HistoryJson.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kGolden = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden");
const QString kRecords = kGolden + u"/records.csv"_s;

using Run = tolvanix::test::CliRun;
using tolvanix::test::FolderEntries;
using tolvanix::test::ReadBytes;

Run RunCli(const QStringList& args)
{
    return tolvanix::test::RunCli(u"history"_s, args);
}

QJsonObject Json(const Run& run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// "surname|birth date" of each athlete of a JSON answer.
QStringList Athletes(const QJsonObject& json)
{
    QStringList found;
    for (const QJsonValue& athlete : json.value(u"athletes"_s).toArray())
        found.append(athlete[u"surname"_s].toString() + u'|' + athlete[u"birthDate"_s].toString());
    return found;
}

} // namespace

class TestCliHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenJson();
    void numbersAreTheComputedDoubles();
    void selection_data();
    void selection();
    void readableTables();
    void pdfOnePagePerAthlete();
    void pdfOfOneAthlete();
    void pdfCannotBeWritten();
    void unreadableFile();
    void usageErrors_data();
    void usageErrors();
    void terminalControlsOfHistoryAndSquad_data();
    void terminalControlsOfHistoryAndSquad();
};

void TestCliHistory::goldenJson()
{
    const Run run = RunCli({kRecords, u"--json"_s});
    QCOMPARE(run.exitCode, 0); // skipped lines are listed, not a failure
    QCOMPARE(run.err, QString());
    const QJsonDocument expected = QJsonDocument::fromJson(ReadBytes(kGolden + u"/expected.json"_s));
    const QString difference = tolvanix::test::JsonDifference(Json(run), expected.object());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Printed and read back, every number is exactly the double the program holds.
void TestCliHistory::numbersAreTheComputedDoubles()
{
    tolvanix::data::RecordTable table;
    QVERIFY(!tolvanix::data::LoadRecordTableFromFile(kRecords, table));
    const QJsonDocument computed =
        QJsonDocument::fromJson(tolvanix::data::HistoryJsonText(tolvanix::data::BuildRecordHistory(table)));
    const Run run = RunCli({kRecords, u"--json"_s});
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()), computed);
}

void TestCliHistory::selection_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("athletes");
    QTest::addColumn<QList<int>>("skipped");
    // In the German order: MÜLLER before Muster.
    QTest::newRow("all") << QStringList{} << QStringList{u"Klein|01.01.2010"_s,  u"MÜLLER|10.10.2000"_s,
                                                         u"Muster|15.03.2003"_s, u"Muster|15.03.2003"_s,
                                                         u"Muster|20.08.2004"_s, u"schmidt|01.06.2004"_s,
                                                         u"Weber|15.05.2005"_s}
                         << QList<int>{7, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    QTest::newRow("case and blanks ignored")
        << QStringList{u"--athlete"_s, u"  MUSTER ,max   PETER"_s}
        << QStringList{u"Muster|15.03.2003"_s, u"Muster|15.03.2003"_s, u"Muster|20.08.2004"_s}
        << QList<int>{7, 12};
    QTest::newRow("narrowed by birth")
        << QStringList{u"--athlete"_s, u"Muster, Max Peter"_s, u"--birth"_s, u"20.8.2004"_s}
        << QStringList{u"Muster|20.08.2004"_s} << QList<int>{12};
    QTest::newRow("nobody of that name")
        << QStringList{u"--athlete"_s, u"Muster, Max"_s} << QStringList{} << QList<int>{};
}

void TestCliHistory::selection()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, athletes);
    QFETCH(QList<int>, skipped);
    const Run run = RunCli(QStringList{kRecords, u"--json"_s} + options);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = Json(run);
    QCOMPARE(Athletes(json), athletes);
    QList<int> lines;
    for (const QJsonValue& record : json.value(u"skipped"_s).toArray())
        lines.append(record[u"line"_s].toInt());
    QCOMPARE(lines, skipped);
}

void TestCliHistory::readableTables()
{
    const Run run = RunCli({kRecords, u"--athlete"_s, u"Schmidt, Anna"_s, u"--today"_s, u"01.03.2018"_s});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.value(0), u"schmidt, anna – geb. 01.06.2004, weiblich – 3 Messungen"_s);
    // 9,6 cm in 487 days: exactly the limit of fast growth.
    const QString line10 = lines.value(5);
    QVERIFY2(line10.startsWith(u"   10  09.09.2017  B      13,28    162,1     83,3   47,3"_s),
             qPrintable(line10));
    QVERIFY2(line10.contains(u"  7,20  "_s) && line10.contains(u"schnell"_s) &&
                 line10.contains(u"12,08 ± 0,5 Jahre"_s) && line10.contains(u"169,62 ± 6,8 cm"_s),
             qPrintable(line10));
    QVERIFY(run.out.contains(u"Hinweise zur letzten Messung (01.12.2017): keine\n"_s));
    QVERIFY(run.out.contains(u"Nicht ausgewertete Zeilen:\n"
                             u"Zeile 13: Geschlecht „m“ ist weder „männlich“ noch „weiblich“\n"
                             u"Zeile 14: Körpermasse „38.5“ ist keine Zahl\n"_s));

    const Run later = RunCli({kRecords, u"--athlete"_s, u"Schmidt, Anna"_s, u"--today"_s, u"03.06.2018"_s});
    QVERIFY(later.out.contains(
        u"Hinweise zur letzten Messung (01.12.2017): letzte Messung älter als 6 Monate\n"_s));
}

void TestCliHistory::pdfOnePagePerAthlete()
{
#ifndef TOLVANIX_CLI_PDF
    QSKIP("tolvanix-cli is built without PDF output");
#endif
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"verlauf.pdf"_s);
    const Run run = RunCli({kRecords, u"--pdf"_s, pdf, u"--today"_s, u"01.03.2018"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(u"7 Berichte nach "_s), qPrintable(run.out + run.err));
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 7);
    QVERIFY(pages[0].contains(u"Klein, Lea – geb. 01.01.2010, weiblich – 1 Messung"_s));
    QVERIFY(pages[0].contains(u"außerhalb des Gültigkeitsbereichs der Gleichung"_s));
    QVERIFY(pages[2].contains(u"Muster, Max Peter – geb. 15.03.2003, männlich – 5 Messungen"_s));
    QVERIFY(pages[2].contains(u"8,78"_s)); // height velocity of line 5
    QVERIFY(pages[2].contains(u"Zeile 7: Testdatum „31.02.2016“ ist kein gültiges Datum (TT.MM.JJJJ)"_s));
    QVERIFY(pages[5].contains(u"schmidt, anna"_s));
    QVERIFY(pages[5].contains(u"7,20"_s));
    QVERIFY(pages[6].contains(u"Methoden weichen um mehr als 0,5 Jahre ab"_s));
    for (const QString& page : pages)
        QVERIFY(page.contains(u"Stand: 01.03.2018"_s));
}

void TestCliHistory::pdfOfOneAthlete()
{
#ifndef TOLVANIX_CLI_PDF
    QSKIP("tolvanix-cli is built without PDF output");
#endif
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"weber.pdf"_s);
    QVERIFY(tolvanix::test::WriteBytes(pdf, "old"));

    // An existing file is replaced with --force only.
    const Run refused = RunCli({kRecords, u"--athlete"_s, u"weber, sophie"_s, u"--pdf"_s, pdf});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, u"Die Datei \"%1\" ist bereits vorhanden; mit --force wird sie ersetzt.\n"_s.arg(
                              QDir::toNativeSeparators(pdf)));
    QCOMPARE(tolvanix::test::ReadBytes(pdf), QByteArray("old"));

    const Run run = RunCli({kRecords, u"--athlete"_s, u"weber, sophie"_s, u"--pdf"_s, pdf, u"--force"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"1 Bericht nach %1 geschrieben.\n"_s.arg(QDir::toNativeSeparators(pdf)));
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(u"Weber, Sophie"_s));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"weber.pdf"_s});

    // Nobody to report on: nothing is written, the old file stays.
    const Run nobody = RunCli({kRecords, u"--athlete"_s, u"Niemand, Nils"_s, u"--pdf"_s, pdf, u"--force"_s});
    QCOMPARE(nobody.exitCode, 1);
    QVERIFY(nobody.err.contains(u"es wurde keine PDF-Datei geschrieben"_s));
    QCOMPARE(tolvanix::test::PdfPageTexts(pdf).size(), 1);
}

void TestCliHistory::pdfCannotBeWritten()
{
#ifndef TOLVANIX_CLI_PDF
    QSKIP("tolvanix-cli is built without PDF output");
#endif
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"fehlt/verlauf.pdf"_s);
    const Run run = RunCli({kRecords, u"--pdf"_s, pdf});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.err.startsWith(u"Datei \"%1\" kann nicht erstellt werden."_s.arg(QDir::toNativeSeparators(pdf))),
        qPrintable(run.err));
    QVERIFY(FolderEntries(dir.path()).isEmpty());

    // A folder of that name is no file to replace.
    QVERIFY(QDir(dir.path()).mkdir(u"bericht.pdf"_s));
    const Run folder = RunCli({kRecords, u"--pdf"_s, dir.filePath(u"bericht.pdf"_s)});
    QCOMPARE(folder.exitCode, 1);
    QVERIFY2(folder.err.contains(u"kann nicht erstellt werden"_s), qPrintable(folder.err));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"bericht.pdf"_s});
    QVERIFY(QFileInfo(dir.filePath(u"bericht.pdf"_s)).isDir());
}

void TestCliHistory::unreadableFile()
{
    QTemporaryDir dir;
    const Run run = RunCli({dir.filePath(u"fehlt.csv"_s), u"--json"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.contains(u"fehlt.csv"_s));
}

void TestCliHistory::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{u"--json"_s} << u"Es fehlt die Datenbankdatei."_s;
    QTest::newRow("two files") << QStringList{kRecords, kRecords}
                               << u"Nur eine Datenbankdatei angeben, nicht 2."_s;
    QTest::newRow("name without comma") << QStringList{kRecords, u"--athlete"_s, u"Muster Max"_s}
                                        << u"--athlete erwartet \"Name, Vorname\", nicht \"Muster Max\"."_s;
    QTest::newRow("control character shown visibly")
        << QStringList{kRecords, u"--athlete"_s, u"Muster\x1b[2J"_s}
        << u"--athlete erwartet \"Name, Vorname\", nicht \"Muster\\x1b[2J\"."_s;
    QTest::newRow("birth alone") << QStringList{kRecords, u"--birth"_s, u"15.03.2003"_s}
                                 << u"--birth gilt nur zusammen mit --athlete."_s;
    QTest::newRow("two-digit year")
        << QStringList{kRecords, u"--athlete"_s, u"Muster, Max"_s, u"--birth"_s, u"15.03.03"_s}
        << u"Ungültiges Datum bei --birth: \"15.03.03\" (erwartet TT.MM.JJJJ, ein Jahr "
           u"von 1900 bis 2100)."_s;
    QTest::newRow("bad today")
        << QStringList{kRecords, u"--today"_s, u"morgen"_s}
        << u"Ungültiges Datum bei --today: \"morgen\" (erwartet TT.MM.JJJJ, ein Jahr von "
           u"1900 bis 2100)."_s;
    QTest::newRow("today after 2100")
        << QStringList{kRecords, u"--today"_s, u"01.01.2101"_s}
        << u"Ungültiges Datum bei --today: \"01.01.2101\" (erwartet TT.MM.JJJJ, ein Jahr von 1900 bis 2100)."_s;
    QTest::newRow("force without pdf")
        << QStringList{kRecords, u"--force"_s} << u"--force gilt nur zusammen mit --pdf."_s;
    QTest::newRow("empty pdf name") << QStringList{kRecords, u"--pdf="_s}
                                    << u"Zur Option --pdf fehlt der Dateiname."_s;
}

void TestCliHistory::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = RunCli(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message + u'\n'), qPrintable(run.err));
    QVERIFY(run.err.contains(u"Aufruf: tolvanix-cli history DATEI"_s));
}

void TestCliHistory::terminalControlsOfHistoryAndSquad_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("visible");    // as the text output shows it
    QTest::addColumn<QByteArray>("escaped"); // as the JSON writes it
    const struct
    {
        const char* name;
        char16_t control;
        const char16_t* visible;
        const char* escaped;
    } controls[] = {
        {"C1 control sequence introducer", 0x9B, u"\\x9b", "\\u009b"},
        {"DEL", 0x7F, u"\\x7f", "\\u007f"},
        {"right-to-left override", 0x202E, u"\\u202e", "\\u202e"},
        {"first strong isolate", 0x2068, u"\\u2068", "\\u2068"},
        {"right-to-left mark", 0x200F, u"\\u200f", "\\u200f"},
    };
    for (const QString& command : {u"history"_s, u"squad"_s}) {
        for (const auto& c : controls) {
            QTest::newRow(qPrintable(command + u", "_s + QString::fromLatin1(c.name)))
                << command << QString(QChar(c.control)) << QString::fromUtf16(c.visible)
                << QByteArray(c.escaped);
        }
    }
}

// A name or squad that holds a character acting on a terminal: the tables show
// it visibly, the JSON escapes it (still valid JSON, read back unchanged).
void TestCliHistory::terminalControlsOfHistoryAndSquad()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, visible);
    QFETCH(QByteArray, escaped);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    const QString surname = u"Mu"_s + control + u"ster"_s;
    const QString squad = u"A"_s + control;
    QVERIFY(tolvanix::test::WriteBytes(file, "\xEF\xBB\xBF" + (u"Kopf\r\n15.03.2016;10:30;männlich;"_s +
                                                               surname + u";Max;15.03.2003;"_s + squad +
                                                               u";Judo;;160,0;80,0;50,0;;;;;;\r\n"_s)
                                                                  .toUtf8()));

    const Run text = tolvanix::test::RunCli(command, {file, u"--today"_s, u"01.06.2016"_s});
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(!text.out.contains(control), qPrintable(text.out));
    QVERIFY2(text.out.contains(u"Mu"_s + visible + u"ster"_s), qPrintable(text.out));

    const Run json = tolvanix::test::RunCli(command, {file, u"--today"_s, u"01.06.2016"_s, u"--json"_s});
    QCOMPARE(json.exitCode, 0);
    const QByteArray bytes = json.out.toUtf8();
    QVERIFY(!json.out.contains(control));
    QVERIFY2(bytes.contains(QByteArray("\"Mu" + escaped + "ster\"")), bytes.constData());
    QJsonParseError error;
    const QJsonObject read = QJsonDocument::fromJson(bytes, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray athletes = command == u"history"_s
                                    ? read.value(u"athletes"_s).toArray()
                                    : read.value(u"squads"_s).toArray().at(0)[u"athletes"_s].toArray();
    QCOMPARE(athletes.at(0)[u"surname"_s].toString(), surname);
    if (command == u"squad"_s)
        QCOMPARE(read.value(u"squads"_s).toArray().at(0)[u"squad"_s].toString(), squad);
}

QTEST_GUILESS_MAIN(TestCliHistory)
#include "tst_cli_history.moc"
