#include "TestFiles.h"
#include "data/files/FileReplacement.h"
#include "ui/common/Application.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ErrorReport.h"

#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvanix::ui;
using namespace Qt::StringLiterals;

namespace {

// Throws from its event handler, as a faulty handler of a window would.
class FaultyReceiver : public QObject
{
public:
    enum class Fault
    {
        None,
        Standard,
        Memory,
        Other,
    };
    Fault fault = Fault::None;
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        if (fault == Fault::Standard)
            throw std::runtime_error("Datei \"C:\\x\\Datenbank_Tolvanix.csv\" kann nicht erstellt werden");
        if (fault == Fault::Memory)
            throw std::bad_alloc();
        if (fault == Fault::Other)
            throw 42;
        return true;
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Dialogs::setTestMode(true);
        Dialogs::clear();
    }

    // A fault is caught where the work was started (BackgroundWork); the
    // application object does not swallow it on its way through Qt's own
    // code, where Qt cannot recover from it.
    void faultsAreNotCaughtInTheEventLoop_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("standard exception") << int(FaultyReceiver::Fault::Standard);
        QTest::newRow("lack of memory") << int(FaultyReceiver::Fault::Memory);
        QTest::newRow("anything else") << int(FaultyReceiver::Fault::Other);
    }

    void faultsAreNotCaughtInTheEventLoop()
    {
        QFETCH(int, fault);
        FaultyReceiver receiver;
        receiver.fault = FaultyReceiver::Fault(fault);
        QEvent event(QEvent::User);
        bool thrown = false;
        try {
            QCoreApplication::sendEvent(&receiver, &event);
        } catch (...) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(receiver.handled, 1);
        QVERIFY(Dialogs::shownBoxes().isEmpty());
    }

    // A full stop follows a last character above '.' only.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("report");
        QTest::newRow("full stop") << u"Fehler."_s << u"Fehler."_s;
        QTest::newRow("exclamation mark") << u"Fehler!"_s << u"Fehler!"_s;
        QTest::newRow("closing parenthesis") << u"Fehler (Code 5)"_s << u"Fehler (Code 5)"_s;
        QTest::newRow("hyphen, just below") << u"Fehler -"_s << u"Fehler -"_s;
        QTest::newRow("slash, just above") << u"Fehler /"_s << u"Fehler /."_s;
        QTest::newRow("digit") << u"Fehler 5"_s << u"Fehler 5."_s;
        QTest::newRow("letter") << u"Ist ein Verzeichnis"_s << u"Ist ein Verzeichnis."_s;
        QTest::newRow("umlaut") << u"Zugriff verweigert für Jürgen Müß"_s
                                << u"Zugriff verweigert für Jürgen Müß."_s;
        QTest::newRow("blank") << u"Fehler "_s << u"Fehler "_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void fullStopRule()
    {
        QFETCH(QString, fault);
        QFETCH(QString, report);
        QCOMPARE(ErrorReportText(fault), report);
    }

    // main() starts on an English machine (LC_ALL=en_US.UTF-8).
    void systemLocaleIsGerman()
    {
        QCOMPARE(QLocale::system().language(), QLocale::German);
        QCOMPARE(qgetenv("LANG"), QByteArray("en_US.UTF-8")); // the character set stays the user's

        // The file dialog's date column, as Qt's own file model writes it.
        QTemporaryDir dir;
        QFile file(dir.filePath(u"Kader.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileSystemModel model;
        const QModelIndex folder = model.setRootPath(dir.path());
        QTRY_COMPARE(model.rowCount(folder), 1);
        const QString shown = model.index(0, 3, folder).data().toString();
        const QDateTime modified = QFileInfo(file).lastModified();
        QCOMPARE(shown, modified.toString(u"dd.MM.yy HH:mm"_s));

        // The C library's numbers are untouched.
        QCOMPARE(std::strtod("1.5", nullptr), 1.5);
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 2.5);
        QCOMPARE(QByteArray(text), QByteArray("2.5"));
    }

    void signalsToEndRemoveTemporaryFiles_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    // A save of the program goes to a temporary file beside its target; a
    // signal to end the program (Ctrl+C, the end of the session) removes it,
    // and the program ends as the signal asks, the target as it was.
    void signalsToEndRemoveTemporaryFiles()
    {
        QFETCH(int, number);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"Datenbank_Tolvanix.csv"_s);
        QVERIFY(tolvanix::test::WriteBytes(target, "alt"));
        int channel[2];
        QCOMPARE(::pipe(channel), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            tolvanix::data::FileReplacement replacement(target);
            const bool writing = !replacement.open() && replacement.device().write("halb") == 4;
            if (::write(channel[1], writing ? "1" : "0", 1) != 1 || !writing)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(channel[1]);
        char state = 0;
        QCOMPARE(::read(channel[0], &state, 1), ssize_t(1));
        ::close(channel[0]);
        QCOMPARE(state, '1');
        QCOMPARE(tolvanix::test::FolderEntries(dir.path()).size(), 2);

        ::kill(child, number);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), number);
        QCOMPARE(tolvanix::test::FolderEntries(dir.path()), QStringList{u"Datenbank_Tolvanix.csv"_s});
        QCOMPARE(tolvanix::test::ReadBytes(target), QByteArray("alt"));
    }

    void eventsWithoutFaultShowNothing()
    {
        FaultyReceiver receiver;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), true);
        QCOMPARE(receiver.handled, 1);
        QVERIFY(Dialogs::shownBoxes().isEmpty());
    }
};

int main(int argc, char* argv[])
{
    qputenv("LC_ALL", "en_US.UTF-8");
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
