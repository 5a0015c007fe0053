#include "ui/history/HistoryReportWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

namespace {

// The page at its size in report pixels, drawn by the report itself.
class ReportPage : public QWidget
{
public:
    ReportPage(const std::optional<HistoryReport>& report, QWidget* parent)
        : QWidget(parent), m_report(report)
    {
        setObjectName(u"ReportPage"_s);
        setFixedSize(HistoryReport::Width, HistoryReport::Height);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (m_report)
            m_report->paint(&painter);
        else
            painter.fillRect(rect(), Qt::white);
    }

private:
    const std::optional<HistoryReport>& m_report;
};

} // namespace

HistoryReportWindow::HistoryReportWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_scroll(new QScrollArea(this)), m_page(new ReportPage(m_report, nullptr))
{
    setObjectName(u"TFormVerlaufBericht"_s);
    setWindowTitle(u"Verlaufsbericht"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setWidget(m_page); // the scroll area owns the page from here
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    QSize size(HistoryReport::Width + 40, HistoryReport::Height + 20);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

HistoryReportWindow::~HistoryReportWindow() = default;

void HistoryReportWindow::showReport(HistoryReport report)
{
    m_report = std::move(report);
    m_page->update();
    show();
    raise();
    activateWindow();
}

} // namespace tolvanix::ui
