// The batch over a whole import file in blocks on several threads: the result
// file is byte for byte the import window's save after "Yes", whatever the
// block size and the number of threads; faulty rows are all reported in
// order and leave no file behind.
#include "DataTestFiles.h"
#include "data/import/BatchEvaluation.h"
#include "data/import/BatchFile.h"
#include "data/import/ImportFile.h"
#include "data/import/ImportTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/batch");

BatchEvaluator::Clock Today()
{
    return [] { return QDate(2016, 6, 15); };
}

struct Run
{
    BatchFileOutcome outcome;
    QStringList notices; // "row kind column cell sex"
};

Run RunFile(const QString& input, const QString& output, qint64 blockSize, int threads,
            FileReplacement::Existing existing = FileReplacement::Existing::Replace)
{
    Run run;
    BatchFileRequest request;
    request.input = input;
    request.output = output;
    request.existing = existing;
    request.today = Today();
    request.blockSize = blockSize;
    request.threads = threads;
    request.onNotice = [&](const BatchFileNotice& notice) {
        run.notices.append(u"%1 %2 %3 %4 %5"_s.arg(notice.row)
                               .arg(int(notice.result.kind))
                               .arg(notice.result.column)
                               .arg(notice.cellText, notice.sexText));
    };
    run.outcome = RunBatchFile(request);
    return run;
}

// What the import window saves after "Yes" for the same file.
QByteArray SavedByTheWindow(const QString& input, int* dataRows = nullptr)
{
    ImportTable table;
    if (LoadImportFile(input, table))
        return "load failed";
    if (BatchEvaluator(table, nullptr, Today()).run().kind != BatchOutcome::Kind::Complete)
        return "run failed";
    TakeOverHeader(table);
    if (dataRows)
        *dataRows = table.rowCount() - 1;
    return SerializeGrid(table, ImportGridWriteOptions());
}

QByteArray Utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

const QString kBoy = u"15.03.2016;10:30;männlich;Muster;Max;15.03.2003;A;Judo;;160,0;80,0;50,0"_s;
const QString kGirl = u"1.2.2016;;weiblich;Ölmann;\"Lea;Marie\";3.4.04; ; ;;152,5;81,0;41,3;alt"_s;
const QString kOther = u"15.03.2016;;divers;;;15.03.2003;;;;160,0;80,0;50,0;;  14,00;;;25,63;alt"_s;

// Sizes of block that cut lines, CR LF pairs and UTF-8 sequences anywhere.
const qint64 kBlockSizes[] = {16, 37, 1 << 20};

} // namespace

class TestBatchFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFolders_data();
    void goldenFolders();
    void sameAsTheWindow_data();
    void sameAsTheWindow();
    void everyFaultyRowInOrder();
    void noDataRows();
    void existingTargetKept();
    void unwritableTarget();
    void lineTooLong();
};

void TestBatchFile::goldenFolders_data()
{
    QTest::addColumn<QString>("folder");
    for (const QString& name : GoldenCases(kFixtures)) {
        if (ReadBytes(kFixtures + u'/' + name + u"/outcome.txt"_s).startsWith("complete"))
            QTest::newRow(qPrintable(name)) << kFixtures + u'/' + name;
    }
}

void TestBatchFile::goldenFolders()
{
    QFETCH(QString, folder);
    const QByteArray expected = ReadBytes(folder + u"/expected.csv"_s);
    for (const qint64 blockSize : kBlockSizes) {
        for (const int threads : {1, 3}) {
            QTemporaryDir dir;
            const QString output = dir.filePath(u"Ergebnis.csv"_s);
            const Run run = RunFile(folder + u"/input.csv"_s, output, blockSize, threads);
            QCOMPARE(int(run.outcome.kind), int(BatchFileOutcome::Kind::Written));
            QCOMPARE(ReadBytes(output), expected);
            QCOMPARE(FolderEntries(dir.path()), QStringList{u"Ergebnis.csv"_s});
        }
    }
}

void TestBatchFile::sameAsTheWindow_data()
{
    QTest::addColumn<QByteArray>("file");
    QString rows = u"Kopf\r\n"_s;
    for (int i = 0; i < 40; ++i)
        rows += (i % 3 == 0 ? kBoy : i % 3 == 1 ? kGirl : kOther) + (i % 2 ? u"\r\n"_s : u"\n"_s);
    QByteArray windows1252;
    for (const QChar c : rows)
        windows1252 += static_cast<char>(c.unicode());
    QTest::newRow("Windows-1252") << windows1252;
    QTest::newRow("Windows-1252, CR, no final break")
        << QByteArray(windows1252).replace("\r\n", "\n").replace('\n', '\r').chopped(1);
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + rows.toUtf8();
    // A character beyond Windows-1252 in the last row makes the whole result UTF-8.
    const QString foreign = rows + QString(kBoy).replace(u"Max"_s, u"Mách\u0107"_s);
    QTest::newRow("UTF-8, foreign character") << "\xEF\xBB\xBF" + foreign.toUtf8();
    QTest::newRow("UTF-16 LE, foreign character")
        << Utf16(QString(foreign).replace(u"Mách"_s, u"\U0001F600"_s), true);
    QTest::newRow("UTF-16 BE") << Utf16(rows, false);
}

void TestBatchFile::sameAsTheWindow()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(input, file));
    int dataRows = 0;
    const QByteArray expected = SavedByTheWindow(input, &dataRows);
    QVERIFY2(dataRows >= 40, expected.constData());
    for (const qint64 blockSize : kBlockSizes) {
        const QString output = dir.filePath(u"Ergebnis.csv"_s);
        const Run run = RunFile(input, output, blockSize, 2);
        QCOMPARE(int(run.outcome.kind), int(BatchFileOutcome::Kind::Written));
        QCOMPARE(run.outcome.dataRows, qint64(dataRows));
        QCOMPARE(ReadBytes(output), expected);
        QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Ergebnis.csv"_s, u"Kader.csv"_s}));
    }
}

