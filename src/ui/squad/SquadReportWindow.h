// The window "Kaderbericht" (object name TFormKaderBericht): the printed
// pages of the squads shown in "Kaderübersicht", on screen one below the
// other as they will be printed, with the printer choice in front of them.
// The printer choice prints the pages this window shows.
#pragma once

#include "drawing/SquadReport.h"
#include "ui/report/PageView.h"

#include <optional>

namespace tolvanix::ui {

class SquadReportWindow : public ReportPagesWindow
{
    Q_OBJECT

public:
    explicit SquadReportWindow(QWidget* parent = nullptr);
    ~SquadReportWindow() override;

    // Shows `report`, replacing the pages shown before, and brings the window up.
    void showReport(SquadReport report);
    // The report shown; null before the first.
    const SquadReport* report() const { return m_report ? &*m_report : nullptr; }

private:
    std::optional<SquadReport> m_report;
};

} // namespace tolvanix::ui
