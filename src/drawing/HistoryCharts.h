// The two charts of an athlete's history, built with Qt Charts for the
// window and for the printed report alike:
//   1. growth: standing height (left axis) and sitting height (right axis,
//      the same centimetres per pixel, so that the slopes compare) over age,
//      the predicted adult height of each assessment, and the latest age at
//      PHV of both methods as vertical markers with their ± 0,5-year bands,
//      each named at its line;
//   2. velocity: height and leg-length velocity over the middle age of each
//      interval, with the lines at 3,5 and 7,2 cm per year named "mäßig" and
//      "schnell" at the line.
// Both share one age axis; each axis fits the values it shows, with a margin.
// The legends name the measured series only, so that they stay short.
//
// What the growth chart shows is a list of series and markers
// (HistoryCharts::growthSeries, ageMarkers): another curve or another
// vertical marker is one more entry, and the axes take it in.
// Axis numbers use the decimal comma whatever the machine's locale.
#pragma once

#include "drawing/ChartParts.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class QChart;

namespace tolvanix::data {
struct Athlete;
}

namespace tolvanix::ui {

// Series titles, also for tests that look the series up.
namespace HistorySeries {
inline const QString StandingHeight = QStringLiteral("stehend");
inline const QString SittingHeight = QStringLiteral("sitzend");
inline const QString AdultHeight = QStringLiteral("Erw.-Höhe");
inline const QString MirwaldPhv = QStringLiteral("PHV Mirwald");
inline const QString MoorePhv = QStringLiteral("PHV Moore");
inline const QString HeightVelocity = QStringLiteral("Körperhöhe");
inline const QString LegLengthVelocity = QStringLiteral("Beinlänge");
inline const QString ModerateLine = QStringLiteral("mäßig");
inline const QString FastLine = QStringLiteral("schnell");
} // namespace HistorySeries

// A series of the growth chart.
struct GrowthSeries
{
    enum class Axis
    {
        Height,  // the left axis: standing height, adult height
        Sitting, // the right axis
    };
    enum class Look
    {
        LineWithPoints,
        Line,
        Squares, // points alone
    };
    QString name; // in the legend
    QColor colour;
    Axis axis = Axis::Height;
    Look look = Look::LineWithPoints;
    QList<QPointF> points; // age in years, centimetres
};

// A vertical line at an age over the growth chart's whole height, named at
// its top, with a band of ± `band` years when that is more than 0.
struct AgeMarker
{
    QString name;
    QColor colour;
    double age = 0;
    double band = 0;
};

// The axes of both charts; those of the growth chart's right axis span as
// many centimetres as its left one.
struct HistoryChartAxes
{
    AxisRange age;
    AxisRange height;
    AxisRange sitting;
    AxisRange velocity;
};

class HistoryCharts
{
public:
    // What the charts show of the athlete.
    explicit HistoryCharts(const data::Athlete& athlete);

    QList<GrowthSeries> growthSeries;
    QList<AgeMarker> ageMarkers;
    QList<QPointF> heightVelocity; // middle age, cm per year
    QList<QPointF> legVelocity;

    HistoryChartAxes axes() const;
    std::unique_ptr<QChart> growthChart() const;
    std::unique_ptr<QChart> velocityChart() const;
};

} // namespace tolvanix::ui
