// The painting of the record grid's cells (SGbearbeitenDrawCell): the
// selection in yellow, columns 9 to 16 centred and wrapped, the header row
// bold on its own colour with the display headers centred and wrapped.
#pragma once

#include <QStyledItemDelegate>

namespace tolvanix::ui::editor {

class RecordGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // One cell of the header row; `gridLine` is the colour of the grid lines.
    static void paintHeaderCell(QPainter* painter, const QRect& cell, int column, const QString& text,
                                const QFont& gridFont, const QColor& gridLine);
};

} // namespace tolvanix::ui::editor
