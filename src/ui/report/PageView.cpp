#include "ui/report/PageView.h"

#include "ui/common/Keyboard.h"
#include "ui/common/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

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
    m_wanted = QSize(largestPage.width() + 60, largestPage.height() + 30);
    resize(m_wanted);
    CloseOnEscape(this);
}

// The first time only; then where the user puts it.
void ReportPagesWindow::fitToScreen()
{
    if (m_placed)
        return;
    m_placed = true;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The owner's decoration stands for the one this window will get.
    const QMargins decoration = owner ? FrameMargins(owner) : QMargins();
    const QSize room = available.marginsRemoved(decoration).size();
    QRect frame(QPoint(0, 0), m_wanted.boundedTo(room).grownBy(decoration));
    frame.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
    setGeometry(frame.marginsRemoved(decoration));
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
    fitToScreen();
    show();
    raise();
    activateWindow();
}

} // namespace tolvanix::ui
