// The batch evaluation: golden folders (import file in, grid after the run
// out, with the run's outcome), the working table, repeated runs, the signals
// a view follows, and the command-line tool's run over every row.
#include "DataTestFiles.h"
#include "data/import/BatchEvaluation.h"
#include "data/import/ImportFile.h"
#include "data/import/ImportTable.h"
#include "data/work/TaskProgress.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

const QString kFixtures = QStringLiteral(TOLVANIX_FIXTURES_DIR "/batch");

BatchEvaluator::Clock FixedDay(int year, int month, int day)
{
    return [=] { return QDate(year, month, day); };
}

QString OutcomeText(const BatchOutcome& outcome)
{
    switch (outcome.kind) {
    case BatchOutcome::Kind::Complete:
        return u"complete"_s;
    case BatchOutcome::Kind::FaultyCell:
        return u"faulty-cell %1 %2"_s.arg(outcome.row).arg(outcome.column);
    case BatchOutcome::Kind::Error:
        return u"error %1 %2 %3"_s.arg(outcome.row).arg(outcome.column).arg(outcome.errorText);
    case BatchOutcome::Kind::NotApplied:
        return u"not applied"_s;
    }
    return {};
}

QStringList Row(std::initializer_list<QString> cells)
{
    QStringList row(cells);
    while (row.size() < ColumnCount)
        row.append(QString());
    return row;
}

QStringList Boy()
{
    return Row({u"15.03.2016"_s, u"10:30"_s, u"männlich"_s, u"Muster"_s, u"Max"_s, u"15.03.2003"_s, u"A"_s,
                u"Judo"_s, QString(), u"160,0"_s, u"80,0"_s, u"50,0"_s});
}

QStringList With(QStringList row, int column, const QString& text)
{
    row[column] = text;
    return row;
}

QList<QStringList> Rows(const TextTable& table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows.append(table.row(r));
    return rows;
}

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFiles_data();
    void goldenFiles();
    void workingTable();
    void workingTableKeepsMaturityForUnknownSex();
    void secondRunGivesSameResults();
    void changedRowsAnnounced_data();
    void changedRowsAnnounced();
    void runAllGoesOnAfterFaults();
    void clockDecidesCurrentYear();
    void boundsMakeFaultyRows_data();
    void boundsMakeFaultyRows();
    void cancelledBatchIsNotApplied();
    void messages();
    void keptTextsOfAnyLength();
};

void TestBatch::goldenFiles_data()
{
    QTest::addColumn<QString>("folder");
    const QStringList cases = GoldenCases(kFixtures);
    QVERIFY(!cases.isEmpty());
    for (const QString& name : cases)
        QTest::newRow(qPrintable(name)) << kFixtures + u'/' + name;
}

// Each folder: input.csv loaded, evaluated on 15 June 2016; outcome.txt names
// the outcome; expected.csv is the grid afterwards, written by the save step
// (with the take-over header after a complete run).
void TestBatch::goldenFiles()
{
    QFETCH(QString, folder);
    ImportTable table;
    QCOMPARE(ErrorText(LoadImportFile(folder + u"/input.csv"_s, table)), QString());
    WorkingTable working;
    BatchEvaluator evaluator(table, &working, FixedDay(2016, 6, 15));
    const BatchOutcome outcome = evaluator.run();
    QCOMPARE(OutcomeText(outcome), QString::fromUtf8(ReadBytes(folder + u"/outcome.txt"_s)).trimmed());
    QCOMPARE(working.rowCount(), table.rowCount());
    if (outcome.kind == BatchOutcome::Kind::Complete)
        TakeOverHeader(table);
    const QByteArray actual = SerializeGrid(table, ImportGridWriteOptions());
    const QByteArray expected = ReadBytes(folder + u"/expected.csv"_s);
    QCOMPARE(actual.split('\n'), expected.split('\n'));
    QCOMPARE(actual, expected);
}

