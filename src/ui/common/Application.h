// The application object of the desktop program: a fault that no handler
// catches ends up in the default error report instead of ending the program.
// It names the program "Tolvanix", which names the user's data folder,
// makes the system locale German for Qt's own widgets, and lets the signals
// to end the process remove the temporary files of the saves under way.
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

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tolvanix::ui
