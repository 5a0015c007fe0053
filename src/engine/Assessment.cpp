#include "engine/Assessment.h"

#include "engine/NumberText.h"

#include <array>
#include <cmath>

namespace tolvanix::engine {

namespace {

constexpr int kRows = 42;
constexpr int kTables = 6;

constexpr int kCents[kRows][kTables] = {
#include "engine/GrowthReserveTable.inc"
};

// "45,29" from 4529: the tables' own texts.
struct RowText
{
    char Chars[8] = {};
    int Length = 0;
};

constexpr RowText MakeText(int cents, bool trailingBlank)
{
    RowText t;
    char digits[8] = {};
    int n = 0;
    int whole = cents / 100;
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        t.Chars[t.Length++] = digits[--n];
    t.Chars[t.Length++] = ',';
    t.Chars[t.Length++] = static_cast<char>('0' + cents / 10 % 10);
    t.Chars[t.Length++] = static_cast<char>('0' + cents % 10);
    if (trailingBlank)
        t.Chars[t.Length++] = ' ';
    return t;
}

constexpr int TableIndex(Sex sex, MaturityClass maturityClass)
{
    return (sex == Sex::Male ? 0 : 3) + static_cast<int>(maturityClass);
}

// The female tables' last row has always been written "0,00 " by the batch.
constexpr bool HasTrailingBlank(int row, int table)
{
    return row == kRows - 1 && table >= 3;
}

constexpr auto kTexts = [] {
    std::array<std::array<RowText, kTables>, kRows> texts{};
    for (int r = 0; r < kRows; ++r)
        for (int t = 0; t < kTables; ++t)
            texts[r][t] = MakeText(kCents[r][t], HasTrailingBlank(r, t));
    return texts;
}();

const auto kRowsByTable = [] {
    std::array<std::array<GrowthReserveRow, kRows>, kTables> rows{};
    for (int t = 0; t < kTables; ++t)
        for (int r = 0; r < kRows; ++r)
            rows[t][r] = GrowthReserveRow{kCents[r][t] / 100.0,
                                          std::string_view(kTexts[r][t].Chars, kTexts[r][t].Length)};
    return rows;
}();

} // namespace

std::string_view SexText(Sex sex) noexcept
{
    return sex == Sex::Male ? "männlich" : "weiblich";
}

std::optional<Sex> SexFromText(std::string_view utf8) noexcept
{
    for (const Sex sex : {Sex::Male, Sex::Female}) {
        if (utf8 == SexText(sex))
            return sex;
    }
    return std::nullopt;
}

std::string_view MaturityClassText(MaturityClass maturityClass) noexcept
{
    switch (maturityClass) {
    case MaturityClass::Early:
        return "früh entwickelt";
    case MaturityClass::Average:
        return "durchschnittlich entwickelt";
    case MaturityClass::Late:
        return "spät entwickelt";
    }
    return {};
}

AgeResult ComputeAge(double birthDate, double testDate) noexcept
{
    AgeResult age;
    age.AgeDays = static_cast<int>(std::trunc(std::fabs(testDate - birthDate)));
    age.AgeYears = age.AgeDays / 365.0;
    return age;
}

double MirwaldMaturityOffset(Sex sex, double ageYears, double bodyMass, double standingHeight,
                             double sittingHeight, FemaleRatioTerm ratioTerm) noexcept
{
    const double A = ageYears;
    const double M = bodyMass;
    const double H = standingHeight;
    const double S = sittingHeight;
    const double L = H - S;
    if (sex == Sex::Male)
        return 0.0002708 * L * S - 9.236 - 0.001663 * A * L + 0.007216 * A * S + M / H * 0.02292 * 100;
    const double ratio =
        ratioTerm == FemaleRatioTerm::MassPerHeightFirst ? M / H * 0.07693 * 100 : 0.07693 * M / H * 100;
    return 0.0001882 * L * S - 9.376 + 0.0022 * A * L + 0.005841 * A * S - 0.002658 * A * M + ratio;
}

AssessmentResult ComputeMaturity(const MeasurementInput& input, FemaleRatioTerm ratioTerm) noexcept
{
    AssessmentResult result;
    const AgeResult age = ComputeAge(input.BirthDate, input.TestDate);
    result.AgeDays = age.AgeDays;
    result.AgeYears = age.AgeYears;
    result.LegLength = input.StandingHeight - input.SittingHeight;
    result.MaturityOffset = MirwaldMaturityOffset(input.Sex, age.AgeYears, input.BodyMass,
                                                  input.StandingHeight, input.SittingHeight, ratioTerm);
    result.AgeAtPhv = RoundToGeneral(result.AgeYears - result.MaturityOffset);
    return result;
}

MaturityClass ClassifyMaturity(Sex sex, double ageAtPhv) noexcept
{
    const double lower = sex == Sex::Male ? 13.0 : 11.0;
    const double upper = sex == Sex::Male ? 15.0 : 13.0;
    if (ageAtPhv < lower)
        return MaturityClass::Early;
    if (ageAtPhv <= upper)
        return MaturityClass::Average;
    return MaturityClass::Late;
}

int GrowthReserveRowIndex(double maturityOffset) noexcept
{
    // The bounds are k / 5 for k = -20 .. 20. Comparing 5 * offset, formed
    // exactly as a rounded product plus its rounding error, with the integer k
    // compares the offset with the exact decimal bound.
    const double product = 5.0 * maturityOffset;
    const double error = std::fma(5.0, maturityOffset, -product);
    double k = std::floor(product);
    if (product == k && error < 0)
        k -= 1;
    if (std::isnan(k) || k < -20)
        return 0;
    if (k >= 20)
        return kRows - 1;
    return static_cast<int>(k) + 21;
}

const GrowthReserveRow& LookUpGrowthReserveRow(Sex sex, MaturityClass maturityClass,
                                               double maturityOffset) noexcept
{
    return kRowsByTable[TableIndex(sex, maturityClass)][GrowthReserveRowIndex(maturityOffset)];
}

double LookUpGrowthReserve(Sex sex, MaturityClass maturityClass, double maturityOffset) noexcept
{
    return LookUpGrowthReserveRow(sex, maturityClass, maturityOffset).Value;
}

AdultHeightPrognosis PredictAdultHeight(double standingHeight, double growthReserve) noexcept
{
    AdultHeightPrognosis prognosis;
    prognosis.AdultHeight = RoundToGeneral(standingHeight + growthReserve);
    prognosis.PercentOfAdultHeight = RoundToGeneral(standingHeight / prognosis.AdultHeight * 100);
    return prognosis;
}

double ComputeBodyMassIndex(double bodyMass, double standingHeight) noexcept
{
    const double h = standingHeight / 100;
    return bodyMass / (h * h);
}

AssessmentResult Assess(const MeasurementInput& input) noexcept
{
    AssessmentResult result = ComputeMaturity(input);
    result.BodyMassIndex = ComputeBodyMassIndex(input.BodyMass, input.StandingHeight);
    result.MaturityClass = ClassifyMaturity(input.Sex, result.AgeAtPhv);
    result.GrowthReserve = LookUpGrowthReserve(input.Sex, result.MaturityClass, result.MaturityOffset);
    const AdultHeightPrognosis prognosis = PredictAdultHeight(input.StandingHeight, result.GrowthReserve);
    result.AdultHeight = prognosis.AdultHeight;
    result.PercentOfAdultHeight = prognosis.PercentOfAdultHeight;
    return result;
}

} // namespace tolvanix::engine
