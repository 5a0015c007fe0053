#include "ui/squad/SquadReportWindow.h"

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

SquadReportWindow::SquadReportWindow(QWidget* parent)
    : ReportPagesWindow(u"TFormKaderBericht"_s, u"Kaderbericht"_s, SquadReport::LandscapeSize, parent)
{}

SquadReportWindow::~SquadReportWindow() = default;

void SquadReportWindow::showReport(SquadReport report)
{
    m_report = std::move(report);
    showPages(m_report->pageSize(), m_report->pageCount(),
              [this](QPainter* painter, int page) { m_report->paintPage(painter, page); });
}

} // namespace tolvanix::ui
