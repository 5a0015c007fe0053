#include "ui/history/HistoryReportWindow.h"

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

HistoryReportWindow::HistoryReportWindow(QWidget* parent)
    : ReportPagesWindow(u"TFormVerlaufBericht"_s, u"Verlaufsbericht"_s,
                        QSize(HistoryReport::Width, HistoryReport::Height), parent)
{}

HistoryReportWindow::~HistoryReportWindow() = default;

void HistoryReportWindow::showReport(HistoryReport report)
{
    m_report = std::move(report);
    showPages(QSize(HistoryReport::Width, HistoryReport::Height), 1,
              [this](QPainter* painter, int) { m_report->paint(painter); });
}

} // namespace tolvanix::ui
