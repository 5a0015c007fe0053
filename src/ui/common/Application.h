// The application object of the desktop program: a fault that no handler
// catches ends up in the default error report instead of ending the program.
#pragma once

#include <QApplication>

namespace tolvanix::ui {

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tolvanix::ui
