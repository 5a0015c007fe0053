#include "engine/NumberText.h"

#include <QTest>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace tolvanix::engine;

namespace {

// Independent exact reference: the decimal expansion of a double from its
// binary value m * 2^e with big-integer arithmetic, then rounding by hand.
struct ExactDecimal
{
    bool negative = false;
    std::string digits; // no leading zeros unless the value is 0
    int pointPos = 0;   // digits before the decimal point
};

ExactDecimal Expand(double value)
{
    ExactDecimal r;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    r.negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // Base 10^9 limbs, least significant first.
    std::vector<std::uint32_t> limbs{static_cast<std::uint32_t>(mantissa % 1000000000u),
                                     static_cast<std::uint32_t>(mantissa / 1000000000u % 1000000000u),
                                     static_cast<std::uint32_t>(mantissa / 1000000000000000000u)};
    auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t v = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000u);
            carry = v / 1000000000u;
        }
        while (carry) {
            limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
            carry /= 1000000000u;
        }
    };
    int fractionDigits = 0;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i)
            multiply(2);
    } else {
        for (int i = 0; i < -exponent; ++i)
            multiply(5);
        fractionDigits = -exponent;
    }
    std::string text;
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
        std::string part = std::to_string(*it);
        if (!text.empty())
            part = std::string(9 - part.size(), '0') + part;
        text += part;
    }
    const auto first = text.find_first_not_of('0');
    if (first == std::string::npos) {
        r.digits = "0";
        r.pointPos = 1;
        return r;
    }
    text.erase(0, first);
    r.digits = text;
    r.pointPos = static_cast<int>(text.size()) - fractionDigits;
    return r;
}

// Rounds the magnitude to `keep` digits (counted from the start of `digits`),
// halves up; returns the new digits and moves pointPos on a carry.
void RoundDigits(ExactDecimal& d, int keep)
{
    if (keep < 0) {
        d.digits = "0";
        d.pointPos = 1;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) {
        d.digits.append(keep - d.digits.size(), '0');
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(0, 1, '1');
            ++d.pointPos;
        }
    }
}

std::string ReferenceFixed(double value, int decimals)
{
    ExactDecimal d = Expand(value);
    // Align so that digits cover from the point onwards.
    if (d.pointPos <= 0) {
        d.digits.insert(0, -d.pointPos + 1, '0');
        d.pointPos = 1;
    }
    RoundDigits(d, d.pointPos + decimals);
    std::string out = d.digits.substr(0, d.pointPos);
    out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
    if (decimals > 0)
        out += ',' + d.digits.substr(d.pointPos, decimals);
    if (d.negative && out.find_first_not_of("0,") != std::string::npos)
        out.insert(0, 1, '-');
    return out;
}

std::string ReferenceGeneral(double value)
{
    if (value == 0)
        return "0";
    ExactDecimal d = Expand(value);
    RoundDigits(d, 15);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    std::string out;
    if (d.pointPos <= 0) {
        out = "0," + std::string(-d.pointPos, '0') + d.digits;
    } else if (d.pointPos >= static_cast<int>(d.digits.size())) {
        out = d.digits + std::string(d.pointPos - d.digits.size(), '0');
    } else {
        out = d.digits.substr(0, d.pointPos) + ',' + d.digits.substr(d.pointPos);
    }
    return (d.negative ? "-" : "") + out;
}

} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseDecimal_data();
    void parseDecimal();
    void parseDecimalUtf16();
    void parseDecimalRoundsCorrectly();
    void conversionErrorCarriesText();
    void formatGeneral_data();
    void formatGeneral();
    void roundToGeneral_data();
    void roundToGeneral();
    void formatFixed_data();
    void formatFixed();
    void formatFixedIntoSmallBuffer();
    void randomValuesMatchExactReference();
    void exactTiesRoundAwayFromZero();
};

void TestNumberText::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal comma") << "69,2" << true << 69.2;
    QTest::newRow("blanks around") << "  161,0  " << true << 161.0;
    QTest::newRow("exponent") << "1,5E1" << true << 15.0;
    QTest::newRow("lower-case exponent, negative") << "25e-1" << true << 2.5;
    QTest::newRow("exponent with plus") << "2E+2" << true << 200.0;
    QTest::newRow("lone comma") << "," << true << 0.0;
    QTest::newRow("comma then digits") << ",5" << true << 0.5;
    QTest::newRow("digits then comma") << "5," << true << 5.0;
    QTest::newRow("plus sign") << "+12,25" << true << 12.25;
    QTest::newRow("minus sign") << "-3,5" << true << -3.5;
    QTest::newRow("signed lone comma") << "-," << true << -0.0;
    QTest::newRow("leading zeros") << "007,50" << true << 7.5;
    QTest::newRow("tiny underflows to zero") << "1e-400" << true << 0.0;
    QTest::newRow("largest double") << "1,7976931348623157e308" << true << 1.7976931348623157e308;
    QTest::newRow("correctly rounded") << "0,1" << true << 0.1;
    QTest::newRow("long fraction") << "0,3000000000000000166533453693773481063544750213623046875" << true
                                   << 0.30000000000000004;
    QTest::newRow("point is not a separator") << "69.2" << false << 0.0;
    QTest::newRow("grouping") << "1.000,5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("lone plus") << "+" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    QTest::newRow("exponent alone") << "E5" << false << 0.0;
    QTest::newRow("comma exponent") << ",E5" << true << 0.0;
    QTest::newRow("blank inside") << "16 1" << false << 0.0;
    QTest::newRow("tab is not a blank") << "\t5" << false << 0.0;
    QTest::newRow("sign after blank inside") << "- 5" << false << 0.0;
    QTest::newRow("trailing letter") << "5kg" << false << 0.0;
    QTest::newRow("too large") << "1e309" << false << 0.0;
    QTest::newRow("too large by digits") << QString(400, u'9') << false << 0.0;
    QTest::newRow("hex is not decimal") << "0x10" << false << 0.0;
    QTest::newRow("inf is not a number") << "inf" << false << 0.0;
    QTest::newRow("non-ASCII digit") << QStringLiteral("٣") << false << 0.0;
}

