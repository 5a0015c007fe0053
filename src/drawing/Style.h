// Colours and fonts as the windows and printed pages are designed: colour
// values are red + 256 * green + 65536 * blue, font sizes are character
// heights in pixels.
#pragma once

#include <QColor>
#include <QFont>

namespace tolvanix::ui {

inline constexpr int WindowGreenValue = 0x468315; // 21, 131, 70
inline constexpr int MidGreyValue = 0x999999;     // 153, 153, 153
inline constexpr int CreamValue = 0xF0FBFF;       // 255, 251, 240

// A cell of a table or printed report the coach should look at.
inline QColor MarkedCellColour()
{
    return QColor(255, 226, 170);
}

QColor FromColourValue(int value);
int ColourValue(const QColor& colour);

// Arial (on Linux its metric twin Liberation Sans through fontconfig). On
// the printer the painter's scale turns the pixel size into the same
// physical size.
QFont ArialFont(int pixelSize, bool bold = false, bool underline = false);

// Tahoma. When the system does not know the family, the Tahoma clone that
// comes with Wine's fonts is registered with the application once.
QFont TahomaFont(int pixelSize, bool bold = false);

} // namespace tolvanix::ui
