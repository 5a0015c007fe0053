// tolvanix-cli squad, run as the built executable: the golden record file
// against the JSON and the export bytes worked out from the rules, choosing a
// squad, the readable tables, the export and PDF files with their
// replacement rules, and the usage errors.
#include "CliRun.h"
#include "JsonCompare.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#ifdef TOLVANIX_CLI_PDF
#include <QPdfDocument>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString kGolden = QStringLiteral(TOLVANIX_FIXTURES_DIR "/squad/golden");
const QString kRecords = kGolden + u"/records.csv"_s;
const QString kToday = u"01.03.2018"_s;

using Run = tolvanix::test::CliRun;
using tolvanix::test::FolderEntries;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

Run RunCli(const QStringList& args)
{
    return tolvanix::test::RunCli(u"squad"_s, args);
}

QJsonObject Json(const Run& run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// "squad: surname, surname" of each squad of a JSON answer.
QStringList Squads(const QJsonObject& json)
{
    QStringList found;
    for (const QJsonValue& squad : json.value(u"squads"_s).toArray()) {
        QStringList names;
        for (const QJsonValue& athlete : squad[u"athletes"_s].toArray())
            names.append(athlete[u"surname"_s].toString());
        found.append(squad[u"squad"_s].toString() + u": "_s + names.join(u", "_s));
    }
    return found;
}

// The expected export's day, that squad, the empty line and the header,
// then the lines of the squad's athletes, an empty line and the squad's
// prediction errors.
QByteArray ExpectedExportOf(const QByteArray& squad)
{
    const QList<QByteArray> lines = ReadBytes(kGolden + u"/expected_export.csv"_s).split('\n');
    QByteArray bytes = lines[0] + '\n' + "Kader;" + squad + "\r\n" + lines[2] + '\n' + lines[3] + '\n';
    for (const QByteArray& line : lines.mid(4)) {
        if (line.startsWith(QByteArray(squad + ';')))
            bytes += line + '\n';
    }
    bytes += lines[2] + '\n';
    for (const QByteArray& line : lines.mid(4)) {
        if (line.startsWith(QByteArray("\"Kader " + squad + "\";")))
            bytes += line + '\n';
    }
    return bytes;
}

#ifdef TOLVANIX_CLI_PDF
// A record file of `count` athletes of squad "A", one assessment each.
void WriteManyAthletes(const QString& path, int count)
{
    tolvanix::data::RecordTable table;
    table.setRowCount(count + 2);
    for (int i = 0; i < count; ++i) {
        QStringList cells(tolvanix::data::ColumnCount);
        cells[tolvanix::data::RecordColumn::TestDate] = u"01.02.2018"_s;
        cells[tolvanix::data::RecordColumn::Sex] = i % 2 ? u"weiblich"_s : u"männlich"_s;
        cells[tolvanix::data::RecordColumn::Surname] = u"Sportler%1"_s.arg(i, 3, 10, QLatin1Char('0'));
        cells[tolvanix::data::RecordColumn::FirstName] = u"Vorname"_s;
        cells[tolvanix::data::RecordColumn::BirthDate] =
            QDate(2004, 1, 1).addDays(i * 20).toString(u"dd.MM.yyyy"_s);
        cells[tolvanix::data::RecordColumn::Squad] = u"A"_s;
        cells[tolvanix::data::RecordColumn::StandingHeight] = u"150,0"_s;
        cells[tolvanix::data::RecordColumn::SittingHeight] = u"78,0"_s;
        cells[tolvanix::data::RecordColumn::BodyMass] = u"42,0"_s;
        table.setRow(i + 1, cells);
    }
    QVERIFY(!tolvanix::data::SaveRecordTableToFile(table, path));
}
#endif

} // namespace

class TestCliSquad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenJson();
    void oneSquad_data();
    void oneSquad();
    void readableTables();
    void exportFile();
    void exportOfOneSquad();
    void existingFilesNeedForce();
    void nothingToWrite();
    void outputIsNoFile();
    void pdfOfTheGoldenFile();
    void pdfOfManyPages();
    void unreadableFile();
    void usageErrors_data();
    void usageErrors();
};