// Every faulty row and every row of an unknown sex, in the file's order
// across blocks and threads; the target is neither written nor left behind.
void TestBatchFile::everyFaultyRowInOrder()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QString file = u"Kopf\r\n"_s;
    for (int i = 1; i <= 30; ++i) {
        if (i % 7 == 0)
            file += u"15.03.2016;;männlich;;;31.02.2003;;;;160,0;80,0;50,0\r\n"_s;
        else if (i % 5 == 0)
            file += u"15.03.2016;;Männlich;;;15.03.2003;;;;160,0;80,0;50,0;;;;;25,63\r\n"_s;
        else if (i == 29)
            file += u"15.03.2016;;männlich;;;15.03.2003;;;;160.5;80,0;50,0\r\n"_s;
        else
            file += kBoy + u"\r\n"_s;
    }
    QByteArray bytes;
    for (const QChar c : file)
        bytes += static_cast<char>(c.unicode());
    QVERIFY(WriteBytes(input, bytes));
    const QStringList expected{
        u"5 0 -1  Männlich"_s,           u"7 2 5 31.02.2003 männlich"_s, u"10 0 -1  Männlich"_s,
        u"14 2 5 31.02.2003 männlich"_s, u"15 0 -1  Männlich"_s,         u"20 0 -1  Männlich"_s,
        u"21 2 5 31.02.2003 männlich"_s, u"25 0 -1  Männlich"_s,         u"28 2 5 31.02.2003 männlich"_s,
        u"29 1 9 160.5 männlich"_s,      u"30 0 -1  Männlich"_s,
    };
    for (const qint64 blockSize : kBlockSizes) {
        const QString output = dir.filePath(u"Ergebnis.csv"_s);
        const Run run = RunFile(input, output, blockSize, 2);
        QCOMPARE(int(run.outcome.kind), int(BatchFileOutcome::Kind::FaultyRows));
        QCOMPARE(run.outcome.faultyRows, qint64(5));
        QCOMPARE(run.outcome.dataRows, qint64(30));
        QCOMPARE(run.notices, expected);
        QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
    }
}

void TestBatchFile::noDataRows()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"leer.csv"_s);
    for (const QByteArray& file : {QByteArray(), QByteArray("Kopf\r\n"), QByteArray("\xEF\xBB\xBFKopf")}) {
        QVERIFY(WriteBytes(input, file));
        const Run run = RunFile(input, dir.filePath(u"Ergebnis.csv"_s), 16, 2);
        QCOMPARE(int(run.outcome.kind), int(BatchFileOutcome::Kind::NoDataRows));
        QCOMPARE(FolderEntries(dir.path()), QStringList{u"leer.csv"_s});
    }
}

// Without leave to replace, a target that exists when the result would be
// renamed onto it stays as it is.
void TestBatchFile::existingTargetKept()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n" + kBoy.toLatin1()));
    const QString output = dir.filePath(u"Ergebnis.csv"_s);
    QVERIFY(WriteBytes(output, "alt"));
    const Run kept = RunFile(input, output, 16, 2, FileReplacement::Existing::Keep);
    QCOMPARE(int(kept.outcome.kind), int(BatchFileOutcome::Kind::OutputFailed));
    QCOMPARE(int(kept.outcome.error->kind), int(FileError::Kind::Exists));
    QCOMPARE(ReadBytes(output), QByteArray("alt"));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Ergebnis.csv"_s, u"Kader.csv"_s}));

    const Run replaced = RunFile(input, output, 16, 2, FileReplacement::Existing::Replace);
    QCOMPARE(int(replaced.outcome.kind), int(BatchFileOutcome::Kind::Written));
    QCOMPARE(ReadBytes(output), SavedByTheWindow(input));
}

// A target that cannot be created is told only when no row is faulty.
void TestBatchFile::unwritableTarget()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"Kader.csv"_s);
    const QString output = dir.filePath(u"fehlt/Ergebnis.csv"_s);
    QVERIFY(WriteBytes(input, "Kopf\r\n" + kBoy.toLatin1()));
    const Run run = RunFile(input, output, 16, 2);
    QCOMPARE(int(run.outcome.kind), int(BatchFileOutcome::Kind::OutputFailed));
    QCOMPARE(int(run.outcome.error->kind), int(FileError::Kind::Create));

    QVERIFY(WriteBytes(input, "Kopf\r\n;;;;;;;;;x"));
    const Run faulty = RunFile(input, output, 16, 2);
    QCOMPARE(int(faulty.outcome.kind), int(BatchFileOutcome::Kind::FaultyRows));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Kader.csv"_s});
}

// Memory stays bounded: a line without end is refused, not read whole.
void TestBatchFile::lineTooLong()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"lang.csv"_s);
    QByteArray file = "Kopf\r\n" + kBoy.toLatin1() + "\r\n";
    file += QByteArray(MaxImportLineLength + 10, 'x');
    QVERIFY(WriteBytes(input, file));
    const Run run = RunFile(input, dir.filePath(u"Ergebnis.csv"_s), 1 << 20, 2);
    QCOMPARE(int(run.outcome.kind), int(BatchFileOutcome::Kind::InputFailed));
    QCOMPARE(run.outcome.error->message(), u"Datei "_s + QDir::toNativeSeparators(input) +
                                               u" ist zu groß. Sie enthält eine Zeile von mehr als 1 MiB"_s);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"lang.csv"_s});
}

QTEST_GUILESS_MAIN(TestBatchFile)
#include "tst_batchfile.moc"
