// What the program's two string grids (the record grid of the database editor
// and the import grid) have in common on screen: 18 columns, the header row's
// and the cell rows' heights, the centred columns and the colours of the
// header row, the selection and the two windows around the grids. The printed
// reports' tables take the header row's colour too.
#pragma once

#include <QColor>

namespace tolvanix::ui::grid {

inline constexpr int ColumnCount = 18;

inline constexpr int HeaderRowHeight = 80;
inline constexpr int RowHeight = 24;

// Columns 9 to 16 (the measurements and results) are centred and wrapped.
constexpr bool IsCentredColumn(int column)
{
    return column >= 9 && column <= 16;
}

struct ColumnWidth
{
    int column;
    int width;
};

inline QColor HeaderRowColour()
{
    return QColor(230, 242, 202);
}
inline QColor SelectionColour()
{
    return QColor(233, 189, 0);
}
// The main window's green: the import grid's cells, the editor's frame once shown.
inline QColor WindowGreen()
{
    return QColor(21, 131, 70);
}
// Both grid windows' background as they are created.
inline QColor InitialWindowGreen()
{
    return QColor(0, 128, 0);
}

} // namespace tolvanix::ui::grid
