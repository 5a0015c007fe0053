#include "engine/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <double-conversion/double-to-string.h>
#include <string>

namespace tolvanix::engine {

using double_conversion::DoubleToStringConverter;

ConversionError::ConversionError(std::string text)
    : std::runtime_error("not a decimal number: " + text), m_text(std::move(text))
{}

namespace {

// Powers of ten that are exact doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Copies `text` into `out` behind `pad` blanks. Returns 0 when it does not fit.
std::size_t WritePadded(char* out, std::size_t capacity, const char* text, std::size_t length, int width)
{
    const std::size_t pad = width > 0 && static_cast<std::size_t>(width) > length ? width - length : 0;
    if (pad + length > capacity)
        return 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return pad + length;
}

std::size_t WriteSpecial(char* out, std::size_t capacity, double value, int width)
{
    const char* text = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    return WritePadded(out, capacity, text, std::strlen(text), width);
}

// Past this many significant digits a tail can no longer move the rounding
// (a tie of two doubles needs fewer than 770 of them).
constexpr std::size_t kMaxDigits = 800;

// The double nearest "-digits e exponent" (at most kMaxDigits digits), by
// std::from_chars; its error code.
std::errc ReadScientific(bool negative, const char* digits, std::size_t count, long long exponent,
                         double& value) noexcept
{
    char text[kMaxDigits + 32];
    std::size_t len = 0;
    if (negative)
        text[len++] = '-';
    std::memcpy(text + len, digits, count);
    len += count;
    text[len++] = 'e';
    const auto end = std::to_chars(text + len, text + sizeof text, exponent);
    return std::from_chars(text, end.ptr, value).ec;
}

// A decimal text taken apart: its significant digits and where the point goes.
// The parser runs for every number cell, so its stages below are inlined into
// one function (a call between them costs a fifth of the time).
struct DecimalParts
{
    char digits[kMaxDigits + 1]; // a longer tail is only remembered as a sticky non-zero
    std::size_t digitCount = 0;
    long long exponentShift = 0; // decimal places to move the point
    long long exponent = 0;      // the written exponent
    bool anyNonZeroDropped = false;
    bool negative = false;
};

// Digits of the whole and the fractional part. Leading zeros carry no digit;
// in the fractional part they move the point. (Counters are kept in locals:
// the char digits could alias the struct's fields.)
template <typename At>
[[gnu::always_inline]] inline void ScanDigits(At& at, std::size_t& i, DecimalParts& d, bool fraction,
                                              bool& sawDigit)
{
    std::size_t count = d.digitCount;
    long long shift = d.exponentShift;
    bool dropped = d.anyNonZeroDropped;
    for (char32_t c = at(i); c >= U'0' && c <= U'9'; c = at(++i)) {
        sawDigit = true;
        if (count == 0 && c == U'0') {
            shift -= fraction ? 1 : 0;
        } else if (count < kMaxDigits) {
            d.digits[count++] = static_cast<char>(c);
            shift -= fraction ? 1 : 0;
        } else {
            shift += fraction ? 0 : 1;
            dropped |= c != U'0';
        }
    }
    d.digitCount = count;
    d.exponentShift = shift;
    d.anyNonZeroDropped = dropped;
}

// The grammar check. Works on any character type so that UTF-16 cells of
// the data layer need no conversion.
template <typename Char>
[[gnu::always_inline]] inline bool ScanDecimal(std::basic_string_view<Char> text, DecimalParts& d) noexcept
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto at = [&](std::size_t k) -> char32_t { return k < n ? static_cast<char32_t>(text[k]) : U'\0'; };
    auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };

    while (i < n && at(i) == U' ')
        ++i;
    if (at(i) == U'+' || at(i) == U'-') {
        d.negative = at(i) == U'-';
        ++i;
    }
    bool sawDigit = false;
    ScanDigits(at, i, d, false, sawDigit);
    const bool sawComma = at(i) == U',';
    if (sawComma) {
        ++i;
        ScanDigits(at, i, d, true, sawDigit);
    }
    if (!sawDigit && !sawComma)
        return false;

