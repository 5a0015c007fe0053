// The date rule of the import file.
#include "data/text/ImportDate.h"

#include <QDate>
#include <QTest>

using namespace tolvanix::data;

class TestImportDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dates_data();
    void dates();
    void dayNumbers();
};

void TestImportDate::dates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("date"); // yyyy-MM-dd, or empty for "not a date"
    auto row = [](const char* tag, const char* text, int year, const char* date) {
        QTest::newRow(tag) << QByteArray(text) << year << QString::fromLatin1(date);
    };
    row("two digits each", "05.03.2004", 2016, "2004-03-05");
    row("one digit each", "5.3.2004", 2016, "2004-03-05");
    row("blanks everywhere", "  5 . 3 .  2004  ", 2016, "2004-03-05");
    row("blank after point", "5. 3. 2004", 2016, "2004-03-05");
    row("leading zeros", "005.0003.2004", 2016, "2004-03-05");
    row("point after year", "5.3.2004.", 2016, "2004-03-05");
    row("point after year, blanks", "5.3.2004 . ", 2016, "2004-03-05");
    row("two points after year", "5.3.2004..", 2016, "");
    row("two-digit year 04", "1.1.04", 2016, "2004-01-01");
    row("two-digit year 70", "1.1.70", 2016, "1970-01-01");
    row("window start 66", "1.1.66", 2016, "1966-01-01");
    row("window end 65", "1.1.65", 2016, "2065-01-01");
    row("one-digit year", "1.1.7", 2016, "2007-01-01");
    row("year 0 of two digits", "1.1.00", 2016, "2000-01-01");
    row("window in 2070", "1.1.19", 2070, "2119-01-01");
    row("window in 2070 low", "1.1.20", 2070, "2020-01-01");
    row("three-digit year", "1.1.004", 2016, "0004-01-01");
    row("year 1", "1.1.0001", 2016, "0001-01-01");
    row("year 9999", "31.12.9999", 2016, "9999-12-31");
    row("year 0", "1.1.0000", 2016, "");
    row("year 10000", "1.1.10000", 2016, "");
    row("day and month only", "1.6", 2016, "2016-06-01");
    row("day and month, blanks", " 29 . 2 ", 2016, "2016-02-29");
    row("day and month, no leap year", "29.2", 2015, "");
    row("day and month with point", "1.6.", 2016, "");
    row("29 February leap year", "29.02.2016", 2016, "2016-02-29");
    row("29 February 2015", "29.02.2015", 2016, "");
    row("29 February 1900", "29.2.1900", 2016, "");
    row("29 February 2000", "29.2.2000", 2016, "2000-02-29");
    row("31 April", "31.04.2004", 2016, "");
    row("day 0", "0.1.2004", 2016, "");
    row("month 0", "1.0.2004", 2016, "");
    row("month 13", "1.13.2004", 2016, "");
    row("huge day", "99999999999999999999.1.2004", 2016, "");
    row("empty", "", 2016, "");
    row("blank", " ", 2016, "");
    row("one number", "2004", 2016, "");
    row("slashes", "01/01/2004", 2016, "");
    row("ISO form", "2004-01-01", 2016, "");
    row("time behind", "1.1.2004 12:00", 2016, "");
    row("sign", "+1.1.2004", 2016, "");
    row("letter behind", "1.1.2004x", 2016, "");
    row("tab", "\t1.1.2004", 2016, "");
    row("comma", "1,1,2004", 2016, "");
    row("four numbers", "1.1.20.04", 2016, "");
    row("non-ASCII digit", "\xEF\xBC\x91.1.2004", 2016, "");
}

void TestImportDate::dates()
{
    QFETCH(QByteArray, text);
    QFETCH(int, currentYear);
    QFETCH(QString, date);
    const std::optional<CalendarDate> parsed =
        ParseImportDate({text.constData(), static_cast<std::size_t>(text.size())}, currentYear);
    const QString got =
        parsed ? QString::asprintf("%04d-%02d-%02d", parsed->year, parsed->month, parsed->day) : QString();
    QCOMPARE(got, date);
}

// Differences of day numbers are whole days, as QDate counts them.
void TestImportDate::dayNumbers()
{
    const CalendarDate dates[] = {{1, 1, 1},     {1600, 2, 29}, {1900, 3, 1},   {2003, 3, 15},
                                  {2016, 3, 15}, {2000, 2, 29}, {9999, 12, 31}, {2016, 12, 31}};
    for (const CalendarDate& a : dates) {
        for (const CalendarDate& b : dates) {
            const qint64 expected =
                QDate(b.year, b.month, b.day).toJulianDay() - QDate(a.year, a.month, a.day).toJulianDay();
            QCOMPARE(qint64(DayNumber(b) - DayNumber(a)), expected);
        }
    }
    QCOMPARE(DayNumber({2016, 3, 15}) - DayNumber({2003, 3, 15}), 4749);
}

QTEST_GUILESS_MAIN(TestImportDate)
#include "tst_importdate.moc"
