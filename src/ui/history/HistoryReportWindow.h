// The window "Verlaufsbericht" (object name TFormVerlaufBericht): the
// one-page report of the athlete shown in "Verlauf", on screen as it will be
// printed, with the printer choice in front of it. The printer choice prints
// the report this window shows.
#pragma once

#include "ui/history/HistoryReport.h"

#include <QWidget>
#include <optional>

class QScrollArea;

namespace tolvanix::ui {

class HistoryReportWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryReportWindow(QWidget* parent = nullptr);
    ~HistoryReportWindow() override;

    // Shows `report`, replacing the one shown before, and brings the window up.
    void showReport(HistoryReport report);
    // The report shown; null before the first.
    const HistoryReport* report() const { return m_report ? &*m_report : nullptr; }
    // The page as drawn on screen.
    QWidget* page() const { return m_page; }

private:
    std::optional<HistoryReport> m_report;
    QScrollArea* m_scroll;
    QWidget* m_page;
};

} // namespace tolvanix::ui
