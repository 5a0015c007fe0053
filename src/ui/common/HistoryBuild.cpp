#include "ui/common/HistoryBuild.h"

#include "data/text/TextTable.h"
#include "data/work/TaskProgress.h"
#include "ui/common/BackgroundWork.h"

#include <QTimer>
#include <QWidget>

namespace tolvanix::ui {

std::optional<data::RecordHistory>
BuildHistoryShowingProgress(QWidget* parent, const data::TextTable& table,
                            const std::function<void(const data::RecordHistory&)>& then)
{
    std::optional<data::RecordHistory> history;
    const auto build = [&](data::TaskProgress* progress) {
        history = data::BuildRecordHistory(table, progress);
        if (then && !(progress && progress->cancelled))
            then(*history);
    };
    // Below this the grouping takes well under half a second.
    constexpr int kQuickRows = 50000;
    if (table.rowCount() < kQuickRows) {
        if (!BackgroundWork::runHere(parent, [&] { build(nullptr); }))
            return std::nullopt;
        return history;
    }
    if (!BackgroundWork::run(parent, QStringLiteral("Die Sportler werden zusammengestellt …"),
                             [&](data::TaskProgress& progress) { build(&progress); })) {
        BackgroundWork::dispose(std::move(history));
        return std::nullopt;
    }
    return history;
}

TableFollower::TableFollower(const data::TextTable& table, QWidget* window, std::function<void()> renew)
    : QObject(window), m_window(window), m_renew(std::move(renew))
{
    const auto changed = [this] { this->changed(); };
    connect(&table, &data::TextTable::resetDone, this, changed);
    connect(&table, &data::TextTable::rowsInserted, this, changed);
    connect(&table, &data::TextTable::rowsRemoved, this, changed);
    connect(&table, &data::TextTable::cellChanged, this, changed);
    connect(&table, &data::TextTable::rowsChanged, this, changed);
}

void TableFollower::changed()
{
    m_stale = true;
    // Stale already does not mean a renewal is on its way: a cancelled build
    // leaves the mark set, and the next change must still be taken up.
    if (m_renewing || !m_window->isVisible())
        return;
    m_renewing = true;
    QTimer::singleShot(0, this, [this] {
        m_renewing = false;
        if (m_stale)
            m_renew();
    });
}

} // namespace tolvanix::ui
