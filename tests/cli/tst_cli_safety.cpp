// tolvanix-cli at the edges every command shares: standard output or error
// that cannot be written, arguments that are no UTF-8, inputs that never end
// or are no files, dates outside the years the date fields offer, a result
// file that appears while batch works, signals to end while a file is
// written, a save killed half-way, and PDF files on a full disk. (A command
// that blocked would be ended by the runner's time limit and fail there.)
#include "CliRun.h"
#include "CreationWatch.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using tolvanix::test::FolderEntries;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

const QString kProgram = QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli");
const QByteArray kBoy = "15.03.2016;10:30;m\xE4nnlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0\r\n";

const QStringList kBoyOptions{u"--sex"_s,     u"männlich"_s,   u"--birth"_s,    u"15.03.2003"_s,
                              u"--test"_s,    u"15.03.2016"_s, u"--mass"_s,     u"50,0"_s,
                              u"--sitting"_s, u"80,0"_s,       u"--standing"_s, u"160,0"_s};

struct Result
{
    int exitCode = -1; // -1: did not finish within the limit
    QString out;
    QString err;
};

// Runs the tool in `folder` with standard output and error each sent to a
// file of their own, or to `outFile`/`errFile` (e.g. /dev/full) when given.
Result RunIn(const QString& folder, const QStringList& args, const QString& outFile = {},
             const QString& errFile = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    const QString out = outFile.isEmpty() ? QDir(folder).filePath(u".out"_s) : outFile;
    const QString err = errFile.isEmpty() ? QDir(folder).filePath(u".err"_s) : errFile;
    process.setStandardOutputFile(out);
    process.setStandardErrorFile(err);
    process.start(kProgram, args);
    Result result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    if (outFile.isEmpty())
        result.out = QString::fromUtf8(ReadBytes(out));
    if (errFile.isEmpty())
        result.err = QString::fromUtf8(ReadBytes(err));
    QFile::remove(QDir(folder).filePath(u".out"_s));
    QFile::remove(QDir(folder).filePath(u".err"_s));
    return result;
}

const QString kFullDisk = u"Auf dem Datenträger ist nicht genügend Speicherplatz verfügbar"_s;

// A record file of `athletes` athletes with `each` assessments, a year apart.
QByteArray RecordFile(int athletes, int each)
{
    QByteArray file =
        "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;x;x;x;x;x;x;x;x;x\r\n";
    file.reserve(qsizetype(athletes) * each * 140);
    for (int athlete = 0; athlete < athletes; ++athlete) {
        for (int year = 0; year < each; ++year) {
            file += "15.03." + QByteArray::number(2012 + year % 12) + ";10:30;m\xE4nnlich;Muster" +
                    QByteArray::number(athlete) +
                    ";Max;15.03.2003;A;Judo;;160,0;80,0;50,0;19,53;14,02;185,63;86,19;25,63;"
                    "\"durchschnittlich entwickelt\"\r\n";
        }
    }
    return file + QByteArray(17, ';') + "\r\n";
}

} // namespace

class TestCliSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void fullStandardError();
    void inputsThatAreNoFiles_data();
    void inputsThatAreNoFiles();
    void datesOutsideTheYears_data();
    void datesOutsideTheYears();
    void resultThatAppearsWhileBatchWorks();
    void argumentsThatAreNoUtf8_data();
    void argumentsThatAreNoUtf8();
    void signalsToEndLeaveNothing_data();
    void signalsToEndLeaveNothing();
    void killedSaveLeftOverIsRemoved();
    void pdfOnAFullDisk_data();
    void pdfOnAFullDisk();

private:
    QTemporaryDir m_dir;
};

void TestCliSafety::init()
{
    QVERIFY(WriteBytes(m_dir.filePath(u"Kader.csv"_s), "Kopf\r\n" + kBoy));
    QFile::remove(m_dir.filePath(u"Ergebnis.csv"_s));
    QFile::remove(m_dir.filePath(u"db.csv"_s));
}

