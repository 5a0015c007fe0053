// The built program under a window manager (openbox on Xvfb), driven with
// xdotool as a user drives it: "Verlauf" opened with Alt+D, V is a window of
// its own beside the main window, not transient for it; a click into the
// main window brings it on top of "Verlauf" (the window manager's stacking
// order, _NET_CLIENT_LIST_STACKING), a click into "Verlauf" brings that back;
// minimising "Verlauf" leaves the main window on screen. Its print button,
// pressed with Return, opens the preview in front of "Verlauf" and the
// printer choice in front of the preview, both within the screen; Escape
// closes them. Skipped only when no X server can be started here.
#include "TestFiles.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvanix::test::XSession;

namespace {

const QString kRecords = QStringLiteral(TOLVANIX_FIXTURES_DIR "/history/golden/records.csv");

// Bottom to top, as the window manager stacks its clients.
QList<qulonglong> Stacking(const XSession& x)
{
    return XSession::WindowIds(x.rootProperty(u"_NET_CLIENT_LIST_STACKING"_s));
}

bool Above(const XSession& x, qulonglong upper, qulonglong lower)
{
    const QList<qulonglong> order = Stacking(x);
    return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
}

// The window this one is transient for; 0 when none.
qulonglong TransientFor(const XSession& x, qulonglong window)
{
    return XSession::WindowIds(x.property(window, u"WM_TRANSIENT_FOR"_s)).value(0);
}

// The frame the window manager puts around the client area.
QRect Frame(const XSession& x, qulonglong window)
{
    const QList<int> extents = [&] {
        QList<int> values;
        const QString text = x.property(window, u"_NET_FRAME_EXTENTS"_s);
        for (const QString& part : text.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
            values.append(part.trimmed().toInt());
        return values;
    }();
    const QRect client = x.geometry(window);
    if (extents.size() != 4)
        return client;
    return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

} // namespace

class TestSideBySideOnX : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void historyBesideTheMainWindow();
};

void TestSideBySideOnX::historyBesideTheMainWindow()
{
    XSession x;
    if (const QString why = x.start(u"1920x1080x24"_s); !why.isEmpty())
        QSKIP(qPrintable(u"No X server can be started here: "_s + why));
    QVERIFY2(!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty(), "xdotool is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(u"xprop"_s).isEmpty(), "xprop is not installed");
    QVERIFY2(x.startWindowManager(), "openbox is not installed or does not start (./dev test installs it)");

    // A program folder of its own with the golden records; the window places
    // go to a home of its own.
    QTemporaryDir folder;
    const QString program = folder.filePath(u"tolvanix"_s);
    QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/tolvanix"), program));
    tolvanix::test::CopyWritable(kRecords, folder.filePath(u"Datenbank_Tolvanix.csv"_s));
    QVERIFY(QDir(folder.path()).mkpath(u"home"_s));
    QProcessEnvironment environment = x.environment();
    environment.insert(u"HOME"_s, folder.filePath(u"home"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"home/.config"_s));
    const tolvanix::test::ProgramOnX tolvanix(program, environment);
    QVERIFY2(tolvanix.started(), qPrintable(tolvanix.errorString()));
    const auto key = [&x](const QString& name) { return x.xdotool({u"key"_s, u"--delay"_s, u"80"_s, name}); };
    const auto click = [&x](QPoint at) {
        return x.xdotool({u"mousemove"_s, u"--sync"_s, QString::number(at.x()), QString::number(at.y()),
                          u"click"_s, u"1"_s});
    };

    const qulonglong main = x.waitForWindow(u"Tolvanix 3\\.4"_s);
    QVERIFY2(main != 0, "the main window did not appear");
    QVERIFY(x.xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(main)}));
    QVERIFY(key(u"alt+d"_s) && key(u"v"_s)); // "Daten" → "Verlauf …"
    const qulonglong history = x.waitForWindow(u"Verlauf"_s);
    QVERIFY2(history != 0, "\"Verlauf\" did not appear");

