// The athletes of the record table for the windows that show them ("Verlauf",
// "Kaderübersicht"): a large table is grouped off the GUI thread behind the
// progress dialog of BackgroundWork.
#pragma once

#include "data/AthleteHistory.h"

#include <functional>
#include <optional>

class QWidget;

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

// Nothing when the user cancelled. `then` is the window's own work on the
// athletes; it runs right after the grouping, on the same thread.
std::optional<data::RecordHistory>
BuildHistoryShowingProgress(QWidget* parent, const data::TextTable& table,
                            const std::function<void(const data::RecordHistory&)>& then = {});

} // namespace tolvanix::ui
