// The record database file: golden files for the line, quoting and encoding
// rules (the program's form, as records normalize writes it), a save that
// keeps every line it does not change byte for byte in the file's encoding,
// the load and save operations with their failures, and the database's
// handling of a save that did not succeed.
#include "DataTestFiles.h"
#include "FailDevice.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordFile.h"
#include "data/records/RecordTable.h"
#include "data/text/GridWriter.h"
#include "data/work/WorkPool.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/records");

const QByteArray kHeaderLine = QByteArray(
    "Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"
    "\"K\xF6rperh\xF6he stehend [cm]\";\"K\xF6rperh\xF6he sitzend [cm]\";\"K\xF6rpermasse [kg]\";"
    "\"BMI [kg/m\xB2]\";\"Zeitpunkt max. Wachstumsschub [Jahre]\";\"gesch\xE4tzte Erwachsenenh\xF6he [cm]\";"
    "\"prozentuale Erwachsenenh\xF6he [%]\";\"Wachstumsreserve [cm]\";Ergebnis\r\n");
const QByteArray kNewRecordLine = QByteArray(17, ';') + "\r\n";

// Record lines as the program writes them (ASCII, so the same in every
// encoding); the empty remark is written as nothing.
const QByteArray kNumbers =
    "\"  160,0\";\"   80,0\";\"   50,0\";\"  19,53\";\"  14,02\";185,63;\"  86,19\";25,63;"
    "\"durchschnittlich entwickelt\"";
const QByteArray kLineA = "01.03.2024;09:15;weiblich;Alt;Anna;12.05.2010;D;Judo;;" + kNumbers + "\r\n";
const QByteArray kLineB = "02.03.2024;09:20;weiblich;Bach;Berta;12.05.2010;D;Judo;;" + kNumbers + "\r\n";
const QByteArray kLineBChanged =
    "02.03.2024;09:20;weiblich;Bach;Berta;12.05.2010;D;Judo;neu;" + kNumbers + "\r\n";
const QByteArray kLineNew = "03.03.2024;10:00;weiblich;Neu;Nora;12.05.2010;D;Judo;;" + kNumbers + "\r\n";

QStringList NewRecord()
{
    return {u"03.03.2024"_s, u"10:00"_s,   u"weiblich"_s,
            u"Neu"_s,        u"Nora"_s,    u"12.05.2010"_s,
            u"D"_s,          u"Judo"_s,    QString(),
            u"  160,0"_s,    u"   80,0"_s, u"   50,0"_s,
            u"  19,53"_s,    u"  14,02"_s, u"185,63"_s,
            u"  86,19"_s,    u"25,63"_s,   u"durchschnittlich entwickelt"_s};
}

QList<QStringList> Rows(const TextTable& table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows.append(table.row(r));
    return rows;
}

QStringList Record(const QString& surname, const QString& remark = {})
{
    return {u"15.03.2016"_s, u"10:30"_s,   u"männlich"_s,
            surname,         u"Max"_s,     u"15.03.2003"_s,
            u"D/C"_s,        u"Judo"_s,    remark,
            u"  160,0"_s,    u"   80,0"_s, u"   50,0"_s,
            u"  19,53"_s,    u"  14,02"_s, u"185,63"_s,
            u"  86,19"_s,    u"25,63"_s,   u"durchschnittlich entwickelt"_s};
}

#ifndef Q_OS_WIN
// Lowers the largest file this process may write, as a full disk would; the
// signal that the kernel sends on crossing it is ignored so that the write
// fails with EFBIG instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#endif

} // namespace

class TestRecordFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFiles_data();
    void goldenFiles();
    void newTableAndStoredRecord();
    void clearedTableWritesTwoLines();
    void fewLinesKeepUnreachedRows_data();
    void fewLinesKeepUnreachedRows();
    void lineBreakInsideCell_data();
    void lineBreakInsideCell();
    void foreignCharactersKeptAsUtf8();
    void fileNameAndPath();
    void loadFailureKeepsTable_data();
    void loadFailureKeepsTable();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void fullDiskKeepsOldFile();
    void deviceFailingPartWay();
    void unsavedChangesSurviveReload();
    void unreadableFileIsNotOverwritten();
    void loadAnnouncesReset();
    void untouchedLinesKept_data();
    void untouchedLinesKept();
    void encodingKept_data();
    void encodingKept();
    void foreignTextTurnsWindows1252IntoUtf8();
    void saveNeverLargerThanTheReadLimit();
    void lossOfALine_data();
    void lossOfALine();
    void largeFileReadOnAllCores_data();
    void largeFileReadOnAllCores();
};

