#include "ui/squad/SquadChartView.h"

#include "drawing/SquadChart.h"

#include <QChart>
#include <QMouseEvent>
#include <QToolTip>

namespace tolvanix::ui {

SquadChartView::SquadChartView(QWidget* parent) : QChartView(parent)
{
    setMouseTracking(true);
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

void SquadChartView::mouseMoveEvent(QMouseEvent* event)
{
    QChartView::mouseMoveEvent(event);
    const data::SquadMember* member = memberAt(event->position().toPoint());
    if (member)
        QToolTip::showText(event->globalPosition().toPoint(), SquadChartTip(*member), this);
    else
        QToolTip::hideText();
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
