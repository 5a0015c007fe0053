// The application object of the desktop program. It names the program
// "Tolvanix", which names the user's data folder, makes the system locale
// German for Qt's own widgets, and lets the signals to end the process remove
// the temporary files of the saves under way. Faults are caught where work is
// started (BackgroundWork), never here: an exception must not travel through
// Qt's own code.
#pragma once

#include <QApplication>

namespace tolvanix::ui {

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The name of the menu entry, the icon and the AppStream data.
    static QString DesktopId();
};

} // namespace tolvanix::ui
