// tolvanix-cli records, run as the built executable.
#include "CliRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/records");

using Run = tolvanix::test::CliRun;
using tolvanix::test::FolderEntries;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

Run RunCli(const QStringList& args)
{
    return tolvanix::test::RunCli(u"records"_s, args);
}

} // namespace

class TestCliRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkReportsWhatTheReaderNotices_data();
    void checkReportsWhatTheReaderNotices();
    void checkLimitsLongLists();
    void checkUnreadableFile();
    void normalizeInPlace();
    void normalizeToOutput();
    void normalizeCannotWrite();
    void lossyLinesRefused_data();
    void lossyLinesRefused();
    void pathBesideTheProgram();
    void pathInTheUserDataFolderWhenInstalled();
    void usageErrors_data();
    void usageErrors();
    void help();
};

void TestCliRecords::checkReportsWhatTheReaderNotices_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("lines");
    // A line whose fields past the 18th normalize would drop makes the check fail.
    QTest::newRow("field counts")
        << u"field-count"_s
        << QStringList{
               u"Kodierung: Windows-1252 (ohne Byte-Order-Markierung)"_s,
               u"Zeilen: 4"_s,
               u"Datensätze: 2"_s,
               u"Zeile 2: 20 Felder; die Felder nach dem 18. werden nicht übernommen."_s,
               u"Zeile 3: nur 5 Felder; die Spalten 6 bis 18 bleiben leer."_s,
               u"Beim Normalisieren gingen Daten aus 1 Zeile verloren; records normalize schreibt die "
               u"Datei nur mit --force. Beim Speichern bleiben diese Zeilen unverändert, solange ihr "
               u"Datensatz nicht geändert oder gelöscht wird."_s};
    QTest::newRow("last line holds a record")
        << u"last-line-record"_s
        << QStringList{
               u"Datensätze: 2"_s,
               u"Die letzte Zeile enthält einen Datensatz; beim Laden wird dahinter eine leere Zeile für "
               u"den nächsten Datensatz angefügt."_s};
    QTest::newRow("UTF-8 mark") << u"utf8-bom"_s
                                << QStringList{
                                       u"Kodierung: UTF-8 (mit Byte-Order-Markierung)"_s,
                                       u"Das Programm speichert die Datei wieder in dieser Kodierung; "
                                       u"records normalize schreibt sie als Windows-1252 ohne "
                                       u"Byte-Order-Markierung."_s};
    // As spreadsheets and editors write UTF-8: without a mark.
    QTest::newRow("UTF-8 without a mark")
        << u"utf8-without-bom"_s
        << QStringList{u"Kodierung: UTF-8 (ohne Byte-Order-Markierung)"_s,
                       u"Das Programm speichert die Datei wieder in dieser Kodierung; records normalize "
                       u"schreibt sie als Windows-1252 ohne Byte-Order-Markierung."_s};
    QTest::newRow("foreign characters")
        << u"utf8-kept-for-foreign-characters"_s
        << QStringList{u"Das Programm speichert die Datei wieder in dieser Kodierung; records normalize "
                       u"schreibt sie als UTF-8 mit Byte-Order-Markierung, weil sie Zeichen enthält, die "
                       u"Windows-1252 nicht kennt."_s};
    QTest::newRow("UTF-16 BE") << u"utf16be-bom"_s
                               << QStringList{u"Kodierung: UTF-16 BE (mit Byte-Order-Markierung)"_s};
    QTest::newRow("unclosed quote") << u"unclosed-quote"_s
                                    << QStringList{
                                           u"Zeile 2: ein Anführungszeichen wird nicht geschlossen; das Feld "
                                           u"reicht bis zum Zeilenende."_s};
    QTest::newRow("blank line") << u"blank-line-in-middle"_s
                                << QStringList{
                                       u"Datensätze: 3"_s,
                                       u"Zeile 3: leer; sie wird zu einer Zeile mit 18 leeren Zellen."_s,
                                       u"Zeile 2: nur 1 Feld; die Spalten 2 bis 18 bleiben leer."_s};
    QTest::newRow("empty file")
        << u"empty-file"_s
        << QStringList{u"Datensätze: 0"_s,
                       u"Die Datei ist leer; es gibt keine Kopfzeile und keine Datensätze."_s};
    QTest::newRow("clean file") << u"stable-after-one-save"_s
                                << QStringList{u"Zeilen: 3"_s, u"Datensätze: 1"_s};
}