void TestRecordFile::goldenFiles_data()
{
    QTest::addColumn<QString>("folder");
    const QStringList cases = GoldenCases(kFixtures);
    QVERIFY(!cases.isEmpty());
    for (const QString& name : cases)
        QTest::newRow(qPrintable(name)) << kFixtures + u'/' + name;
}

// Each golden folder: input.csv loaded as the database file and written in
// the program's form must give expected.csv byte for byte. A save that
// changes nothing keeps the file as it is: only a line break after its last
// line, and the new-record row's line when it lacks one, are added.
void TestRecordFile::goldenFiles()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray input = ReadBytes(folder + u"/input.csv"_s);
    QVERIFY(WriteBytes(dir.filePath(RecordDatabase::fileName()), input));

    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.load()), QString());
    const QString normalized = dir.filePath(u"normalisiert.csv"_s);
    QCOMPARE(ErrorText(SaveRecordTableToFile(table, normalized)), QString());
    const QByteArray expected = ReadBytes(folder + u"/expected.csv"_s);
    const QByteArray actual = ReadBytes(normalized);
    QCOMPARE(actual.split('\n'), expected.split('\n')); // names the first line that differs
    QCOMPARE(actual, expected);

    QCOMPARE(ErrorText(database.save()), QString());
    const QByteArray saved = ReadBytes(database.filePath());
    QVERIFY2(saved.startsWith(input), saved.toHex(' ').constData());
    RecordTable again;
    const RecordFileRead read = ReadRecordTable(input, again);
    if (read.lineCount >= 2 && !read.appendedNewRecordRow)
        QCOMPARE(saved, input); // the file had its new-record row
    QCOMPARE(FolderEntries(dir.path()), (QStringList{RecordDatabase::fileName(), u"normalisiert.csv"_s}));
}

// The evaluation run's storing: the new-record row becomes the record and a
// fresh empty row follows; the file then has three lines.
void TestRecordFile::newTableAndStoredRecord()
{
    RecordTable table;
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.row(0), RecordFileHeaderTexts());
    table.appendRow();
    table.setRow(1, Record(u"von Berg"_s, u"sagt \"hallo\"; geht"_s));

    const QByteArray expected =
        kHeaderLine +
        "15.03.2016;10:30;m\xE4nnlich;\"von Berg\";Max;15.03.2003;D/C;Judo;\"sagt \"\"hallo\"\"; geht\";"
        "\"  160,0\";\"   80,0\";\"   50,0\";\"  19,53\";\"  14,02\";185,63;\"  86,19\";25,63;"
        "\"durchschnittlich entwickelt\"\r\n" +
        kNewRecordLine;
    QCOMPARE(SerializeRecordTable(table), expected);

    // Read back, the texts are the same; the empty cells of the last row are blanks now.
    RecordTable back;
    ReadRecordTable(expected, back);
    QCOMPARE(back.rowCount(), 3);
    QCOMPARE(back.row(1), Record(u"von Berg"_s, u"sagt \"hallo\"; geht"_s));
    QCOMPARE(back.row(2), QStringList(ColumnCount, u" "_s));
}

void TestRecordFile::clearedTableWritesTwoLines()
{
    RecordTable table;
    ReadRecordTable(kHeaderLine + "a;b\r\nc;d\r\n" + kNewRecordLine, table);
    QCOMPARE(table.rowCount(), 4);
    table.setRow(0, QStringList(ColumnCount, u"Anzeige"_s)); // the editor's display headers
    table.clearRecords();
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(SerializeRecordTable(table), kHeaderLine + kNewRecordLine);
}

void TestRecordFile::fewLinesKeepUnreachedRows_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("row0");
    const QStringList old0(ColumnCount, u"alt0"_s);
    QStringList first(ColumnCount);
    first[0] = u"neu"_s;
    first[1] = u"x"_s;
    QTest::newRow("empty file") << QByteArray() << old0;
    QTest::newRow("one line") << QByteArray("neu;x") << first;
    QTest::newRow("one line with break") << QByteArray("neu;x\r\n") << first;
}

// A file of fewer than two lines gives two rows; a row that no line reaches
// keeps its texts.
void TestRecordFile::fewLinesKeepUnreachedRows()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, row0);
    RecordTable table;
    table.assign({QStringList(ColumnCount, u"alt0"_s), QStringList(ColumnCount, u"alt1"_s),
                  QStringList(ColumnCount, u"alt2"_s), QStringList(ColumnCount, u"alt3"_s)});
    const RecordFileRead read = ReadRecordTable(file, table);
    QCOMPARE(read.appendedNewRecordRow, false);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.row(0), row0);
    QCOMPARE(table.row(1), QStringList(ColumnCount, u"alt1"_s));
}

