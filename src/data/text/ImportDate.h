// Dates of the import file: day.month.year, blanks allowed around the numbers
// and the points; a year of one or two digits lies in the hundred years that
// begin 50 years before the current year; day.month alone is that day in the
// current year; one point may follow the year. The day must exist, the year
// lie between 1 and 9999.
#pragma once

#include <optional>
#include <string_view>

namespace tolvanix::data {

struct CalendarDate
{
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

std::optional<CalendarDate> ParseImportDate(std::string_view text, int currentYear) noexcept;

// Days since 1 January of year 1 (proleptic Gregorian); only differences matter.
int DayNumber(const CalendarDate& date) noexcept;

} // namespace tolvanix::data