void TestNumberText::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);

    const std::string utf8 = text.toStdString();
    const std::optional<double> value = TryParseDecimal(utf8);
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        QCOMPARE(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected));
        QCOMPARE(ParseDecimal(utf8), expected);
    } else {
        QVERIFY_THROWS_EXCEPTION(ConversionError, ParseDecimal(utf8));
    }
}

void TestNumberText::parseDecimalUtf16()
{
    const std::u16string text = u" 1,5E1 ";
    QCOMPARE(TryParseDecimal(std::u16string_view(text)).value_or(-1), 15.0);
    const std::u16string umlaut = u"1ä";
    QVERIFY(!TryParseDecimal(std::u16string_view(umlaut)));
}

void TestNumberText::parseDecimalRoundsCorrectly()
{
    // Random decimal texts against the C library's correctly rounded reading.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const int digitCount = 1 + static_cast<int>(random() % 20);
        std::string digits;
        for (int k = 0; k < digitCount; ++k)
            digits += static_cast<char>('0' + random() % 10);
        const int comma = static_cast<int>(random() % (digitCount + 1));
        std::string text = digits.substr(0, comma) + ',' + digits.substr(comma);
        std::string c = digits.substr(0, comma) + '.' + digits.substr(comma);
        if (random() % 2) {
            const int exponent = static_cast<int>(random() % 61) - 30;
            text += 'E' + std::to_string(exponent);
            c += 'e' + std::to_string(exponent);
        }
        double expected = 0;
        std::from_chars(c.data(), c.data() + c.size(), expected);
        const std::optional<double> value = TryParseDecimal(text);
        if (!value || std::bit_cast<std::uint64_t>(*value) != std::bit_cast<std::uint64_t>(expected))
            QFAIL(qPrintable(QString::fromStdString(text)));
    }
}

void TestNumberText::conversionErrorCarriesText()
{
    try {
        ParseDecimal("69.2");
        QFAIL("no ConversionError");
    } catch (const ConversionError& error) {
        QCOMPARE(error.Text(), std::string("69.2"));
    }
}

void TestNumberText::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole number") << 15.0 << "15";
    QTest::newRow("noise beyond 15 digits") << 181.21000000000001 << "181,21";
    QTest::newRow("age at phv") << 14.017600520547946 << "14,0176005205479";
    QTest::newRow("adult height") << 168.82999999999998 << "168,83";
    QTest::newRow("percent") << 86.192964499272738 << "86,1929644992727";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -1.0066416164383 << "-1,0066416164383";
    QTest::newRow("smallest positional") << 0.0001 << "0,0001";
    QTest::newRow("below positional") << 0.00001 << "1E-5";
    QTest::newRow("largest positional") << 999999999999999.0 << "999999999999999";
    QTest::newRow("rounds up into exponent") << 999999999999999.9 << "1E15";
    QTest::newRow("large") << 1.5e20 << "1,5E20";
    QTest::newRow("carry through nines") << 9.9999999999999995 << "10";
    QTest::newRow("standing height") << 152.5 << "152,5";
    QTest::newRow("infinity") << HUGE_VAL << "INF";
}

void TestNumberText::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FormatGeneral(value)), expected);
}

void TestNumberText::roundToGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("adult height") << 152.5 + 16.33 << 168.83;
    QTest::newRow("age at phv") << 14.017600520547946 << 14.0176005205479;
    QTest::newRow("exact stays") << 160.0 << 160.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("negative") << -2.0000000000000004 << -2.0;
}

void TestNumberText::roundToGeneral()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(std::bit_cast<std::uint64_t>(RoundToGeneral(value)), std::bit_cast<std::uint64_t>(expected));
}

