#include "data/GridHelpers.h"

#include <algorithm>

namespace tolvanix::data {

int MeasureColumnWidth(const TextTable& table, int column, int margin,
                       const std::function<int(const QString& text)>& textWidth)
{
    int width = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (!table.isCellEmpty(r, column))
            width = std::max(width, textWidth(table.cell(r, column)));
    }
    return width + margin;
}

} // namespace tolvanix::data
