#include "ui/common/Appearance.h"

#include "drawing/GridColours.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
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

namespace {

// The styles that paint a push button's face from the system's theme.
bool DrawsNativeButtonFace(const QStyle* style)
{
    const QString name = style->name();
    return name.compare(u"windowsvista"_s, Qt::CaseInsensitive) == 0 ||
           name.compare(u"windows11"_s, Qt::CaseInsensitive) == 0 ||
           name.compare(u"macos"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

void SetButtonColours(QPushButton* button, const QColor& face, const QColor& caption)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::ButtonText, caption);
    button->setPalette(palette);
    if (!DrawsNativeButtonFace(button->style()))
        return;
    // A face of its own needs a border of its own, or the native frame covers it.
    const QString name = button->objectName();
    button->setStyleSheet(
        u"QPushButton#%1 { background-color: %2; color: %3; border: 1px solid %4; border-radius: 3px; }"
        "QPushButton#%1:hover { background-color: %5; }"
        "QPushButton#%1:pressed { background-color: %4; }"
        "QPushButton#%1:focus { border: 2px solid %4; }"
        "QPushButton#%1:disabled { color: %6; }"_s.arg(name, face.name(), caption.name(),
                                                       face.darker(150).name(), face.lighter(115).name(),
                                                       face.lighter(160).name()));
}

void ApplyGridWindowLook(QWidget* window, QWidget* panel)
{
    SetDesignFont(window, 11, false);
    SetBackground(window, grid::InitialWindowGreen());
    SetBackground(panel, Qt::white);
}

} // namespace tolvanix::ui
