// Dates and times as a user types them into a date or time field.
#pragma once

#include "data/text/ImportDate.h"
#include "engine/Assessment.h"

#include <optional>
#include <string_view>

namespace tolvanix::data {

// A date in the forms of the import file (15.03.2003, 15.3.2003, 1.3.03 with
// the same hundred-year window, 15.3 for a day of the current year) or as
// digits alone: 15032003, or 150303 with the two-digit year read as above.
// Blanks around the text are allowed.
std::optional<CalendarDate> ParseTypedDate(std::string_view text, int currentYear) noexcept;

// A time of day, 24-hour clock: 10:30, 9:30 (a point may stand for the
// colon), 1030, 930, or the hour alone (9 is 09:00). Minutes always have two
// digits; seconds may follow after a second colon and are dropped. Blanks
// around the text are allowed.
std::optional<engine::TimeOfDay> ParseTypedTime(std::string_view text) noexcept;

} // namespace tolvanix::data
