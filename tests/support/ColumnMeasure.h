// The plain reference the editor's column widths are compared with: every
// row measured again.
#pragma once

#include "data/text/TextTable.h"

#include <algorithm>
#include <functional>

namespace tolvanix::test {

// The widest text of `column` over every row, the header row included, plus
// `margin`. Empty cells measure 0 and are not passed to `textWidth`.
inline int MeasureColumnWidth(const data::TextTable& table, int column, int margin,
                              const std::function<int(const QString& text)>& textWidth)
{
    int width = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (!table.isCellEmpty(r, column))
            width = std::max(width, textWidth(table.cell(r, column)));
    }
    return width + margin;
}

} // namespace tolvanix::test
