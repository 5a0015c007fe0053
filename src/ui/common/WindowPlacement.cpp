#include "ui/common/WindowPlacement.h"

#include "ui/common/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

WindowPlacement::WindowPlacement(QWidget* window, const QWidget* mainWindow, QSize preferred)
    : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    if (restore())
        return;
    const QScreen* screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect frame = placeBeside(mainWindow->frameGeometry(), screen->availableGeometry(), preferred);
    // The main window's decoration stands for the one this window will get.
    window->setGeometry(frame.marginsRemoved(FrameMargins(mainWindow)));
}

QRect WindowPlacement::placeBeside(const QRect& mainFrame, const QRect& available, QSize preferred)
{
    const QSize size = preferred.boundedTo(available.size());
    const int roomLeft = mainFrame.left() - available.left();
    const int roomRight = available.right() - mainFrame.right();
    const int x = roomRight >= roomLeft ? available.right() + 1 - size.width() : available.left();
    const int y = std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QString WindowPlacement::key() const
{
    return u"Fenster/"_s + m_window->objectName();
}

bool WindowPlacement::restore()
{
    const QByteArray geometry = QSettings().value(key()).toByteArray();
    // restoreGeometry moves a window whose screen is gone onto one that is there.
    return !geometry.isEmpty() && m_window->restoreGeometry(geometry);
}

void WindowPlacement::save()
{
    QSettings().setValue(key(), m_window->saveGeometry());
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Hide && !m_window->isMinimized())
        save();
    return false;
}

} // namespace tolvanix::ui
