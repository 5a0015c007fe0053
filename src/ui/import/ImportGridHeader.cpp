#include "ImportGridHeader.h"

#include "ImportGridDelegate.h"

#include <QPainter>
#include <QStyleOption>

namespace tolvanix::ui::batch {

void ImportGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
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
    ImportGridDelegate::paintHeaderCell(painter, rect, logicalIndex, text, gridFont, gridLine);
}

} // namespace tolvanix::ui::batch
