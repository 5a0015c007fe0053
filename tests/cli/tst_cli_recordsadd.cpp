// tolvanix-cli records add, run as the built executable: the stored bytes,
// the main window's checks and messages, several programs storing into one
// file at once, and the lock of another program.
#include "CliRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

using Run = tolvanix::test::CliRun;
using tolvanix::test::FolderEntries;
using tolvanix::test::ReadBytes;
using tolvanix::test::WriteBytes;

const QString kProgram = QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix-cli");

const QByteArray kHeaderLine = QByteArray(
    "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"
    "\"K\xF6rperh\xF6he stehend [cm]\";\"K\xF6rperh\xF6he sitzend [cm]\";\"K\xF6rpermasse [kg]\";"
    "\"BMI [kg/m\xB2]\";\"Zeitpunkt max. Wachstumsschub [Jahre]\";\"gesch\xE4tzte Erwachsenenh\xF6he [cm]\";"
    "\"prozentuale Erwachsenenh\xF6he [%]\";\"Wachstumsreserve [cm]\";Ergebnis\r\n");
const QByteArray kNewRecordLine = QByteArray(17, ';') + "\r\n";

// The worked example: a boy born 15.03.2003, measured 15.03.2016.
QStringList BoyArgs(const QString& file)
{
    return {u"add"_s,          file,
            u"--name"_s,       u"Muster"_s,
            u"--first-name"_s, u"Max"_s,
            u"--sport"_s,      u"Judo"_s,
            u"--sex"_s,        u"männlich"_s,
            u"--birth"_s,      u"15.03.2003"_s,
            u"--test"_s,       u"15.03.2016 10:30"_s,
            u"--mass"_s,       u"50,0"_s,
            u"--sitting"_s,    u"80,0"_s,
            u"--standing"_s,   u"160,0"_s};
}

// The boy's results as the main window's fields show them.
const QByteArray kBoyResults = "160,0;80,0;50,0;\"  19,53\";\"  14,02\";\" 185,63\";\"  86,19\";\"  "
                               "25,63\";\"durchschnittlich entwickelt\"";

QStringList Replaced(QStringList args, const QString& option, const QString& value)
{
    const qsizetype at = args.indexOf(option);
    if (value.isNull())
        args.remove(at, 2);
    else
        args[at + 1] = value;
    return args;
}

Run RunRecords(const QStringList& args, int timeoutMs = 60000)
{
    return tolvanix::test::RunCli(u"records"_s, args, timeoutMs);
}

} // namespace

class TestCliRecordsAdd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesAsTheMainWindowStores();
    void checksAsTheMainWindow_data();
    void checksAsTheMainWindow();
    void targetsThatAreNoFile_data();
    void targetsThatAreNoFile();
    void fourProgramsStoreAtOnce_data();
    void fourProgramsStoreAtOnce();
    void linesOfASpreadsheetKept();
    void waitsForAnotherProgramsLock();
};

// A missing file is made with its header line; the record follows the
// records already there; the file keeps its mode.
void TestCliRecordsAdd::storesAsTheMainWindowStores()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    const Run first = RunRecords(BoyArgs(file));
    QCOMPARE(first.err, QString());
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.out, u"Datensatz nach "_s + QDir::toNativeSeparators(file) +
                            u" geschrieben; die Datei enthält jetzt 1 Datensatz.\n"_s);
    const QByteArray boyLine =
        "15.03.2016;10:30;m\xE4nnlich;Muster;Max;15.03.2003;ohne;Judo;;" + kBoyResults + "\r\n";
    QCOMPARE(ReadBytes(file), kHeaderLine + boyLine + kNewRecordLine);
