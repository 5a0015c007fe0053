// The measuring part of AutoSizeGridColumns, free of fonts and widgets: the
// caller passes the text width of the grid's current font.
#pragma once

#include "data/TextTable.h"

#include <functional>

namespace tolvanix::data {

// The widest text of `column` over every row, the header row included, plus
// `margin`. Empty cells measure 0 and are not passed to `textWidth`.
int MeasureColumnWidth(const TextTable& table, int column, int margin,
                       const std::function<int(const QString& text)>& textWidth);

} // namespace tolvanix::data
