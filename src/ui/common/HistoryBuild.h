// The athletes of the record table for the windows that show them ("Verlauf",
// "Kaderübersicht"): a large table is grouped off the GUI thread behind the
// progress dialog of BackgroundWork.
#pragma once

#include "data/monitoring/AthleteHistory.h"

#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

// Nothing when the user cancelled or the build failed (the failure is
// reported to `parent`). `then` is the window's own work on the athletes; it
// runs right after the grouping, on the same thread.
std::optional<data::RecordHistory>
BuildHistoryShowingProgress(QWidget* parent, const data::TextTable& table,
                            const std::function<void(const data::RecordHistory&)>& then = {});

// Any change of the table makes a window's athletes stale; while the window is
// on show, `renew` runs once the current event is done (once for several
// changes). The window clears the mark when it has built anew; after a
// cancelled build the mark stays, and the next change renews again.
class TableFollower : public QObject
{
public:
    TableFollower(const data::TextTable& table, QWidget* window, std::function<void()> renew);

    bool stale() const { return m_stale; }
    void setStale(bool stale) { m_stale = stale; }

private:
    void changed();

    QWidget* m_window;
    std::function<void()> m_renew;
    bool m_stale = true;     // nothing built yet
    bool m_renewing = false; // `renew` is to run once the current event is done
};

} // namespace tolvanix::ui
