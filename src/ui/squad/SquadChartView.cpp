#include "ui/squad/SquadChartView.h"

#include "drawing/SquadChart.h"

#include <QChart>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace tolvanix::ui {

SquadChartView::SquadChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
}

void SquadChartView::showMembers(const QList<const data::SquadMember*>& members)
{
    m_members = members;
    QChart* old = chart();
    setChart(MakeSquadChart(members).release());
    delete old; // the view does not delete the chart it had
}

void SquadChartView::ring(const data::SquadMember* member)
{
    RingSquadMember(*chart(), member);
}

const data::SquadMember* SquadChartView::memberAt(QPoint position) const
{
    return SquadMemberAt(*chart(), m_members, chart()->mapFromScene(mapToScene(position)));
}

// The tip of the dot under the pointer, in place of the chart's own tips
// (it has none, and would hide this one).
bool SquadChartView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QChartView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const data::SquadMember* member = memberAt(help->pos())) {
        QToolTip::showText(help->globalPos(), SquadChartTip(*member), viewport());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void SquadChartView::mousePressEvent(QMouseEvent* event)
{
    QChartView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const data::SquadMember* member = memberAt(event->position().toPoint()))
        Q_EMIT memberClicked(member);
}

} // namespace tolvanix::ui