void TestCliSquad::goldenJson()
{
    const Run run = RunCli({kRecords, u"--today"_s, kToday, u"--json"_s});
    QCOMPARE(run.exitCode, 0); // the skipped line is listed, not a failure
    QCOMPARE(run.err, QString());
    const QJsonDocument expected = QJsonDocument::fromJson(ReadBytes(kGolden + u"/expected.json"_s));
    const QString difference = tolvanix::test::JsonDifference(Json(run), expected.object());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestCliSquad::oneSquad_data()
{
    QTest::addColumn<QString>("squad");
    QTest::addColumn<QStringList>("squads");
    QTest::newRow("A") << u"A"_s << QStringList{u"A: Becker, Lang, Wagner"_s};
    QTest::newRow("blanks around") << u" B "_s << QStringList{u"B: Koch, Neumann, Schulz"_s};
    QTest::newRow("none given") << QString() << QStringList{u": Fischer"_s};
    QTest::newRow("only after the day") << u"C"_s << QStringList();
}

void TestCliSquad::oneSquad()
{
    QFETCH(QString, squad);
    QFETCH(QStringList, squads);
    const Run run = RunCli({kRecords, u"--today"_s, kToday, u"--squad"_s, squad, u"--json"_s});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = Json(run);
    QCOMPARE(Squads(json), squads);
    QCOMPARE(json[u"today"_s].toString(), kToday);
    QCOMPARE(json[u"skipped"_s].toArray().size(), 1);
}

void TestCliSquad::readableTables()
{
    const Run run = RunCli({kRecords, u"--today"_s, kToday});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.value(0), u"Kaderübersicht, Stand 01.03.2018"_s);
    QCOMPARE(lines.value(2), u"Kader A – 3 Sportler"_s);
    QCOMPARE(lines.value(3), u"Bio-Bänder: präpubertär 1, frühpubertär 1, mittpubertär 1, spätpubertär 0"_s);
    QCOMPARE(lines.value(4), u"Vorhersagefehler: bei keinem Sportler ist der Wachstumsschub beobachtet."_s);
    const QString becker = lines.value(8);
    QVERIFY2(becker.startsWith(
                 u"Becker  Tim      12,79  20.02.2018      86,04  183,63 ± 5,4 cm  frühpubertär  "
                 u"vor PHV     8,09  schnell  13,96 ± 0,5 Jahre  13,72 ± 0,5 Jahre  zu wenige Messungen"_s),
             qPrintable(becker));
    QVERIFY(run.out.contains(u"Schulz   Lena     11,08  29.08.2017 *      85,35"_s));
    QVERIFY(run.out.contains(u"Kader ohne Angabe – 1 Sportler\n"_s));
    QVERIFY(run.out.contains(u"* letzte Messung älter als 6 Monate\n"_s));
    QVERIFY(run.out.endsWith(
        u"Nicht ausgewertete Zeilen:\nZeile 9: Körperhöhe stehend „abc“ ist keine Zahl\n"_s));
    QVERIFY(!run.out.contains(u"Hoffmann"_s)); // tested after the day only

    const Run none = RunCli({kRecords, u"--today"_s, kToday, u"--squad"_s, u"X"_s});
    QCOMPARE(none.exitCode, 0);
    QVERIFY2(none.out.startsWith(u"Kaderübersicht, Stand 01.03.2018\n\n"
                                 u"Keine Sportler im Kader \"X\" mit Messungen bis zum 01.03.2018.\n"_s),
             qPrintable(none.out));
}

// The bytes worked out apart from the program, written exactly under the name given.
void TestCliSquad::exportFile()
{
    QTemporaryDir dir;
    const QString output = dir.filePath(u"kader"_s);
    const Run run = RunCli({kRecords, u"--today"_s, kToday, u"--output"_s, output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, u"7 Sportler nach %1 geschrieben.\n"_s.arg(QDir::toNativeSeparators(output)));
    QCOMPARE(ReadBytes(output), ReadBytes(kGolden + u"/expected_export.csv"_s));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"kader"_s});
}