void TestNumberText::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two blanks") << 12.3456 << 7 << 2 << "  12,35";
    QTest::newRow("one blank") << 181.2 << 7 << 2 << " 181,20";
    QTest::newRow("zero") << 0.0 << 7 << 2 << "   0,00";
    QTest::newRow("exact tie away from zero") << 90.625 << 7 << 2 << "  90,63";
    QTest::newRow("stored below the half") << 2.675 << 7 << 2 << "   2,67";
    QTest::newRow("negative tie") << -90.625 << 7 << 2 << " -90,63";
    QTest::newRow("four digits fill") << 1234.5 << 7 << 2 << "1234,50";
    QTest::newRow("five digits not cut") << 12345.678 << 7 << 2 << "12345,68";
    QTest::newRow("one decimal bmi") << 19.531249999999996 << 7 << 1 << "   19,5";
    QTest::newRow("three decimals age") << 13.010958904109589 << 7 << 3 << " 13,011";
    QTest::newRow("no decimals") << 2.5 << 3 << 0 << "  3";
    QTest::newRow("rounds to zero drops minus") << -0.001 << 7 << 2 << "   0,00";
    QTest::newRow("negative zero") << -0.0 << 7 << 1 << "    0,0";
    QTest::newRow("small keeps leading zero") << 0.05 << 7 << 1 << "    0,1";
    QTest::newRow("carry adds digit") << 9.999 << 7 << 2 << "  10,00";
    QTest::newRow("width zero") << 1.0 << 0 << 2 << "1,00";
    QTest::newRow("huge value exact") << 1e22 << 7 << 1 << "10000000000000000000000,0";
    QTest::newRow("subnormal") << -5e-324 << 7 << 2 << "   0,00";
    QTest::newRow("half a hundredth up") << 0.005 << 0 << 2 << "0,01";
    QTest::newRow("just below 1e15") << 999999999999999.9 << 0 << 1 << "999999999999999,9";
    QTest::newRow("infinity") << HUGE_VAL << 7 << 2 << "    INF";
    QTest::newRow("nan") << std::nan("") << 7 << 2 << "    NAN";
}

void TestNumberText::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FormatFixed(value, width, decimals)), expected);
}

void TestNumberText::formatFixedIntoSmallBuffer()
{
    char buffer[4];
    QCOMPARE(FormatFixedTo(buffer, sizeof buffer, 12.5, 7, 2), std::size_t{0});
    QCOMPARE(FormatFixedTo(buffer, sizeof buffer, 2.5, 0, 1), std::size_t{3});
    QCOMPARE(std::string(buffer, 3), std::string("2,5"));
}

void TestNumberText::randomValuesMatchExactReference()
{
    std::mt19937_64 random(20161405);
    std::uniform_real_distribution<double> exponent(-6, 16);
    std::uniform_int_distribution<int> decimals(0, 4);
    for (int i = 0; i < 200000; ++i) {
        double value = std::pow(10.0, exponent(random));
        // Also walk to neighbouring doubles so that near-ties are hit.
        const int steps = static_cast<int>(random() % 5) - 2;
        for (int s = 0; s < std::abs(steps); ++s)
            value = std::nextafter(value, steps > 0 ? HUGE_VAL : 0.0);
        if (random() % 2)
            value = -value;
        const int d = decimals(random);
        const std::string fixed = FormatFixed(value, 0, d);
        const std::string refFixed = ReferenceFixed(value, d);
        if (fixed != refFixed)
            QFAIL(qPrintable(QStringLiteral("FormatFixed(%1, %2): %3, expected %4")
                                 .arg(value, 0, 'g', 17)
                                 .arg(d)
                                 .arg(QString::fromStdString(fixed), QString::fromStdString(refFixed))));
        if (std::fabs(value) >= 0.0001 && std::fabs(value) < 1e14) {
            const std::string general = FormatGeneral(value);
            const std::string refGeneral = ReferenceGeneral(value);
            if (general != refGeneral)
                QFAIL(qPrintable(
                    QStringLiteral("FormatGeneral(%1): %2, expected %3")
                        .arg(value, 0, 'g', 17)
                        .arg(QString::fromStdString(general), QString::fromStdString(refGeneral))));
            // RoundToGeneral is the value of that text.
            std::string c = refGeneral;
            std::replace(c.begin(), c.end(), ',', '.');
            double expected = 0;
            std::from_chars(c.data(), c.data() + c.size(), expected);
            if (RoundToGeneral(value) != expected)
                QFAIL(qPrintable(QStringLiteral("RoundToGeneral(%1)").arg(value, 0, 'g', 17)));
        }
    }
}

void TestNumberText::exactTiesRoundAwayFromZero()
{
    // Multiples of 1/8 are exact doubles; many of them are exact ties at one,
    // two or fifteen significant places, where ties-to-even would differ.
    std::mt19937_64 random(42);
    for (int i = 0; i < 50000; ++i) {
        const double small = static_cast<double>(random() % 100000000) / 8.0;
        const double large = 1e12 + static_cast<double>(random() % 1000000000000) + (random() % 8) / 8.0;
        for (double value : {small, -small}) {
            for (int d : {1, 2}) {
                QCOMPARE(QString::fromStdString(FormatFixed(value, 0, d)),
                         QString::fromStdString(ReferenceFixed(value, d)));
            }
        }
        QCOMPARE(QString::fromStdString(FormatGeneral(large)),
                 QString::fromStdString(ReferenceGeneral(large)));
    }
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
