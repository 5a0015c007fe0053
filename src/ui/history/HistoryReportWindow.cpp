#include "ui/history/HistoryReportWindow.h"

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

HistoryReportWindow::HistoryReportWindow(QWidget* parent)
    : ReportPagesWindow(u"TFormVerlaufBericht"_s, u"Verlaufsbericht"_s,
                        QSize(HistoryReport::Width, HistoryReport::Height), parent)
{}

HistoryReportWindow::~HistoryReportWindow() = default;

void HistoryReportWindow::showReports(QList<HistoryReport> reports)
{
    m_reports = std::move(reports);
    showPages(QSize(HistoryReport::Width, HistoryReport::Height), static_cast<int>(m_reports.size()),
              [this](QPainter* painter, int page) { m_reports[page].paint(painter); });
}

} // namespace tolvanix::ui
