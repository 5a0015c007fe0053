// The axes of the charts: whatever the values, the ticks lie on whole
// numbers, so the labels (no decimals) say where they stand and none repeats;
// the axis ends on a tick.
#include "drawing/ChartParts.h"

#include <QChart>
#include <QValueAxis>
#include <QtTest>
#include <cmath>

using namespace tolvanix::ui;

class TestChartParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axisTicksOnWholeNumbers_data();
    void axisTicksOnWholeNumbers();
};

void TestChartParts::axisTicksOnWholeNumbers_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("step");

    // Velocity of one interval: half a year either side gave ticks at 11,5 and 12,5 labelled "12" and "13".
    QTest::newRow("one velocity") << QList<double>{12.35} << 0.5 << 11.0 << 13.0 << 1.0;
    QTest::newRow("ages over two years") << QList<double>{10.17, 12.55} << 0.25 << 9.0 << 13.0 << 1.0;
    QTest::newRow("ages over ten years") << QList<double>{8.1, 17.9} << 0.5 << 6.0 << 20.0 << 2.0;
    QTest::newRow("heights") << QList<double>{73.2, 174.6} << 5.0 << 60.0 << 180.0 << 20.0;
    QTest::newRow("from zero") << QList<double>{0.0, 9.87} << 1.0 << 0.0 << 12.0 << 2.0;
    QTest::newRow("percent") << QList<double>{79.07, 98.55} << 1.0 << 75.0 << 100.0 << 5.0;
    QTest::newRow("nothing") << QList<double>{} << 1.0 << 0.0 << 2.0 << 1.0;
}

void TestChartParts::axisTicksOnWholeNumbers()
{
    QFETCH(QList<double>, values);
    QFETCH(double, margin);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, step);

    ChartRange range;
    for (const double v : values)
        range.add(v);
    QChart chart;
    const QValueAxis* axis = AddAxis(chart, Qt::AlignBottom, QStringLiteral("Alter"), range, margin);

    QCOMPARE(axis->min(), low);
    QCOMPARE(axis->max(), high);
    QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(axis->tickAnchor(), 0.0);
    QCOMPARE(axis->tickInterval(), step);
    QCOMPARE(axis->labelFormat(), QStringLiteral("%.0f"));
}

QTEST_MAIN(TestChartParts)
#include "tst_chartparts.moc"