void TestRecordFile::lineBreakInsideCell_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("CR LF") << u"erste\r\nzweite"_s << QByteArray("erste\xB6zweite") << u"erste\nzweite"_s;
    QTest::newRow("CR") << u"erste\rzweite"_s << QByteArray("erste\xB6zweite") << u"erste\nzweite"_s;
    QTest::newRow("LF") << u"erste\nzweite"_s << QByteArray("erste\xB6zweite") << u"erste\nzweite"_s;
    QTest::newRow("LF CR") << u"a\n\rb"_s
                           << QByteArray("a\xB6\xB6"
                                         "b")
                           << u"a\n\nb"_s;
    QTest::newRow("with blank") << u"Knie\nlinks verletzt"_s << QByteArray("\"Knie\xB6links verletzt\"")
                                << u"Knie\nlinks verletzt"_s;
    QTest::newRow("break at end") << u"Knie\r\n"_s << QByteArray("Knie\xB6") << u"Knie\n"_s;
}

// A remark from a multi-line text box keeps the file at one record per line.
void TestRecordFile::lineBreakInsideCell()
{
    QFETCH(QString, remark);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);
    RecordTable table;
    table.appendRow();
    table.setRow(1, Record(u"Weber"_s, remark));
    const QByteArray file = SerializeRecordTable(table);
    QCOMPARE(file.count("\r\n"), 3);
    QCOMPARE(file.count('\n'), 3);
    QVERIFY2(file.contains(QByteArray(";Judo;" + written + ";\"  160,0\"")), file.constData());

    RecordTable back;
    ReadRecordTable(file, back);
    QCOMPARE(back.rowCount(), 3);
    QCOMPARE(back.cell(1, RecordColumn::Remark), readBack);
    QCOMPARE(back.cell(1, RecordColumn::Sport), u"Judo"_s);
}

// A text that Windows-1252 cannot hold is kept: the whole file becomes UTF-8
// with a byte-order mark, which the reader takes back unchanged.
void TestRecordFile::foreignCharactersKeptAsUtf8()
{
    RecordTable table;
    table.appendRow();
    table.setRow(1, Record(u"Łukasz 🏃"_s, u"Ärger € ½"_s));
    QCOMPARE(ChooseOutputEncoding(table, {}), OutputEncoding::Utf8WithBom);
    const QByteArray file = SerializeRecordTable(table);
    QVERIFY(file.startsWith("\xEF\xBB\xBF"));
    QVERIFY(file.contains(QStringLiteral("\"Łukasz 🏃\"").toUtf8()));

    RecordTable back;
    QCOMPARE(ReadRecordTable(file, back).encoding, TextEncoding::Utf8);
    QCOMPARE(back.row(1), Record(u"Łukasz 🏃"_s, u"Ärger € ½"_s));

    // Once the foreign text is gone the file is Windows-1252 again.
    back.setCell(1, RecordColumn::Surname, u"Lukas"_s);
    const QByteArray again = SerializeRecordTable(back);
    QVERIFY(!again.startsWith("\xEF\xBB\xBF"));
    QVERIFY(again.contains("\"\xC4rger \x80 \xBD\""));
}

void TestRecordFile::fileNameAndPath()
{
    RecordTable table;
    RecordDatabase database(u"/opt/tolvanix"_s, table);
    QCOMPARE(RecordDatabase::fileName(), u"Datenbank_Tolvanix.csv"_s);
    QCOMPARE(database.filePath(), u"/opt/tolvanix/Datenbank_Tolvanix.csv"_s);
    QCOMPARE(&database.table(), &table);
}

void TestRecordFile::loadFailureKeepsTable_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("folder of that name") << u"folder"_s;
    QTest::newRow("folder missing") << u"no folder"_s;
}

void TestRecordFile::loadFailureKeepsTable()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (what == u"folder")
        QVERIFY(QDir(folder).mkdir(RecordDatabase::fileName()));
    if (what == u"no folder")
        folder += u"/nirgends"_s;

    RecordTable table;
    table.assign({QStringList(ColumnCount, u"kopf"_s), Record(u"A"_s), Record(u"B"_s), {}});
    const QList<QStringList> before = Rows(table);
    RecordDatabase database(folder, table);
    QSignalSpy resets(&table, &TextTable::aboutToReset);

    const std::optional<FileError> error = database.load();
    QVERIFY(error);
    QCOMPARE(error->kind, FileError::Kind::OpenForReading);
    QCOMPARE(error->path, QDir::toNativeSeparators(database.filePath()));
    QVERIFY(!error->reason.isEmpty());
    QVERIFY(error->message().startsWith(u"Datei "_s + error->path + u" kann nicht geöffnet werden. "_s));
    QCOMPARE(Rows(table), before);
    QCOMPARE(resets.count(), 0);
    QVERIFY(!QFileInfo(database.filePath()).isFile()); // the load never creates the file
}

