// The date field's calendar pop-up: German weekday headings that can be read.
#include "Ink.h"
#include "ui/common/Appearance.h"
#include "ui/common/DateField.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QTableView>
#include <QTest>

using namespace tolvanix::ui;
using namespace Qt::StringLiterals;

namespace {

// Width of the dark text drawn inside `cell`.
int InkWidth(const QImage& image, const QRect& cell)
{
    const QRect ink = tolvanix::test::DarkBounds(image, cell, 110);
    return ink.isValid() ? ink.width() : 0;
}

} // namespace

class TestDateField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarShowsWeekdayHeadings_data();
    void calendarShowsWeekdayHeadings();
};

void TestDateField::calendarShowsWeekdayHeadings_data()
{
    QTest::addColumn<int>("column"); // Monday first
    QTest::addColumn<QString>("heading");
    QTest::newRow("Monday") << 0 << u"Mo"_s;
    QTest::newRow("Wednesday") << 2 << u"Mi"_s;
    QTest::newRow("Sunday") << 6 << u"So"_s;
}

void TestDateField::calendarShowsWeekdayHeadings()
{
    QFETCH(int, column);
    QFETCH(QString, heading);
    QWidget window;
    auto* field = new DateField(&window);
    field->setGeometry(17, 100, 107, 27);
    SetDesignFont(field, 16, true); // as on the main window
    field->setDate(QDate(2001, 1, 1));
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The arrow at the field's right end opens the calendar.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
    QCalendarWidget* calendar = field->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    auto* days = calendar->findChild<QTableView*>();
    QVERIFY(days);

    const QImage image = days->viewport()->grab().toImage();
    const QRect cell = days->visualRect(days->model()->index(0, column));
    const QFont font = days->font();
    QFont bold = font;
    bold.setBold(true);
    // The drawn heading is as wide as the two letters, in either weight: not
    // the elision mark, nor the name with a full stop.
    const int ink = InkWidth(image, cell);
    const int plain = QFontMetrics(font).tightBoundingRect(heading).width();
    const int heavy = QFontMetrics(bold).tightBoundingRect(heading).width();
    QVERIFY2(ink >= plain - 2 && ink <= heavy + 2,
             qPrintable(u"ink %1, expected %2 .. %3"_s.arg(ink).arg(plain).arg(heavy)));
    QVERIFY(cell.width() >= QFontMetrics(bold).horizontalAdvance(heading));
}

QTEST_MAIN(TestDateField)
#include "tst_datefield.moc"
