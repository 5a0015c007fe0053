// The import grid's screen layout: column widths at creation and after
// "Bildschirm anpassen", and the way its cells are painted.
#pragma once

#include "drawing/GridColours.h"
#include "ui/common/GridDelegate.h"

#include <array>

namespace tolvanix::ui::import {

inline constexpr std::array<int, grid::ColumnCount> CreationColumnWidths = {
    85, 60, 70, 110, 100, 70, 80, 90, 100, 60, 60, 55, 50, 90, 50, 50, 60, 110};

// "Bildschirm anpassen" sets these; the other columns keep their widths.
inline constexpr std::array<grid::ColumnWidth, 12> FittedColumnWidths = {{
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

// Cells in the window's green; the current cell keeps the normal text colour
// only while the grid has the focus; header texts 2 pixels in from either
// side (those of columns 9 to 16 another 2), left-aligned outside 9 to 16.
inline GridPainting ImportGridPainting()
{
    return {grid::WindowGreen(), GridPainting::CurrentCellText::PlainWhileFocused, 2, Qt::AlignLeft};
}

} // namespace tolvanix::ui::import
