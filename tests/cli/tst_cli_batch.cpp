// tolvanix-cli batch, run as the built executable.
#include "CliRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUtf8StringView>
#include <csignal>
#ifndef Q_OS_WIN
#include <sys/types.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/batch");
// The day on which the expected files were computed.
const QString kToday = u"15.06.2016"_s;

using Run = tolvanix::test::CliRun;
using tolvanix::test::FolderEntries;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

Run RunCli(const QStringList& args)
{
    return tolvanix::test::RunCli(u"batch"_s, args);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QByteArray kBoy = "15.03.2016;10:30;m\xE4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0\r\n";

} // namespace

class TestCliBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completeRunsWriteTheSavedGrid_data();
    void completeRunsWriteTheSavedGrid();
    void everyFaultyRowReported();
    void boundsNamedLikeOtherFaults();
    void unknownSexIsANote();
    void existingResultNeedsForce();
    void exactOutputPath();
    void unreadableInput();
    void noDataRows();
    void cannotWrite();
    void usageErrors_data();
    void usageErrors();
    void help();
    void sampleFileBesideTheProgram();
    void endedRunLeavesNoTemporaryFile();
};

void TestCliBatch::completeRunsWriteTheSavedGrid_data()
{
    QTest::addColumn<QString>("folder");
    for (const QString& name : QDir(kFixtures).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (ReadBytes(kFixtures + u'/' + name + u"/outcome.txt"_s).startsWith("complete"))
            QTest::newRow(qPrintable(name)) << kFixtures + u'/' + name;
    }
}

// The file the tool writes is the file the import window saves after "Yes".
void TestCliBatch::completeRunsWriteTheSavedGrid()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    const Run run = RunCli({folder + u"/input.csv"_s, u"--output"_s, output, u"--today"_s, kToday});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.endsWith(u" berechnet und nach "_s + Native(output) + u" geschrieben.\n"_s));
    QCOMPARE(ReadBytes(output), ReadBytes(folder + u"/expected.csv"_s));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Ergebnis.csv"_s});
}

// Unlike the window the tool goes on after a faulty row, names each one with
// its line in the file, and then writes nothing.
void TestCliBatch::everyFaultyRowReported()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QByteArray file = "Kopf\r\n" + kBoy;
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003;;;;160.5;80,0;50,0\r\n"; // line 3
    file += "15.03.2016;;M\xE4nnlich;;;15.03.2003;;;;160,0;80,0;50,0\r\n"; // line 4
    file += kBoy;                                                          // line 5
    file += "15.03.2016;;m\xE4nnlich;;;31.02.2003;;;;160,0;80,0;50,0\r\n"; // line 6
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003;;;;0;80,0;50,0\r\n";     // line 7
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003;;;;160,0;80,0;\r\n";     // line 8
    file += "\r\n";                                                        // line 9
    // Line 10: terminal control characters in cells are shown, not obeyed.
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003\x1b[2J;;;;160,0;80,0;50,0\r\n";
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003;;;;16\x1b[31m0\x07;80,0;50,0\r\n"; // line 11
    QVERIFY(WriteBytes(input, file));
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    const Run run = RunCli({input, u"--output"_s, output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    const QString at = Native(input) + u", Zeile "_s;
    QCOMPARE(
        run.err.split(u'\n', Qt::SkipEmptyParts),
        (QStringList{
            at + u"3, Spalte 10 \"Körperhöhe stehend [cm]\" (\"160.5\"): keine gültige Zahl"_s,
            at + u"4, Spalte 17 \"Wachstumsreserve [cm]\" (\"\"): '' ist kein gültiger Gleitkommawert "
                 u"(Geschlecht \"Männlich\" ist weder \"männlich\" noch \"weiblich\")"_s,
            at + u"6, Spalte 6 \"Geburtsdatum\" (\"31.02.2003\"): '31.02.2003' ist kein gültiges Datum"_s,
            at + u"7, Spalte 10 \"Körperhöhe stehend [cm]\" (\"0\"): Gleitkommadivision durch Null"_s,
            at + u"8, Spalte 12 \"Körpermasse [kg]\" (\" \"): keine gültige Zahl"_s,
            at + u"9, Spalte 10 \"Körperhöhe stehend [cm]\" (\"\"): keine gültige Zahl"_s,
            at + u"10, Spalte 6 \"Geburtsdatum\" (\"15.03.2003\\x1b[2J\"): '15.03.2003\\x1b[2J' ist kein "
                 u"gültiges Datum"_s,
            at + u"11, Spalte 10 \"Körperhöhe stehend [cm]\" (\"16\\x1b[31m0\\x07\"): keine gültige Zahl"_s,
            u"8 fehlerhafte Zeilen; es wurde nichts geschrieben."_s}));
    QVERIFY(!run.err.contains(u'\x1b'));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
}

// Dates outside 1900 to 2100 and measurements that are no numbers above 0
// are faulty rows too, listed with their line, column and text.
void TestCliBatch::boundsNamedLikeOtherFaults()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QByteArray file = "Kopf\r\n";
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003;;;;160,0;80,0;-5\r\n";    // line 2
    file += "12.03.9999;;m\xE4nnlich;;;15.03.2003;;;;160,0;80,0;50,0\r\n";  // line 3
    file += "15.03.2016;;m\xE4nnlich;;;01.01.1800;;;;160,0;80,0;50,0\r\n";  // line 4
    file += "15.03.2016;;m\xE4nnlich;;;15.03.2003;;;;160,0;80,0;1e308\r\n"; // line 5
    file += kBoy;                                                           // line 6
    QVERIFY(WriteBytes(input, file));
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    const Run run = RunCli({input, u"--output"_s, output, u"--today"_s, kToday});
    QCOMPARE(run.exitCode, 1);
    const QString at = Native(input) + u", Zeile "_s;
    QCOMPARE(run.err.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{
                 at + u"2, Spalte 12 \"Körpermasse [kg]\" (\"-5\"): keine Zahl über 0"_s,
                 at + u"3, Spalte 1 \"Datum\" (\"12.03.9999\"): '12.03.9999' ist kein gültiges Datum "
                      u"(ein Jahr von 1900 bis 2100)"_s,
                 at + u"4, Spalte 6 \"Geburtsdatum\" (\"01.01.1800\"): '01.01.1800' ist kein gültiges Datum "
                      u"(ein Jahr von 1900 bis 2100)"_s,
                 at + u"5, Spalte 12 \"Körpermasse [kg]\" (\"1e308\"): zu groß für einen Messwert"_s,
                 u"4 fehlerhafte Zeilen; es wurde nichts geschrieben."_s}));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
}

void TestCliBatch::unknownSexIsANote()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(
        WriteBytes(input, "Kopf\r\n" + kBoy +
                              "15.03.2016;;divers;;;15.03.2003;;;;160,0;80,0;50,0;;  14,00;;;25,63;alt\r\n"));
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    const Run run = RunCli({input, u"--output"_s, output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err,
             u"Hinweis: "_s + Native(input) +
                 u", Zeile 3, Spalte 3 \"Geschlecht\": Geschlecht \"divers\" ist weder \"männlich\" noch "
                 u"\"weiblich\"; Zeitpunkt max. Wachstumsschub, Wachstumsreserve und Ergebnis behalten ihren "
                 u"Text.\n"_s);
    const QList<QByteArray> lines = ReadBytes(output).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[2],
             QByteArray("15.03.2016; ;divers; ; ;15.03.2003; ; ; ;160,0;80,0;50,0;   19,5;  14,00;185,63;"
                        "  86,19;25,63;alt\r"));
}

