// The windows as the program shows them, drawn by the style it uses: the
// Windows Vista style where the build has it (Windows), Qt's own elsewhere.
// A caption in a colour of its own must stand out from the face the style
// draws, and a tab must be wide enough for its title. All windows are made
// as the program makes them (AppWindows), "Verlauf" and "Kaderübersicht"
// too.
#include "ui/AppWindows.h"
#include "ui/common/Dialogs.h"
#include "ui/mainform/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace tolvanix::ui;
using namespace Qt::StringLiterals;

namespace {

// Relative luminance and contrast ratio as the web's accessibility rules
// define them; 3 is their least for large or bold text.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kLeastContrast = 3.0;

// A button's face: inside its frame, the colour most pixels have, in steps
// coarse enough that a style's gradient counts as one colour.
QColor FaceColour(const QImage& image)
{
    const QRect inside = image.rect().adjusted(4, 4, -4, -4);
    QHash<int, QList<QColor>> buckets;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            buckets[(pixel.red() / 32) * 64 + (pixel.green() / 32) * 8 + pixel.blue() / 32].append(pixel);
        }
    }
    QList<QColor> most;
    for (const QList<QColor>& bucket : std::as_const(buckets)) {
        if (bucket.size() > most.size())
            most = bucket;
    }
    double red = 0, green = 0, blue = 0;
    for (const QColor& pixel : std::as_const(most)) {
        red += pixel.redF();
        green += pixel.greenF();
        blue += pixel.blueF();
    }
    const auto n = static_cast<double>(std::max<qsizetype>(1, most.size()));
    return QColor::fromRgbF(static_cast<float>(red / n), static_cast<float>(green / n),
                            static_cast<float>(blue / n));
}

int PixelsNear(const QImage& image, const QColor& colour)
{
    int near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                60)
                ++near;
        }
    }
    return near;
}

QString Describe(const QWidget* widget)
{
    return widget->window()->objectName() + u'/' + widget->objectName();
}

} // namespace

class TestWindowLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void colouredCaptionsReadable();
    void tabTitlesFit();

private:
    // Every window of the program, made as it makes them, with the entry form open.
    void makeWindows();

    QTemporaryDir m_folder;
    std::unique_ptr<AppWindows> m_windows;
};

void TestWindowLook::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // window places go to a settings file of the tests
    // The offscreen platform chooses no native style; the program on Windows has this one.
    if (QStyleFactory::keys().contains(u"windowsvista"_s, Qt::CaseInsensitive))
        QApplication::setStyle(u"windowsvista"_s);
    QVERIFY(m_folder.isValid());
    QVERIFY(QFile::copy(QStringLiteral(TOLVANIX_BIN_DIR "/Manual_Wachstumsprognose.pdf"),
                        m_folder.filePath(u"Manual_Wachstumsprognose.pdf"_s)));
}

void TestWindowLook::init()
{
    Dialogs::setTestMode(true);
    Dialogs::clear();
}

void TestWindowLook::makeWindows()
{
    m_windows = std::make_unique<AppWindows>(m_folder.path());
    m_windows->start();
    QVERIFY(QTest::qWaitForWindowExposed(&m_windows->mainWindow()));
    m_windows->mainWindow().findChild<QAction*>(u"ffnen1"_s)->trigger();
    m_windows->showHistory();
    m_windows->showSquad();
    m_windows->showManual();
    QCoreApplication::processEvents();
}

// A button whose caption has a colour of its own (white on the main window's
// green) shows it on a face it can be read on, whatever face the style draws.
void TestWindowLook::colouredCaptionsReadable()
{
    makeWindows();
    QStringList checked;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || button->text().isEmpty() ||
            !button->palette().isBrushSet(QPalette::Active, QPalette::ButtonText))
            continue;
        const QColor caption = button->palette().color(QPalette::ButtonText);
        const QImage image = button->grab().toImage();
        const QColor face = FaceColour(image);
        QVERIFY2(Contrast(face, caption) >= kLeastContrast,
                 qPrintable(u"%1: caption %2 on face %3 under the style %4"_s.arg(
                     Describe(button), caption.name(), face.name(), button->style()->name())));
        QVERIFY2(PixelsNear(image, caption) >= 20, qPrintable(Describe(button) + u": no caption drawn"_s));
        checked.append(button->objectName());
    }
    // The main window's two white captions are among them.
    QVERIFY2(checked.contains(u"BtAuswertung"_s) && checked.contains(u"BtManual"_s),
             qPrintable(checked.join(u", ")));
}

// The style draws a tab's title in the tab less its padding and cuts what
// does not fit: every title fits, in the font the tab bar has now.
void TestWindowLook::tabTitlesFit()
{
    makeWindows();
    int tabs = 0;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* bar = qobject_cast<QTabBar*>(widget);
        if (!bar)
            continue;
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int tab = 0; tab < bar->count(); ++tab) {
            const int title = bar->fontMetrics().horizontalAdvance(bar->tabText(tab));
            QVERIFY2(bar->tabRect(tab).width() - padding >= title,
                     qPrintable(u"%1: tab \"%2\" %3 px wide, its title %4 px and padding %5 px"_s.arg(
                         Describe(bar), bar->tabText(tab), QString::number(bar->tabRect(tab).width()),
                         QString::number(title), QString::number(padding))));
            ++tabs;
        }
    }
    QVERIFY(tabs >= 2); // the manual's "Inhalt" and "Suchtreffer"
}

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
