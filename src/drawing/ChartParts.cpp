#include "drawing/ChartParts.h"

#include "drawing/Style.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

std::unique_ptr<QChart> NewChart(const QString& title)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->setTitleFont(ArialFont(12, true));
    chart->legend()->setFont(ArialFont(10));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    return chart;
}

double WholeTickStep(double span)
{
    constexpr int kMostIntervals = 8;
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0})
        if (span / step <= kMostIntervals)
            return step;
    return std::ceil(span / kMostIntervals / 1000) * 1000;
}

AxisRange FitAxis(ChartRange range, double margin)
{
    if (range.empty) {
        range.low = 0;
        range.high = 1;
    }
    const double below = range.low == 0 ? 0 : margin;
    const double step = WholeTickStep(std::ceil(range.high + margin) - std::floor(range.low - below));
    return {std::floor((range.low - below) / step) * step, std::ceil((range.high + margin) / step) * step,
            step};
}

QValueAxis* AddAxis(QChart& chart, Qt::Alignment alignment, const QString& title, const AxisRange& range)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(ArialFont(10));
    axis->setLabelsFont(ArialFont(10));
    axis->setRange(range.low, range.high);
    // Ticks on whole numbers only: the labels have no decimals, and a tick at
    // 11,5 would read "12".
    axis->setLabelFormat(u"%.0f"_s);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(range.step);
    chart.addAxis(axis, alignment);
    return axis;
}

QValueAxis* AddAxis(QChart& chart, Qt::Alignment alignment, const QString& title, ChartRange range,
                    double margin)
{
    return AddAxis(chart, alignment, title, FitAxis(range, margin));
}

void HideFromLegend(QChart& chart, QAbstractSeries* series)
{
    for (QLegendMarker* marker : chart.legend()->markers(series))
        marker->setVisible(false);
}

void AddLabel(QChart& chart, QAbstractSeries* series, QPointF at, const QString& text, const QColor& colour,
              Qt::Alignment placement, QPointF offset, int pixelSize)
{
    // On a light ground, so that a line across it does not hide it.
    auto* label = new QGraphicsRectItem(&chart);
    label->setPen(Qt::NoPen);
    label->setBrush(QColor(255, 255, 255, 190));
    label->setZValue(10); // over the series
    auto* words = new QGraphicsSimpleTextItem(text, label);
    words->setFont(ArialFont(pixelSize, true));
    words->setBrush(colour);
    label->setRect(words->boundingRect().adjusted(-1, 0, 1, 0));
    const auto place = [&chart, label, series, at, placement, offset](const QRectF& area) {
        const QSizeF size = label->rect().size();
        QPointF corner = chart.mapToPosition(at, series) + offset;
        if (placement & Qt::AlignRight)
            corner.rx() -= size.width();
        else if (placement & Qt::AlignHCenter)
            corner.rx() -= size.width() / 2;
        if (placement & Qt::AlignBottom)
            corner.ry() -= size.height();
        else if (placement & Qt::AlignVCenter)
            corner.ry() -= size.height() / 2;
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
        label->setPos(corner);
    };
    QObject::connect(&chart, &QChart::plotAreaChanged, &chart, place);
    place(chart.plotArea());
}

void Attach(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y)
{
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QLineSeries* Line(const QString& name, const QColor& colour, Qt::PenStyle style, bool points)
{
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour, 2, style);
    series->setPen(pen);
    series->setPointsVisible(points);
    return series;
}

void PaintChart(QPainter* painter, std::unique_ptr<QChart> chart, const QRectF& box)
{
    QGraphicsScene scene;
    QChart* item = chart.release(); // the scene owns it from here
    scene.addItem(item);
    item->setGeometry(QRectF(QPointF(0, 0), box.size()));
    item->layout()->activate();
    scene.setSceneRect(item->geometry());
    scene.render(painter, box, scene.sceneRect());
}

} // namespace tolvanix::ui
