#include "ui/common/ScreenFit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tolvanix::ui {

ScreenFitScale ComputeScreenFitScale(QSize monitor, QSize windowOuterSize)
{
    const double widthRatio = double(monitor.width()) / double(windowOuterSize.width());
    const double heightRatio = double(monitor.height()) / double(windowOuterSize.height());
    if (widthRatio >= heightRatio)
        return {int(std::lround(monitor.height() * 1.02)), windowOuterSize.height()};
    return {int(std::lround(monitor.width() * 1.02)), windowOuterSize.width()};
}

int ScaleByMulDiv(int value, int m, int d)
{
    if (d == 0)
        return value;
    const std::int64_t product = std::int64_t(value) * m;
    const std::int64_t divisor = d;
    const bool negative = (product < 0) != (divisor < 0);
    const std::int64_t absProduct = product < 0 ? -product : product;
    const std::int64_t absDivisor = divisor < 0 ? -divisor : divisor;
    const std::int64_t rounded = (2 * absProduct + absDivisor) / (2 * absDivisor);
    return int(negative ? -rounded : rounded);
}

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QScreen* ScreenHoldingWindow(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        const QRect shared = frame.intersected(screen->geometry());
        const qint64 area = shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    if (best)
        return best;
    // No overlap: the screen whose edge lies closest to the window.
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QScreen* screen : screens) {
        const QRect g = screen->geometry();
        const qint64 dx = std::max({0, g.left() - frame.right(), frame.left() - g.right()});
        const qint64 dy = std::max({0, g.top() - frame.bottom(), frame.top() - g.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = screen;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

namespace {

// Widgets whose children are parts of their own making, placed by their own code.
bool PlacesItsOwnChildren(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QTabWidget*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           qobject_cast<const QSplitter*>(widget) || qobject_cast<const QToolBox*>(widget);
}

bool PlacedByLayout(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

bool IsInternalPart(const QWidget* widget)
{
    return widget->objectName().startsWith(QLatin1String("qt_")) ||
           PlacesItsOwnChildren(widget->parentWidget());
}

QRect ScaledRect(const QRect& rect, int m, int d)
{
    const int left = ScaleByMulDiv(rect.x(), m, d);
    const int top = ScaleByMulDiv(rect.y(), m, d);
    const int right = ScaleByMulDiv(rect.x() + rect.width(), m, d);
    const int bottom = ScaleByMulDiv(rect.y() + rect.height(), m, d);
    return QRect(left, top, right - left, bottom - top);
}

QFont ScaledFont(QFont font, int m, int d)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, ScaleByMulDiv(font.pixelSize(), m, d)));
    else if (font.pointSizeF() > 0)
        font.setPointSize(std::max(1, ScaleByMulDiv(int(std::lround(font.pointSizeF())), m, d)));
    return font;
}

// Every non-window descendant, parents before children; the menu bar and
// everything below it stays out.
void CollectControls(QWidget* parent, QList<QWidget*>& out)
{
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() || qobject_cast<QMenuBar*>(child))
            continue;
        out.append(child);
        CollectControls(child, out);
    }
}

} // namespace

void ScaleWindow(QWidget* window, int m, int d)
{
    if (!window || m <= 0 || d <= 0)
        return;

    QList<QWidget*> controls;
    CollectControls(window, controls);

    // Fonts are taken before any is changed, so that no control sees a parent's
    // already scaled font as its own.
    QList<QPair<QWidget*, QFont>> fonts;
    fonts.append({window, ScaledFont(window->font(), m, d)});
    for (QWidget* control : std::as_const(controls)) {
        if (control->testAttribute(Qt::WA_SetFont))
            fonts.append({control, ScaledFont(control->font(), m, d)});
    }

    for (QWidget* control : std::as_const(controls)) {
        if (IsInternalPart(control) || PlacedByLayout(control))
            continue;
        control->setGeometry(ScaledRect(control->geometry(), m, d));
    }
    for (const auto& [widget, font] : std::as_const(fonts))
        widget->setFont(font);

    // The client area grows by the factor; a main window's menu bar keeps its height.
    QSize size = window->size();
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (mainWindow && mainWindow->centralWidget()) {
        const QSize client = mainWindow->centralWidget()->size();
        const QSize scaled(ScaleByMulDiv(client.width(), m, d), ScaleByMulDiv(client.height(), m, d));
        size += scaled - client;
    } else {
        size = QSize(ScaleByMulDiv(size.width(), m, d), ScaleByMulDiv(size.height(), m, d));
    }
    window->resize(size);
}

void MaximizeAndScale(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = ScreenHoldingWindow(window);
    if (!screen)
        return;
    const ScreenFitScale scale =
        ComputeScreenFitScale(screen->geometry().size(), window->frameGeometry().size());
    ScaleWindow(window, scale.M, scale.D);
    window->showMaximized();
}

void CentreOnScreen(QWidget* window, const QScreen* screen)
{
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}

bool StartShowing(QWidget* window, const QShowEvent* event, bool& shownBefore, QWidget* firstFocus)
{
    if (event->spontaneous())
        return false;
    if (!shownBefore) {
        shownBefore = true;
        CentreOnScreen(window);
        firstFocus->setFocus();
    }
    return true;
}

} // namespace tolvanix::ui
