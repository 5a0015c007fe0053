// Number texts of Tolvanix: every number the user reads or types passes through
// these three rules. They never depend on the machine's locale: the decimal
// separator is always the comma, and rounding is always "halves away from
// zero" on the exact decimal expansion of the stored double.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvanix::engine {

// A text that is not a decimal number by the rule of ParseDecimal.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(std::string text);
    // The offending text, unchanged.
    const std::string& Text() const noexcept { return m_text; }

private:
    std::string m_text;
};

// Blanks, optional sign, digits with an optional decimal comma, optional
// exponent (E or e, optional sign, digits), blanks. At least one digit or the
// comma must stand before the exponent; a lone comma reads as 0. No decimal
// point, no grouping. Texts outside this grammar or too large for a double are
// a ConversionError.
double ParseDecimal(std::string_view text);
std::optional<double> TryParseDecimal(std::string_view text) noexcept;
std::optional<double> TryParseDecimal(std::u16string_view text) noexcept;

// 15 significant digits, positional notation, trailing zeros and a bare comma
// dropped: 15.0 -> "15", 181.21000000000001 -> "181,21".
std::string FormatGeneral(double value);

// The value of FormatGeneral's text: the double rounded to 15 significant
// digits. Used where a result is "replaced by the value of its general text".
double RoundToGeneral(double value) noexcept;

// Rounded to `decimals` places, padded on the left with blanks to `width`,
// never cut: FormatFixed(12.3456, 7, 2) -> "  12,35".
std::string FormatFixed(double value, int width, int decimals);

// Allocation-free forms for hot loops. They write at most `capacity` bytes
// (no terminating zero) and return the text's length, or 0 when the buffer is
// too small. FixedTextCapacity is always enough for FormatFixedTo with up to
// 20 decimals and a width of up to 32.
inline constexpr std::size_t FixedTextCapacity = 400;
std::size_t FormatFixedTo(char* out, std::size_t capacity, double value, int width, int decimals) noexcept;
inline constexpr std::size_t GeneralTextCapacity = 32;
std::size_t FormatGeneralTo(char* out, std::size_t capacity, double value) noexcept;

} // namespace tolvanix::engine
