#include "ImportGridDelegate.h"

#include "ImportColumns.h"

#include <QAbstractItemView>
#include <QPainter>

namespace tolvanix::ui::batch {

namespace {

constexpr int WrappedFlags = Qt::AlignTop | Qt::TextWordWrap;

// Wrapped texts keep 2 pixels free at either side of the cell.
QRect Narrowed(const QRect& cell)
{
    return cell.adjusted(2, 0, -2, 0);
}

} // namespace

void ImportGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool current = view && view->currentIndex() == index;
    const bool selected = current || option.state.testFlag(QStyle::State_Selected);
    // The current cell of the focused grid keeps the normal text colour; the
    // other selected cells are written in the highlight's text colour.
    const bool focused = current && option.state.testFlag(QStyle::State_HasFocus);
    const QRect& cell = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();

    painter->save();
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->fillRect(cell, selected ? SelectionColour() : CellColour());
    painter->setPen(option.palette.color(selected && !focused ? QPalette::HighlightedText : QPalette::Text));
    if (IsCentredColumn(index.column())) {
        painter->drawText(Narrowed(cell), Qt::AlignHCenter | WrappedFlags, text);
    } else {
        // The grid writes its texts 2 pixels in; a selected cell's 1 pixel higher.
        painter->drawText(cell.adjusted(2, selected ? 1 : 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    if (focused && view) {
        QStyleOptionFocusRect focus;
        focus.initFrom(view);
        focus.rect = cell;
        focus.backgroundColor = SelectionColour();
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
    }
    painter->restore();
}

void ImportGridDelegate::paintHeaderCell(QPainter* painter, const QRect& cell, int column,
                                         const QString& text, const QFont& gridFont, const QColor& gridLine)
{
    // The last pixel column and row belong to the grid lines, as in the cell rows.
    const QRect inner = cell.adjusted(0, 0, -1, -1);
    QFont bold = gridFont;
    bold.setBold(true);

    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(inner, HeaderRowColour());
    painter->setFont(bold);
    painter->setPen(QColor(Qt::black));
    // Columns 9 to 16 are narrowed twice: once as a header cell, once as a centred column.
    if (IsCentredColumn(column))
        painter->drawText(Narrowed(Narrowed(inner)), Qt::AlignHCenter | WrappedFlags, text);
    else
        painter->drawText(Narrowed(inner), Qt::AlignLeft | WrappedFlags, text);
    painter->setPen(gridLine);
    painter->drawLine(inner.topRight() + QPoint(1, 0), inner.bottomRight() + QPoint(1, 1));
    painter->drawLine(inner.bottomLeft() + QPoint(0, 1), inner.bottomRight() + QPoint(1, 1));
    painter->restore();
}

} // namespace tolvanix::ui::batch
