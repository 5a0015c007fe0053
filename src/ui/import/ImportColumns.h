// The import grid's screen layout: row heights, column widths at creation and
// after "Bildschirm anpassen", and the colours of its cells.
#pragma once

#include <QColor>
#include <array>

namespace tolvanix::ui::batch {

inline constexpr int GridColumnCount = 18;

inline constexpr int HeaderRowHeight = 80;
inline constexpr int RowHeight = 24;

// Columns 9 to 16 (measurements and results) are centred and wrapped.
constexpr bool IsCentredColumn(int column)
{
    return column >= 9 && column <= 16;
}

inline constexpr std::array<int, GridColumnCount> CreationColumnWidths = {
    85, 60, 70, 110, 100, 70, 80, 90, 100, 60, 60, 55, 50, 90, 50, 50, 60, 110};

struct ColumnWidth
{
    int column;
    int width;
};

// "Bildschirm anpassen" sets these; the other columns keep their widths.
inline constexpr std::array<ColumnWidth, 12> FittedColumnWidths = {{
    {0, 85},
    {1, 70},
    {5, 90},
    {9, 70},
    {10, 70},
    {11, 70},
    {12, 70},
    {13, 110},
    {14, 60},
    {15, 65},
    {16, 70},
    {17, 140},
}};

inline QColor CellColour()
{
    return QColor(21, 131, 70);
}
inline QColor HeaderRowColour()
{
    return QColor(230, 242, 202);
}
inline QColor SelectionColour()
{
    return QColor(233, 189, 0);
}
inline QColor WindowColour()
{
    return QColor(0, 128, 0);
}

} // namespace tolvanix::ui::batch
