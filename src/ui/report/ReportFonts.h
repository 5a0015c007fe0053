// The fonts of the printout and the printer choice. Sizes are character
// heights in pixels at 96 dpi, so they are set as pixel sizes: on the printer
// the painter's scale turns them into the same physical size.
#pragma once

#include <QFont>

namespace tolvanix::ui {

// Arial (on Linux its metric twin Liberation Sans through fontconfig).
QFont ArialFont(int pixelSize, bool bold = false, bool underline = false);

// Tahoma. When the system does not know the family, the Tahoma clone that
// comes with Wine's fonts is registered with the application once.
QFont TahomaFont(int pixelSize, bool bold = false);

} // namespace tolvanix::ui
