#include "data/text/ImportDate.h"

namespace tolvanix::data {

namespace {

class Scanner
{
public:
    explicit Scanner(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    void skipBlanks()
    {
        while (m_p < m_end && *m_p == ' ')
            ++m_p;
    }
    // Blanks, then one or more digits; the value saturates far above any valid field.
    bool number(int& value, int& digits)
    {
        skipBlanks();
        value = 0;
        digits = 0;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            if (value < 100000)
                value = value * 10 + (*m_p - '0');
            ++digits;
            ++m_p;
        }
        return digits > 0;
    }
    // Blanks, then the point.
    bool point()
    {
        skipBlanks();
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_p == m_end;
    }

private:
    const char* m_p;
    const char* m_end;
};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

std::optional<CalendarDate> ParseImportDate(std::string_view text, int currentYear) noexcept
{
    // The common form DD.MM.YYYY directly.
    auto digit = [&](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
    if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        bool digits = true;
        for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
            digits = digits && digit(i) <= 9;
        if (digits) {
            const int day = static_cast<int>(digit(0) * 10 + digit(1));
            const int month = static_cast<int>(digit(3) * 10 + digit(4));
            const int year = static_cast<int>(digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9));
            if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
                return std::nullopt;
            return CalendarDate{year, month, day};
        }
    }

    Scanner scan(text);
    int day = 0, month = 0, year = 0, digits = 0, yearDigits = 0;
    if (!scan.number(day, digits) || !scan.point() || !scan.number(month, digits))
        return std::nullopt;
    if (scan.point()) {
        if (!scan.number(year, yearDigits))
            return std::nullopt;
        scan.point(); // one point after the year is allowed
        if (!scan.atEnd())
            return std::nullopt;
        if (yearDigits <= 2) {
            const int start = currentYear - 50;
            year += start / 100 * 100;
            if (year < start)
                year += 100;
        }
    } else {
        if (!scan.atEnd())
            return std::nullopt;
        year = currentYear;
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return CalendarDate{year, month, day};
}

int DayNumber(const CalendarDate& date) noexcept
{
    // Days from civil (H. Hinnant), shifted so that the year starts in March.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int mp = (date.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + date.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

} // namespace tolvanix::data