void TestRecordFile::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("folder is a file") << u"folder is a file"_s;
    QTest::newRow("folder missing") << u"folder missing"_s;
    QTest::newRow("folder in place of the file") << u"folder in place of the file"_s;
}

// Saving where the file cannot be created fails with the system's reason and
// leaves nothing behind; these obstacles stop root too.
void TestRecordFile::saveFailureKeepsOldFile()
{
    QFETCH(QString, obstacle);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (obstacle == u"folder is a file") {
        QVERIFY(WriteBytes(dir.filePath(u"Programme"_s), "kein Ordner"));
        folder = dir.filePath(u"Programme"_s);
    } else if (obstacle == u"folder missing") {
        folder = dir.filePath(u"weg"_s);
    } else {
        QVERIFY(QDir(folder).mkdir(RecordDatabase::fileName()));
        QVERIFY(WriteBytes(dir.filePath(RecordDatabase::fileName() + u"/inhalt.txt"_s), "bleibt"));
    }
    const QStringList entriesBefore = FolderEntries(dir.path());

    RecordTable table;
    table.appendRow();
    table.setRow(1, Record(u"Neu"_s));
    RecordDatabase database(folder, table);
    const std::optional<FileError> error = database.save();
    QVERIFY(error);
    QVERIFY(error->kind == FileError::Kind::Create || error->kind == FileError::Kind::Write);
    QVERIFY(!error->reason.isEmpty());
    QCOMPARE(error->message(), u"Datei \""_s + QDir::toNativeSeparators(database.filePath()) +
                                   u"\" kann nicht erstellt werden. "_s + error->reason);
    QVERIFY(database.hasUnsavedChanges());
    QCOMPARE(table.rowCount(), 3); // the table keeps the change
    QCOMPARE(FolderEntries(dir.path()), entriesBefore);
    if (obstacle == u"folder in place of the file") {
        QCOMPARE(FolderEntries(database.filePath()), QStringList{u"inhalt.txt"_s});
    }
}

// A write that fails part-way (here: the file size limit, which works like a
// full disk even for root) leaves the old file byte for byte and no temporary file.
void TestRecordFile::fullDiskKeepsOldFile()
{
#ifdef Q_OS_WIN
    QSKIP("The full disk is made with setrlimit(RLIMIT_FSIZE), which Windows does not have");
#else
    QTemporaryDir dir;
    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.save()), QString());
    const QByteArray old = ReadBytes(database.filePath());
    QCOMPARE(old, kHeaderLine + kNewRecordLine);

    for (int i = 0; i < 2000; ++i) {
        table.appendRow();
        table.setRow(table.rowCount() - 2, Record(u"Athlet %1"_s.arg(i)));
    }
    std::optional<FileError> error;
    {
        FileSizeLimit limit(64 * 1024);
        error = database.save();
    }
    QVERIFY(error);
    QCOMPARE(error->kind, FileError::Kind::Write);
    QCOMPARE(error->reason, u"Die Datei ist zu groß"_s);
    QCOMPARE(ReadBytes(database.filePath()), old);
    QCOMPARE(FolderEntries(dir.path()), QStringList{RecordDatabase::fileName()});
    QVERIFY(database.hasUnsavedChanges());

    // Room again: the next save writes everything.
    QCOMPARE(ErrorText(database.save()), QString());
    QVERIFY(!database.hasUnsavedChanges());
    QCOMPARE(ReadBytes(database.filePath()), SerializeRecordTable(table));
#endif
}

void TestRecordFile::deviceFailingPartWay()
{
    RecordTable table;
    for (int i = 0; i < 30000; ++i) {
        table.appendRow();
        table.setRow(table.rowCount() - 2, Record(u"Athlet %1"_s.arg(i)));
    }
    const QByteArray whole = SerializeRecordTable(table);
    QVERIFY(whole.size() > 3 * (1 << 20));

    FailDevice device(whole.size() / 2);
    QVERIFY(device.open(QIODevice::WriteOnly));
    const std::optional<QString> failure = WriteGrid(table, device, {&RecordFileHeaderTexts(), {}});
    QCOMPARE(failure.value_or(QString()), u"Kein Platz mehr auf dem Gerät"_s);
    QVERIFY(whole.startsWith(device.written));

    FailDevice roomy(whole.size());
    QVERIFY(roomy.open(QIODevice::WriteOnly));
    QCOMPARE(WriteGrid(table, roomy, {&RecordFileHeaderTexts(), {}}).value_or(QString()), QString());
    QCOMPARE(roomy.written, whole);
}

