#include "drawing/HistoryCharts.h"

#include "data/monitoring/AthleteHistory.h"
#include "data/monitoring/HistoryTexts.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

const QColor kStanding(21, 131, 70);  // the program's green
const QColor kSitting(40, 90, 170);   // blue
const QColor kAdult(120, 120, 120);   // grey
const QColor kMirwald(189, 15, 31);   // the program's red
const QColor kMoore(233, 140, 0);     // orange
constexpr double kPhvError = 0.5;     // years either side of an age at PHV
constexpr double kAgeMargin = 0.25;   // years
constexpr double kHeightMargin = 2;   // cm
constexpr double kVelocityMargin = 1; // cm per year
constexpr int kLabelRow = 14;         // pixels between the names of markers

QList<QPointF> Points(const data::Athlete& athlete, double engine::MeasurementInput::*measure)
{
    QList<QPointF> points;
    for (const data::HistoryAssessment& a : athlete.assessments)
        points.append(QPointF(a.result.AgeYears, a.input.*measure));
    return points;
}

// Both axes of the growth chart span as many centimetres, on one tick step,
// so that a slope means the same growth on either; each holds its values.
void EqualSpans(AxisRange& height, AxisRange& sitting, const ChartRange& sittingValues)
{
    const double step = std::max(height.step, sitting.step);
    const auto down = [step](double v) { return std::floor(v / step) * step; };
    const auto up = [step](double v) { return std::ceil(v / step) * step; };
    const double span = std::max(up(height.high) - down(height.low), up(sitting.high) - down(sitting.low));
    const double heightLow = down(height.low);
    // The sitting heights in the middle of theirs.
    const double centre =
        sittingValues.empty ? (sitting.low + sitting.high) / 2 : (sittingValues.low + sittingValues.high) / 2;
    const double sittingLow =
        std::max(std::min(down(centre - span / 2), down(sitting.low)), up(sitting.high) - span);
    height = {heightLow, heightLow + span, step};
    sitting = {sittingLow, sittingLow + span, step};
}

QAbstractSeries* MakeSeries(const GrowthSeries& s)
{
    if (s.look == GrowthSeries::Look::Squares) {
        auto* scatter = new QScatterSeries;
        scatter->setName(s.name);
        scatter->setColor(s.colour);
        scatter->setBorderColor(s.colour);
        scatter->setMarkerSize(7);
        scatter->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        scatter->replace(s.points);
        return scatter;
    }
    QLineSeries* line = Line(s.name, s.colour, Qt::SolidLine, s.look == GrowthSeries::Look::LineWithPoints);
    line->replace(s.points);
    return line;
}

// The marker's band and line over the whole height of `y`, named at the top
// in the `row`-th line of names.
void AddAgeMarker(QChart& chart, QValueAxis* x, QValueAxis* y, const AgeMarker& marker, int row)
{
    if (marker.band > 0) {
        auto* upper = new QLineSeries;
        upper->append(marker.age - marker.band, y->max());
        upper->append(marker.age + marker.band, y->max());
        auto* lower = new QLineSeries;
        lower->append(marker.age - marker.band, y->min());
        lower->append(marker.age + marker.band, y->min());
        auto* band = new QAreaSeries(upper, lower);
        // An area series does not own its edges.
        upper->setParent(band);
        lower->setParent(band);
        band->setName(marker.name + u" ± "_s + data::DecimalText(marker.band, 1) + u" Jahre"_s);
        QColor fill = marker.colour;
        fill.setAlpha(45);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        Attach(chart, band, x, y);
        HideFromLegend(chart, band);
    }
    QLineSeries* line = Line(marker.name, marker.colour, Qt::DashLine);
    line->append(marker.age, y->min());
    line->append(marker.age, y->max());
    Attach(chart, line, x, y);
    HideFromLegend(chart, line);
    AddLabel(chart, line, QPointF(marker.age, y->max()), marker.name, marker.colour,
             Qt::AlignLeft | Qt::AlignTop, QPointF(3, 2 + row * kLabelRow));
}

} // namespace

HistoryCharts::HistoryCharts(const data::Athlete& athlete)
{
    growthSeries = {
        {HistorySeries::StandingHeight, kStanding, GrowthSeries::Axis::Height,
         GrowthSeries::Look::LineWithPoints, Points(athlete, &engine::MeasurementInput::StandingHeight)},
        {HistorySeries::SittingHeight, kSitting, GrowthSeries::Axis::Sitting,
         GrowthSeries::Look::LineWithPoints, Points(athlete, &engine::MeasurementInput::SittingHeight)},
        {HistorySeries::AdultHeight, kAdult, GrowthSeries::Axis::Height, GrowthSeries::Look::Squares, {}},
    };
    for (const data::HistoryAssessment& a : athlete.assessments) {
        growthSeries[2].points.append(QPointF(a.result.AgeYears, a.result.AdultHeight));
        if (!a.growth)
            continue;
        heightVelocity.append(QPointF(a.growth->middleAgeYears, a.growth->velocities.StandingHeight));
        legVelocity.append(QPointF(a.growth->middleAgeYears, a.growth->velocities.LegLength));
    }
    const data::HistoryAssessment& latest = athlete.latest();
    ageMarkers = {
        {HistorySeries::MirwaldPhv, kMirwald, latest.result.AgeAtPhv, kPhvError},
        {HistorySeries::MoorePhv, kMoore, latest.moore.AgeAtPhv, kPhvError},
    };
}

