#include "ui/import/ImportGridView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tolvanix::ui::import {

void ImportGridView::keyboardSearch(const QString& search)
{
    Q_UNUSED(search);
}

void ImportGridView::setMarkedCells(const QSet<QPoint>& cells)
{
    m_marked = cells;
    viewport()->update();
}

void ImportGridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_marked.isEmpty() || !model())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    for (const QPoint& cell : m_marked) {
        const QRect rect = visualRect(model()->index(cell.y(), cell.x()));
        if (rect.isValid())
            painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

bool ImportGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_toolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? m_toolTip(index.row()) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

} // namespace tolvanix::ui::import