// A change that could not be saved is not dropped by the editor's reload: the
// reload saves it first, and when that fails too it keeps the table.
void TestRecordFile::unsavedChangesSurviveReload()
{
    QTemporaryDir dir;
    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.save()), QString());

    // Block the file: a folder in its place.
    QVERIFY(QFile::remove(database.filePath()));
    QVERIFY(QDir(dir.path()).mkdir(RecordDatabase::fileName()));
    table.appendRow();
    table.setRow(1, Record(u"Ungespeichert"_s, u"Notiz"_s));
    QVERIFY(database.save());
    QVERIFY(database.hasUnsavedChanges());
    const QList<QStringList> changed = Rows(table);

    RecordDatabase::ReloadResult result = database.reload();
    QVERIFY(result.error);
    QVERIFY(result.keptUnsaved);
    QCOMPARE(Rows(table), changed);
    QVERIFY(database.hasUnsavedChanges());

    // The obstacle gone, the reload writes the change and reads it back.
    QVERIFY(QDir(dir.path()).rmdir(RecordDatabase::fileName()));
    result = database.reload();
    QCOMPARE(ErrorText(result.error), QString());
    QVERIFY(!result.keptUnsaved);
    QVERIFY(!database.hasUnsavedChanges());
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.row(1), Record(u"Ungespeichert"_s, u"Notiz"_s));

    // Without unsaved changes the reload just loads: a change made outside shows.
    QVERIFY(WriteBytes(database.filePath(), kHeaderLine + "x\r\n" + kNewRecordLine));
    result = database.reload();
    QCOMPARE(ErrorText(result.error), QString());
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.cell(1, 0), u"x"_s);
}

// A database file that exists but cannot be read leaves the table without
// its records; storing must not replace the file by the few new rows.
void TestRecordFile::unreadableFileIsNotOverwritten()
{
#ifdef Q_OS_WIN
    QSKIP("A file that cannot be read is made with mode bits (and the user nobody), which Windows does not "
          "have; its access control lists would be needed");
#else
    // Root reads every file, so the case runs again as the user nobody.
    if (geteuid() == 0) {
        if (!qEnvironmentVariableIsSet("TOLVANIX_TEST_AS_NOBODY")) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"TOLVANIX_TEST_AS_NOBODY"_s, u"1"_s);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {u"unreadableFileIsNotOverwritten"_s});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitCode() == 0, child.readAll().constData());
            return;
        }
        QVERIFY(setgid(65534) == 0 && setuid(65534) == 0);
    }

    QTemporaryDir dir;
    RecordTable original;
    original.assign({original.row(0), Record(u"Alt1"_s), Record(u"Alt2"_s), {}});
    const QString path = QDir(dir.path()).filePath(RecordDatabase::fileName());
    QCOMPARE(ErrorText(SaveRecordTableToFile(original, path)), QString());
    const QByteArray stored = ReadBytes(path);
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));

    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QVERIFY(database.load());
    QCOMPARE(table.rowCount(), 2);

    // A record stored now is refused rather than written over the old ones.
    const std::optional<FileError> refused = database.store(Record(u"Neu"_s)).error;
    QVERIFY(refused);
    QVERIFY2(refused->message().contains(u"nicht gelesen"_s), qPrintable(refused->message()));
    QVERIFY(database.hasUnsavedChanges());
    QCOMPARE(table.row(1), Record(u"Neu"_s));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(ReadBytes(path), stored);

    // Readable again: the old records stay first, the new one follows.
    const RecordDatabase::ReloadResult result = database.reload();
    QCOMPARE(ErrorText(result.error), QString());
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(table.cell(1, 3), u"Alt1"_s);
    QCOMPARE(table.cell(2, 3), u"Alt2"_s);
    QCOMPARE(table.cell(3, 3), u"Neu"_s);
    QVERIFY(ReadBytes(path).endsWith(kNewRecordLine));
    QCOMPARE(ReadBytes(path).count("\r\n"), 5);
#endif
}

void TestRecordFile::loadAnnouncesReset()
{
    RecordTable table;
    QSignalSpy about(&table, &TextTable::aboutToReset);
    QSignalSpy done(&table, &TextTable::resetDone);
    ReadRecordTable(kHeaderLine + "a\r\n" + kNewRecordLine, table);
    QCOMPARE(about.count(), 1);
    QCOMPARE(done.count(), 1);
    QCOMPARE(table.rowCount(), 3);
}

