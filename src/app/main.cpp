#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolvanix 3.4"));
    window.resize(986, 650);
    window.show();
    return app.exec();
}
