#include "data/records/ProgramFiles.h"
#include "ui/AppWindows.h"
#include "ui/common/Application.h"

int main(int argc, char* argv[])
{
    tolvanix::ui::Application app(argc, argv);
    tolvanix::ui::AppWindows windows(tolvanix::data::ProgramFolder());
    windows.start();
    return app.exec();
}