void TestRecordFile::untouchedLinesKept_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("other"); // the third line, which no operation touches
    QTest::addColumn<QString>("operation");
    // A spreadsheet's re-save: "von Berg" and "Ski alpin" without quotes split into more fields.
    const QByteArray moreFields =
        "15.03.2016;10:30;weiblich;von Berg;Vera;15.03.2003;D/C;Ski alpin;;160,0;80,0;"
        "50,0;19,53;14,02;185,63;86,19;25,63;durchschnittlich entwickelt\r\n";
    const QByteArray brokenUtf8 =
        "15.03.2016;10:30;weiblich;M\xFCller;Mia;15.03.2003;D/C;Judo;;" + kNumbers + "\r\n";
    const QByteArray otherForm =
        "\"15.03.2016\";10:30;weiblich;Muster;Mia;15.03.2003;D;Judo; ;160,0;80,0;50,0;"
        "19,53;14,02;185,63;86,19;25,63;spaet\n";
    struct Kind
    {
        const char* name;
        QByteArray mark;
        QByteArray first;
        QByteArray other;
    };
    const Kind kinds[] = {
        {"more than 18 fields", {}, kHeaderLine, moreFields},
        {"broken UTF-8 after a mark", "\xEF\xBB\xBF", kHeaderLine, brokenUtf8},
        {"a record instead of the header line", {}, kLineA, moreFields},
        {"quotes, blanks and LF of another program", {}, kHeaderLine, otherForm},
    };
    for (const Kind& kind : kinds) {
        for (const QString& operation : {u"add"_s, u"change"_s, u"delete"_s}) {
            QTest::addRow("%s, %s", kind.name, qPrintable(operation))
                << kind.mark << kind.first << kind.other << operation;
        }
    }
}

// A save writes back every line it does not change as it was read, whatever
// the line holds; only the changed or new record is written in the
// program's form.
void TestRecordFile::untouchedLinesKept()
{
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, other);
    QFETCH(QString, operation);
    QTemporaryDir dir;
    const QString path = dir.filePath(RecordDatabase::fileName());
    QVERIFY(WriteBytes(path, mark + first + kLineA + other + kLineB + kNewRecordLine));

    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.load()), QString());
    QCOMPARE(table.cell(3, RecordColumn::Surname), u"Bach"_s);
    RecordDatabase::SaveResult result;
    QByteArray expected = mark + first + kLineA + other;
    if (operation == u"add") {
        result = database.store(NewRecord());
        expected += kLineB + kLineNew + kNewRecordLine;
    } else if (operation == u"change") {
        result = database.changeCell(3, RecordColumn::Remark, u"neu"_s);
        expected += kLineBChanged + kNewRecordLine;
    } else {
        result = database.deleteRecord(3);
        expected += kNewRecordLine;
    }
    QCOMPARE(ErrorText(result.error), QString());
    QVERIFY(!result.conflict);
    const QByteArray saved = ReadBytes(path);
    QCOMPARE(saved.split('\n'), expected.split('\n'));
    QCOMPARE(saved, expected);

    // The next save, by this program or another, keeps them as well.
    RecordTable otherTable;
    RecordDatabase otherProgram(dir.path(), otherTable);
    QCOMPARE(ErrorText(otherProgram.load()), QString());
    QCOMPARE(ErrorText(otherProgram.store(NewRecord()).error), QString());
    QVERIFY(ReadBytes(path).startsWith(QByteArray(mark + first + kLineA + other)));
}

void TestRecordFile::encodingKept_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("UTF-8 without a mark") << u"UTF-8"_s << QByteArray();
    QTest::newRow("UTF-8 with a mark") << u"UTF-8"_s << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("UTF-16 LE") << u"UTF-16LE"_s << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-16 BE") << u"UTF-16BE"_s << QByteArray("\xFE\xFF");
}

// A file in UTF-8 (with or without a mark, as spreadsheets write it) or
// UTF-16 is read in its encoding and saved in it: the old lines byte for
// byte, the new one in the same encoding.
void TestRecordFile::encodingKept()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, mark);
    const auto encoded = [&](const QString& text) {
        QStringEncoder encoder(qPrintable(encoding));
        return QByteArray(encoder.encode(text));
    };
    const QString header = QString::fromLatin1(kHeaderLine);
    const QString old = u"01.03.2024;09:15;männlich;Jäger;Jörg;12.05.2010;D;Fußball;;"_s +
                        QString::fromLatin1(kNumbers) + u"\r\n"_s;
    const QByteArray file = mark + encoded(header + old + QString::fromLatin1(kNewRecordLine));
    QTemporaryDir dir;
    const QString path = dir.filePath(RecordDatabase::fileName());
    QVERIFY(WriteBytes(path, file));

    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.load()), QString());
    QCOMPARE(table.cell(1, RecordColumn::Sex), u"männlich"_s);
    QStringList record = NewRecord();
    record[RecordColumn::Surname] = u"Weiß"_s;
    QCOMPARE(ErrorText(database.store(record).error), QString());
    const QString added = QString::fromLatin1(kLineNew).replace(u";Neu;"_s, u";Weiß;"_s);
    QCOMPARE(ReadBytes(path), mark + encoded(header + old + added + QString::fromLatin1(kNewRecordLine)));
}

