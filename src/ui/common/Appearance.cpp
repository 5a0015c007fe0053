#include "ui/common/Appearance.h"

#include "drawing/GridColours.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

void SetDesignFont(QWidget* widget, int pixelSize, bool bold)
{
    widget->setFont(ArialFont(pixelSize, bold));
}

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor Background(const QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

namespace {

QPalette::ColorRole TextRole(const QWidget* widget)
{
    if (qobject_cast<const QAbstractButton*>(widget))
        return QPalette::ButtonText;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget))
        return QPalette::Text;
    return QPalette::WindowText;
}

} // namespace

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(TextRole(widget), colour);
    widget->setPalette(palette);
}

QColor TextColour(const QWidget* widget)
{
    return widget->palette().color(TextRole(widget));
}

void ApplyGridWindowLook(QWidget* window, QWidget* panel)
{
    SetDesignFont(window, 11, false);
    SetBackground(window, grid::InitialWindowGreen());
    SetBackground(panel, Qt::white);
}

} // namespace tolvanix::ui
