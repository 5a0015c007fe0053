// The painting of the import grid's cells (SGImportDrawCell): the cell colour,
// the selection in yellow, the header row bold on its own colour, columns 9 to
// 16 centred and wrapped.
#pragma once

#include <QStyledItemDelegate>

namespace tolvanix::ui::batch {

class ImportGridDelegate : public QStyledItemDelegate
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

} // namespace tolvanix::ui::batch