// A Windows-1252 file that takes a text Windows-1252 lacks becomes UTF-8 with
// a mark, its other lines keeping their texts; from then on it is saved as
// UTF-8, each line byte for byte.
void TestRecordFile::foreignTextTurnsWindows1252IntoUtf8()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(RecordDatabase::fileName());
    const QByteArray old =
        "01.03.2024;09:15;m\xE4nnlich;M\xFCller;J\xF6rg;12.05.2010;D;Judo;\"\x80 5\";" + kNumbers + "\r\n";
    QVERIFY(WriteBytes(path, kHeaderLine + old + kNewRecordLine));
    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.load()), QString());
    QStringList record = NewRecord();
    record[RecordColumn::Surname] = u"Łukasz"_s;
    QCOMPARE(ErrorText(database.store(record).error), QString());

    const QByteArray asUtf8 = QString::fromLatin1(kHeaderLine).toUtf8() +
                              "01.03.2024;09:15;m\xC3\xA4nnlich;M\xC3\xBCller;J\xC3\xB6rg;12.05.2010;D;Judo;"
                              "\"\xE2\x82\xAC 5\";" +
                              kNumbers + "\r\n" +
                              QString::fromLatin1(kLineNew).replace(u";Neu;"_s, u";Łukasz;"_s).toUtf8();
    QCOMPARE(ReadBytes(path), "\xEF\xBB\xBF" + asUtf8 + kNewRecordLine);
    QCOMPARE(table.cell(1, RecordColumn::Remark), u"€ 5"_s);

    QCOMPARE(ErrorText(database.store(NewRecord()).error), QString());
    QCOMPARE(ReadBytes(path), "\xEF\xBB\xBF" + asUtf8 + kLineNew + kNewRecordLine);
}

// A save that would make the file larger than the program reads is refused:
// the old file stays, the change is kept for a later save.
void TestRecordFile::saveNeverLargerThanTheReadLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(RecordDatabase::fileName());
    const QByteArray old = kHeaderLine + kLineA + kLineB + kNewRecordLine;
    QVERIFY(WriteBytes(path, old));
    RecordTable table;
    RecordDatabase database(dir.path(), table);
    QCOMPARE(ErrorText(database.load()), QString());
    const qint64 limit = old.size() + kLineNew.size() - 1;
    database.setFileSizeLimit(limit);
    const RecordDatabase::SaveResult refused = database.store(NewRecord());
    QCOMPARE(ErrorText(refused.error),
             u"Datei \""_s + QDir::toNativeSeparators(path) +
                 u"\" kann nicht erstellt werden. Sie würde größer als "_s + QString::number(limit) +
                 u" Bytes, und so große Dateien liest das Programm nicht ein; die bisherige Datei bleibt "
                 u"unverändert"_s);
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(FolderEntries(dir.path()), QStringList{RecordDatabase::fileName()});
    QVERIFY(database.hasUnsavedChanges());

    database.setFileSizeLimit(limit + 1);
    QCOMPARE(ErrorText(database.save()), QString());
    const QByteArray saved = kHeaderLine + kLineA + kLineB + kLineNew + kNewRecordLine;
    QCOMPARE(ReadBytes(path), saved);

    // The program's form (records normalize) keeps to the same limit.
    GridWriteOptions options = RecordFileWriteOptions();
    QCOMPARE(options.sizeLimit, MaxInputFileSize);
    options.sizeLimit = saved.size();
    QVERIFY(SaveGridToFile(table, path, options)); // its empty remarks grow into quoted blanks
    QCOMPARE(ReadBytes(path), saved);
    QCOMPARE(FolderEntries(dir.path()), QStringList{RecordDatabase::fileName()});
}

void TestRecordFile::lossOfALine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<QStringList>("extraFields");
    QTest::addColumn<bool>("brokenBytes");
    QTest::newRow("two more") << QByteArray("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;Ski;alpin") << 20
                              << QStringList{u"Ski"_s, u"alpin"_s} << false;
    QTest::newRow("one more, empty") << QByteArray("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;") << 19
                                     << QStringList{QString()} << false;
    QTest::newRow("quoted one") << QByteArray("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;\"x; y\"") << 19
                                << QStringList{u"x; y"_s} << false;
    QStringList forty;
    QByteArray longLine = "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r";
    for (int i = 19; i <= 40; ++i) {
        longLine += ';' + QByteArray::number(i);
        forty.append(QString::number(i));
    }
    QTest::newRow("more than 36") << longLine << 40 << forty << false;
    QTest::newRow("broken") << QByteArray("a;M\xFCller;c") << 3 << QStringList() << true;
}