void TestBatch::workingTable()
{
    ImportTable table;
    table.setRowCount(3);
    table.setRow(1, Boy());
    table.setRow(2, Row({u"10.05.2016"_s, QString(), u"weiblich"_s, u"B"_s, u"A"_s, u"01.06.2004"_s,
                         QString(), QString(), QString(), u"152,5"_s, u"78,5"_s, u"42,5"_s}));
    WorkingTable working;
    QCOMPARE(working.row(0), WorkingTable::headerTexts());
    QCOMPARE(WorkingTable::headerTexts(),
             (QStringList{u"Alter"_s, u"Körperhöhe stehend"_s, u"Körpermasse"_s, u"Beinlänge"_s,
                          u"Körperhöhe Sitzend"_s, u"BL*KHS"_s, u"Alter*BL"_s, u"Alter*KHS"_s, u"KM/KH"_s,
                          u"Maturity"_s, u"agephv"_s}));
    BatchEvaluator evaluator(table, &working, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    QCOMPARE(working.rowCount(), 3);
    QCOMPARE(working.row(1),
             (QStringList{u" 13,011"_s, u"160,0"_s, u"50,0"_s, u"  80,00"_s, u"80,0"_s, QString(), QString(),
                          QString(), QString(), u"   -1,0"_s, u"  14,02"_s}));
    // 4361 days, offset -0.0650…: the age at peak height velocity 12.01.
    QCOMPARE(working.row(2),
             (QStringList{u" 11,948"_s, u"152,5"_s, u"42,5"_s, u"  74,00"_s, u"78,5"_s, QString(), QString(),
                          QString(), QString(), u"   -0,1"_s, u"  12,01"_s}));
    QCOMPARE(working.row(0), WorkingTable::headerTexts());
}

void TestBatch::workingTableKeepsMaturityForUnknownSex()
{
    ImportTable table;
    table.setRowCount(2);
    table.setRow(1, Boy());
    WorkingTable working;
    BatchEvaluator evaluator(table, &working, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    table.setCell(1, 2, u"Männlich"_s);
    table.setCell(1, 9, u"170,0"_s);
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    QCOMPARE(working.cell(1, 1), u"170,0"_s);
    QCOMPARE(working.cell(1, 9), u"   -1,0"_s);
    QCOMPARE(working.cell(1, 10), u"  14,02"_s);
    QCOMPARE(table.cell(1, 13), u"  14,02"_s);
    QCOMPARE(table.cell(1, 14), u"195,63"_s); // 170 + 25,63 from the kept column 16
}

void TestBatch::secondRunGivesSameResults()
{
    ImportTable table;
    QCOMPARE(ErrorText(LoadImportFile(kFixtures + u"/all-rows-valid/input.csv"_s, table)), QString());
    BatchEvaluator evaluator(table, nullptr, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    const QList<QStringList> first = Rows(table);
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    QCOMPARE(Rows(table), first);
}

void TestBatch::changedRowsAnnounced_data()
{
    QTest::addColumn<int>("badRow");
    QTest::addColumn<int>("badColumn");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QVariantList>("announced"); // first, last; empty: no signal
    QTest::newRow("all valid") << 0 << 0 << QString() << u"complete"_s << QVariantList{1, 5};
    QTest::newRow("faulty row 3") << 3 << 10 << u"8O"_s << u"faulty-cell 3 10"_s << QVariantList{1, 2};
    QTest::newRow("faulty row 1") << 1 << 11 << QString() << u"faulty-cell 1 11"_s << QVariantList();
    QTest::newRow("error row 4") << 4 << 0 << u"32.1.2016"_s
                                 << u"error 4 0 '32.1.2016' ist kein gültiges Datum"_s << QVariantList{1, 4};
}

// A run announces the rows it changed with one signal; a faulty row is unchanged.
void TestBatch::changedRowsAnnounced()
{
    QFETCH(int, badRow);
    QFETCH(int, badColumn);
    QFETCH(QString, badText);
    QFETCH(QString, outcome);
    QFETCH(QVariantList, announced);
    ImportTable table;
    table.setRowCount(6);
    for (int r = 1; r < 6; ++r)
        table.setRow(r, r == badRow ? With(Boy(), badColumn, badText) : Boy());
    const QStringList unchanged = table.row(badRow);
    QSignalSpy changed(&table, &TextTable::rowsChanged);
    QSignalSpy cells(&table, &TextTable::cellChanged);
    BatchEvaluator evaluator(table, nullptr, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(evaluator.run()), outcome);
    QCOMPARE(changed.count(), announced.isEmpty() ? 0 : 1);
    if (!announced.isEmpty())
        QCOMPARE(changed.first(), announced);
    QCOMPARE(cells.count(), 0);
    if (outcome.startsWith(u"faulty"_s))
        QCOMPARE(table.row(badRow), unchanged);
    for (int r = badRow + 1; badRow > 0 && r < 6; ++r)
        QCOMPARE(table.row(r), Boy());
}

void TestBatch::runAllGoesOnAfterFaults()
{
    ImportTable table;
    table.setRowCount(6);
    table.setRow(1, Boy());
    table.setRow(2, With(Boy(), 9, u"160.5"_s));
    table.setRow(3, With(Boy(), 2, u"divers"_s));
    table.setRow(4, With(Boy(), 5, u"heute"_s));
    table.setRow(5, Boy());
    BatchEvaluator evaluator(table, nullptr, FixedDay(2016, 6, 15));
    QStringList seen;
    evaluator.runAll([&](int row, const BatchRowResult& result) {
        seen.append(u"%1:%2:%3:%4:%5"_s.arg(row)
                        .arg(int(result.kind))
                        .arg(result.column)
                        .arg(result.sexRecognised)
                        .arg(result.errorText));
    });
    QCOMPARE(seen,
             (QStringList{u"1:0:-1:1:"_s, u"2:1:9:1:"_s, u"3:2:16:0:'' ist kein gültiger Gleitkommawert"_s,
                          u"4:2:5:1:'heute' ist kein gültiges Datum"_s, u"5:0:-1:1:"_s}));
    QCOMPARE(table.cell(5, 16), u"25,63"_s);
    QCOMPARE(table.cell(1, 16), u"25,63"_s);
}

// "Today" decides the year of a date without one and the hundred-year window.
void TestBatch::clockDecidesCurrentYear()
{
    ImportTable table;
    table.setRowCount(2);
    table.setRow(1, With(With(Boy(), 0, u"15.3"_s), 5, u"15.3.03"_s));
    BatchEvaluator in2016(table, nullptr, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(in2016.run()), u"complete"_s);
    QCOMPARE(table.cell(1, 13), u"  14,02"_s); // 13 years

    BatchEvaluator in2017(table, nullptr, FixedDay(2017, 1, 1));
    QCOMPARE(OutcomeText(in2017.run()), u"complete"_s);
    QCOMPARE(table.cell(1, 13), u"  14,57"_s); // 14 years

    // In 2060 the year 03 is 2103, after the years of an assessment.
    BatchEvaluator in2060(table, nullptr, FixedDay(2060, 1, 1));
    QCOMPARE(OutcomeText(in2060.run()),
             u"error 1 5 '15.3.03' ist kein gültiges Datum (ein Jahr von 1900 bis 2100)"_s);
}

void TestBatch::boundsMakeFaultyRows_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("reason"); // of a faulty measurement
    const QString range = u" ist kein gültiges Datum (ein Jahr von 1900 bis 2100)"_s;
    QTest::newRow("test date in 9999")
        << 0 << u"12.03.9999"_s << u"error 1 0 '12.03.9999'"_s + range << QString();
    QTest::newRow("test date in 2101")
        << 0 << u"01.01.2101"_s << u"error 1 0 '01.01.2101'"_s + range << QString();
    QTest::newRow("test date, last day of 2100") << 0 << u"31.12.2100"_s << u"complete"_s << QString();
    QTest::newRow("birth in 1800") << 5 << u"01.01.1800"_s << u"error 1 5 '01.01.1800'"_s + range
                                   << QString();
    QTest::newRow("birth, last day of 1899")
        << 5 << u"31.12.1899"_s << u"error 1 5 '31.12.1899'"_s + range << QString();
    QTest::newRow("birth, first day of 1900") << 5 << u"01.01.1900"_s << u"complete"_s << QString();
    QTest::newRow("negative standing height")
        << 9 << u"-160,0"_s << u"faulty-cell 1 9"_s << u"keine Zahl über 0"_s;
    QTest::newRow("sitting height of 0") << 10 << u"0"_s << u"faulty-cell 1 10"_s << u"keine Zahl über 0"_s;
    QTest::newRow("mass of -5") << 11 << u"-5"_s << u"faulty-cell 1 11"_s << u"keine Zahl über 0"_s;
    QTest::newRow("mass of 0") << 11 << u"0"_s << u"faulty-cell 1 11"_s << u"keine Zahl über 0"_s;
    QTest::newRow("mass of 1e308") << 11 << u"1e308"_s << u"faulty-cell 1 11"_s
                                   << u"zu groß für einen Messwert"_s;
    QTest::newRow("mass of 10^15") << 11 << u"1e15"_s << u"faulty-cell 1 11"_s
                                   << u"zu groß für einen Messwert"_s;
    QTest::newRow("mass just below 10^15") << 11 << u"999999999999999"_s << u"complete"_s << QString();
    QTest::newRow("tiny mass") << 11 << u"1e-300"_s << u"complete"_s << QString();
}

// Dates outside 1900 to 2100 and measurements that are not numbers above 0
// (and below 10^15) are faulty rows like an unreadable date or measurement:
// a faulty measurement leaves its row unchanged, a faulty date stops after
// the body-mass index.
void TestBatch::boundsMakeFaultyRows()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, outcome);
    QFETCH(QString, reason);
    ImportTable table;
    table.setRowCount(2);
    const QStringList row = With(Boy(), column, text);
    table.setRow(1, row);
    BatchEvaluator evaluator(table, nullptr, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(evaluator.run()), outcome);
    if (outcome.startsWith(u"faulty"_s))
        QCOMPARE(table.row(1), row);
    else if (outcome.startsWith(u"error"_s))
        QCOMPARE(table.cell(1, 12), u"   19,5"_s);
    QString said;
    evaluator.runAll([&](int, const BatchRowResult& result) {
        if (result.kind == BatchRowResult::Kind::FaultyCell)
            said = result.errorText;
    });
    QCOMPARE(said, reason);
}

