// The import file reader and the import table: golden files for the split
// rule and the encodings, the row-count rules of a load, and load failures.
#include "DataTestFiles.h"
#include "FailDevice.h"
#include "data/import/ImportFile.h"
#include "data/import/ImportTable.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/import");

QList<QStringList> Rows(const TextTable& table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows.append(table.row(r));
    return rows;
}

QStringList Cells(const QString& text)
{
    return QStringList(ColumnCount, text);
}

} // namespace

class TestImportFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTable();
    void goldenFiles_data();
    void goldenFiles();
    void rowCountRules_data();
    void rowCountRules();
    void loadFailureKeepsTable();
    void saveQuotesHeaderAndDataRowsApart();
    void saveFailureLeavesNothing();
};

void TestImportFile::newTable()
{
    ImportTable table;
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(table.row(0), ImportGridHeaderTexts());
    for (int r = 1; r < 5; ++r) {
        QCOMPARE(table.row(r), QStringList(ColumnCount));
        QVERIFY(!table.rowFilledByFile(r));
    }
    // The runs of blanks are part of the texts.
    QCOMPARE(ImportGridHeaderTexts().at(11), u"Körper- masse                [kg]"_s);
    QCOMPARE(ImportGridHeaderTexts().at(12), u"BMI                         [kg/m²]"_s);
    QCOMPARE(ImportGridHeaderTexts().at(14), u"gesch. Erw.- höhe    [cm]"_s);
    QCOMPARE(ImportGridHeaderTexts().at(15), u"proz. Erw.- höhe     [%]"_s);
    QCOMPARE(TakeOverHeaderTexts().at(9), u"Körperhöhe stehend [cm]"_s);
    QCOMPARE(TakeOverHeaderTexts().size(), ColumnCount);
}

void TestImportFile::goldenFiles_data()
{
    QTest::addColumn<QString>("folder");
    const QStringList cases = GoldenCases(kFixtures);
    QVERIFY(!cases.isEmpty());
    for (const QString& name : cases)
        QTest::newRow(qPrintable(name)) << kFixtures + u'/' + name;
}

// Each folder: input.csv loaded into a new import table, the table written as
// the save step writes it, must give expected.csv.
void TestImportFile::goldenFiles()
{
    QFETCH(QString, folder);
    ImportTable table;
    ImportFileRead read;
    QCOMPARE(ErrorText(LoadImportFile(folder + u"/input.csv"_s, table, &read)), QString());
    const QByteArray expected = ReadBytes(folder + u"/expected.csv"_s);
    const QByteArray actual = SerializeGrid(table, ImportGridWriteOptions());
    QCOMPARE(actual.split('\n'), expected.split('\n'));
    QCOMPARE(actual, expected);
    QCOMPARE(table.row(0), ImportGridHeaderTexts()); // the header row is never touched
    for (int r = 1; r < table.rowCount(); ++r)
        QCOMPARE(table.rowFilledByFile(r), r < read.lineCount);
}

void TestImportFile::rowCountRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("row1");
    QTest::newRow("empty file") << QByteArray() << 2 << Cells(u"alt1"_s);
    QTest::newRow("header only") << QByteArray("Kopf;x\r\n") << 2 << Cells(u"alt1"_s);
    QTest::newRow("two lines") << QByteArray("Kopf\r\nneu") << 2 << (QStringList{u"neu"_s} + QStringList(17));
    QTest::newRow("more lines") << QByteArray("Kopf\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\n") << 7
                                << (QStringList{u"a"_s} + QStringList(17));
}

// n lines give n rows (at least 2); the header row and a data row that no line
// reaches keep their texts; rows past the new count are gone.
void TestImportFile::rowCountRules()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(QStringList, row1);
    ImportTable table;
    table.assign({Cells(u"kopf"_s), Cells(u"alt1"_s), Cells(u"alt2"_s), Cells(u"alt3"_s)});
    QSignalSpy reset(&table, &TextTable::resetDone);
    const ImportFileRead read = ReadImportTable(file, table);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(table.rowCount(), rows);
    QCOMPARE(table.row(0), Cells(u"kopf"_s));
    QCOMPARE(table.row(1), row1);
    QCOMPARE(table.rowFilledByFile(1), read.lineCount >= 2);
    QVERIFY(!table.rowFilledByFile(0));
}

void TestImportFile::loadFailureKeepsTable()
{
    QTemporaryDir dir;
    ImportTable table;
    table.setRow(1, Cells(u"bleibt"_s));
    const QList<QStringList> before = Rows(table);
    for (const QString& path : {dir.filePath(u"fehlt.csv"_s), dir.path()}) {
        ImportFileRead read;
        read.lineCount = -1;
        const std::optional<FileError> error = LoadImportFile(path, table, &read);
        QVERIFY(error);
        QCOMPARE(error->kind, FileError::Kind::OpenForReading);
        QVERIFY2(error->message().startsWith(u"Datei "_s + QDir::toNativeSeparators(path) +
                                             u" kann nicht geöffnet werden. "_s),
                 qPrintable(error->message()));
        QCOMPARE(Rows(table), before);
        QCOMPARE(read.lineCount, -1);
    }
}

// Data rows keep their blanks bare, also a row that no file filled; the header
// row follows the standard rule.
void TestImportFile::saveQuotesHeaderAndDataRowsApart()
{
    ImportTable table;
    table.setRowCount(3);
    ReadImportTable("Kopf\r\n  19,5;a b;x;y\"z\r\n", table);
    TakeOverHeader(table);
    table.setRowCount(3);
    table.setRow(2, {u"  13,00"_s, u"früh entwickelt"_s, u"0,00 "_s, u"k;l"_s});
    QVERIFY(table.rowFilledByFile(1));
    QVERIFY(!table.rowFilledByFile(2));
    const QByteArray file = SerializeGrid(table, ImportGridWriteOptions());
    const QList<QByteArray> lines = file.split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith("Datum;Uhrzeit;Geschlecht;Name;Vorname;Geburtsdatum;Kader;Sportart;Anmerkung;"
                                "\"K\xF6rperh\xF6he stehend [cm]\";"));
    QCOMPARE(lines[1], QByteArray("  19,5;a b;x;\"y\"\"z\"" + QByteArray(14, ';') + "\r"));
    QCOMPARE(lines[2], QByteArray("  13,00;fr\xFCh entwickelt;0,00 ;\"k;l\"" + QByteArray(14, ';') + "\r"));
    QCOMPARE(lines[3], QByteArray());
}

void TestImportFile::saveFailureLeavesNothing()
{
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"ordner"_s), "eine Datei"));
    ImportTable table;
    const QString path = dir.filePath(u"ordner/Ergebnis.csv"_s);
    const std::optional<FileError> error = SaveImportGrid(table, path);
    QVERIFY(error);
    QCOMPARE(error->message(), u"Datei \""_s + QDir::toNativeSeparators(path) +
                                   u"\" kann nicht erstellt werden. "_s + error->reason);
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"ordner"_s});

    // An existing result is replaced whole.
    const QString result = dir.filePath(u"Ergebnis.csv"_s);
    QVERIFY(WriteBytes(result, QByteArray(100000, 'x')));
    QCOMPARE(ErrorText(SaveImportGrid(table, result)), QString());
    QCOMPARE(ReadBytes(result), SerializeGrid(table, ImportGridWriteOptions()));
    QCOMPARE(FolderEntries(dir.path()), (QStringList{u"Ergebnis.csv"_s, u"ordner"_s}));
}

QTEST_GUILESS_MAIN(TestImportFile)
#include "tst_importfile.moc"