void TestCliSquad::exportOfOneSquad()
{
    QTemporaryDir dir;
    const QString output = dir.filePath(u"B.csv"_s);
    const Run run =
        RunCli({kRecords, u"--today"_s, kToday, u"--squad"_s, u"B"_s, u"--output"_s, output, u"--json"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(Squads(Json(run)), QStringList{u"B: Koch, Neumann, Schulz"_s}); // JSON only, no report line
    const QByteArray expected = ExpectedExportOf("B");
    QCOMPARE(expected.count('\n'), 9); // day, squad, empty line, header, three athletes, errors
    QCOMPARE(ReadBytes(output), expected);
}

// An existing file is replaced with --force only, keeping its mode; without
// it neither file is written, even one that does not exist yet.
void TestCliSquad::existingFilesNeedForce()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(u"Kader.csv"_s);
    const QString pdf = dir.filePath(u"Kader.pdf"_s);
    QVERIFY(WriteBytes(csv, "alt"));
    QVERIFY(QFile::setPermissions(csv, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QStringList args{kRecords, u"--today"_s, kToday, u"--output"_s, csv, u"--pdf"_s, pdf};
    const Run refused = RunCli(args);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QString());
    QCOMPARE(refused.err, u"Die Datei \"%1\" ist bereits vorhanden; mit --force wird sie ersetzt.\n"_s.arg(
                              QDir::toNativeSeparators(csv)));
    QCOMPARE(ReadBytes(csv), QByteArray("alt"));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});

#ifdef TOLVANIX_CLI_PDF
    const Run forced = RunCli(args + QStringList{u"--force"_s});
    QCOMPARE(forced.exitCode, 0);
    QCOMPARE(ReadBytes(csv), ReadBytes(kGolden + u"/expected_export.csv"_s));
    const QFileDevice::Permissions mode = QFile::permissions(csv) & QFileDevice::Permissions(0x7077);
    QCOMPARE(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Kader.csv"_s, u"Kader.pdf"_s}));
    QVERIFY(
        forced.out.contains(u"Kaderübersicht nach %1 geschrieben.\n"_s.arg(QDir::toNativeSeparators(pdf))));
#endif
}

void TestCliSquad::nothingToWrite()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(u"Kader.csv"_s);
    const Run run = RunCli({kRecords, u"--today"_s, u"01.01.2016"_s, u"--output"_s, csv});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"Keine Sportler mit Messungen bis zum 01.01.2016. Es wurde nichts geschrieben.\n"_s);
    QVERIFY(FolderEntries(dir.path()).isEmpty());
}

// A folder or a FIFO of that name is no file to replace, with --force neither.
void TestCliSquad::outputIsNoFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Kader.csv"_s));
    const Run folder = RunCli({kRecords, u"--output"_s, dir.filePath(u"Kader.csv"_s), u"--force"_s});
    QCOMPARE(folder.exitCode, 1);
    QVERIFY2(folder.err.contains(u"kann nicht erstellt werden"_s), qPrintable(folder.err));
    QVERIFY(QFileInfo(dir.filePath(u"Kader.csv"_s)).isDir());

#ifdef Q_OS_WIN
    QSKIP("Windows has no FIFOs in its file system");
#endif
    const QString fifo = dir.filePath(u"fifo.csv"_s);
    QCOMPARE(QProcess::execute(u"mkfifo"_s, {fifo}), 0);
    const Run pipe = RunCli({kRecords, u"--output"_s, fifo, u"--force"_s});
    QCOMPARE(pipe.exitCode, 1);
    QVERIFY2(pipe.err.contains(QDir::toNativeSeparators(fifo)), qPrintable(pipe.err));
    QVERIFY(QFileInfo(fifo).isFile() == false);
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Kader.csv"_s, u"fifo.csv"_s}));

    // A path's control characters are shown, never sent to the terminal.
    const Run odd = RunCli({kRecords, u"--output"_s, dir.filePath(u"fehlt\x1b[2J/Kader.csv"_s)});
    QCOMPARE(odd.exitCode, 1);
    QVERIFY2(odd.err.contains(u"fehlt\\x1b[2J"_s), qPrintable(odd.err));
    QVERIFY(!odd.err.contains(u'\x1b'));
}

