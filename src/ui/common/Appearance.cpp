#include "ui/common/Appearance.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QWidget>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

QColor FromColourValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColourValue(const QColor& colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

namespace {

void EnsureTahoma()
{
    static const bool done = [] {
        if (QFontDatabase::families().contains(u"Tahoma"_s))
            return true;
        for (const QString& file :
             {u"/usr/share/wine/fonts/tahoma.ttf"_s, u"/usr/share/wine/fonts/tahomabd.ttf"_s})
            QFontDatabase::addApplicationFont(file); // -1 when missing: the family then falls back
        return true;
    }();
    (void)done;
}

QFont PixelFont(const QString& family, int pixelSize, bool bold, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace

QFont ArialFont(int pixelSize, bool bold, bool underline)
{
    return PixelFont(u"Arial"_s, pixelSize, bold, underline);
}

void SetDesignFont(QWidget* widget, int pixelSize, bool bold)
{
    widget->setFont(ArialFont(pixelSize, bold));
}

QFont TahomaFont(int pixelSize, bool bold)
{
    EnsureTahoma();
    return PixelFont(u"Tahoma"_s, pixelSize, bold, false);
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

} // namespace tolvanix::ui