void TestCliBatch::existingResultNeedsForce()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n" + kBoy));
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    QVERIFY(WriteBytes(output, "alt"));
    const Run refused = RunCli({input, u"--output"_s, output});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, u"Die Datei \""_s + Native(output) +
                              u"\" ist bereits vorhanden; mit --force wird sie ersetzt.\n"_s);
    QCOMPARE(ReadBytes(output), QByteArray("alt"));

    const Run forced = RunCli({input, u"--force"_s, u"--output"_s, output});
    QCOMPARE(forced.exitCode, 0);
    QVERIFY(ReadBytes(output).startsWith("Datum;Uhrzeit;"));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Ergebnis.csv"_s, u"Kader.csv"_s}));
}

// The path is taken as given: no ".csv" is appended.
void TestCliBatch::exactOutputPath()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n" + kBoy));
    QCOMPARE(RunCli({input, u"--output"_s, dir.filePath(u"Ergebnis"_s)}).exitCode, 0);
    QCOMPARE(RunCli({input, u"--output"_s, dir.filePath(u"Neu.csv"_s)}).exitCode, 0);
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Ergebnis"_s, u"Kader.csv"_s, u"Neu.csv"_s}));
}

void TestCliBatch::unreadableInput()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"fehlt.csv"_s);
    const Run run = RunCli({input, u"--output"_s, dir.filePath(u"Ergebnis.csv"_s)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"Datei "_s + Native(input) +
                          u" kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden\n"_s);
    QVERIFY(FolderEntries(dir.path()).isEmpty());
}

void TestCliBatch::noDataRows()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"leer.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n"));
    const Run run = RunCli({input, u"--output"_s, dir.filePath(u"Ergebnis.csv"_s)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"Die Importdatei \""_s + Native(input) +
                          u"\" enthält keine Datenzeilen (die erste Zeile ist die Kopfzeile).\n"_s);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"leer.csv"_s});
}

void TestCliBatch::cannotWrite()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n" + kBoy));
    const QString output = dir.filePath(u"Kader.csv/Ergebnis.csv"_s);
    const Run run = RunCli({input, u"--output"_s, output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(u"Datei \""_s + Native(output) + u"\" kann nicht erstellt werden. "_s),
             qPrintable(run.err));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
}

