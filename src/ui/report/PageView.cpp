#include "ui/report/PageView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

PageView::PageView(QSize size, QPainter::RenderHints hints, Paint paint, QWidget* parent)
    : QWidget(parent), m_hints(hints), m_paint(std::move(paint))
{
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(m_hints);
    m_paint(&painter);
}

ReportPagesWindow::ReportPagesWindow(const QString& objectName, const QString& title, QSize largestPage,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_scroll(new QScrollArea(this)), m_sheet(new QWidget),
      m_pageStack(new QVBoxLayout(m_sheet))
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_pageStack->setSpacing(12);
    m_scroll->setWidget(m_sheet); // the scroll area owns the pages from here
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    QSize size(largestPage.width() + 60, largestPage.height() + 30);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

ReportPagesWindow::~ReportPagesWindow() = default;

QList<QWidget*> ReportPagesWindow::pages() const
{
    return m_sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void ReportPagesWindow::showPages(QSize size, int count,
                                  const std::function<void(QPainter* painter, int page)>& paint)
{
    for (QWidget* page : pages())
        delete page;
    for (int page = 0; page < count; ++page) {
        auto* view = new PageView(
            size, QPainter::Antialiasing | QPainter::TextAntialiasing,
            [paint, page](QPainter* painter) { paint(painter, page); }, m_sheet);
        view->setObjectName(u"ReportPage%1"_s.arg(page + 1));
        m_pageStack->addWidget(view, 0, Qt::AlignHCenter);
    }
    show();
    raise();
    activateWindow();
}

} // namespace tolvanix::ui
