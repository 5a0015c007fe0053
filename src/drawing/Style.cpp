#include "drawing/Style.h"

#include <QFontDatabase>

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

QFont TahomaFont(int pixelSize, bool bold)
{
    EnsureTahoma();
    return PixelFont(u"Tahoma"_s, pixelSize, bold, false);
}

} // namespace tolvanix::ui
