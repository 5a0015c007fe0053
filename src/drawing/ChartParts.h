// The parts the program's Qt Charts charts are built from, so that the
// history's charts and the squad overview's scatter look alike: fonts, German
// number texts, axes with a margin around the values, lines.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <memory>

class QAbstractSeries;
class QChart;
class QPainter;
class QRectF;
class QLineSeries;
class QValueAxis;

namespace tolvanix::ui {

// The values an axis has to show.
struct ChartRange
{
    double low = 0;
    double high = 0;
    bool empty = true;

    void add(double value)
    {
        low = empty ? value : std::min(low, value);
        high = empty ? value : std::max(high, value);
        empty = false;
    }
};

// Title and legend in Arial, numbers with the decimal comma, legend below.
std::unique_ptr<QChart> NewChart(const QString& title);

// The step between ticks on whole numbers over `span`: 1, 2, 5, 10, 20, 25,
// 50 … so that there are at most eight intervals.
double WholeTickStep(double span);

// Where an axis runs: from `low` to `high` with a tick every `step`.
struct AxisRange
{
    double low = 0;
    double high = 1;
    double step = 1;
    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// The range (0 .. 1 when empty) widened by `margin` on both sides, except
// below a range that starts at zero, rounded out to the tick step.
AxisRange FitAxis(ChartRange range, double margin);

// An axis over `range`; ticks and labels on whole numbers only.
QValueAxis* AddAxis(QChart& chart, Qt::Alignment alignment, const QString& title, const AxisRange& range);
// The same over FitAxis(range, margin).
QValueAxis* AddAxis(QChart& chart, Qt::Alignment alignment, const QString& title, ChartRange range,
                    double margin);

// A text on the chart at the point `at` (in the values of `series`'s axes),
// kept there whenever the chart is laid out anew. `placement` says which
// corner or edge of the text lies at the point (Qt::AlignRight |
// Qt::AlignBottom: the text ends just above and left of it); `offset` moves
// it by pixels. The text, bold Arial of `pixelSize`, stays inside the plot area.
void AddLabel(QChart& chart, QAbstractSeries* series, QPointF at, const QString& text, const QColor& colour,
              Qt::Alignment placement, QPointF offset = {}, int pixelSize = 10);

// A series the chart names where it is drawn, not in the legend.
void HideFromLegend(QChart& chart, QAbstractSeries* series);

// The series added to the chart and attached to both axes.
void Attach(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y);

// The chart drawn into `box` on a painter (a printed page), not on screen.
void PaintChart(QPainter* painter, std::unique_ptr<QChart> chart, const QRectF& box);

// A line two pixels wide.
QLineSeries* Line(const QString& name, const QColor& colour, Qt::PenStyle style = Qt::SolidLine,
                  bool points = false);

} // namespace tolvanix::ui