void TestCliSafety::fullStandardOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("written"); // the file the command stores or writes; empty: none
    QTest::newRow("overview") << QStringList{u"--help"_s} << QString();
    QTest::newRow("assess") << QStringList{u"assess"_s} + kBoyOptions << QString();
    QTest::newRow("assess --json") << QStringList{u"assess"_s, u"--json"_s} + kBoyOptions << QString();
    QTest::newRow("records check") << QStringList{u"records"_s, u"check"_s, u"Kader.csv"_s} << QString();
    QTest::newRow("records path") << QStringList{u"records"_s, u"path"_s} << QString();
    QTest::newRow("records add") << QStringList{u"records"_s, u"add"_s,     u"db.csv"_s,
                                                u"--name"_s,  u"M"_s,       u"--first-name"_s,
                                                u"X"_s,       u"--sport"_s, u"Judo"_s} +
                                        kBoyOptions
                                 << u"db.csv"_s;
    QTest::newRow("records normalize")
        << QStringList{u"records"_s, u"normalize"_s, u"Kader.csv"_s, u"--output"_s, u"db.csv"_s}
        << u"db.csv"_s;
    QTest::newRow("batch") << QStringList{u"batch"_s, u"Kader.csv"_s, u"--output"_s, u"Ergebnis.csv"_s}
                           << u"Ergebnis.csv"_s;
}

// A full disk behind standard output: the command's work is done, but it
// says so on standard error - with status 3 when the output only confirmed
// what it stored or wrote, so that a script does not store it twice; with 1
// when the output was the result itself.
void TestCliSafety::fullStandardOutput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, written);
    const Result result = RunIn(m_dir.path(), args, u"/dev/full"_s);
    if (written.isEmpty()) {
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err,
                 u"tolvanix-cli: Die Ausgabe kann nicht geschrieben werden: "_s + kFullDisk + u".\n"_s);
    } else {
        QCOMPARE(result.exitCode, 3);
        QCOMPARE(result.err, u"tolvanix-cli: Die Bestätigung kann nicht ausgegeben werden: "_s + kFullDisk +
                                 u". Die Daten sind trotzdem gespeichert (Rückgabewert 3).\n"_s);
        QVERIFY(QFileInfo::exists(m_dir.filePath(written)));
    }
}

void TestCliSafety::fullStandardError()
{
    // A usage error stays one.
    QCOMPARE(RunIn(m_dir.path(), {u"assess"_s}, {}, u"/dev/full"_s).exitCode, 2);
    // A note that cannot be written fails a batch that would succeed.
    QVERIFY(
        WriteBytes(m_dir.filePath(u"Kader.csv"_s),
                   "Kopf\r\n15.03.2016;;divers;;;15.03.2003;;;;160,0;80,0;50,0;;  14,00;;;25,63;alt\r\n"));
    const Result noted = RunIn(m_dir.path(), {u"batch"_s, u"Kader.csv"_s, u"--output"_s, u"Ergebnis.csv"_s},
                               {}, u"/dev/full"_s);
    QCOMPARE(noted.exitCode, 1);
}

void TestCliSafety::inputsThatAreNoFiles_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reason");
    const QStringList commands{u"records check"_s, u"records normalize"_s, u"batch"_s};
    const struct
    {
        const char* name;
        QString input;
        QString reason;
    } inputs[] = {
        {"/dev/zero", u"/dev/zero"_s, u"Es ist eine Gerätedatei, keine gewöhnliche Datei"_s},
        {"FIFO", u"fifo"_s, u"Es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei"_s},
        {"folder", u"ordner"_s, u"Es ist ein Ordner, keine gewöhnliche Datei"_s},
        {"file above 1 GiB", u"gross.csv"_s, QString()},
    };
    for (const auto& input : inputs)
        QTest::newRow(input.name) << input.input << input.reason;
}

// An input that never ends, that would block, or that is too large is
// refused at once with a German message; nothing is written and a FIFO
// stays a FIFO.
void TestCliSafety::inputsThatAreNoFiles()
{
    QFETCH(QString, input);
    QFETCH(QString, reason);
    QString path = input;
    if (input == u"fifo")
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath(input)).constData(), 0644) == 0);
    if (input == u"ordner")
        QVERIFY(QDir(m_dir.path()).mkdir(input));
    if (input == u"gross.csv") {
        QFile large(m_dir.filePath(input));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize((qint64(1) << 30) + 1));
    }
    if (!path.startsWith(u'/'))
        path = m_dir.filePath(input);
    const QStringList entries = FolderEntries(m_dir.path());
    const QString expected =
        u"Datei "_s + path +
        (reason.isEmpty() ? u" ist zu groß. Es werden höchstens 1 GiB eingelesen\n"_s
                          : QString(u" kann nicht geöffnet werden. "_s + reason + u'\n'));
    for (const QStringList& args :
         {QStringList{u"records"_s, u"check"_s, input}, QStringList{u"records"_s, u"normalize"_s, input},
          QStringList{u"batch"_s, input, u"--output"_s, u"Ergebnis.csv"_s}}) {
        const Result result = RunIn(m_dir.path(), args);
        QVERIFY2(result.exitCode == 1,
                 qPrintable(args.join(u' ') + u": "_s + QString::number(result.exitCode)));
        QCOMPARE(result.err, expected);
        QCOMPARE(FolderEntries(m_dir.path()), entries);
    }
    if (input == u"fifo") {
        struct stat info
        {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        QFile::remove(path);
    }
    if (input == u"ordner")
        QDir(m_dir.path()).rmdir(input);
    if (input == u"gross.csv")
        QFile::remove(path);
}

