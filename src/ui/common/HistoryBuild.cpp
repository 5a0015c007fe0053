#include "ui/common/HistoryBuild.h"

#include "data/TaskProgress.h"
#include "data/TextTable.h"
#include "ui/common/BackgroundWork.h"

namespace tolvanix::ui {

std::optional<data::RecordHistory> BuildHistoryShowingProgress(QWidget* parent, const data::TextTable& table)
{
    // Below this the grouping takes well under half a second.
    constexpr int kQuickRows = 50000;
    if (table.rowCount() < kQuickRows)
        return data::BuildRecordHistory(table);
    std::optional<data::RecordHistory> history;
    if (!BackgroundWork::run(parent, QStringLiteral("Die Sportler werden zusammengestellt …"),
                             [&](data::TaskProgress&) { history = data::BuildRecordHistory(table); }))
        return std::nullopt;
    return history;
}

} // namespace tolvanix::ui