HistoryChartAxes HistoryCharts::axes() const
{
    ChartRange ages;
    ChartRange heights;
    ChartRange sitting;
    for (const GrowthSeries& s : growthSeries) {
        for (const QPointF& p : s.points) {
            ages.add(p.x());
            (s.axis == GrowthSeries::Axis::Height ? heights : sitting).add(p.y());
        }
    }
    for (const AgeMarker& m : ageMarkers) {
        ages.add(m.age - m.band);
        ages.add(m.age + m.band);
    }
    ChartRange speeds;
    speeds.add(0);
    speeds.add(engine::FastGrowthFrom);
    for (const QList<QPointF>* velocities : {&heightVelocity, &legVelocity}) {
        for (const QPointF& p : *velocities) {
            ages.add(p.x());
            speeds.add(p.y());
        }
    }
    HistoryChartAxes axes;
    axes.age = FitAxis(ages, kAgeMargin);
    axes.height = FitAxis(heights, kHeightMargin);
    axes.sitting = FitAxis(sitting, kHeightMargin);
    EqualSpans(axes.height, axes.sitting, sitting);
    axes.velocity = FitAxis(speeds, kVelocityMargin);
    return axes;
}

std::unique_ptr<QChart> HistoryCharts::growthChart() const
{
    const HistoryChartAxes range = axes();
    std::unique_ptr<QChart> chart = NewChart(u"Körperhöhe, Alter bei PHV ± 0,5 Jahre"_s);
    QValueAxis* x = AddAxis(*chart, Qt::AlignBottom, u"Alter [Jahre]"_s, range.age);
    QValueAxis* y = AddAxis(*chart, Qt::AlignLeft, u"Körperhöhe [cm]"_s, range.height);
    QValueAxis* sitting = AddAxis(*chart, Qt::AlignRight, u"Sitzhöhe [cm]"_s, range.sitting);
    sitting->setLabelsColor(kSitting);
    sitting->setTitleBrush(kSitting);
    // The markers first, so that the measurements are drawn over them.
    for (qsizetype i = 0; i < ageMarkers.size(); ++i)
        AddAgeMarker(*chart, x, y, ageMarkers[i], static_cast<int>(i));
    for (const GrowthSeries& s : growthSeries)
        Attach(*chart, MakeSeries(s), x, s.axis == GrowthSeries::Axis::Height ? y : sitting);
    return chart;
}

std::unique_ptr<QChart> HistoryCharts::velocityChart() const
{
    const HistoryChartAxes range = axes();
    std::unique_ptr<QChart> chart =
        NewChart(heightVelocity.isEmpty()
                     ? u"Wachstumsgeschwindigkeit (keine Messungen im Abstand von mindestens 90 Tagen)"_s
                     : u"Wachstumsgeschwindigkeit"_s);
    QValueAxis* x = AddAxis(*chart, Qt::AlignBottom, u"Alter (Mitte des Messabstands) [Jahre]"_s, range.age);
    QValueAxis* y = AddAxis(*chart, Qt::AlignLeft, u"[cm/Jahr]"_s, range.velocity);
    for (const auto& [limit, name, colour] :
         {std::tuple{engine::ModerateGrowthFrom, HistorySeries::ModerateLine, kMoore},
          std::tuple{engine::FastGrowthFrom, HistorySeries::FastLine, kMirwald}}) {
        QLineSeries* line = Line(name, colour, Qt::DashLine);
        line->append(x->min(), limit);
        line->append(x->max(), limit);
        Attach(*chart, line, x, y);
        HideFromLegend(*chart, line);
        AddLabel(*chart, line, QPointF(x->max(), limit), name, colour, Qt::AlignRight | Qt::AlignBottom,
                 QPointF(-4, -1));
    }
    QLineSeries* height = Line(HistorySeries::HeightVelocity, kStanding, Qt::SolidLine, true);
    height->replace(heightVelocity);
    QLineSeries* leg = Line(HistorySeries::LegLengthVelocity, kSitting, Qt::SolidLine, true);
    leg->replace(legVelocity);
    Attach(*chart, height, x, y);
    Attach(*chart, leg, x, y);
    return chart;
}

} // namespace tolvanix::ui
