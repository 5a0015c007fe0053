// The record table and the table operations of the grid helpers: row count
// rules, row insertion and deletion, cell texts and the signals a model
// follows; the column measuring of AutoSizeGridColumns.
#include "ColumnMeasure.h"
#include "data/records/AthleteRecord.h"
#include "data/records/RecordTable.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

namespace {

QStringList Cells(const QString& prefix)
{
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c)
        cells.append(prefix + QString::number(c));
    return cells;
}

QList<QStringList> Rows(const TextTable& table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows.append(table.row(r));
    return rows;
}

QList<QVariantList> Take(QSignalSpy& spy)
{
    QList<QVariantList> all(spy.begin(), spy.end());
    spy.clear();
    return all;
}

} // namespace

class TestRecordTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTable();
    void cellTexts_data();
    void cellTexts();
    void setRowPadsAndCuts();
    void outOfRangeIgnored();
    void appendRow();
    void deleteRow_data();
    void deleteRow();
    void deleteKeepsTwoRows();
    void setRowCount_data();
    void setRowCount();
    void clearRecords();
    void assign();
    void measureColumn_data();
    void measureColumn();
};

void TestRecordTable::newTable()
{
    RecordTable table;
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.recordCount(), 0);
    QCOMPARE(TextTable::columnCount(), 18);
    QCOMPARE(table.row(0), RecordFileHeaderTexts());
    QCOMPARE(table.row(1), QStringList(ColumnCount));
    QCOMPARE(RecordFileHeaderTexts().size(), ColumnCount);
    QCOMPARE(RecordFileHeaderTexts().at(RecordColumn::BodyMassIndex), u"BMI [kg/m²]"_s);
}

void TestRecordTable::cellTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << u" "_s;
    QTest::newRow("umlauts") << u"Jürgen Öß"_s;
    QTest::newRow("line break") << u"a\r\nb"_s;
    QTest::newRow("beyond Windows-1252") << u"Łódź 🏃"_s;
    QTest::newRow("long") << QString(100000, u'x');
    QTest::newRow("control characters") << u"\t\x01;\""_s;
    QTest::newRow("leading byte-order mark") << u"\uFEFF\uFEFFx"_s;
}

// Every text comes back exactly; an empty cell and a blank one stay apart;
// the neighbours of the cell are untouched.
void TestRecordTable::cellTexts()
{
    QFETCH(QString, text);
    RecordTable table;
    table.setRow(1, Cells(u"c"_s));
    QSignalSpy changed(&table, &TextTable::cellChanged);
    for (const int column : {0, 7, 17}) {
        table.setCell(1, column, text);
        QCOMPARE(table.cell(1, column), text);
        QCOMPARE(changed.takeFirst(), (QVariantList{1, column}));
    }
    QStringList expected = Cells(u"c"_s);
    expected[0] = expected[7] = expected[17] = text;
    QCOMPARE(table.row(1), expected);
    QCOMPARE(table.isCellEmpty(1, 7), text.isEmpty());
}

void TestRecordTable::setRowPadsAndCuts()
{
    RecordTable table;
    QSignalSpy changed(&table, &TextTable::rowsChanged);
    table.setRow(1, {u"a"_s, u"b"_s});
    QCOMPARE(table.row(1), (QStringList{u"a"_s, u"b"_s} + QStringList(16)));
    table.setRow(1, Cells(u"x"_s) + QStringList{u"zu viel"_s});
    QCOMPARE(table.row(1), Cells(u"x"_s));
    QCOMPARE(Take(changed), (QList<QVariantList>{{1, 1}, {1, 1}}));
}

void TestRecordTable::outOfRangeIgnored()
{
    RecordTable table;
    const QList<QStringList> before = Rows(table);
    table.setCell(2, 0, u"x"_s);
    table.setCell(-1, 0, u"x"_s);
    table.setCell(1, 18, u"x"_s);
    table.setRow(5, Cells(u"x"_s));
    table.deleteRow(7);
    QCOMPARE(Rows(table), before);
    QCOMPARE(table.cell(9, 0), QString());
    QCOMPARE(table.cell(1, -1), QString());
    QCOMPARE(table.row(9), QStringList(ColumnCount));
}

void TestRecordTable::appendRow()
{
    RecordTable table;
    table.assign({Cells(u"h"_s), Cells(u"a"_s), Cells(u"b"_s), Cells(u"c"_s)});
    QSignalSpy before(&table, &TextTable::rowsAboutToBeInserted);
    QSignalSpy after(&table, &TextTable::rowsInserted);
    table.appendRow();
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(table.row(4), QStringList(ColumnCount));
    QCOMPARE(table.row(3), Cells(u"c"_s));
    QCOMPARE(Take(before), (QList<QVariantList>{{4, 4}}));
    QCOMPARE(Take(after), (QList<QVariantList>{{4, 4}}));
}

void TestRecordTable::deleteRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("row 1 of 4") << 1 << QStringList{u"h"_s, u"b"_s, u"c"_s};
    QTest::newRow("row 2 of 4") << 2 << QStringList{u"h"_s, u"a"_s, u"c"_s};
    QTest::newRow("last row") << 3 << QStringList{u"h"_s, u"a"_s, u"b"_s};
    QTest::newRow("header row") << 0 << QStringList{u"a"_s, u"b"_s, u"c"_s};
}

