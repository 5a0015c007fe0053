#include "ui/common/GridHeaderRow.h"

#include "ui/common/GridDelegate.h"

#include <QPainter>
#include <QStyleOption>

namespace tolvanix::ui {

GridHeaderRow::GridHeaderRow(const GridDelegate& cells, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_cells(cells)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setMinimumHeight(0);
}

void GridHeaderRow::setRowHeight(int height)
{
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    updateGeometry();
    // The table view lays out its header and viewport again on this signal.
    Q_EMIT geometriesChanged();
}

QSize GridHeaderRow::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), m_rowHeight);
}

void GridHeaderRow::paintEvent(QPaintEvent* event)
{
    if (m_beforePaint)
        m_beforePaint();
    QHeaderView::paintEvent(event);
}

void GridHeaderRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOption option;
    option.initFrom(this);
    const QColor gridLine = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    // The header row is drawn in the grid's font; the table view is the parent.
    const QFont gridFont = parentWidget() ? parentWidget()->font() : font();
    m_cells.paintHeaderCell(painter, rect, logicalIndex, text, gridFont, gridLine);
}

} // namespace tolvanix::ui