#ifndef Q_OS_WIN // mode bits; Windows keeps the access control list instead
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
#endif

    QStringList girl =
        Replaced(Replaced(BoyArgs(file), u"--sex"_s, u"weiblich"_s), u"--name"_s, u"von Berg"_s);
    girl +=
        {u"--squad"_s, u"D/C"_s, u"--remark"_s, u"Knie\nlinks; \"leicht\""_s, u"--test"_s, u"15.03.2016"_s};
    const Run second = RunRecords(girl);
    QCOMPARE(second.err, QString());
    QCOMPARE(second.exitCode, 0);
    QVERIFY(second.out.endsWith(u"die Datei enthält jetzt 2 Datensätze.\n"_s));
    const QList<QByteArray> lines = ReadBytes(file).split('\n');
    QCOMPARE(lines.size(), 5);
    // The first record's line is written back as it was.
    QCOMPARE(lines[1] + '\n', boyLine);
    QVERIFY2(lines[2].startsWith("15.03.2016;00:00;weiblich;\"von Berg\";Max;15.03.2003;D/C;Judo;"
                                 "\"Knie\xB6links; \"\"leicht\"\"\";160,0;80,0;50,0;\"  19,53\";"),
             lines[2].constData());
    QCOMPARE(lines[3] + '\n', kNewRecordLine);
#ifndef Q_OS_WIN
    struct stat info
    {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 07777), 0640);
#endif
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Datenbank_Tolvanix.csv"_s});
}

void TestCliRecordsAdd::checksAsTheMainWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value"); // a null text leaves the option out
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the start of standard error
    QTest::newRow("no name") << u"--name"_s << QString() << 1
                             << u"Keine Dateneingabe! Bitte Namen eingeben!\n"_s;
    QTest::newRow("empty first name")
        << u"--first-name"_s << u""_s << 1 << u"Keine Dateneingabe! Bitte Vornamen eingeben!\n"_s;
    QTest::newRow("no sport") << u"--sport"_s << QString() << 1
                              << u"Keine Dateneingabe! Bitte Sportart eingeben!\n"_s;
    QTest::newRow("birth date 01.01.2001") << u"--birth"_s << u"01.01.2001"_s << 1
                                           << u"Hat der Sportler/in wirklich am 01.01.2001 Geburtstag?\nOhne "
                                              u"--yes wird ein Datensatz mit diesem "
                                              u"Geburtsdatum nicht gespeichert.\n"_s;
    QTest::newRow("body mass out of range")
        << u"--mass"_s << u"250"_s << 1 << u"Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!\n"_s;
    QTest::newRow("body mass with a point")
        << u"--mass"_s << u"50.0"_s << 1 << u"Falsche Dateneingabe! Bitte die Daten bearbeiten!\n"_s;
    QTest::newRow("unknown squad") << u"--squad"_s << u"E"_s << 2
                                   << u"--squad muss eines von ohne, A, B, C, D/C, D sein, nicht \"E\".\n"_s;
    QTest::newRow("negative year")
        << u"--birth"_s << u"15.03.-2003"_s << 2
        << u"Ungültiges Geburtsdatum: \"15.03.-2003\" (erwartet TT.MM.JJJJ, ein Jahr von "
           u"1900 bis 2100).\n"_s;
    QTest::newRow("test after 2100") << u"--test"_s << u"01.01.2101"_s << 2
                                     << u"Ungültiges Testdatum: \"01.01.2101\""_s;
    QTest::newRow("no sex") << u"--sex"_s << QString() << 2 << u"Die Option --sex fehlt.\n"_s;
}

// The window's checks in its order, with its messages; a refused assessment
// writes nothing.
void TestCliRecordsAdd::checksAsTheMainWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QStringList args = BoyArgs(file);
    if (option == u"--squad")
        args += {option, value};
    else
        args = Replaced(args, option, value);
    const Run run = RunRecords(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QVERIFY(FolderEntries(dir.path()).isEmpty());

    if (value == u"01.01.2001") {
        const Run confirmed = RunRecords(args + QStringList{u"--yes"_s});
        QCOMPARE(confirmed.exitCode, 0);
        QVERIFY(ReadBytes(file).contains(";Max;01.01.2001;ohne;Judo;"));
    }
}

void TestCliRecordsAdd::targetsThatAreNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << u"fifo"_s
                          << u"Das Ziel ist eine FIFO (benannte Pipe) und keine gewöhnliche Datei"_s;
    QTest::newRow("folder") << u"folder"_s << u"Das Ziel ist ein Ordner und keine gewöhnliche Datei"_s;
}