// A cancelled preparation is dropped: it is not evaluated again here, and the
// grid stays as it was.
void TestBatch::cancelledBatchIsNotApplied()
{
    ImportTable table;
    QCOMPARE(ErrorText(LoadImportFile(kFixtures + u"/all-rows-valid/input.csv"_s, table)), QString());
    const QList<QStringList> before = Rows(table);
    WorkingTable working;
    BatchEvaluator evaluator(table, &working, FixedDay(2016, 6, 15));
    TaskProgress progress;
    progress.cancelled = true;
    PreparedBatch prepared = evaluator.prepare(&progress);
    QVERIFY(!prepared.complete());
    QSignalSpy changed(&table, &TextTable::rowsChanged);
    QCOMPARE(OutcomeText(evaluator.apply(std::move(prepared))), u"not applied"_s);
    QCOMPARE(Rows(table), before);
    QCOMPARE(changed.count(), 0);

    // Prepared for the grid before a row was added: not applied either.
    PreparedBatch stale = evaluator.prepare();
    table.setRowCount(table.rowCount() + 1);
    QCOMPARE(OutcomeText(evaluator.apply(std::move(stale))), u"not applied"_s);
    QCOMPARE(table.cell(1, 12), before[1][12]);
}

void TestBatch::messages()
{
    QCOMPARE(BatchEvaluator::FaultyCellMessage(), u"Falsche Dateneingabe! Bitte die Daten bearbeiten!"_s);
}