// The rows below move up by one, the count drops by one; the last row only shortens.
void TestRecordTable::deleteRow()
{
    QFETCH(int, row);
    QFETCH(QStringList, expected);
    RecordTable table;
    table.assign({Cells(u"h"_s), Cells(u"a"_s), Cells(u"b"_s), Cells(u"c"_s)});
    QSignalSpy before(&table, &TextTable::rowsAboutToBeRemoved);
    QSignalSpy after(&table, &TextTable::rowsRemoved);
    table.deleteRow(row);
    QCOMPARE(table.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(table.row(r), Cells(expected[r]));
    QCOMPARE(Take(before), (QList<QVariantList>{{row, row}}));
    QCOMPARE(Take(after), (QList<QVariantList>{{row, row}}));
}

void TestRecordTable::deleteKeepsTwoRows()
{
    RecordTable table;
    table.setRow(1, Cells(u"a"_s));
    QSignalSpy inserted(&table, &TextTable::rowsInserted);
    table.deleteRow(1);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.row(0), RecordFileHeaderTexts());
    QCOMPARE(table.row(1), QStringList(ColumnCount));
    QCOMPARE(Take(inserted), (QList<QVariantList>{{1, 1}}));
}

void TestRecordTable::setRowCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("signal");
    QTest::newRow("more") << 6 << 6 << u"insert 4 5"_s;
    QTest::newRow("fewer") << 3 << 3 << u"remove 3 3"_s;
    QTest::newRow("same") << 4 << 4 << QString();
    QTest::newRow("one") << 1 << 2 << u"remove 2 3"_s;
    QTest::newRow("zero") << 0 << 2 << u"remove 2 3"_s;
    QTest::newRow("negative") << -5 << 2 << u"remove 2 3"_s;
}

void TestRecordTable::setRowCount()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    QFETCH(QString, signal);
    RecordTable table;
    table.assign({Cells(u"h"_s), Cells(u"a"_s), Cells(u"b"_s), Cells(u"c"_s)});
    QSignalSpy inserted(&table, &TextTable::rowsInserted);
    QSignalSpy removed(&table, &TextTable::rowsRemoved);
    table.setRowCount(count);
    QCOMPARE(table.rowCount(), expected);
    for (int r = 0; r < expected; ++r)
        QCOMPARE(table.row(r),
                 r < 4 ? Cells(QStringList{u"h"_s, u"a"_s, u"b"_s, u"c"_s}[r]) : QStringList(18));
    QString seen;
    for (const QVariantList& args : Take(inserted))
        seen += u"insert %1 %2"_s.arg(args[0].toInt()).arg(args[1].toInt());
    for (const QVariantList& args : Take(removed))
        seen += u"remove %1 %2"_s.arg(args[0].toInt()).arg(args[1].toInt());
    QCOMPARE(seen, signal);
}

// "Alle Daten löschen": header row and one empty new-record row remain.
void TestRecordTable::clearRecords()
{
    RecordTable table;
    table.assign({Cells(u"h"_s), Cells(u"a"_s), Cells(u"b"_s), Cells(u"c"_s)});
    QSignalSpy reset(&table, &TextTable::resetDone);
    table.clearRecords();
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.row(0), Cells(u"h"_s));
    QCOMPARE(table.row(1), QStringList(ColumnCount));
    QCOMPARE(reset.count(), 1);
}

void TestRecordTable::assign()
{
    RecordTable table;
    table.assign({});
    QCOMPARE(Rows(table), (QList<QStringList>{QStringList(18), QStringList(18)}));
    table.assign({{u"nur"_s}});
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.cell(0, 0), u"nur"_s);
    QCOMPARE(table.cell(0, 1), QString());
}

void TestRecordTable::measureColumn_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("width");
    // Each character measures 3 pixels here.
    QTest::newRow("header widest") << QStringList{u"123456789012345"_s, u"abc"_s, QString()} << 15 << 60;
    QTest::newRow("record widest") << QStringList{u"Kopf"_s, u"viel länger"_s, u"x"_s} << 5 << 38;
    QTest::newRow("all empty") << QStringList{QString(), QString()} << 15 << 15;
    QTest::newRow("blanks count") << QStringList{QString(), u"   "_s} << 0 << 9;
}

void TestRecordTable::measureColumn()
{
    QFETCH(QStringList, texts);
    QFETCH(int, margin);
    QFETCH(int, width);
    RecordTable table;
    table.setRowCount(static_cast<int>(texts.size()));
    for (int r = 0; r < texts.size(); ++r)
        table.setCell(r, 4, texts[r]);
    QStringList measured;
    const int result = tolvanix::test::MeasureColumnWidth(table, 4, margin, [&](const QString& text) {
        measured.append(text);
        return static_cast<int>(text.size()) * 3;
    });
    QCOMPARE(result, width);
    QVERIFY(!measured.contains(QString()));
}

QTEST_GUILESS_MAIN(TestRecordTable)
#include "tst_recordtable.moc"