void TestCliSafety::datesOutsideTheYears_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString birth =
        u"Ungültiges Geburtsdatum: \"%1\" (erwartet TT.MM.JJJJ, ein Jahr von 1900 bis 2100)."_s;
    const auto with = [](const QString& option, const QString& value) {
        QStringList options = kBoyOptions;
        options[options.indexOf(option) + 1] = value;
        return options;
    };
    QTest::newRow("assess, negative birth year")
        << QStringList{u"assess"_s} + with(u"--birth"_s, u"15.03.-2003"_s) << birth.arg(u"15.03.-2003"_s);
    QTest::newRow("assess, born 1899")
        << QStringList{u"assess"_s} + with(u"--birth"_s, u"31.12.1899"_s) << birth.arg(u"31.12.1899"_s);
    QTest::newRow("assess, tested 2101")
        << QStringList{u"assess"_s} + with(u"--test"_s, u"01.01.2101 10:00"_s)
        << u"Ungültiges Testdatum: \"01.01.2101 10:00\" (erwartet TT.MM.JJJJ oder \"TT.MM.JJJJ HH:MM\", ein "
           u"Jahr "
           u"von 1900 bis 2100)."_s;
    QTest::newRow("records add, born 0015")
        << QStringList{u"records"_s,      u"add"_s, u"db.csv"_s,  u"--name"_s, u"M"_s,
                       u"--first-name"_s, u"X"_s,   u"--sport"_s, u"Judo"_s} +
               with(u"--birth"_s, u"15.03.0015"_s)
        << birth.arg(u"15.03.0015"_s);
    QTest::newRow("batch, today 9999")
        << QStringList{u"batch"_s,        u"Kader.csv"_s, u"--output"_s,
                       u"Ergebnis.csv"_s, u"--today"_s,   u"01.01.9999"_s}
        << u"--today erwartet ein Datum TT.MM.JJJJ, ein Jahr von 1900 bis 2100, nicht \"01.01.9999\"."_s;
}

// Every command takes dates of the years 1900 to 2100 only; others are usage errors.
void TestCliSafety::datesOutsideTheYears()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Result result = RunIn(m_dir.path(), args);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(message + u'\n'), qPrintable(result.err));
    QCOMPARE(FolderEntries(m_dir.path()), QStringList{u"Kader.csv"_s});
}

