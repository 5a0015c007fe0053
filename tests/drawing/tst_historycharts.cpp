// The history's charts: the axes of both charts for data sets of known
// shape, worked out by hand from the rules (each axis fits its values with a
// margin, rounded out to its tick step; the two height axes span equally;
// both charts share the age axis), and what the charts name where.
#include "data/monitoring/AthleteHistory.h"
#include "drawing/ChartParts.h"
#include "drawing/HistoryCharts.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QValueAxis>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::ui;
namespace data = tolvanix::data;

namespace {

// One assessment: age, standing, sitting and adult height; a velocity of
// standing height and leg length at the middle age when `middle` > 0.
struct Measured
{
    double age;
    double standing;
    double sitting;
    double adult;
    double middle = 0;
    double heightVelocity = 0;
    double legVelocity = 0;
};

data::Athlete MakeAthlete(const QList<Measured>& measured, double mirwald, double moore)
{
    data::Athlete athlete;
    for (const Measured& m : measured) {
        data::HistoryAssessment a;
        a.result.AgeYears = m.age;
        a.input.StandingHeight = m.standing;
        a.input.SittingHeight = m.sitting;
        a.result.AdultHeight = m.adult;
        if (m.middle > 0) {
            a.growth = data::GrowthSince{};
            a.growth->middleAgeYears = m.middle;
            a.growth->velocities.StandingHeight = m.heightVelocity;
            a.growth->velocities.LegLength = m.legVelocity;
        }
        athlete.assessments.append(a);
    }
    athlete.assessments.last().result.AgeAtPhv = mirwald;
    athlete.assessments.last().moore.AgeAtPhv = moore;
    return athlete;
}

// The chart laid out at a size, as the window or a page does.
void LayOut(QChart* chart, QGraphicsScene& scene, QSizeF size)
{
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    chart->layout()->activate();
}

QStringList LabelTexts(const QChart& chart)
{
    QStringList texts;
    for (const QGraphicsItem* item : chart.childItems()) {
        for (const QGraphicsItem* child : item->childItems()) {
            if (const auto* text = dynamic_cast<const QGraphicsSimpleTextItem*>(child))
                texts.append(text->text());
        }
    }
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(AxisRange)

class TestHistoryCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axes_data();
    void axes();
    void namesAtTheLines();
    void anotherSeriesAndMarker();
};

void TestHistoryCharts::axes_data()
{
    QTest::addColumn<QList<Measured>>("measured");
    QTest::addColumn<double>("mirwald");
    QTest::addColumn<double>("moore");
    QTest::addColumn<AxisRange>("age");
    QTest::addColumn<AxisRange>("height");
    QTest::addColumn<AxisRange>("sitting");
    QTest::addColumn<AxisRange>("velocity");

    // Ages 12 .. 14,6 with the PHV bands, ± 0,25: 11 .. 15. Heights 150 .. 183
    // ± 2 on steps of 5: 145 .. 185; the sitting heights' 40 cm around 77,75: 55 .. 95.
    QTest::newRow("a boy before his spurt") << QList<Measured>{{12.0, 150, 76, 182},
                                                               {12.5, 153, 77.5, 182.5, 12.25, 6.0, 3.0},
                                                               {13.0, 157, 79.5, 183, 12.75, 8.0, 4.5}}
                                            << 14.1 << 13.8 << AxisRange{11, 15, 1} << AxisRange{145, 185, 5}
                                            << AxisRange{55, 95, 5} << AxisRange{0, 10, 2};
    // The markers lie years before the assessments: the axis takes them in.
    QTest::newRow("a girl after her spurt")
        << QList<Measured>{{15.0, 168, 88, 171}, {16.0, 170, 89, 171.5, 15.5, 2.0, 0.5}} << 12.0 << 12.2
        << AxisRange{11, 17, 1} << AxisRange{166, 174, 1} << AxisRange{84, 92, 1} << AxisRange{0, 10, 2};
    // No velocity: the velocity axis still shows the line at 7,2 cm per year.
    QTest::newRow("one assessment") << QList<Measured>{{11.0, 140, 72, 175}} << 13.5 << 13.4
                                    << AxisRange{10, 15, 1} << AxisRange{135, 180, 5} << AxisRange{45, 90, 5}
                                    << AxisRange{0, 10, 2};
    // Sitting heights spread wider than the standing ones: both axes take the wider span.
    QTest::newRow("sitting heights wider apart")
        << QList<Measured>{{12.0, 160, 80, 162}, {12.5, 161, 86, 162}} << 13.0 << 13.2 << AxisRange{11, 14, 1}
        << AxisRange{158, 168, 2} << AxisRange{78, 88, 2} << AxisRange{0, 10, 2};
}

void TestHistoryCharts::axes()
{
    QFETCH(QList<Measured>, measured);
    QFETCH(double, mirwald);
    QFETCH(double, moore);
    QFETCH(AxisRange, age);
    QFETCH(AxisRange, height);
    QFETCH(AxisRange, sitting);
    QFETCH(AxisRange, velocity);

    const HistoryCharts charts(MakeAthlete(measured, mirwald, moore));
    const HistoryChartAxes axes = charts.axes();
    QCOMPARE(axes.age, age);
    QCOMPARE(axes.height, height);
    QCOMPARE(axes.sitting, sitting);
    QCOMPARE(axes.velocity, velocity);

    // The charts use them, both the same ages.
    const std::unique_ptr<QChart> growth = charts.growthChart();
    const std::unique_ptr<QChart> speed = charts.velocityChart();
    const auto range = [](const QChart& chart, Qt::Alignment side) {
        for (const QAbstractAxis* axis : chart.axes()) {
            if (axis->alignment() == side) {
                const auto* values = static_cast<const QValueAxis*>(axis);
                return AxisRange{values->min(), values->max(), values->tickInterval()};
            }
        }
        return AxisRange{};
    };
    QCOMPARE(range(*growth, Qt::AlignBottom), age);
    QCOMPARE(range(*speed, Qt::AlignBottom), age);
    QCOMPARE(range(*growth, Qt::AlignLeft), height);
    QCOMPARE(range(*growth, Qt::AlignRight), sitting);
    QCOMPARE(range(*speed, Qt::AlignLeft), velocity);
}

// The PHV markers and the velocity lines are named in the plot, inside it;
// the legends name the measured series alone.
void TestHistoryCharts::namesAtTheLines()
{
    const HistoryCharts charts(
        MakeAthlete({{12.0, 150, 76, 182}, {12.5, 153, 77.5, 182.5, 12.25, 6.0, 3.0}}, 14.1, 13.8));
    QGraphicsScene scene;
    QChart* growth = charts.growthChart().release();
    QChart* speed = charts.velocityChart().release();
    LayOut(growth, scene, QSizeF(350, 300));
    LayOut(speed, scene, QSizeF(350, 300));
    QCOMPARE(LabelTexts(*growth), (QStringList{u"PHV Mirwald"_s, u"PHV Moore"_s}));
    QCOMPARE(LabelTexts(*speed), (QStringList{u"mäßig"_s, u"schnell"_s}));
    for (const QChart* chart : {growth, speed}) {
        for (const QGraphicsItem* item : chart->childItems()) {
            if (!item->childItems().isEmpty() &&
                dynamic_cast<const QGraphicsSimpleTextItem*>(item->childItems().constFirst()))
                QVERIFY(chart->plotArea().contains(item->mapRectToParent(item->boundingRect())));
        }
    }
    const auto legend = [](const QChart* chart) {
        QStringList shown;
        for (const QLegendMarker* marker : chart->legend()->markers())
            if (marker->isVisible())
                shown.append(marker->label());
        return shown;
    };
    QCOMPARE(legend(growth), (QStringList{HistorySeries::StandingHeight, HistorySeries::SittingHeight,
                                          HistorySeries::AdultHeight}));
    QCOMPARE(legend(speed), (QStringList{HistorySeries::HeightVelocity, HistorySeries::LegLengthVelocity}));
}

// A curve and a marker more are entries of the lists; the axes take them in.
void TestHistoryCharts::anotherSeriesAndMarker()
{
    HistoryCharts charts(MakeAthlete({{12.0, 150, 76, 182}, {13.0, 157, 79.5, 183}}, 14.1, 13.8));
    charts.growthSeries.append({u"Kurve"_s,
                                Qt::black,
                                GrowthSeries::Axis::Height,
                                GrowthSeries::Look::Line,
                                {{10.0, 135.0}, {18.0, 184.0}}});
    charts.ageMarkers.append({u"PHV beobachtet"_s, Qt::black, 13.4, 0});
    const HistoryChartAxes axes = charts.axes();
    QCOMPARE(axes.age, (AxisRange{8, 20, 2}));
    QCOMPARE(axes.height, (AxisRange{130, 190, 10}));
    QGraphicsScene scene;
    QChart* growth = charts.growthChart().release();
    LayOut(growth, scene, QSizeF(350, 300));
    QCOMPARE(LabelTexts(*growth), (QStringList{u"PHV Mirwald"_s, u"PHV Moore"_s, u"PHV beobachtet"_s}));
}

QTEST_MAIN(TestHistoryCharts)
#include "tst_historycharts.moc"
