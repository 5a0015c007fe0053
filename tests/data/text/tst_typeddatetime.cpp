// Dates and times as typed into the date and time fields.
#include "data/text/TypedDateTime.h"

#include <QTest>

using namespace tolvanix::data;

class TestTypedDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dates_data();
    void dates();
    void times_data();
    void times();
};

void TestTypedDateTime::dates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("date"); // yyyy-MM-dd, or empty for "not a date"
    auto row = [](const char* text, const char* date) {
        QTest::newRow(text) << QByteArray(text) << QString::fromLatin1(date);
    };
    // Read in 2025: two-digit years lie in 1975 .. 2074.
    row("15.03.2003", "2003-03-15");
    row("15.3.2003", "2003-03-15");
    row("1.3.03", "2003-03-01");
    row("1.3.75", "1975-03-01");
    row("1.3.74", "2074-03-01");
    row("15.3", "2025-03-15");
    row(" 15.03.2003 ", "2003-03-15");
    row("15032003", "2003-03-15");
    row("150303", "2003-03-15");
    row(" 15032003 ", "2003-03-15");
    row("29022024", "2024-02-29");
    row("29022025", "");
    row("31042003", "");
    row("15132003", "");
    row("1532003", "");
    row("1503", "");
    row("150320033", "");
    row("15.13.2003", "");
    row("31.02.2003", "");
    row("15.03.2003x", "");
    row("15/03/2003", "");
    row("2003-03-15", "");
    row("", "");
    row(" ", "");
}

void TestTypedDateTime::dates()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, date);
    const std::optional<CalendarDate> parsed =
        ParseTypedDate({text.constData(), static_cast<std::size_t>(text.size())}, 2025);
    const QString got =
        parsed ? QString::asprintf("%04d-%02d-%02d", parsed->year, parsed->month, parsed->day) : QString();
    QCOMPARE(got, date);
}

void TestTypedDateTime::times_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("time"); // HH:mm, or empty for "not a time"
    auto row = [](const char* text, const char* time) {
        QTest::newRow(text) << QByteArray(text) << QString::fromLatin1(time);
    };
    row("10:30", "10:30");
    row("09:30", "09:30");
    row("9:30", "09:30");
    row("9.30", "09:30");
    row(" 9:30 ", "09:30");
    row("1030", "10:30");
    row("930", "09:30");
    row("0930", "09:30");
    row("9", "09:00");
    row("09", "09:00");
    row("0", "00:00");
    row("23:59", "23:59");
    row("23:59:59", "23:59");
    row("00:00", "00:00");
    row("24:00", "");
    row("2400", "");
    row("10:60", "");
    row("1060", "");
    row("24", "");
    row("10:3", "");
    row("10:300", "");
    row("10::30", "");
    row("10:30:", "");
    row("10:30:60", "");
    row("10:30.15", "");
    row(":30", "");
    row("100:30", "");
    row("10300", "");
    row("9 Uhr", "");
    row("ab", "");
    row("-9", "");
    row("", "");
    row(" ", "");
}

void TestTypedDateTime::times()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, time);
    const auto parsed = ParseTypedTime({text.constData(), static_cast<std::size_t>(text.size())});
    const QString got = parsed ? QString::asprintf("%02d:%02d", parsed->Hours, parsed->Minutes) : QString();
    QCOMPARE(got, time);
}

QTEST_GUILESS_MAIN(TestTypedDateTime)
#include "tst_typeddatetime.moc"
