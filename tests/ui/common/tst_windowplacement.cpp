// Where "Verlauf" and "Kaderübersicht" open: the first time beside the main
// window on the side with more room, within the screen's available area;
// from then on where they were left, also after the program started anew.
#include "ui/common/WindowPlacement.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;
using tolvanix::ui::WindowPlacement;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void besideTheMainWindow_data();
    void besideTheMainWindow();
    void keptBetweenRuns();
};

void TestWindowPlacement::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(u"Fenster"_s);
}

void TestWindowPlacement::besideTheMainWindow_data()
{
    QTest::addColumn<QRect>("main"); // frames
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QRect>("placed");
    const QSize preferred(1024, 760);
    // Equal room either side: the right, where the results are; the entry fields stay in view.
    QTest::newRow("1920 × 1080, main window centred")
        << QRect(467, 195, 986, 690) << QRect(0, 0, 1920, 1040) << preferred << QRect(896, 195, 1024, 760);
    QTest::newRow("main window on the right")
        << QRect(900, 100, 986, 690) << QRect(0, 0, 1920, 1040) << preferred << QRect(0, 100, 1024, 760);
    QTest::newRow("low on the screen: moved up into it")
        << QRect(467, 600, 986, 690) << QRect(0, 0, 1920, 1040) << preferred << QRect(896, 280, 1024, 760);
    QTest::newRow("a screen no larger: the whole of it")
        << QRect(0, 0, 986, 690) << QRect(0, 0, 1024, 740) << preferred << QRect(0, 0, 1024, 740);
    QTest::newRow("the second monitor") << QRect(2400, 100, 986, 690) << QRect(1920, 0, 1920, 1080)
                                        << preferred << QRect(1920, 100, 1024, 760);
}

void TestWindowPlacement::besideTheMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QRect, available);
    QFETCH(QSize, preferred);
    QFETCH(QRect, placed);
    QCOMPARE(WindowPlacement::placeBeside(main, available, preferred), placed);
}

void TestWindowPlacement::keptBetweenRuns()
{
    QWidget main;
    main.setGeometry(100, 100, 600, 400);
    main.show();
    const QRect left(30, 40, 500, 300);
    {
        QWidget window;
        window.setObjectName(u"TFormTest"_s);
        new WindowPlacement(&window, &main, QSize(700, 500));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(left);
        window.hide(); // closed: the place is kept
    }
    QWidget again;
    again.setObjectName(u"TFormTest"_s);
    new WindowPlacement(&again, &main, QSize(700, 500));
    QCOMPARE(again.geometry(), left);
    QVERIFY(QSettings().contains(u"Fenster/TFormTest"_s));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