// Refused at once, without waiting for a writer; the target stays as it is.
void TestCliRecordsAdd::targetsThatAreNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    if (kind == u"fifo") {
#ifdef Q_OS_WIN
        QSKIP("Windows has no FIFOs in its file system");
#else
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
#endif
    } else
        QVERIFY(QDir(dir.path()).mkdir(u"Datenbank_Tolvanix.csv"_s));
    const Run run = RunRecords(BoyArgs(target), 30000);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"Datei \""_s + QDir::toNativeSeparators(target) +
                          u"\" kann nicht erstellt werden. "_s + reason +
                          u"; es wird nicht ersetzt.\nDer Datensatz wurde nicht gespeichert.\n"_s);
    QCOMPARE(QFileInfo(target).isDir(), kind == u"folder");
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Datenbank_Tolvanix.csv"_s});
}

void TestCliRecordsAdd::fourProgramsStoreAtOnce_data()
{
    // What a fifth program does to the file over and over meanwhile.
    QTest::addColumn<QStringList>("beside");
    QTest::newRow("alone") << QStringList();
    QTest::newRow("normalize in place") << QStringList{u"normalize"_s, u"Datenbank_Tolvanix.csv"_s};
    QTest::newRow("normalize --output onto itself")
        << QStringList{u"normalize"_s, u"Datenbank_Tolvanix.csv"_s, u"--output"_s,
                       u"Datenbank_Tolvanix.csv"_s, u"--force"_s};
}

// Four programs store 100 records each (25 under Wine) into one file at the same time,
// while a fifth may rewrite it: the file then holds the three records it had
// and exactly these, each whole.
void TestCliRecordsAdd::fourProgramsStoreAtOnce()
{
    QFETCH(QStringList, beside);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    for (const char* name : {"Alt1", "Alt2", "Alt3"}) {
        QCOMPARE(RunRecords(Replaced(BoyArgs(file), u"--name"_s, QString::fromLatin1(name))).exitCode, 0);
    }
    const QByteArray before = ReadBytes(file);

    constexpr int kPrograms = 4;
#ifdef Q_OS_WIN
    constexpr int kRecordsEach = 25; // a program starts in a good part of a second under Wine
#else
    constexpr int kRecordsEach = 100;
#endif
    bool rewriting = false; // the file is looked at only once the last rewrite has ended too
    int finished = 0;
    QStringList failures;
    QEventLoop loop;
    std::function<void(int, int)> start = [&](int program, int record) {
        auto* process = new QProcess(&loop);
        QStringList args = Replaced(BoyArgs(file), u"--name"_s, u"Programm%1"_s.arg(program));
        args = Replaced(args, u"--first-name"_s, u"Nr %1"_s.arg(record));
        QObject::connect(process, &QProcess::finished, &loop, [&, process, program, record](int code) {
            if (code != 0)
                failures.append(QString::fromUtf8(process->readAllStandardError()));
            process->deleteLater();
            if (record + 1 < kRecordsEach)
                start(program, record + 1);
            else if (++finished == kPrograms && !rewriting)
                loop.quit();
        });
        process->start(kProgram, QStringList{u"records"_s} + args);
    };
    for (int program = 0; program < kPrograms; ++program)
        start(program, 0);
    int rewrites = 0;
    std::function<void()> rewrite = [&] {
        rewriting = true;
        auto* process = new QProcess(&loop);
        process->setWorkingDirectory(dir.path());
        QObject::connect(process, &QProcess::finished, &loop, [&, process](int code) {
            if (code != 0)
                failures.append(QString::fromUtf8(process->readAllStandardError()));
            process->deleteLater();
            ++rewrites;
            rewriting = false;
            if (finished < kPrograms)
                rewrite();
            else
                loop.quit();
        });
        process->start(kProgram, QStringList{u"records"_s} + beside);
    };
    if (!beside.isEmpty())
        rewrite();
    QTimer::singleShot(300000, &loop, &QEventLoop::quit); // the harness's limit, should the programs hang
    loop.exec();
    QCOMPARE(finished, kPrograms);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QVERIFY(beside.isEmpty() || rewrites > 1);

    const QByteArray after = ReadBytes(file);
    QVERIFY(after.startsWith(kHeaderLine));
    const QList<QByteArray> lines = after.split('\n');
    QCOMPARE(lines.size(), 1 + 3 + kPrograms * kRecordsEach + 1 + 1);
    // The editor's empty row ends the file: as a save writes it, or quoted as normalize writes it.
    const QByteArray emptyRow = lines[lines.size() - 2] + '\n';
    QVERIFY2(emptyRow == kNewRecordLine ||
                 (!beside.isEmpty() && emptyRow == QByteArray("\" \";").repeated(17) + "\" \"\r\n"),
             emptyRow.constData());
    const QList<QByteArray> old = before.split('\n');
    // A save keeps them as they are; a rewrite in the program's form quotes the blank of the empty remark.
    for (qsizetype i = 1; i <= 3; ++i)
        QVERIFY(lines[i] == old[i] ||
                (!beside.isEmpty() && lines[i] == QByteArray(old[i]).replace("Judo;;", "Judo;\" \";")));
    QSet<QByteArray> stored;
    const QRegularExpression record(u"^15\\.03\\.2016;10:30;m\u00e4nnlich;Programm(\\d);\"Nr (\\d+)\";"
                                    u"15\\.03\\.2003;ohne;Judo;(\" \")?;"_s);
    for (qsizetype i = 4; i < lines.size() - 2; ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        const QRegularExpressionMatch match = record.match(line);
        QVERIFY2(match.hasMatch(), lines[i].constData());
        QVERIFY2(line.endsWith(QString::fromLatin1(kBoyResults) + u'\r'), lines[i].constData());
        stored.insert(lines[i]);
    }
    QCOMPARE(stored.size(), kPrograms * kRecordsEach); // none twice, so each of them once
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Datenbank_Tolvanix.csv"_s});
}

