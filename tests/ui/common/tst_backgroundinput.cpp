// On a real X server, typed with xdotool: what the user types while work runs
// off the GUI thread, before the progress dialog shows, reaches the window
// only once the work is done, so no window changes what the work reads.
// Skipped only when no X server can be started here.
#include "ui/common/BackgroundWork.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using tolvanix::data::TaskProgress;
using tolvanix::ui::BackgroundWork;

namespace {

// An X server of its own on a free display, started before the application.
struct XServer
{
    pid_t pid = -1;
    QByteArray display;

    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        int fds[2];
        if (xvfb.isEmpty() || ::pipe(fds) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            const QByteArray path = QFile::encodeName(xvfb);
            ::execl(path.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "800x600x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char c = 0;
        while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        ::close(fds[0]);
        return pid > 0 && !display.isEmpty();
    }
    ~XServer()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

bool g_haveX = false;

} // namespace

class TestBackgroundInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedDuringWorkWaitsForIt();
};

void TestBackgroundInput::typedDuringWorkWaitsForIt()
{
    if (!g_haveX || QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        QSKIP("no X server or no xdotool here (./dev test installs them)");
    QLineEdit edit;
    edit.setWindowTitle(u"Eingabe"_s);
    edit.resize(300, 40);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    bool running = false;
    bool typedWhileRunning = false;
    connect(&edit, &QLineEdit::textChanged, &edit, [&] { typedWhileRunning = typedWhileRunning || running; });

    BackgroundWork::setDialogDelay(60000);
    running = true;
    int typed = -1;
    const bool done = BackgroundWork::run(&edit, u"Lang"_s, [&](TaskProgress&) {
        typed = QProcess::execute(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"20"_s, u"abc"_s});
        QThread::msleep(300); // time for the keys to reach the program
    });
    running = false;
    BackgroundWork::setDialogDelay(500);
    QVERIFY(done);
    QCOMPARE(typed, 0);
    QTRY_COMPARE(edit.text(), u"abc"_s);
    QVERIFY(!typedWhileRunning);
}

int main(int argc, char** argv)
{
    XServer server;
    g_haveX = server.start();
    if (g_haveX) {
        qputenv("DISPLAY", ":" + server.display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestBackgroundInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backgroundinput.moc"
