#include "ui/common/ScreenFit.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

using namespace tolvanix::ui;
using namespace Qt::StringLiterals;

namespace {

QFont PixelFont(int pixelSize, bool bold = false)
{
    QFont font(u"Arial"_s);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QScreen* ScreenNamed(const QString& name)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scaleFactor_data();
    void scaleFactor();
    void mulDivRounding_data();
    void mulDivRounding();
    void monitorHoldingTheWindow_data();
    void monitorHoldingTheWindow();
    void scalesEveryControlAndMaximises();
    void secondFitScalesAgain();
};

void TestScreenFit::initTestCase()
{
    // Two monitors side by side: Left 1280 x 1024, Right 1920 x 1080.
    QVERIFY(ScreenNamed(u"Left"_s));
    QVERIFY(ScreenNamed(u"Right"_s));
}

void TestScreenFit::scaleFactor_data()
{
    QTest::addColumn<QSize>("monitor");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("d");

    // 1920 / 1244 = 1.543 > 1080 / 800 = 1.35: the height is tighter.
    QTest::newRow("height tighter") << QSize(1920, 1080) << QSize(1244, 800) << 1102 << 800;
    // Both ratios 2.0: ties go to the height.
    QTest::newRow("tie goes to height") << QSize(1000, 800) << QSize(500, 400) << 816 << 400;
    // 1280 / 1244 = 1.029 < 1024 / 800 = 1.28: the width is tighter.
    QTest::newRow("width tighter") << QSize(1280, 1024) << QSize(1244, 800) << 1306 << 1244;
    // A window larger than its monitor shrinks.
    QTest::newRow("larger than monitor") << QSize(800, 600) << QSize(990, 673) << 816 << 990;
}

void TestScreenFit::scaleFactor()
{
    QFETCH(QSize, monitor);
    QFETCH(QSize, window);
    QFETCH(int, m);
    QFETCH(int, d);
    const ScreenFitScale scale = ComputeScreenFitScale(monitor, window);
    QCOMPARE(scale.M, m);
    QCOMPARE(scale.D, d);
}

void TestScreenFit::mulDivRounding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("expected");

    QTest::newRow("down") << 10 << 1102 << 800 << 14; // 13.775
    QTest::newRow("up") << 20 << 1102 << 800 << 28;   // 27.55
    QTest::newRow("half away") << 1 << 3 << 2 << 2;   // 1.5
    QTest::newRow("negative half away") << -1 << 3 << 2 << -2;
    QTest::newRow("negative down") << -10 << 1102 << 800 << -14;
    QTest::newRow("zero") << 0 << 1102 << 800 << 0;
    QTest::newRow("no overflow") << 50000 << 40000 << 1000 << 2000000;
}

void TestScreenFit::mulDivRounding()
{
    QFETCH(int, value);
    QFETCH(int, m);
    QFETCH(int, d);
    QFETCH(int, expected);
    QCOMPARE(ScaleByMulDiv(value, m, d), expected);
}

void TestScreenFit::monitorHoldingTheWindow_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("screen");

    QTest::newRow("inside left") << QRect(100, 100, 400, 300) << u"Left"_s;
    QTest::newRow("inside right") << QRect(1500, 100, 400, 300) << u"Right"_s;
    QTest::newRow("larger share right") << QRect(1100, 100, 400, 300) << u"Right"_s;
    QTest::newRow("larger share left") << QRect(1000, 100, 400, 300) << u"Left"_s;
    // Below the left monitor's bottom, which is lower than the right one's.
    QTest::newRow("nowhere, nearest left") << QRect(1000, 1050, 200, 100) << u"Left"_s;
    QTest::newRow("nowhere, nearest right") << QRect(3300, 100, 200, 100) << u"Right"_s;
}

void TestScreenFit::monitorHoldingTheWindow()
{
    QFETCH(QRect, geometry);
    QFETCH(QString, screen);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(geometry);
    QCOMPARE(window.frameGeometry(), geometry);
    QScreen* found = ScreenHoldingWindow(&window);
    QVERIFY(found);
    QCOMPARE(found->name(), screen);
}