void TestCliRecords::checkReportsWhatTheReaderNotices()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, lines);
    const QString path = kFixtures + u'/' + fixture + u"/input.csv"_s;
    const QByteArray before = ReadBytes(path);
    const Run run = RunCli({u"check"_s, path});
    QCOMPARE(run.exitCode, fixture == u"field-count" ? 1 : 0);
    QCOMPARE(run.err, QString());
    const QStringList out = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(out.value(0), u"Datei: "_s + QDir::toNativeSeparators(path));
    for (const QString& line : lines)
        QVERIFY2(out.contains(line), qPrintable(run.out));
    if (fixture == u"stable-after-one-save")
        QCOMPARE(out.size(), 4); // nothing to note
    QCOMPARE(ReadBytes(path), before);
}

void TestCliRecords::checkLimitsLongLists()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"viele.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Kopf\r\n");
    for (int i = 0; i < 25; ++i)
        file.write("a;b\r\n");
    file.write(QByteArray(17, ';') + "\r\n");
    file.close();
    const Run run = RunCli({u"check"_s, file.fileName()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(u"Zeile 21: nur 2 Felder"_s));
    QVERIFY(!run.out.contains(u"Zeile 22: nur 2 Felder"_s));
    QVERIFY(run.out.contains(u"… und 5 weitere Zeilen mit weniger als 18 Feldern.\n"_s));
    QVERIFY(run.out.contains(u"Datensätze: 25\n"_s));
}

void TestCliRecords::checkUnreadableFile()
{
    QTemporaryDir dir;
    const Run run = RunCli({u"check"_s, dir.filePath(u"fehlt.csv"_s)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, u"Datei "_s + QDir::toNativeSeparators(dir.filePath(u"fehlt.csv"_s)) +
                          u" kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden\n"_s);
    // A folder gets a message in German only.
    const Run folder = RunCli({u"check"_s, dir.path()});
    QCOMPARE(folder.exitCode, 1);
    QCOMPARE(folder.err, u"Datei "_s + QDir::toNativeSeparators(dir.path()) +
                             u" kann nicht geöffnet werden. Es ist ein Ordner, keine gewöhnliche Datei\n"_s);
}

void TestCliRecords::normalizeInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(QFile::copy(kFixtures + u"/lf-only/input.csv"_s, path));
    const Run run = RunCli({u"normalize"_s, path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"1 Datensatz nach "_s + QDir::toNativeSeparators(path) + u" geschrieben.\n"_s);
    QCOMPARE(ReadBytes(path), ReadBytes(kFixtures + u"/lf-only/expected.csv"_s));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Datenbank_Tolvanix.csv"_s});
}

void TestCliRecords::normalizeToOutput()
{
    QTemporaryDir dir;
    const QString input = kFixtures + u"/utf8-bom/input.csv"_s;
    const QString output = dir.filePath(u"neu.csv"_s);
    const Run run = RunCli({u"normalize"_s, input, u"--output"_s, output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ReadBytes(output), ReadBytes(kFixtures + u"/utf8-bom/expected.csv"_s));
    // An existing output is kept, and with --force replaced as a whole.
    QVERIFY(QFile::resize(output, 3));
    const QByteArray kept = ReadBytes(output);
    const Run refused =
        RunCli({u"normalize"_s, u"--output"_s, output, kFixtures + u"/one-record/input.csv"_s});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, u"Die Datei \""_s + QDir::toNativeSeparators(output) +
                              u"\" ist bereits vorhanden; mit --force wird sie ersetzt.\n"_s);
    QCOMPARE(ReadBytes(output), kept);
    const Run again =
        RunCli({u"normalize"_s, u"--output"_s, output, u"--force"_s, kFixtures + u"/one-record/input.csv"_s});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(ReadBytes(output), ReadBytes(kFixtures + u"/one-record/expected.csv"_s));
}

void TestCliRecords::normalizeCannotWrite()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"datei"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString output = dir.filePath(u"datei/neu.csv"_s);
    const Run run = RunCli({u"normalize"_s, kFixtures + u"/one-record/input.csv"_s, u"--output"_s, output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(u"Datei \""_s + QDir::toNativeSeparators(output) +
                                u"\" kann nicht erstellt werden. "_s),
             qPrintable(run.err));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"datei"_s});

    const QString folder = dir.filePath(u"ordner.csv"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"ordner.csv"_s));
    const Run onFolder =
        RunCli({u"normalize"_s, kFixtures + u"/one-record/input.csv"_s, u"--output"_s, folder});
    QCOMPARE(onFolder.exitCode, 1);
    QVERIFY2(
        onFolder.err.endsWith(u"kann nicht erstellt werden. Das Ziel ist ein Ordner und keine gewöhnliche "
                              u"Datei; es wird nicht ersetzt\n"_s),
        qPrintable(onFolder.err));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"datei"_s, u"ordner.csv"_s}));
}

