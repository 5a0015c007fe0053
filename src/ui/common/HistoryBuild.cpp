#include "ui/common/HistoryBuild.h"

#include "data/TaskProgress.h"
#include "data/TextTable.h"
#include "ui/common/BackgroundWork.h"

namespace tolvanix::ui {

std::optional<data::RecordHistory>
BuildHistoryShowingProgress(QWidget* parent, const data::TextTable& table,
                            const std::function<void(const data::RecordHistory&)>& then)
{
    std::optional<data::RecordHistory> history;
    const auto build = [&] {
        history = data::BuildRecordHistory(table);
        if (then)
            then(*history);
    };
    // Below this the grouping takes well under half a second.
    constexpr int kQuickRows = 50000;
    if (table.rowCount() < kQuickRows) {
        build();
        return history;
    }
    if (!BackgroundWork::run(parent, QStringLiteral("Die Sportler werden zusammengestellt …"),
                             [&](data::TaskProgress&) { build(); })) {
        BackgroundWork::dispose(std::move(history));
        return std::nullopt;
    }
    return history;
}

} // namespace tolvanix::ui