// Without --force batch never replaces a result file, also not one that
// another program makes while the rows are read and evaluated.
void TestCliSafety::resultThatAppearsWhileBatchWorks()
{
    QByteArray rows = "Kopf\r\n";
    for (int i = 0; i < 1000000; ++i)
        rows += kBoy;
    QVERIFY(WriteBytes(m_dir.filePath(u"Kader.csv"_s), rows));
    QProcess batch;
    batch.setWorkingDirectory(m_dir.path());
    batch.start(kProgram, {u"batch"_s, u"Kader.csv"_s, u"--output"_s, u"Ergebnis.csv"_s});
    QVERIFY(batch.waitForStarted());
    // Past the check at the start: the result is being written beside its
    // name ("Ergebnis.csv.xxxxxx"), long before the last of the rows.
    const auto writing = [this] {
        return !QDir(m_dir.path()).entryList({u"Ergebnis.csv.*"_s}, QDir::Files).isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(writing(), 20000);
    QVERIFY(WriteBytes(m_dir.filePath(u"Ergebnis.csv"_s), "vom anderen Programm"));
    QVERIFY(batch.waitForFinished(120000));
    QCOMPARE(batch.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(batch.readAllStandardError()),
             u"Die Datei \""_s + m_dir.filePath(u"Ergebnis.csv"_s) +
                 u"\" ist bereits vorhanden; mit --force wird sie ersetzt.\n"_s);
    QCOMPARE(ReadBytes(m_dir.filePath(u"Ergebnis.csv"_s)), QByteArray("vom anderen Programm"));
    QCOMPARE(FolderEntries(m_dir.path()), (QStringList{u"Ergebnis.csv"_s, u"Kader.csv"_s}));
}

void TestCliSafety::argumentsThatAreNoUtf8_data()
{
    QTest::addColumn<QString>("args"); // for the shell; \374 is the Latin-1 byte of "ü"
    const QString boy = u"--sex männlich --birth 15.03.2003 --test 15.03.2016 --mass 50,0 --sitting 80,0 "
                        u"--standing 160,0"_s;
    QTest::newRow("records add, file") << u"records add \"$(printf 'Sch\\374tzen.csv')\" --name M "
                                          u"--first-name X --sport Judo "_s +
                                              boy;
    QTest::newRow("records add, name")
        << u"records add db.csv --name \"$(printf 'M\\374ller')\" --first-name X --sport Judo "_s + boy;
    QTest::newRow("records check") << u"records check \"$(printf 'Sch\\374tzen.csv')\""_s;
    QTest::newRow("records normalize, output")
        << u"records normalize Kader.csv --output \"$(printf 'Sch\\374tzen.csv')\""_s;
    QTest::newRow("batch, output") << u"batch Kader.csv --output \"$(printf 'Erg\\374.csv')\""_s;
    QTest::newRow("history") << u"history \"$(printf 'Sch\\374tzen.csv')\""_s;
}

// A file name that is not UTF-8 cannot reach the system unchanged through
// the program's texts: it is refused as a usage error, never replaced by
// another name, and nothing is written.
void TestCliSafety::argumentsThatAreNoUtf8()
{
    QFETCH(QString, args);
    const QStringList before = FolderEntries(m_dir.path());
    QProcess shell;
    shell.setWorkingDirectory(m_dir.path());
    shell.start(u"/bin/sh"_s, {u"-c"_s, u"exec \"$0\" "_s + args, kProgram});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 2);
    const QString err = QString::fromUtf8(shell.readAllStandardError());
    QVERIFY2(err.startsWith(u"tolvanix-cli: Das Argument \""_s) && err.contains(u"\\xfc"_s) &&
                 err.contains(u"\" ist kein gültiges UTF-8"_s),
             qPrintable(err));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray());
    QCOMPARE(FolderEntries(m_dir.path()), before);
}

void TestCliSafety::signalsToEndLeaveNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("target"); // the file the command writes
    QTest::addColumn<int>("number");
    const QStringList commands[] = {
        {u"records"_s, u"add"_s, u"db.csv"_s, u"--name"_s, u"M"_s, u"--first-name"_s, u"X"_s, u"--sport"_s,
         u"Judo"_s},
        {u"records"_s, u"normalize"_s, u"db.csv"_s},
        {u"records"_s, u"normalize"_s, u"db.csv"_s, u"--output"_s, u"neu.csv"_s, u"--force"_s},
        {u"history"_s, u"kader.csv"_s, u"--pdf"_s, u"neu.pdf"_s, u"--force"_s},
        {u"squad"_s, u"kader.csv"_s, u"--today"_s, u"01.01.2025"_s, u"--pdf"_s, u"neu.pdf"_s, u"--force"_s},
        {u"squad"_s, u"kader.csv"_s, u"--today"_s, u"01.01.2025"_s, u"--output"_s, u"neu.csv"_s,
         u"--force"_s},
        {u"batch"_s, u"Kader.csv"_s, u"--output"_s, u"neu.csv"_s, u"--force"_s},
    };
    const QString targets[] = {u"db.csv"_s,  u"db.csv"_s,  u"neu.csv"_s, u"neu.pdf"_s,
                               u"neu.pdf"_s, u"neu.csv"_s, u"neu.csv"_s};
    const std::pair<const char*, int> signals[] = {
        {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        QStringList args = commands[i];
        if (args[0] == u"records" && args[1] == u"add")
            args += kBoyOptions;
        const QString name =
            commands[i].mid(0, 2).join(u' ') + (commands[i].contains(u"--pdf"_s)      ? u" --pdf"_s
                                                : commands[i].contains(u"--output"_s) ? u" --output"_s
                                                                                      : QString());
        for (const auto& [signalName, number] : signals)
            QTest::addRow("%s, %s", qPrintable(name), signalName) << args << targets[i] << number;
    }
}

