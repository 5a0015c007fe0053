#include "ui/common/ClickableLabel.h"

#include <QMouseEvent>

namespace tolvanix::ui {

ClickDetector::ClickDetector(QWidget* widget) : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
}

bool ClickDetector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = m_pressed && mouse->button() == Qt::LeftButton &&
                           m_widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            Q_EMIT clicked();
    }
    return false; // the widget sees every event as before
}

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    connect(new ClickDetector(this), &ClickDetector::clicked, this, &ClickableLabel::clicked);
}

} // namespace tolvanix::ui