// A spreadsheet's re-save split "von Berg" and "Ski alpin" into more fields
// and dropped the header line: records add stores behind them and leaves
// every line it found as it was.
void TestCliRecordsAdd::linesOfASpreadsheetKept()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    const QByteArray old = "15.03.2016;10:30;weiblich;von Berg;Vera;15.03.2003;D/C;Ski "
                           "alpin;;160,0;80,0;50,0;19,53;14,02;185,63;"
                           "86,19;25,63;durchschnittlich entwickelt\n"
                           "16.03.2016;10:30;weiblich;von Berg;Vera;15.03.2003;D/C;Ski "
                           "alpin;;161,0;80,0;50,0;19,53;14,02;185,63;"
                           "86,19;25,63;durchschnittlich entwickelt\n"
                           "17.03.2016;11:30;m\xE4nnlich;Muster;Max;15.03.2003;D/"
                           "C;Judo;;162,0;80,0;50,0;19,53;14,02;185,63;86,19;"
                           "25,63;durchschnittlich entwickelt\n";
    QVERIFY(WriteBytes(file, old));
    const Run run = RunRecords(BoyArgs(file));
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // The last line held a record: the new one follows it, then the new-record row.
    QCOMPARE(ReadBytes(file), old + "15.03.2016;10:30;m\xE4nnlich;Muster;Max;15.03.2003;ohne;Judo;;" +
                                  kBoyResults + "\r\n" + kNewRecordLine);
}

// While another program holds the lock, records add waits a few seconds and
// then gives up with a message; nothing is written.
void TestCliRecordsAdd::waitsForAnotherProgramsLock()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
    QCOMPARE(RunRecords(BoyArgs(file)).exitCode, 0);
    const QByteArray before = ReadBytes(file);
    QLockFile lock(file + u".lock"_s);
    QVERIFY(lock.tryLock(0));

    const Run run = RunRecords(Replaced(BoyArgs(file), u"--name"_s, u"Wartet"_s));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"Datei \""_s + QDir::toNativeSeparators(file) +
                          u"\" kann gerade nicht gespeichert werden. Ein anderes Tolvanix-Programm speichert "
                          u"gerade in diese Datei (Sperrdatei \""_s +
                          QDir::toNativeSeparators(file) +
                          u".lock\"); nach 5 Sekunden Warten wurde aufgegeben.\nDer Datensatz wurde nicht "
                          u"gespeichert.\n"_s);
    QCOMPARE(ReadBytes(file), before);

    lock.unlock();
    QCOMPARE(RunRecords(Replaced(BoyArgs(file), u"--name"_s, u"Wartet"_s)).exitCode, 0);
    QVERIFY(ReadBytes(file).contains(";Wartet;Max;"));
}

QTEST_GUILESS_MAIN(TestCliRecordsAdd)
#include "tst_cli_recordsadd.moc"
