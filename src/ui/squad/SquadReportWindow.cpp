#include "ui/squad/SquadReportWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

namespace {

// One page at its size in report pixels, drawn by the report itself.
class ReportPage : public QWidget
{
public:
    ReportPage(const SquadReport& report, int page, QWidget* parent)
        : QWidget(parent), m_report(report), m_page(page)
    {
        setObjectName(u"ReportPage%1"_s.arg(page + 1));
        setFixedSize(report.pageSize());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_report.paintPage(&painter, m_page);
    }

private:
    const SquadReport& m_report;
    int m_page;
};

} // namespace

SquadReportWindow::SquadReportWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_scroll(new QScrollArea(this)), m_sheet(new QWidget),
      m_pageStack(new QVBoxLayout(m_sheet))
{
    setObjectName(u"TFormKaderBericht"_s);
    setWindowTitle(u"Kaderbericht"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_pageStack->setSpacing(12);
    m_scroll->setWidget(m_sheet); // the scroll area owns the pages from here
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    QSize size(SquadReport::LandscapeSize.width() + 60, SquadReport::LandscapeSize.height() + 30);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

SquadReportWindow::~SquadReportWindow() = default;

void SquadReportWindow::showReport(SquadReport report)
{
    // The old pages go before the report they draw.
    for (QWidget* page : pages())
        delete page;
    m_report = std::move(report);
    for (int page = 0; page < m_report->pageCount(); ++page)
        m_pageStack->addWidget(new ReportPage(*m_report, page, m_sheet), 0, Qt::AlignHCenter);
    show();
    raise();
    activateWindow();
}

QList<QWidget*> SquadReportWindow::pages() const
{
    return m_sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

} // namespace tolvanix::ui
