#include "ui/report/PrintoutWindow.h"

#include "ui/common/Appearance.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

namespace {

// Shows the sheet at its full size; the window cuts it off where it is lower.
class SheetView : public QWidget
{
public:
    SheetView(const PrintoutSheet& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
    {
        setObjectName(u"SheetView"_s);
        setFixedSize(PrintoutSheet::Width, PrintoutSheet::Height);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_sheet.paint(&painter);
    }

private:
    const PrintoutSheet& m_sheet;
};

} // namespace

PrintoutWindow::PrintoutWindow(TextSource texts, QWidget* parent)
    : QWidget(parent, Qt::Window), m_texts(std::move(texts)), m_view(new SheetView(m_sheet, this))
{
    setObjectName(u"TForm4"_s);
    setWindowTitle(u"Ausdruck"_s);
    setFont(TahomaFont(11));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(PrintoutSheet::Width, PrintoutSheet::Height);
    FormCreate();
}

void PrintoutWindow::showAndFill()
{
    // A window that is already open is filled here; a hidden one fills when it is shown.
    if (isVisible())
        FormCreate();
    show();
    raise();
    activateWindow();
}

void PrintoutWindow::FormCreate()
{
    m_sheet.fillFrom(m_texts());
    m_view->update();
}

void PrintoutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    dockToRightEdge();
    FormCreate();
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