// Texts a run keeps (for an unrecognised sex) may be long or beyond
// Windows-1252; the run keeps them whole.
void TestBatch::keptTextsOfAnyLength()
{
    ImportTable table;
    table.setRowCount(4);
    const QString longText = QString(5000, u'x') + u"Ende"_s;
    table.setRow(1, With(With(With(Boy(), 2, u"divers"_s), 16, u"25,63"_s), 17, longText));
    table.setRow(2, With(With(Boy(), 3, u"Łukasz"_s), 17, u"alt"_s));
    table.setRow(3, With(With(With(Boy(), 2, u"?"_s), 16, u"0,00"_s), 13, u"Łódź"_s));
    BatchEvaluator evaluator(table, nullptr, FixedDay(2016, 6, 15));
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    QCOMPARE(table.cell(1, 17), longText);
    QCOMPARE(table.cell(1, 14), u"185,63"_s);
    QCOMPARE(table.cell(2, 3), u"Łukasz"_s);
    QCOMPARE(table.cell(2, 17), u"durchschnittlich entwickelt"_s);
    QCOMPARE(table.cell(3, 13), u"Łódź"_s);
    QCOMPARE(ChooseOutputEncoding(table, ImportGridWriteOptions()), OutputEncoding::Utf8WithBom);

    // Once the foreign texts are gone, the file is Windows-1252 again.
    table.setCell(2, 3, u"Lukas"_s);
    table.setCell(3, 2, u"weiblich"_s);
    QCOMPARE(OutcomeText(evaluator.run()), u"complete"_s);
    QVERIFY(
        QRegularExpression(u"^ +\\d+,\\d\\d$"_s).match(table.cell(3, 13)).hasMatch()); // written by the run
    QCOMPARE(ChooseOutputEncoding(table, ImportGridWriteOptions()), OutputEncoding::Windows1252);
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