    // A window of its own: no owner, a task-bar entry, and the main window
    // still in view beside it.
    QCOMPARE(TransientFor(x, history), 0ULL);
    QVERIFY(!x.property(history, u"_NET_WM_STATE"_s).contains(u"SKIP_TASKBAR"_s));
    QTRY_VERIFY_WITH_TIMEOUT(x.property(history, u"_NET_FRAME_EXTENTS"_s).contains(u"="_s), 5000);
    const QRect mainFrame = Frame(x, main);
    const QRect historyFrame = Frame(x, history);
    QVERIFY2(historyFrame.left() > mainFrame.left() + 300,
             qPrintable(u"main %1,%2 Verlauf %3,%4"_s.arg(mainFrame.left())
                            .arg(mainFrame.width())
                            .arg(historyFrame.left())
                            .arg(historyFrame.width())));
    QTRY_VERIFY_WITH_TIMEOUT(Above(x, history, main), 5000);

    // A click into the part of the main window in view puts it on top.
    QVERIFY(click(QPoint(mainFrame.left() + 150, mainFrame.top() + 400)));
    QTRY_VERIFY_WITH_TIMEOUT(Above(x, main, history), 5000);
    // And one into the part of "Verlauf" right of the main window (its
    // chart, which takes no focus) puts that back on top.
    QVERIFY(click(QPoint(historyFrame.right() - 40, historyFrame.top() + historyFrame.height() * 3 / 5)));
    QTRY_VERIFY_WITH_TIMEOUT(Above(x, history, main), 5000);

    // Minimised, it goes alone.
    QVERIFY(x.xdotool({u"windowminimize"_s, u"--sync"_s, QString::number(history)}));
    QTRY_VERIFY_WITH_TIMEOUT(x.property(history, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_HIDDEN"_s),
                             5000);
    QVERIFY(!x.property(main, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_HIDDEN"_s));
    QVERIFY(x.xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(history)}));

    // From the search: the first athlete of the list, then along to
    // "Drucken oder PDF erstellen" and Return.
    QVERIFY(key(u"Tab"_s) && key(u"Down"_s));
    QVERIFY(key(u"Tab"_s) && key(u"Tab"_s) && key(u"Tab"_s) && key(u"Return"_s));
    const qulonglong preview = x.waitForWindow(u"Verlaufsbericht"_s);
    QVERIFY2(preview != 0, "the preview did not appear");
    const qulonglong printerChoice = x.waitForWindow(u"Drucken"_s);
    QVERIFY2(printerChoice != 0, "the printer choice did not appear");
    QCOMPARE(TransientFor(x, preview), history);
    QCOMPARE(TransientFor(x, printerChoice), preview);
    const QRect previewFrame = Frame(x, preview);
    QVERIFY2(QRect(0, 0, 1920, 1080).contains(previewFrame),
             qPrintable(u"the preview reaches off the screen: %1,%2 %3 × %4"_s.arg(previewFrame.x())
                            .arg(previewFrame.y())
                            .arg(previewFrame.width())
                            .arg(previewFrame.height())));

    // Escape closes the printer choice, then the preview.
    QVERIFY(x.xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(printerChoice)}));
    QVERIFY(key(u"Escape"_s));
    QTRY_COMPARE_WITH_TIMEOUT(x.waitForWindow(u"Drucken"_s, 300), 0ULL, 5000);
    QVERIFY(x.xdotool({u"windowactivate"_s, u"--sync"_s, QString::number(preview)}));
    QVERIFY(key(u"Escape"_s));
    QTRY_COMPARE_WITH_TIMEOUT(x.waitForWindow(u"Verlaufsbericht"_s, 300), 0ULL, 5000);
    QVERIFY(x.waitForWindow(u"Verlauf"_s, 300) != 0);
}

QTEST_GUILESS_MAIN(TestSideBySideOnX)
#include "tst_sidebysideonx.moc"
