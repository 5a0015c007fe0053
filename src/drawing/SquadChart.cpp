#include "drawing/SquadChart.h"

#include "data/monitoring/HistoryTexts.h"
#include "data/records/AssessmentInput.h"
#include "drawing/ChartParts.h"

#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QSet>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

// Each band's markers. Markers that would cover one another almost
// exactly (within a 200th of the axes) are drawn once: a file of 100,000
// athletes stays quick to show and print, and looks the same.
QList<QList<QPointF>> MarkerPoints(const QList<const data::SquadMember*>& members, const QValueAxis& x,
                                   const QValueAxis& y)
{
    constexpr double kCells = 200;
    const double cellX = std::max(x.max() - x.min(), 1e-9) / kCells;
    const double cellY = std::max(y.max() - y.min(), 1e-9) / kCells;
    QList<QList<QPointF>> points(engine::BioBandCount);
    QList<QSet<qint64>> taken(engine::BioBandCount);
    for (const data::SquadMember* member : members) {
        const engine::AssessmentResult& r = member->latest.result;
        const auto column = static_cast<qint64>((r.AgeYears - x.min()) / cellX);
        const auto row = static_cast<qint64>((r.PercentOfAdultHeight - y.min()) / cellY);
        const int band = static_cast<int>(member->latest.band);
        const qint64 cell = column * (1 << 20) + row;
        if (taken[band].contains(cell))
            continue;
        taken[band].insert(cell);
        points[band].append(QPointF(r.AgeYears, r.PercentOfAdultHeight));
    }
    return points;
}

const QString kRingName = QStringLiteral("Auswahl");

} // namespace

QString BandLineName(double percent)
{
    return data::DecimalText(percent, 0) + u" %"_s;
}

QColor BandColour(engine::BioBand band)
{
    switch (band) {
    case engine::BioBand::Prepubertal:
        return {40, 90, 170}; // blue
    case engine::BioBand::EarlyPubertal:
        return {21, 131, 70}; // the program's green
    case engine::BioBand::MidPubertal:
        return {233, 140, 0}; // orange
    case engine::BioBand::LatePubertal:
        return {189, 15, 31}; // the program's red
    }
    return Qt::black;
}

std::unique_ptr<QChart> MakeSquadChart(const QList<const data::SquadMember*>& members, bool numbered)
{
    std::unique_ptr<QChart> chart = NewChart(u"Prozent der geschätzten Erwachsenenhöhe nach Alter"_s);
    std::array<QScatterSeries*, engine::BioBandCount> bands{};
    for (const engine::BioBand band : engine::AllBioBands) {
        auto* series = new QScatterSeries;
        series->setName(data::EngineText(engine::BioBandText(band)));
        series->setColor(BandColour(band));
        series->setBorderColor(BandColour(band));
        series->setMarkerSize(8);
        bands[static_cast<std::size_t>(band)] = series;
    }
    ChartRange ages;
    ChartRange percents;
    for (const double limit : engine::BioBandFrom)
        percents.add(limit);
    for (const data::SquadMember* member : members) {
        ages.add(member->latest.result.AgeYears);
        percents.add(member->latest.result.PercentOfAdultHeight);
    }
    QValueAxis* x = AddAxis(*chart, Qt::AlignBottom, u"Alter bei der letzten Messung [Jahre]"_s, ages, 0.5);
    QValueAxis* y = AddAxis(*chart, Qt::AlignLeft, u"Erwachsenenhöhe [%]"_s, percents, 1);
    const QList<QList<QPointF>> points = MarkerPoints(members, *x, *y);
    const QColor lineColour(120, 120, 120);
    for (const double limit : engine::BioBandFrom) {
        QLineSeries* line = Line(BandLineName(limit), lineColour, Qt::DashLine);
        line->setPen(QPen(lineColour, 1, Qt::DashLine));
        line->append(x->min(), limit);
        line->append(x->max(), limit);
        Attach(*chart, line, x, y);
        HideFromLegend(*chart, line);
        AddLabel(*chart, line, QPointF(x->min(), limit), BandLineName(limit), lineColour,
                 Qt::AlignLeft | Qt::AlignBottom, QPointF(3, -1));
    }
    for (const engine::BioBand band : engine::AllBioBands) {
        QScatterSeries* series = bands[static_cast<std::size_t>(band)];
        series->replace(points[static_cast<int>(band)]); // at once: fast for many points
        Attach(*chart, series, x, y);
    }
    auto* ring = new QScatterSeries;
    ring->setName(kRingName);
    ring->setMarkerSize(18);
    ring->setColor(Qt::transparent);
    ring->setPen(QPen(Qt::black, 2));
    Attach(*chart, ring, x, y);
    HideFromLegend(*chart, ring);
    if (numbered && members.size() <= MostNumberedAthletes) {
        for (qsizetype i = 0; i < members.size(); ++i) {
            const engine::AssessmentResult& r = members[i]->latest.result;
            AddLabel(*chart, ring, QPointF(r.AgeYears, r.PercentOfAdultHeight), QString::number(i + 1),
                     Qt::black, Qt::AlignLeft | Qt::AlignBottom, QPointF(3, -2), 8);
        }
    }
    return chart;
}

void RingSquadMember(QChart& chart, const data::SquadMember* member)
{
    for (QAbstractSeries* series : chart.series()) {
        if (series->name() != kRingName)
            continue;
        auto* ring = static_cast<QScatterSeries*>(series);
        ring->clear();
        if (member)
            ring->append(member->latest.result.AgeYears, member->latest.result.PercentOfAdultHeight);
    }
}

QString SquadChartTip(const data::SquadMember& member)
{
    const engine::AssessmentResult& r = member.latest.result;
    return member.displayName() + u" – "_s + data::DecimalText(r.AgeYears, 2) + u" Jahre, "_s +
           data::DecimalText(r.PercentOfAdultHeight, 2) + u" % der Erwachsenenhöhe, "_s +
           data::EngineText(engine::BioBandText(member.latest.band));
}

const data::SquadMember* SquadMemberAt(QChart& chart, const QList<const data::SquadMember*>& members,
                                       QPointF position, double radius)
{
    const QList<QAbstractSeries*> series = chart.series();
    if (series.isEmpty() || !chart.plotArea().adjusted(-radius, -radius, radius, radius).contains(position))
        return nullptr;
    // Pixels per year and per percent, from two points of the plot.
    const QPointF origin = chart.mapToPosition(QPointF(0, 0), series[0]);
    const QPointF unit = chart.mapToPosition(QPointF(1, 1), series[0]) - origin;
    const QPointF value = chart.mapToValue(position, series[0]);
    const data::SquadMember* nearest = nullptr;
    double best = radius * radius;
    for (const data::SquadMember* member : members) {
        const engine::AssessmentResult& r = member->latest.result;
        const double dx = (r.AgeYears - value.x()) * unit.x();
        const double dy = (r.PercentOfAdultHeight - value.y()) * unit.y();
        const double distance = dx * dx + dy * dy;
        if (distance <= best) {
            best = distance;
            nearest = member;
        }
    }
    return nearest;
}

} // namespace tolvanix::ui
