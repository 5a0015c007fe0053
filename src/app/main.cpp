#include "ui/AppWindows.h"
#include "ui/common/Application.h"

int main(int argc, char* argv[])
{
    tolvanix::ui::Application app(argc, argv);
    tolvanix::ui::AppWindows windows(QCoreApplication::applicationDirPath());
    windows.start();
    return app.exec();
}
