#include "ui/common/GridDelegate.h"

#include "drawing/GridColours.h"
#include "ui/common/TextGridModel.h"

#include <QAbstractItemView>
#include <QPainter>

namespace tolvanix::ui {

namespace {

constexpr int WrappedFlags = Qt::AlignTop | Qt::TextWordWrap;

// Columns 9 to 16 keep 2 pixels free at either side of their text.
QRect Narrowed(const QRect& area, int pixels = 2)
{
    return area.adjusted(pixels, 0, -pixels, 0);
}

} // namespace

GridDelegate::GridDelegate(const GridPainting& painting, QObject* parent)
    : QStyledItemDelegate(parent), m_painting(painting)
{}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The current cell always counts as selected.
    const bool current = view && view->currentIndex() == index;
    const bool selected = current || option.state.testFlag(QStyle::State_Selected);
    const bool focused = current && option.state.testFlag(QStyle::State_HasFocus);
    const bool plainText =
        m_painting.currentCellText == GridPainting::CurrentCellText::Plain ? current : focused;
    const QRect& cell = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool marked =
        m_painting.markedCellColour.isValid() && index.data(TextGridModel::MarkedRole).toBool();

    painter->save();
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->fillRect(cell, selected ? grid::SelectionColour()
                            : marked ? m_painting.markedCellColour
                                     : m_painting.cellColour);
    painter->setPen(
        option.palette.color(selected && !plainText ? QPalette::HighlightedText : QPalette::Text));
    if (grid::IsCentredColumn(index.column())) {
        painter->drawText(Narrowed(cell), Qt::AlignHCenter | WrappedFlags, text);
    } else {
        // The grid writes its texts 2 pixels in; selected cells 1 pixel higher.
        painter->drawText(cell.adjusted(2, selected ? 1 : 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    if (focused && view) {
        QStyleOptionFocusRect focus;
        focus.initFrom(view);
        focus.rect = cell;
        focus.backgroundColor = grid::SelectionColour();
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
    }
    painter->restore();
}

void GridDelegate::paintHeaderCell(QPainter* painter, const QRect& cell, int column, const QString& text,
                                   const QFont& gridFont, const QColor& gridLine) const
{
    // The last pixel column and row belong to the grid lines, as in the cell rows.
    const QRect inner = cell.adjusted(0, 0, -1, -1);
    const QRect textArea = Narrowed(inner, m_painting.headerMargin);
    QFont bold = gridFont;
    bold.setBold(true);

    painter->save();
    painter->setClipRect(cell);
    painter->fillRect(inner, grid::HeaderRowColour());
    painter->setFont(bold);
    painter->setPen(QColor(Qt::black));
    if (grid::IsCentredColumn(column))
        painter->drawText(Narrowed(textArea), Qt::AlignHCenter | WrappedFlags, text);
    else
        painter->drawText(textArea, m_painting.headerAlignment | WrappedFlags, text);
    painter->setPen(gridLine);
    painter->drawLine(inner.topRight() + QPoint(1, 0), inner.bottomRight() + QPoint(1, 1));
    painter->drawLine(inner.bottomLeft() + QPoint(0, 1), inner.bottomRight() + QPoint(1, 1));
    painter->restore();
}

} // namespace tolvanix::ui