void TestCliRecords::lossyLinesRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines"); // what check and normalize name
    const QByteArray header = "Datum;Uhrzeit;Geschlecht;Name;Vorname\r\n";
    const QByteArray last = QByteArray(17, ';') + "\r\n";
    // A spreadsheet wrote a surname and a remark with blanks but without quotes.
    QTest::newRow("21 fields")
        << header +
               "15.03.2016;10:30;m\xE4nnlich;von Berg;Max;15.03.2003;A;Judo;Knie links;160,0;80,0;"
               "50,0;  19,53;  14,02;185,63;  86,19;25,63;durchschnittlich entwickelt\r\n" +
               last
        << QStringList{u"Zeile 2: 21 Felder; die Felder nach dem 18. werden nicht übernommen."_s};
    QTest::newRow("invalid UTF-8 after the mark")
        << "\xEF\xBB\xBF" + header + "a;b\xC3\x28;c\r\nGr\xC3\xBC\xC3\x9F;x\r\nz\xFF\r\n" + last
        << QStringList{
               u"Zeile 2: kein gültiges UTF-8; die fehlerhaften Bytes werden als \"\uFFFD\" gelesen."_s,
               u"Zeile 4: kein gültiges UTF-8; die fehlerhaften Bytes werden als \"\uFFFD\" gelesen."_s};
}

// What normalize would drop makes check fail and normalize refuse, naming
// every such line, unless --force.
void TestCliRecords::lossyLinesRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QVERIFY(WriteBytes(path, file));

    const Run check = RunCli({u"check"_s, path});
    QCOMPARE(check.exitCode, 1);
    for (const QString& line : lines)
        QVERIFY2(check.out.contains(u'\n' + line + u'\n'), qPrintable(check.out));

    const Run refused = RunCli({u"normalize"_s, path});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QString());
    QCOMPARE(refused.err, lines.join(u'\n') +
                              u"\nEs wurde nichts geschrieben, weil dabei Daten verloren gingen; "
                              u"mit --force wird die Datei trotzdem geschrieben.\n"_s);
    QCOMPARE(ReadBytes(path), file);
    const Run toOutput = RunCli({u"normalize"_s, path, u"--output"_s, dir.filePath(u"neu.csv"_s)});
    QCOMPARE(toOutput.exitCode, 1);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Datenbank_Tolvanix.csv"_s});

    const Run forced = RunCli({u"normalize"_s, path, u"--force"_s});
    QCOMPARE(forced.exitCode, 0);
    QVERIFY(ReadBytes(path).contains("Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;"));
    QCOMPARE(RunCli({u"check"_s, path}).exitCode, 0);
}

