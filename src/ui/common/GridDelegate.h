// The painting of a string grid's cells and header row. Both grids fill the
// selected cells in yellow and write their texts 2 pixels in (a selected
// cell's 1 pixel higher), columns 9 to 16 centred and wrapped, and the header
// row bold on its own colour; what they do differently is a GridPainting.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tolvanix::ui {

struct GridPainting
{
    enum class CurrentCellText
    {
        Plain,             // the current cell keeps the normal text colour
        PlainWhileFocused, // ... only while the grid has the focus
    };

    // The background of the cells that are not selected.
    QColor cellColour;
    // Selected cells write their text in the highlight's text colour; when the current cell does not.
    CurrentCellText currentCellText;
    // Header texts keep this many pixels free at either side, those of columns 9 to 16 two more.
    int headerMargin;
    // Header texts outside columns 9 to 16 are aligned so; those of 9 to 16 are centred.
    Qt::AlignmentFlag headerAlignment;
    // The background of the cells of marked rows (TextGridModel::MarkedRole)
    // that are not selected; none: such rows look like the others.
    QColor markedCellColour = QColor();
};

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(const GridPainting& painting, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // One cell of the header row; `gridLine` is the colour of the grid lines.
    void paintHeaderCell(QPainter* painter, const QRect& cell, int column, const QString& text,
                         const QFont& gridFont, const QColor& gridLine) const;

private:
    GridPainting m_painting;
};

} // namespace tolvanix::ui