void TestCliSquad::pdfOfTheGoldenFile()
{
#ifndef TOLVANIX_CLI_PDF
    QSKIP("tolvanix-cli is built without PDF output");
#else
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"kader.pdf"_s);
    const Run run = RunCli({kRecords, u"--today"_s, kToday, u"--pdf"_s, pdf});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"Kaderübersicht nach %1 geschrieben.\n"_s.arg(QDir::toNativeSeparators(pdf)));
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    const QString& page = pages[0];
    for (const QString& text :
         {u"Kaderübersicht und Bio-Banding"_s, u"Stand: 01.03.2018"_s, u"Alle Kader – 7 Sportler"_s,
          u"ohne Angabe"_s, u"zusammen"_s, u"Alter bei der letzten Messung [Jahre]"_s, u"29.08.2017 *"_s,
          u"15,42 ± 0,5 Jahre"_s, u"Cumming et al. 2017"_s, u"Malina et al. 2019"_s, u"Seite 1 von 1"_s})
        QVERIFY2(page.contains(text), qPrintable(text));
    QVERIFY(!page.contains(u"Hoffmann"_s));

    QPdfDocument document;
    QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
    const QSizeF size = document.pagePointSize(0);
    QVERIFY2(size.width() > size.height(), "landscape"); // the table is too wide for portrait
    QVERIFY(qAbs(size.width() - 842) < 2 && qAbs(size.height() - 595) < 2);

    const Run one =
        RunCli({kRecords, u"--today"_s, kToday, u"--squad"_s, u"B"_s, u"--pdf"_s, pdf, u"--force"_s});
    QCOMPARE(one.exitCode, 0);
    const QString b = tolvanix::test::PdfPageTexts(pdf).value(0);
    QVERIFY(b.contains(u"Kader B – 3 Sportler"_s));
    QVERIFY(b.contains(u"Neumann"_s) && !b.contains(u"Becker"_s) && !b.contains(u"zusammen"_s));
#endif
}

// A long table goes on over further pages under its header.
void TestCliSquad::pdfOfManyPages()
{
#ifndef TOLVANIX_CLI_PDF
    QSKIP("tolvanix-cli is built without PDF output");
#else
    QTemporaryDir dir;
    const QString records = dir.filePath(u"viele.csv"_s);
    WriteManyAthletes(records, 90);
    const QString pdf = dir.filePath(u"viele.pdf"_s);
    const Run run = RunCli({records, u"--today"_s, kToday, u"--pdf"_s, pdf});
    QCOMPARE(run.exitCode, 0);
    const QStringList pages = tolvanix::test::PdfPageTexts(pdf);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QString all;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(u"Seite %1 von %2"_s.arg(i + 1).arg(pages.size())));
        QVERIFY(pages[i].contains(u"Stand: 01.03.2018"_s));
        QVERIFY(pages[i].contains(u"Vorname"_s)); // the table's header on every page
        all += pages[i];
    }
    QVERIFY(pages[1].contains(u"Kaderübersicht (Fortsetzung)"_s));
    for (int i = 0; i < 90; ++i)
        QVERIFY2(all.count(u"Sportler%1 "_s.arg(i, 3, 10, QLatin1Char('0'))) == 1,
                 qPrintable(QString::number(i)));
#endif
}

void TestCliSquad::unreadableFile()
{
    QTemporaryDir dir;
    const Run run = RunCli({dir.filePath(u"fehlt.csv"_s), u"--json"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY(run.err.contains(u"fehlt.csv"_s));
}

void TestCliSquad::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{u"--json"_s} << u"Es fehlt die Datenbankdatei."_s;
    QTest::newRow("two files") << QStringList{kRecords, kRecords}
                               << u"Nur eine Datenbankdatei angeben, nicht 2."_s;
    QTest::newRow("bad today")
        << QStringList{kRecords, u"--today"_s, u"1.3.18"_s}
        << u"Ungültiges Datum bei --today: \"1.3.18\" (erwartet TT.MM.JJJJ, ein Jahr von "
           u"1900 bis 2100)."_s;
    QTest::newRow("today before 1900")
        << QStringList{kRecords, u"--today"_s, u"31.12.1899"_s}
        << u"Ungültiges Datum bei --today: \"31.12.1899\" (erwartet TT.MM.JJJJ, ein "
           u"Jahr von 1900 bis 2100)."_s;
    QTest::newRow("empty output name")
        << QStringList{kRecords, u"--output="_s} << u"Zur Option --output fehlt der Dateiname."_s;
    QTest::newRow("empty pdf name") << QStringList{kRecords, u"--pdf="_s}
                                    << u"Zur Option --pdf fehlt der Dateiname."_s;
    QTest::newRow("force alone") << QStringList{kRecords, u"--force"_s}
                                 << u"--force gilt nur zusammen mit --output oder --pdf."_s;
    QTest::newRow("unknown option") << QStringList{kRecords, u"--kader"_s, u"A"_s}
                                    << u"Unbekannte Option: --kader"_s;
}

void TestCliSquad::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = RunCli(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message + u'\n'), qPrintable(run.err));
    QVERIFY(run.err.contains(u"Mehr dazu: tolvanix-cli squad --help\n"_s));
}

QTEST_GUILESS_MAIN(TestCliSquad)
#include "tst_cli_squad.moc"