void TestCliBatch::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << u"Es fehlt die Importdatei."_s;
    QTest::newRow("no output") << QStringList{u"a.csv"_s} << u"Die Option --output fehlt."_s;
    QTest::newRow("output without value")
        << QStringList{u"a.csv"_s, u"--output"_s} << u"Zur Option --output fehlt der Wert."_s;
    QTest::newRow("two inputs") << QStringList{u"a.csv"_s, u"b.csv"_s, u"--output"_s, u"c.csv"_s}
                                << u"Nur eine Importdatei angeben, nicht 2."_s;
    QTest::newRow("unknown option") << QStringList{u"a.csv"_s, u"--output"_s, u"c.csv"_s, u"-f"_s}
                                    << u"Unbekannte Option: -f"_s;
    QTest::newRow("bad today") << QStringList{u"a.csv"_s, u"--output"_s, u"c.csv"_s, u"--today"_s,
                                              u"2016-06-15"_s}
                               << u"--today erwartet ein Datum TT.MM.JJJJ, ein Jahr von 1900 bis 2100, nicht "
                                  u"\"2016-06-15\"."_s;
    QTest::newRow("today before 1900")
        << QStringList{u"a.csv"_s, u"--output"_s, u"c.csv"_s, u"--today"_s, u"31.12.1899"_s}
        << u"--today erwartet ein Datum TT.MM.JJJJ, ein Jahr von 1900 bis 2100, "
           u"nicht \"31.12.1899\"."_s;
    QTest::newRow("today with a negative year")
        << QStringList{u"a.csv"_s, u"--output"_s, u"c.csv"_s, u"--today"_s, u"15.06.-2016"_s}
        << u"--today erwartet ein Datum TT.MM.JJJJ, ein Jahr von 1900 bis 2100, nicht \"15.06.-2016\"."_s;
}

void TestCliBatch::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = RunCli(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(
        run.err.startsWith(message + u"\nAufruf: tolvanix-cli batch EINGABE.csv --output ERGEBNIS.csv"_s),
        qPrintable(run.err));
}

void TestCliBatch::help()
{
    const Run run = RunCli({u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(u"Aufruf: tolvanix-cli batch EINGABE.csv --output ERGEBNIS.csv"_s));
    for (const QString& option : {u"--output ERGEBNIS"_s, u"--force"_s, u"--today DATUM"_s, u"--help"_s})
        QVERIFY2(run.out.contains(u"  "_s + option), qPrintable(option));
}

// The sample import file that the build puts beside the program: Windows-1252
// with umlauts, boys and girls, evaluated without a fault.
void TestCliBatch::sampleFileBesideTheProgram()
{
    const QString sample = QStringLiteral(TOLVANIX_BIN_DIR "/Beispiel_Import.csv");
    const QByteArray bytes = ReadBytes(sample);
    QVERIFY(bytes.contains("M\xFCller"));
    QVERIFY(!QUtf8StringView(bytes).isValidUtf8());
    QVERIFY(bytes.endsWith("\r\n"));

    QTemporaryDir dir;
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    const Run run = RunCli({sample, u"--output"_s, output});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"12 Zeilen berechnet und nach "_s + Native(output) + u" geschrieben.\n"_s);

    const QList<QByteArray> lines = ReadBytes(output).split('\n');
    QCOMPARE(lines.size(), 14); // header, 12 athletes, nothing behind the last line break
    QSet<QByteArray> sexes, classes;
    for (const QByteArray& line : lines.mid(1, 12)) {
        const QList<QByteArray> fields = line.chopped(1).split(';');
        sexes.insert(fields.value(2));
        classes.insert(fields.last());
    }
    QCOMPARE(sexes, (QSet<QByteArray>{"m\xE4nnlich", "weiblich"}));
    QCOMPARE(classes,
             (QSet<QByteArray>{"fr\xFCh entwickelt", "durchschnittlich entwickelt", "sp\xE4t entwickelt"}));
}

// The result goes to a temporary file beside the target while the rows are
// evaluated; a run ended by a signal (Ctrl+C, or the end of the session)
// removes it and leaves the folder as it was.
void TestCliBatch::endedRunLeavesNoTemporaryFile()
{
#ifdef Q_OS_WIN
    QSKIP("POSIX signals; a Windows console's Ctrl+C goes through SetConsoleCtrlHandler, which a test cannot "
          "send to a process without a console of its own");
#else
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n" + kBoy.repeated(1500000)));
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    QVERIFY(WriteBytes(output, "alt"));
    const QStringList before = FolderEntries(dir.path());
    for (const int signal : {SIGINT, SIGTERM}) {
        QProcess process;
        process.start(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli"),
                      {u"batch"_s, input, u"--output"_s, output, u"--force"_s});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(FolderEntries(dir.path()).size() == 3, 20000);
        ::kill(static_cast<pid_t>(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(FolderEntries(dir.path()), before);
        QCOMPARE(ReadBytes(output), QByteArray("alt"));
    }
#endif
}

QTEST_GUILESS_MAIN(TestCliBatch)
#include "tst_cli_batch.moc"
