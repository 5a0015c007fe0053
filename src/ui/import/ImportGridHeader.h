// The import grid's fixed header row: the record grid's header (row 0 of the
// table, a fixed height, on top of the scrolling rows) painted the import
// grid's way.
#pragma once

#include "editor/RecordGridHeader.h"

namespace tolvanix::ui::batch {

class ImportGridHeader : public editor::RecordGridHeader
{
    Q_OBJECT

public:
    using RecordGridHeader::RecordGridHeader;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace tolvanix::ui::batch