// Ctrl+C, SIGTERM or the end of the session while a writing command has its
// temporary file beside the target: the file goes, the target stays as it
// was, and the command ends as the signal asks.
void TestCliSafety::signalsToEndLeaveNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    QFETCH(int, number);
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"db.csv"_s), RecordFile(1, 200000)));
    QVERIFY(WriteBytes(dir.filePath(u"kader.csv"_s), RecordFile(20000, 2)));
    QVERIFY(WriteBytes(dir.filePath(u"Kader.csv"_s), "Kopf\r\n" + kBoy.repeated(200000)));
    if (target != u"db.csv")
        QVERIFY(WriteBytes(dir.filePath(target), "alt"));
    const QByteArray before = ReadBytes(dir.filePath(target));
    const QStringList entries = FolderEntries(dir.path());

    // The command is stopped the moment its temporary file appears; should it
    // have been quicker (done before it stopped), it runs again on the old file.
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        QVERIFY(WriteBytes(dir.filePath(target), before));
        tolvanix::test::CreationWatch watch(dir.path());
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(kProgram, args);
        QVERIFY(process.waitForStarted());
        const auto pid = static_cast<pid_t>(process.processId());
        const QString temporary = watch.stopAtCreation(pid, target + u".tmp-"_s, 60000);
        QVERIFY2(!temporary.isEmpty(), "no temporary file appeared");
        caught = QFileInfo::exists(dir.filePath(temporary));
        ::kill(pid, caught ? number : SIGKILL);
        ::kill(pid, SIGCONT);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }
    QVERIFY(caught);
    QCOMPARE(FolderEntries(dir.path()), entries);
    QCOMPARE(ReadBytes(dir.filePath(target)), before);
}

// A save killed with SIGKILL cannot clean up; the next save under the lock
// removes what it left, since its process has ended.
void TestCliSafety::killedSaveLeftOverIsRemoved()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"db.csv"_s);
    QVERIFY(WriteBytes(file, RecordFile(1, 200000)));
    const QStringList add{u"records"_s,      u"add"_s, u"db.csv"_s,  u"--name"_s, u"M"_s,
                          u"--first-name"_s, u"X"_s,   u"--sport"_s, u"Judo"_s};
    tolvanix::test::CreationWatch watch(dir.path());
    QProcess killed;
    killed.setWorkingDirectory(dir.path());
    killed.start(kProgram, add + kBoyOptions);
    QVERIFY(killed.waitForStarted());
    const QString temporary =
        watch.stopAtCreation(static_cast<pid_t>(killed.processId()), u"db.csv.tmp-"_s, 60000);
    QVERIFY(!temporary.isEmpty());
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(FolderEntries(dir.path()).contains(temporary));

    const Result stored = RunIn(dir.path(), add + kBoyOptions);
    QCOMPARE(stored.err, QString());
    QCOMPARE(stored.exitCode, 0);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"db.csv"_s});
}

void TestCliSafety::pdfOnAFullDisk_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("history --pdf") << QStringList{u"history"_s, u"kader.csv"_s, u"--pdf"_s, u"neu.pdf"_s,
                                                  u"--force"_s};
    QTest::newRow("squad --pdf") << QStringList{u"squad"_s, u"kader.csv"_s, u"--today"_s, u"01.01.2025"_s,
                                                u"--pdf"_s, u"neu.pdf"_s,   u"--force"_s};
}

// The PDF engine writes on after the disk is full: the command notices,
// fails, and the old file stays whole (the limit of a file's size works as
// a full disk, also for root).
void TestCliSafety::pdfOnAFullDisk()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"kader.csv"_s), RecordFile(40, 2)));
    QVERIFY(WriteBytes(dir.filePath(u"neu.pdf"_s), "alt"));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setChildProcessModifier([] {
        const rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    process.start(kProgram, args);
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.startsWith(u"Datei \""_s + dir.filePath(u"neu.pdf"_s) +
                            u"\" kann nicht erstellt werden. Die Datei ist zu groß"_s),
             qPrintable(err));
    QCOMPARE(ReadBytes(dir.filePath(u"neu.pdf"_s)), QByteArray("alt"));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"kader.csv"_s, u"neu.pdf"_s}));

    // With room the same command writes the whole file.
    QCOMPARE(RunIn(dir.path(), args).exitCode, 0);
    QVERIFY(ReadBytes(dir.filePath(u"neu.pdf"_s)).size() > 20000);
}

QTEST_GUILESS_MAIN(TestCliSafety)
#include "tst_cli_safety.moc"
