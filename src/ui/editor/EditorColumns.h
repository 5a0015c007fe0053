// The record grid's screen layout: display header texts, column widths and
// the way its cells are painted. The runs of blanks in the headers push the
// unit onto a line of its own when the header row wraps its texts.
#pragma once

#include "drawing/GridColours.h"
#include "ui/common/GridDelegate.h"

#include <QString>
#include <array>

namespace tolvanix::ui::editor {

inline constexpr int InitialHeaderRowHeight = 24;
// The grid's design font size, which the design widths below suit.
inline constexpr int GridFontPixelSize = 12;
inline constexpr int InitialColumnWidth = 64;

// The widths the display layout sets.
inline constexpr std::array<int, grid::ColumnCount> DisplayColumnWidths = {
    85, 60, 70, 110, 100, 70, 80, 90, 100, 60, 60, 50, 50, 90, 45, 45, 60, 110};

// "Bildschirm anpassen": these widths, in this order.
inline constexpr std::array<grid::ColumnWidth, 10> FitColumnWidths = {{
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

// The background of a record whose file line holds more than the grid shows.
inline QColor LossyRecordColour()
{
    return QColor(255, 214, 214);
}

// White cells, those of a lossy record light red; the current cell keeps the
// normal text colour also when the grid has lost the focus; every header
// text centred, in the whole cell.
inline GridPainting RecordGridPainting()
{
    return {QColor(Qt::white), GridPainting::CurrentCellText::Plain, 0, Qt::AlignHCenter,
            LossyRecordColour()};
}

} // namespace tolvanix::ui::editor
