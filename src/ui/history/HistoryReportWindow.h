// The window "Verlaufsbericht" (object name TFormVerlaufBericht): the
// one-page reports of the athletes chosen in "Verlauf", one below the other
// on screen as they will be printed, with the printer choice in front of it.
// The printer choice prints the reports this window shows.
#pragma once

#include "drawing/HistoryReport.h"
#include "ui/report/PageView.h"

#include <QList>

namespace tolvanix::ui {

class HistoryReportWindow : public ReportPagesWindow
{
    Q_OBJECT

public:
    explicit HistoryReportWindow(QWidget* parent = nullptr);
    ~HistoryReportWindow() override;

    // Shows `reports`, one page each, replacing those shown before, and
    // brings the window up.
    void showReports(QList<HistoryReport> reports);
    // The reports shown; none before the first.
    const QList<HistoryReport>& reports() const { return m_reports; }
    // The first page as drawn on screen; null before the first report.
    QWidget* page() const { return pages().value(0); }

private:
    QList<HistoryReport> m_reports;
};

} // namespace tolvanix::ui
