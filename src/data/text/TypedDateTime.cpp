#include "data/text/TypedDateTime.h"

#include <algorithm>
#include <string>

namespace tolvanix::data {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

int Number(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

std::optional<engine::TimeOfDay> TimeOf(int hours, int minutes)
{
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return engine::TimeOfDay{hours, minutes};
}

} // namespace

std::optional<CalendarDate> ParseTypedDate(std::string_view text, int currentYear) noexcept
{
    const std::string_view digits = Trimmed(text);
    if (!AllDigits(digits) || (digits.size() != 6 && digits.size() != 8))
        return ParseImportDate(text, currentYear);
    // Digits alone are day, month and year without the points.
    std::string dotted;
    dotted.append(digits.substr(0, 2)).append(1, '.').append(digits.substr(2, 2)).append(1, '.');
    dotted.append(digits.substr(4));
    return ParseImportDate(dotted, currentYear);
}

std::optional<engine::TimeOfDay> ParseTypedTime(std::string_view text) noexcept
{
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    if (AllDigits(text)) {
        switch (text.size()) {
        case 1:
        case 2:
            return TimeOf(Number(text), 0);
        case 3:
        case 4:
            return TimeOf(Number(text.substr(0, text.size() - 2)), Number(text.substr(text.size() - 2)));
        default:
            return std::nullopt;
        }
    }
    // Hours, separator, two-digit minutes, optionally a colon and two-digit seconds.
    const std::size_t separator = text.find_first_of(":.");
    if (separator == std::string_view::npos || separator == 0 || separator > 2)
        return std::nullopt;
    const std::string_view hours = text.substr(0, separator);
    const std::string_view rest = text.substr(separator + 1);
    const std::string_view minutes = rest.substr(0, 2);
    if (!AllDigits(hours) || minutes.size() != 2 || !AllDigits(minutes))
        return std::nullopt;
    const std::string_view seconds = rest.substr(2);
    if (!seconds.empty() && (seconds.size() != 3 || seconds[0] != ':' || !AllDigits(seconds.substr(1)) ||
                             Number(seconds.substr(1)) > 59))
        return std::nullopt;
    return TimeOf(Number(hours), Number(minutes));
}

} // namespace tolvanix::data