void TestScreenFit::scalesEveryControlAndMaximises()
{
    QWidget window;
    window.setFont(PixelFont(13, true));
    auto* panel = new QFrame(&window);
    panel->setObjectName(u"Panel"_s);
    panel->setGeometry(10, 20, 300, 200);
    auto* label = new QLabel(u"Körpermasse"_s, panel);
    label->setObjectName(u"Label"_s);
    label->setGeometry(7, 9, 50, 17);
    label->setFont(PixelFont(16));
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(u"Edit"_s);
    edit->setGeometry(5, 250, 120, 27);
    auto* picker = new QDateTimeEdit(&window);
    picker->setObjectName(u"Picker"_s);
    picker->setGeometry(5, 300, 107, 27);
    auto* grid = new QTableWidget(3, 2, &window);
    grid->setObjectName(u"Grid"_s);
    grid->setGeometry(400, 20, 300, 200);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 45);
    grid->setRowHeight(1, 20);
    auto* secondary = new QWidget(&window, Qt::Window);
    secondary->setFont(PixelFont(11));
    secondary->resize(200, 100);
    auto* secondaryLabel = new QLabel(u"Hilfe"_s, secondary);
    secondaryLabel->setGeometry(8, 8, 40, 15);

    window.resize(1240, 796);
    window.move(1300, 10); // on the right monitor
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The outer size of the worked example: 1244 x 800 on 1920 x 1080.
    QCOMPARE(window.frameGeometry().size(), QSize(1244, 800));
    const QPoint position = window.geometry().topLeft();
    QCOMPARE(ScreenHoldingWindow(&window)->name(), u"Right"_s);
    const QRect pickerLineEdit = picker->findChild<QLineEdit*>()->geometry();

    MaximizeAndScale(&window); // factor 1102 / 800

    // Edges scaled, sizes from the scaled edges.
    QCOMPARE(panel->geometry(), QRect(14, 28, 427 - 14, 303 - 28));
    QCOMPARE(label->geometry(), QRect(10, 12, 79 - 10, 36 - 12));
    QCOMPARE(edit->geometry(), QRect(7, 344, 172 - 7, 382 - 344));
    QCOMPARE(grid->geometry(), QRect(551, 28, 964 - 551, 303 - 28));
    QCOMPARE(window.font().pixelSize(), 18); // 13 * 1.3775 = 17.9
    QVERIFY(window.font().bold());
    QCOMPARE(label->font().pixelSize(), 22); // 16 * 1.3775 = 22.04
    QVERIFY(!label->font().bold());
    QCOMPARE(edit->font().pixelSize(), 18);
    QCOMPARE(grid->font().pixelSize(), 18);
    // Cell sizes of the grid stay.
    QCOMPARE(grid->columnWidth(0), 60);
    QCOMPARE(grid->columnWidth(1), 45);
    QCOMPARE(grid->rowHeight(1), 20);
    // The picker places its own text box inside itself; it is no control to scale.
    QCOMPARE(picker->geometry(), QRect(7, 413, 154 - 7, 450 - 413));
    QVERIFY(QRect(QPoint(), picker->size()).contains(picker->findChild<QLineEdit*>()->geometry()));
    QVERIFY(picker->findChild<QLineEdit*>()->geometry() != pickerLineEdit);
    // A secondary window parented to the window is no control of it.
    QCOMPARE(secondary->size(), QSize(200, 100));
    QCOMPARE(secondary->font().pixelSize(), 11);
    QCOMPARE(secondaryLabel->geometry(), QRect(8, 8, 40, 15));

    QVERIFY(window.isMaximized());
    QTRY_COMPARE(window.frameGeometry(), ScreenNamed(u"Right"_s)->availableGeometry());
    // Unmaximised, the window has the scaled client size at its old place.
    QCOMPARE(window.normalGeometry(), QRect(position, QSize(1708, 1096)));
}

void TestScreenFit::secondFitScalesAgain()
{
    QWidget window;
    window.setFont(PixelFont(13));
    auto* label = new QLabel(u"BMI"_s, &window);
    label->setGeometry(100, 100, 40, 20);
    window.resize(1240, 796);
    window.move(1300, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    MaximizeAndScale(&window);
    QTRY_VERIFY(window.isMaximized());
    QTRY_COMPARE(window.frameGeometry().size(), QSize(1920, 1080));
    const QRect once = label->geometry();
    QCOMPARE(once, QRect(138, 138, 55, 27));

    // Maximised the outer size is the monitor's: 1080 * 1.02 / 1080 once more.
    MaximizeAndScale(&window);
    QCOMPARE(label->geometry(), QRect(ScaleByMulDiv(138, 1102, 1080), ScaleByMulDiv(138, 1102, 1080),
                                      ScaleByMulDiv(193, 1102, 1080) - ScaleByMulDiv(138, 1102, 1080),
                                      ScaleByMulDiv(165, 1102, 1080) - ScaleByMulDiv(138, 1102, 1080)));
    QCOMPARE(window.font().pixelSize(), ScaleByMulDiv(18, 1102, 1080));
    QVERIFY(label->geometry().width() > once.width());
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVANIX_FIXTURES_DIR "/screens/two-monitors.json");
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
