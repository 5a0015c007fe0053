// The record grid's screen layout: display header texts, column widths and
// colours. The runs of blanks in the headers push the unit onto a line of its
// own when the header row wraps its texts.
#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace tolvanix::ui::editor {

inline constexpr int GridColumnCount = 18;

// Columns 9 to 16 (the measurements and results) are centred and wrapped.
constexpr bool IsCentredColumn(int column)
{
    return column >= 9 && column <= 16;
}

inline constexpr int HeaderRowHeight = 80;
inline constexpr int InitialHeaderRowHeight = 24;
inline constexpr int RowHeight = 24;
inline constexpr int InitialColumnWidth = 64;

// The widths the display layout sets.
inline constexpr std::array<int, GridColumnCount> DisplayColumnWidths = {
    85, 60, 70, 110, 100, 70, 80, 90, 100, 60, 60, 50, 50, 90, 45, 45, 60, 110};

struct ColumnWidth
{
    int column;
    int width;
};

// "Bildschirm anpassen": these widths, in this order.
inline constexpr std::array<ColumnWidth, 10> FitColumnWidths = {{
    {9, 70},
    {10, 70},
    {11, 70},
    {12, 70},
    {13, 110},
    {14, 60},
    {15, 60},
    {16, 70},
    {5, 90},
    {1, 70},
}};

struct AutoSizeColumn
{
    int column;
    int margin;
};

// Sized to their widest text (header row included) whenever the header row paints.
inline constexpr std::array<AutoSizeColumn, 8> AutoSizeColumns = {{
    {0, 5},
    {1, 15},
    {2, 5},
    {3, 5},
    {4, 5},
    {6, 5},
    {7, 5},
    {17, 5},
}};

QString DisplayHeaderText(int column);

inline QColor HeaderRowColour()
{
    return QColor(230, 242, 202);
}
inline QColor SelectionColour()
{
    return QColor(233, 189, 0);
}
inline QColor WindowGreen()
{
    return QColor(21, 131, 70);
}
inline QColor InitialWindowGreen()
{
    return QColor(0, 128, 0);
}

} // namespace tolvanix::ui::editor
