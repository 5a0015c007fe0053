// The editor grid's parts without the window: the item model over the record
// table and the cache of the widest texts per column.
#include "ColumnMeasure.h"
#include "data/records/RecordTable.h"
#include "ui/common/TextGridModel.h"
#include "ui/editor/ColumnWidthCache.h"
#include "ui/editor/TextWidthMemo.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace tolvanix;
using ui::TextGridModel;
using ui::editor::ColumnWidthCache;

namespace {

QStringList Row(const QString& prefix)
{
    QStringList cells;
    for (int c = 0; c < 18; ++c)
        cells.append(prefix + QString::number(c));
    return cells;
}

void Fill(data::RecordTable& table, int records)
{
    QList<QStringList> rows{Row(QStringLiteral("H"))};
    for (int r = 1; r <= records; ++r)
        rows.append(Row(QStringLiteral("r%1c").arg(r)));
    rows.append(QStringList());
    table.assign(rows);
}

// A measure without fonts: every character is 7 pixels wide, a blank 3.
int FakeWidth(const QString& text)
{
    int width = 0;
    for (QChar c : text)
        width += c == u' ' ? 3 : 7;
    return width;
}

bool ModelShowsTable(const TextGridModel& model, const data::RecordTable& table)
{
    if (model.rowCount() != table.rowCount() || model.columnCount() != 18)
        return false;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < 18; ++c) {
            if (model.index(r, c).data().toString() != table.cell(r, c))
                return false;
        }
    }
    for (int c = 0; c < 18; ++c) {
        if (model.headerData(c, Qt::Horizontal).toString() != table.cell(0, c))
            return false;
    }
    return true;
}

const QList<int> TrackedColumns = {0, 1, 2, 3, 4, 6, 7, 17};

} // namespace

class TestRecordGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void model_followsTable_data();
    void model_followsTable();
    void model_flags();
    void widthCache_matchesFullMeasure();
    void widthCache_measuresAllRowsOnlyAfterResetOrNewFont();
    void textWidthMemo_findsWhatWasStored();
};

void TestRecordGrid::model_followsTable_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QList<int>>("arguments");

    QTest::newRow("cell of a record") << "setCell 2 3"
                                      << "dataChanged" << QList<int>{2, 3, 2, 3};
    QTest::newRow("cell of the header row") << "setCell 0 5"
                                            << "headerDataChanged" << QList<int>{5, 5};
    QTest::newRow("whole row") << "setRow 3"
                               << "dataChanged" << QList<int>{3, 0, 3, 17};
    QTest::newRow("header row") << "setRow 0"
                                << "headerDataChanged" << QList<int>{0, 17};
    QTest::newRow("appended row") << "appendRow"
                                  << "rowsInserted" << QList<int>{6, 6};
    QTest::newRow("deleted row") << "deleteRow 2"
                                 << "rowsRemoved" << QList<int>{2, 2};
    QTest::newRow("all records") << "clearRecords"
                                 << "modelReset" << QList<int>{};
    QTest::newRow("new content") << "assign"
                                 << "modelReset" << QList<int>{};
    QTest::newRow("more rows") << "setRowCount 9"
                               << "rowsInserted" << QList<int>{6, 8};
    QTest::newRow("fewer rows") << "setRowCount 3"
                                << "rowsRemoved" << QList<int>{3, 5};
    // A run announced past the last row is cut to the rows there are.
    QTest::newRow("rows changed past the end") << "notifyRowsChanged 3 99"
                                               << "dataChanged" << QList<int>{3, 0, 5, 17};
}