void TestCliRecords::pathBesideTheProgram()
{
    // The build folder is a writable folder of its own, not an installation.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir dataHome;
    environment.insert(u"XDG_DATA_HOME"_s, dataHome.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"), {u"records"_s, u"path"_s});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             QDir::toNativeSeparators(
                 QDir(QStringLiteral(TOLVANIX_BIN_DIR)).filePath(u"Datenbank_Tolvanix.csv"_s)) +
                 u'\n');
    QCOMPARE(FolderEntries(dataHome.path()), QStringList());
}

void TestCliRecords::pathInTheUserDataFolderWhenInstalled()
{
#ifdef Q_OS_WIN
    QSKIP(
        "Windows names the user's data folder itself (%APPDATA%), and no environment variable moves it for a "
        "test; tst_programfiles checks it through Qt's test folders");
#endif
    // A copy laid out as the package installs it: usr/bin and usr/share/tolvanix.
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(u"usr/bin"_s)) &&
            QDir().mkpath(root.filePath(u"usr/share/tolvanix"_s)));
    const QString program = root.filePath(u"usr/bin/tolvanix-cli"_s);
    QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"), program));
    QTemporaryDir dataHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, dataHome.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {u"records"_s, u"path"_s});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             dataHome.filePath(u"Tolvanix/Datenbank_Tolvanix.csv"_s) + u'\n');
    // Telling the place creates nothing.
    QCOMPARE(FolderEntries(dataHome.path()), QStringList());
    QCOMPARE(FolderEntries(root.filePath(u"usr/bin"_s)), QStringList{u"tolvanix-cli"_s});
}

void TestCliRecords::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList()
                             << u"Es fehlt der Befehl check, normalize, add, import oder path."_s;
    QTest::newRow("unknown command") << QStringList{u"repair"_s, u"x.csv"_s}
                                     << u"Unbekannter Befehl: repair"_s;
    QTest::newRow("no file") << QStringList{u"check"_s} << u"Es fehlt die Datei."_s;
    QTest::newRow("two files") << QStringList{u"check"_s, u"a.csv"_s, u"b.csv"_s}
                               << u"Nur eine Datei angeben, nicht 2."_s;
    QTest::newRow("unknown option") << QStringList{u"normalize"_s, u"a.csv"_s, u"--schnell"_s}
                                    << u"Unbekannte Option: --schnell"_s;
    QTest::newRow("force for check") << QStringList{u"check"_s, u"a.csv"_s, u"--force"_s}
                                     << u"--force gilt nur für normalize."_s;
    QTest::newRow("name for normalize")
        << QStringList{u"normalize"_s, u"a.csv"_s, u"--name"_s, u"X"_s} << u"--name gilt nur für add."_s;
    QTest::newRow("output without value")
        << QStringList{u"normalize"_s, u"a.csv"_s, u"--output"_s} << u"Zur Option --output fehlt der Wert."_s;
    QTest::newRow("file for path") << QStringList{u"path"_s, u"a.csv"_s} << u"path nimmt keine Datei."_s;
    QTest::newRow("output for path") << QStringList{u"path"_s, u"--output"_s, u"b.csv"_s}
                                     << u"--output gilt nur für normalize."_s;
    QTest::newRow("output for check") << QStringList{u"check"_s, u"a.csv"_s, u"--output"_s, u"b.csv"_s}
                                      << u"--output gilt nur für normalize."_s;
}

void TestCliRecords::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = RunCli(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message + u"\nAufruf: tolvanix-cli records check DATEI\n"_s),
             qPrintable(run.err));
}

void TestCliRecords::help()
{
    const Run run = RunCli({u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(u"Aufruf: tolvanix-cli records check DATEI\n"_s));
    QVERIFY(run.out.contains(u"  check DATEI"_s));
    QVERIFY(run.out.contains(u"  normalize DATEI"_s));
    QVERIFY(run.out.contains(u"        tolvanix-cli records path\n"_s));
    QVERIFY(run.out.contains(u"\n  path  "_s));
    QVERIFY(run.out.contains(u"  --output ZIEL"_s));
    QCOMPARE(RunCli({u"normalize"_s, u"--help"_s}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestCliRecords)
#include "tst_cli_records.moc"
