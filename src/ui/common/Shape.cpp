#include "ui/common/Shape.h"

#include <QPainter>

namespace tolvanix::ui {

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::setBrushColor(const QColor& colour)
{
    m_brush = colour;
    update();
}

void Shape::setPenColor(const QColor& colour)
{
    m_pen = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
    painter.setPen(m_pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tolvanix::ui
