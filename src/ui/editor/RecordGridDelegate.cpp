#include "RecordGridDelegate.h"

#include "EditorColumns.h"

#include <QAbstractItemView>
#include <QPainter>

namespace tolvanix::ui::editor {

namespace {

constexpr int WrappedTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// Columns 9 to 16 keep 2 pixels free at either side of their text.
QRect WrappedTextArea(const QRect& cell)
{
    return cell.adjusted(2, 0, -2, 0);
}

} // namespace

void RecordGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The current cell always counts as selected; it keeps the normal text colour.
    const bool current = view && view->currentIndex() == index;
    const bool selected = current || option.state.testFlag(QStyle::State_Selected);
    const QRect& cell = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();

    painter->save();
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->fillRect(cell, selected ? SelectionColour() : QColor(Qt::white));
    painter->setPen(option.palette.color(selected && !current ? QPalette::HighlightedText : QPalette::Text));
    if (IsCentredColumn(index.column())) {
        painter->drawText(WrappedTextArea(cell), WrappedTextFlags, text);
    } else {
        // The grid writes its texts 2 pixels in; selected cells 1 pixel higher.
        painter->drawText(cell.adjusted(2, selected ? 1 : 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    if (current && option.state.testFlag(QStyle::State_HasFocus) && view) {
        QStyleOptionFocusRect focus;
        focus.initFrom(view);
        focus.rect = cell;
        focus.backgroundColor = SelectionColour();
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
    }
    painter->restore();
}

void RecordGridDelegate::paintHeaderCell(QPainter* painter, const QRect& cell, int column,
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
    painter->drawText(IsCentredColumn(column) ? WrappedTextArea(inner) : inner, WrappedTextFlags, text);
    painter->setPen(gridLine);
    painter->drawLine(inner.topRight() + QPoint(1, 0), inner.bottomRight() + QPoint(1, 1));
    painter->drawLine(inner.bottomLeft() + QPoint(0, 1), inner.bottomRight() + QPoint(1, 1));
    painter->restore();
}

} // namespace tolvanix::ui::editor