    if (at(i) == U'E' || at(i) == U'e') {
        ++i;
        bool expNegative = false;
        if (at(i) == U'+' || at(i) == U'-') {
            expNegative = at(i) == U'-';
            ++i;
        }
        if (!isDigit(at(i)))
            return false;
        while (isDigit(at(i))) {
            if (d.exponent < 100'000'000)
                d.exponent = d.exponent * 10 + (at(i) - U'0');
            ++i;
        }
        if (expNegative)
            d.exponent = -d.exponent;
    }
    while (i < n && at(i) == U' ')
        ++i;
    return i == n;
}

// The double nearest the decimal; nullopt when it is too large.
[[gnu::always_inline]] inline std::optional<double> ToDouble(DecimalParts& d) noexcept
{
    if (d.digitCount == 0) // zero digits only, or a lone comma
        return d.negative ? -0.0 : 0.0;
    if (d.anyNonZeroDropped) {
        // Keeps a sticky digit so that a dropped tail still breaks a tie upwards.
        char& last = d.digits[d.digitCount - 1];
        last = last == '0' ? '1' : last;
    }

    // Up to 15 digits and a power of ten up to 22 are exact doubles, so one
    // correctly rounded multiplication or division gives the nearest double.
    const long long decimalExponent = d.exponent + d.exponentShift;
    if (d.digitCount <= 15 && decimalExponent >= -22 && decimalExponent <= 22) {
        std::uint64_t whole = 0;
        for (std::size_t k = 0; k < d.digitCount; ++k)
            whole = whole * 10 + static_cast<std::uint64_t>(d.digits[k] - '0');
        const double mantissa = static_cast<double>(whole);
        const double value =
            decimalExponent < 0 ? mantissa / kPow10[-decimalExponent] : mantissa * kPow10[decimalExponent];
        return d.negative ? -value : value;
    }

    double value = 0;
    const std::errc result = ReadScientific(d.negative, d.digits, d.digitCount, decimalExponent, value);
    if (result == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike; only overflow is an error.
        if (decimalExponent + static_cast<long long>(d.digitCount) > 0)
            return std::nullopt;
        return d.negative ? -0.0 : 0.0;
    }
    if (result != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <typename Char> std::optional<double> ParseImpl(std::basic_string_view<Char> text) noexcept
{
    DecimalParts parts;
    if (!ScanDecimal(text, parts))
        return std::nullopt;
    return ToDouble(parts);
}

struct Digits
{
    char buffer[400];
    bool negative = false;
    int length = 0;
    int point = 0; // value = 0.d1d2... * 10^point
};

// Exact rounding of |value| to 15 significant digits with 128-bit integers:
// value = m * 2^e, so value * 10^k = m * 5^k * 2^(e+k). Covers 1e-8 <= |value|
// < 1e15, where 10^k stays an exact double; returns false elsewhere.
// On success |value| rounds to digits / 10^k with 10^14 <= digits <= 10^15.
__extension__ typedef unsigned __int128 UInt128;

bool FastDigits15(double value, std::uint64_t& digits, int& k)
{
    const double a = std::fabs(value);
    if (!(a >= 1e-8 && a < 1e15))
        return false;
    // a is a normal double here: a = mantissa * 2^e with a 53-bit mantissa.
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const int binaryExponent = e + 53; // a lies in [2^(binaryExponent-1), 2^binaryExponent)
    static constexpr std::uint64_t kPow5[] = {1ull,
                                              5ull,
                                              25ull,
                                              125ull,
                                              625ull,
                                              3125ull,
                                              15625ull,
                                              78125ull,
                                              390625ull,
                                              1953125ull,
                                              9765625ull,
                                              48828125ull,
                                              244140625ull,
                                              1220703125ull,
                                              6103515625ull,
                                              30517578125ull,
                                              152587890625ull,
                                              762939453125ull,
                                              3814697265625ull,
                                              19073486328125ull,
                                              95367431640625ull,
                                              476837158203125ull,
                                              2384185791015625ull};
    // floor(log10(a)) from the binary exponent, off by at most one; the
    // range check below corrects it.
    k = 14 - (((binaryExponent - 1) * 1233) >> 12);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (k < 0 || k > 22)
            return false;
        const UInt128 scaled = static_cast<UInt128>(mantissa) * kPow5[k];
        const int shift = -(e + k);
        UInt128 whole;
        bool roundUp = false;
        if (shift <= 0) {
            whole = scaled << -shift;
        } else if (shift >= 127) {
            whole = 0;
        } else {
            whole = scaled >> shift;
            roundUp = ((scaled >> (shift - 1)) & 1) != 0; // halves away from zero
        }
        if (whole < 100000000000000ull) {
            ++k;
            continue;
        }
        if (whole >= 1000000000000000ull) {
            --k;
            continue;
        }
        digits = static_cast<std::uint64_t>(whole) + (roundUp ? 1 : 0);
        return true;
    }
    return false;
}

void PrecisionDigits(double value, Digits& d)
{
    std::uint64_t fast;
    int k;
    if (FastDigits15(value, fast, k)) {
        d.negative = value < 0;
        char text[24];
        const auto r = std::to_chars(text, text + sizeof text, fast);
        d.length = static_cast<int>(r.ptr - text);
        std::memcpy(d.buffer, text, d.length);
        d.point = d.length - k;
        while (d.length > 0 && d.buffer[d.length - 1] == '0')
            --d.length;
        return;
    }
    DoubleToStringConverter::DoubleToAscii(value, DoubleToStringConverter::PRECISION, 15, d.buffer,
                                           sizeof d.buffer, &d.negative, &d.length, &d.point);
    while (d.length > 0 && d.buffer[d.length - 1] == '0')
        --d.length;
}

// Exact rounding of |value| * 10^decimals to an integer, halves away from
// zero, for |value| < 1e15 and up to 4 decimals (the result fits 64 bits).
bool FastFixed(double value, int decimals, std::uint64_t& scaledValue)
{
    const double a = std::fabs(value);
    if (!(a < 1e15) || decimals > 4)
        return false;
    if (a == 0) {
        scaledValue = 0;
        return true;
    }
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int e;
    if (biased == 0) {
        e = -1074;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    static constexpr std::uint64_t kPow5Small[] = {1, 5, 25, 125, 625};
    const UInt128 scaled = static_cast<UInt128>(mantissa) * kPow5Small[decimals];
    const int shift = -(e + decimals);
    if (shift <= 0) {
        scaledValue = static_cast<std::uint64_t>(scaled << -shift);
    } else if (shift > 127) {
        scaledValue = 0;
    } else {
        scaledValue =
            static_cast<std::uint64_t>(scaled >> shift) + (((scaled >> (shift - 1)) & 1) != 0 ? 1 : 0);
    }
    return true;
}

} // namespace

std::optional<double> TryParseDecimal(std::string_view text) noexcept
{
    return ParseImpl(text);
}

std::optional<double> TryParseDecimal(std::u16string_view text) noexcept
{
    return ParseImpl(text);
}

double ParseDecimal(std::string_view text)
{
    if (auto value = ParseImpl(text))
        return *value;
    throw ConversionError(std::string(text));
}

std::size_t FormatFixedTo(char* out, std::size_t capacity, double value, int width, int decimals) noexcept
{
    if (!std::isfinite(value))
        return WriteSpecial(out, capacity, value, width);
    if (decimals < 0 || decimals > 20)
        return 0;

    std::uint64_t scaledValue;
    if (FastFixed(value, decimals, scaledValue)) {
        static constexpr std::uint64_t kPow10Int[] = {1, 10, 100, 1000, 10000};
        const std::uint64_t unit = kPow10Int[decimals];
        char text[32];
        std::size_t len = 0;
        if (value < 0 && scaledValue != 0)
            text[len++] = '-';
        const auto whole = std::to_chars(text + len, text + sizeof text, scaledValue / unit);
        len = static_cast<std::size_t>(whole.ptr - text);
        if (decimals > 0) {
            text[len++] = ',';
            std::uint64_t fraction = scaledValue % unit;
            for (int k = decimals - 1; k >= 0; --k) {
                text[len + k] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            len += decimals;
        }
        return WritePadded(out, capacity, text, len, width);
    }

    Digits d;
    DoubleToStringConverter::DoubleToAscii(value, DoubleToStringConverter::FIXED, decimals, d.buffer,
                                           sizeof d.buffer, &d.negative, &d.length, &d.point);
    // The digits stand for buffer * 10^(point - length) and may lack trailing zeros.
    bool allZero = true;
    for (int k = 0; k < d.length; ++k)
        allZero &= d.buffer[k] == '0';

    char text[FixedTextCapacity];
    std::size_t len = 0;
    if (d.negative && !allZero)
        text[len++] = '-';
    auto digitAt = [&](int index) { return index >= 0 && index < d.length ? d.buffer[index] : '0'; };
    if (d.point <= 0 || allZero) {
        text[len++] = '0';
    } else {
        for (int k = 0; k < d.point; ++k)
            text[len++] = digitAt(k);
    }
    if (decimals > 0) {
        text[len++] = ',';
        for (int k = 0; k < decimals; ++k)
            text[len++] = allZero ? '0' : digitAt(d.point + k);
    }
    return WritePadded(out, capacity, text, len, width);
}

std::string FormatFixed(double value, int width, int decimals)
{
    char buffer[FixedTextCapacity + 64];
    const int safeWidth = std::clamp(width, 0, 64);
    const std::size_t len = FormatFixedTo(buffer, sizeof buffer, value, safeWidth, decimals);
    return std::string(buffer, len);
}

std::size_t FormatGeneralTo(char* out, std::size_t capacity, double value) noexcept
{
    if (!std::isfinite(value))
        return WriteSpecial(out, capacity, value, 0);
    char text[GeneralTextCapacity];
    std::size_t len = 0;
    if (value == 0) {
        text[len++] = '0';
        return WritePadded(out, capacity, text, len, 0);
    }
    Digits d;
    PrecisionDigits(value, d);
    if (d.negative)
        text[len++] = '-';
    if (d.point >= -3 && d.point <= 15) {
        if (d.point <= 0) {
            text[len++] = '0';
            text[len++] = ',';
            for (int k = d.point; k < 0; ++k)
                text[len++] = '0';
            std::memcpy(text + len, d.buffer, d.length);
            len += d.length;
        } else {
            for (int k = 0; k < d.point; ++k)
                text[len++] = k < d.length ? d.buffer[k] : '0';
            if (d.length > d.point) {
                text[len++] = ',';
                std::memcpy(text + len, d.buffer + d.point, d.length - d.point);
                len += d.length - d.point;
            }
        }
    } else {
        text[len++] = d.buffer[0];
        if (d.length > 1) {
            text[len++] = ',';
            std::memcpy(text + len, d.buffer + 1, d.length - 1);
            len += d.length - 1;
        }
        text[len++] = 'E';
        const auto r = std::to_chars(text + len, text + sizeof text, d.point - 1);
        len = static_cast<std::size_t>(r.ptr - text);
    }
    return WritePadded(out, capacity, text, len, 0);
}

std::string FormatGeneral(double value)
{
    char buffer[GeneralTextCapacity];
    const std::size_t len = FormatGeneralTo(buffer, sizeof buffer, value);
    return std::string(buffer, len);
}

double RoundToGeneral(double value) noexcept
{
    if (!std::isfinite(value) || value == 0)
        return value;
    std::uint64_t fast;
    int k;
    if (FastDigits15(value, fast, k)) {
        // Both operands are exact doubles, so the quotient is the double nearest the decimal.
        const double rounded = static_cast<double>(fast) / kPow10[k];
        return value < 0 ? -rounded : rounded;
    }
    Digits d;
    PrecisionDigits(value, d);
    double rounded = value;
    ReadScientific(d.negative, d.buffer, static_cast<std::size_t>(d.length), d.point - d.length, rounded);
    return rounded;
}

} // namespace tolvanix::engine
