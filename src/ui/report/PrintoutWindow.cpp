#include "ui/report/PrintoutWindow.h"

#include "ui/common/Appearance.h"
#include "ui/common/Keyboard.h"
#include "ui/report/PageView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

PrintoutWindow::PrintoutWindow(TextSource texts, QWidget* parent)
    : QWidget(parent, Qt::Window), m_texts(std::move(texts)),
      m_view(new PageView(
          QSize(PrintoutSheet::Width, PrintoutSheet::Height), QPainter::TextAntialiasing,
          [this](QPainter* painter) { m_sheet.paint(painter); }, this))
{
    setObjectName(u"TForm4"_s);
    m_view->setObjectName(u"SheetView"_s);
    setWindowTitle(u"Ausdruck"_s);
    setFont(TahomaFont(11));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(PrintoutSheet::Width, PrintoutSheet::Height);
    CloseOnEscape(this);
    fill();
}

void PrintoutWindow::showAndFill()
{
    // A window that is already open is filled here; a hidden one fills when it is shown.
    if (isVisible())
        fill();
    show();
    raise();
    activateWindow();
}

void PrintoutWindow::fill()
{
    const MainWindowTexts texts = m_texts();
    m_sheet.fillFrom(texts, texts.maturityDescription);
    m_view->update();
}

void PrintoutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    dockToRightEdge();
    fill();
}

void PrintoutWindow::dockToRightEdge()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame's size is known once the window has been shown; before that it counts as none.
    const QSize frame = frameGeometry().size() - geometry().size();
    const int width = PrintoutSheet::Width + frame.width();
    resize(PrintoutSheet::Width, std::max(1, available.height() - frame.height()));
    move(available.right() + 1 - width, available.top());
}

} // namespace tolvanix::ui