// What a change of a lossy record would lose, for the editor's question.
void TestRecordFile::lossOfALine()
{
    QFETCH(QByteArray, line);
    QFETCH(int, fieldCount);
    QFETCH(QStringList, extraFields);
    QFETCH(bool, brokenBytes);
    RecordTable table;
    ReadRecordTable("\xEF\xBB\xBF" + kHeaderLine + line + "\r\n" + kLineA + kNewRecordLine, table);
    QVERIFY(!LossOfRow(table, 2));
    const std::optional<LineLoss> loss = LossOfRow(table, 1);
    QVERIFY(loss);
    QCOMPARE(loss->fieldCount, fieldCount);
    QCOMPARE(loss->extraFields, extraFields);
    QCOMPARE(loss->brokenBytes, brokenBytes);
    table.setCell(1, 0, u"geändert"_s);
    QVERIFY(!LossOfRow(table, 1)); // a changed row no longer has its line
}

void TestRecordFile::largeFileReadOnAllCores_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("odd"); // a line only this encoding has
    QTest::addColumn<QByteArray>("end"); // after the last line
    QTest::newRow("Windows-1252") << QByteArray() << QByteArray("1;M\xFCller;J\xF6rg\r\n")
                                  << QByteArray("01.03.2024;09:15");
    QTest::newRow("UTF-8 with a mark, broken bytes")
        << QByteArray("\xEF\xBB\xBF") << QByteArray("1;M\xC3\xBCller;\xFF\xFE;J\xC3\xB6rg\n")
        << kNewRecordLine;
}

// A file of several megabytes is cut into stretches of lines that the cores
// read at once: the rows, their line forms and what the read reports are
// those of reading it line by line (as with an observer), wherever the cuts
// fall among lines of every kind.
void TestRecordFile::largeFileReadOnAllCores()
{
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, odd);
    QFETCH(QByteArray, end);
    if (ThreadCount() < 2)
        QSKIP("one core: every file is read line by line");
    const QList<QByteArray> kinds{
        kLineA,                                                   // the program's form
        "01.03.2024;09:15;weiblich;Alt;Anna;12.05.2010;D;Judo\n", // ends in a line feed
        "01.03.2024;09:15;weiblich;Alt;Anna\r",                   // ends in a carriage return
        "\r\n",                                                   // empty
        "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t\r\n",            // 20 fields
        "01.03.2024;\"09;15\";160,0;\"Ski alpin\"\r\n",           // quoted and unquoted
        odd,
    };
    QByteArray file = mark + kHeaderLine;
    for (int i = 0; file.size() < (9 << 20); ++i)
        file += kinds[(i * 5 + i / 7) % kinds.size()];
    file += end;

    const detail::TextRows none;
    detail::TextRows inOrder;
    detail::TextRows onAllCores;
    const RecordFileRead serial = ReadRecordRows(file, none, inOrder, [](int, const LineSplit&) {});
    const RecordFileRead parallel = ReadRecordRows(file, none, onAllCores);
    QCOMPARE(parallel.encoding, serial.encoding);
    QCOMPARE(parallel.lineCount, serial.lineCount);
    QCOMPARE(parallel.brokenLines, serial.brokenLines);
    QCOMPARE(parallel.appendedNewRecordRow, serial.appendedNewRecordRow);
    QCOMPARE(parallel.form.firstLine, serial.form.firstLine);
    QVERIFY(!serial.brokenLines.empty() || mark.isEmpty());
    QCOMPARE(onAllCores.size(), inOrder.size());
    for (int r = 0; r < inOrder.size(); ++r) {
        const auto flags = inOrder.flags(r);
        if (onAllCores.joined(r) != inOrder.joined(r) || onAllCores.flags(r) != flags ||
            ((flags & detail::RowLineForm) && onAllCores.lineForm(r) != inOrder.lineForm(r)) ||
            ((flags & detail::RowLineBytes) && onAllCores.lineBytes(r) != inOrder.lineBytes(r)))
            QFAIL(qPrintable(u"row %1 differs"_s.arg(r)));
    }

    // The joined rows are one table: a row appended behind them, and the
    // front given back as the history does it, leave every later row intact.
    onAllCores.append(std::string_view("neu"), 0);
    const int half = inOrder.size() / 2;
    onAllCores.releaseRowsBefore(half);
    for (int r = half; r < inOrder.size(); ++r) {
        if (onAllCores.joined(r) != inOrder.joined(r))
            QFAIL(qPrintable(u"row %1 lost after the front was given back"_s.arg(r)));
    }
    QCOMPARE(onAllCores.joined(inOrder.size()), std::string_view("neu"));
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