void TestRecordGrid::model_followsTable()
{
    QFETCH(QString, operation);
    QFETCH(QString, signal);
    QFETCH(QList<int>, arguments);

    data::RecordTable table;
    Fill(table, 4); // header, 4 records, new-record row
    TextGridModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(ModelShowsTable(model, table));

    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headerChanged(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    const QStringList words = operation.split(u' ');
    const int a = words.size() > 1 ? words[1].toInt() : 0;
    const int b = words.size() > 2 ? words[2].toInt() : 0;
    if (words[0] == QLatin1String("setCell"))
        table.setCell(a, b, QStringLiteral("neu"));
    else if (words[0] == QLatin1String("setRow"))
        table.setRow(a, Row(QStringLiteral("x")));
    else if (words[0] == QLatin1String("appendRow"))
        table.appendRow();
    else if (words[0] == QLatin1String("deleteRow"))
        table.deleteRow(a);
    else if (words[0] == QLatin1String("clearRecords"))
        table.clearRecords();
    else if (words[0] == QLatin1String("assign"))
        table.assign({Row(QStringLiteral("A")), Row(QStringLiteral("B")), QStringList()});
    else if (words[0] == QLatin1String("setRowCount"))
        table.setRowCount(a);
    else if (words[0] == QLatin1String("notifyRowsChanged"))
        table.notifyRowsChanged(a, b);

    QVERIFY(ModelShowsTable(model, table));
    if (signal == QLatin1String("dataChanged")) {
        QCOMPARE(dataChanged.size(), 1);
        const auto topLeft = dataChanged[0][0].value<QModelIndex>();
        const auto bottomRight = dataChanged[0][1].value<QModelIndex>();
        QCOMPARE((QList<int>{topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column()}),
                 arguments);
    } else if (signal == QLatin1String("headerDataChanged")) {
        QCOMPARE(headerChanged.size(), 1);
        QCOMPARE(headerChanged[0][0].value<Qt::Orientation>(), Qt::Horizontal);
        QCOMPARE((QList<int>{headerChanged[0][1].toInt(), headerChanged[0][2].toInt()}), arguments);
    } else if (signal == QLatin1String("rowsInserted")) {
        QCOMPARE(inserted.size(), 1);
        QCOMPARE((QList<int>{inserted[0][1].toInt(), inserted[0][2].toInt()}), arguments);
    } else if (signal == QLatin1String("rowsRemoved")) {
        QCOMPARE(removed.size(), 1);
        QCOMPARE((QList<int>{removed[0][1].toInt(), removed[0][2].toInt()}), arguments);
    } else {
        QCOMPARE(reset.size(), 1);
    }
}

void TestRecordGrid::model_flags()
{
    data::RecordTable table;
    Fill(table, 2);
    TextGridModel model(table);
    // The header row is shown by the header; its cells can be neither selected nor made current.
    QCOMPARE(model.flags(model.index(0, 3)), Qt::NoItemFlags);
    for (int row : {1, 3}) {
        const Qt::ItemFlags flags = model.flags(model.index(row, 12));
        QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
        QVERIFY(flags.testFlag(Qt::ItemIsEnabled));
        QVERIFY(!flags.testFlag(Qt::ItemIsEditable));
    }
}

void TestRecordGrid::widthCache_matchesFullMeasure()
{
    data::RecordTable table;
    Fill(table, 20);
    ColumnWidthCache cache(table, TrackedColumns, FakeWidth);

    const QStringList texts = {QString(),
                               QStringLiteral(" "),
                               QStringLiteral("A"),
                               QStringLiteral("D/C"),
                               QStringLiteral("männlich"),
                               QStringLiteral("van Dijk"),
                               QStringLiteral("durchschnittlich entwickelt"),
                               QStringLiteral("ein sehr langer Text mit vielen Wörtern darin")};
    QRandomGenerator random(20240301);
    auto text = [&] { return texts[random.bounded(int(texts.size()))]; };
    for (int step = 0; step < 2000; ++step) {
        const int rows = table.rowCount();
        switch (random.bounded(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            table.setCell(random.bounded(rows), TrackedColumns[random.bounded(int(TrackedColumns.size()))],
                          text());
            break;
        case 4: {
            QStringList cells;
            for (int c = 0; c < 18; ++c)
                cells.append(text());
            table.setRow(random.bounded(rows), cells);
            break;
        }
        case 5:
        case 6:
            table.appendRow();
            break;
        case 7:
        case 8:
            table.deleteRow(1 + random.bounded(rows - 1));
            break;
        case 9:
            if (random.bounded(20) == 0)
                table.clearRecords();
            else
                table.setCell(0, TrackedColumns[random.bounded(int(TrackedColumns.size()))], text());
            break;
        }
        for (int column : TrackedColumns) {
            const int expected = test::MeasureColumnWidth(table, column, 0, FakeWidth);
            if (cache.widestText(column) != expected)
                QFAIL(qPrintable(QStringLiteral("step %1, column %2: %3 instead of %4")
                                     .arg(step)
                                     .arg(column)
                                     .arg(cache.widestText(column))
                                     .arg(expected)));
        }
    }
    QCOMPARE(cache.widestText(5), 0); // not kept
}

void TestRecordGrid::widthCache_measuresAllRowsOnlyAfterResetOrNewFont()
{
    data::RecordTable table;
    Fill(table, 1000);
    int measured = 0;
    ColumnWidthCache cache(table, TrackedColumns, [&](const QString& text) {
        ++measured;
        return FakeWidth(text);
    });
    QSignalSpy changed(&cache, &ColumnWidthCache::changed);

    // Nothing is measured before somebody asks, and then everything once.
    QCOMPARE(measured, 0);
    QCOMPARE(cache.widestText(3), FakeWidth(QStringLiteral("r1000c3")));
    QCOMPARE(cache.fullMeasureCount(), 1);
    const int firstRound = measured;
    QVERIFY(firstRound > 0);

    // Single changes measure only what changed.
    table.setCell(500, 3, QStringLiteral("ein viel längerer Name"));
    QCOMPARE(cache.widestText(3), FakeWidth(QStringLiteral("ein viel längerer Name")));
    QCOMPARE(changed.size(), 1);
    table.setCell(500, 3, QStringLiteral("kurz"));
    QCOMPARE(cache.widestText(3), FakeWidth(QStringLiteral("r1000c3")));
    QCOMPARE(changed.size(), 2);
    table.setCell(7, 5, QStringLiteral("Spalte ohne Größenanpassung"));
    table.appendRow();
    table.deleteRow(700);
    QCOMPARE(changed.size(), 2);
    QVERIFY(measured < firstRound + 10);
    QCOMPARE(cache.fullMeasureCount(), 1);

    // A reload or a new font: all rows again, once, when next asked.
    table.assign({Row(QStringLiteral("H")), Row(QStringLiteral("nur")), QStringList()});
    cache.setTextWidth([](const QString& text) { return 2 * FakeWidth(text); });
    QCOMPARE(cache.fullMeasureCount(), 1);
    QCOMPARE(cache.widestText(3), 2 * FakeWidth(QStringLiteral("nur3")));
    QCOMPARE(cache.widestText(17), 2 * FakeWidth(QStringLiteral("nur17")));
    QCOMPARE(cache.fullMeasureCount(), 2);
}

void TestRecordGrid::textWidthMemo_findsWhatWasStored()
{
    ui::editor::TextWidthMemo memo;
    auto key = [](int i) { return QStringLiteral("Text %1 ä").arg(i).toStdString(); };
    using ui::editor::TextWidthMemo;
    QCOMPARE(memo.find("leer", TextWidthMemo::Hash("leer")), -1);
    // Enough texts to grow the table several times; widths 0 included.
    for (int i = 0; i < 20000; ++i)
        memo.insert(key(i), TextWidthMemo::Hash(key(i)), i % 700);
    QCOMPARE(memo.size(), size_t(20000));
    for (int i = 0; i < 20000; ++i) {
        if (memo.find(key(i), TextWidthMemo::Hash(key(i))) != i % 700)
            QFAIL(qPrintable(QStringLiteral("text %1").arg(i)));
    }
    // Same hash, other text: not found.
    QCOMPARE(memo.find("Text 1 a", TextWidthMemo::Hash(key(1))), -1);
    QCOMPARE(memo.find(key(20000), TextWidthMemo::Hash(key(20000))), -1);
    memo.clear();
    QCOMPARE(memo.size(), size_t(0));
    QCOMPARE(memo.find(key(5), TextWidthMemo::Hash(key(5))), -1);
}

QTEST_MAIN(TestRecordGrid)
#include "tst_recordgrid.moc"
