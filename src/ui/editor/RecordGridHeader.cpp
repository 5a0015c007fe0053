#include "RecordGridHeader.h"

#include "RecordGridDelegate.h"

#include <QPainter>
#include <QStyleOption>

namespace tolvanix::ui::editor {

RecordGridHeader::RecordGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setMinimumHeight(0);
}

void RecordGridHeader::setRowHeight(int height)
{
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    updateGeometry();
    // The table view lays out its header and viewport again on this signal.
    Q_EMIT geometriesChanged();
}

QSize RecordGridHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), m_rowHeight);
}

void RecordGridHeader::paintEvent(QPaintEvent* event)
{
    if (m_beforePaint)
        m_beforePaint();
    QHeaderView::paintEvent(event);
}

void RecordGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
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
    RecordGridDelegate::paintHeaderCell(painter, rect, logicalIndex, text, gridFont, gridLine);
}

} // namespace tolvanix::ui::editor
