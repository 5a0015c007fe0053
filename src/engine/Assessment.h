// The assessment engine of Tolvanix.
//
// One MeasurementInput goes through three stages, always in this order:
//   1. ComputeMaturity    age, leg length, maturity offset (Mirwald et al.
//                         2002) and the age at peak height velocity;
//   2. ClassifyMaturity, LookUpGrowthReserve, PredictAdultHeight
//                         maturity class, remaining growth from the six
//                         growth-reserve tables, adult height and its share;
//   3. ComputeBodyMassIndex.
// The windows read their controls, call these functions and write the number
// texts of NumberText.h back. The batch evaluation uses the same functions
// with the options it needs (the other form of the female ratio term, the
// tables' own texts) and keeps the age at peak height velocity unrounded;
// never a copy of the equations or tables. Plain computation: no I/O, no
// locale, no state.
#pragma once

#include <optional>
#include <string_view>

namespace tolvanix::engine {

enum class Sex
{
    Male,
    Female
};

enum class MaturityClass
{
    Early,
    Average,
    Late
};

// "männlich" / "weiblich" (UTF-8).
std::string_view SexText(Sex sex) noexcept;
// The sex named exactly by SexText (no blanks, same case); anything else is none.
std::optional<Sex> SexFromText(std::string_view utf8) noexcept;
// "früh entwickelt", "durchschnittlich entwickelt", "spät entwickelt" (UTF-8).
std::string_view MaturityClassText(MaturityClass maturityClass) noexcept;

struct TimeOfDay
{
    int Hours = 0;
    int Minutes = 0;
};

// A date-time value is a count of days whose fraction is the time of day; only
// differences are used, so the epoch does not matter.
struct MeasurementInput
{
    ::tolvanix::engine::Sex Sex = Sex::Male;
    double BirthDate = 0;
    double TestDate = 0;
    TimeOfDay TestTime;        // stored only
    double BodyMass = 0;       // kg
    double StandingHeight = 0; // cm
    double SittingHeight = 0;  // cm
};

struct AssessmentResult
{
    int AgeDays = 0;
    // Beside AgeDays, where it fills what would be padding: histories hold millions of results.
    ::tolvanix::engine::MaturityClass MaturityClass = MaturityClass::Average;
    double AgeYears = 0;
    double LegLength = 0;
    double MaturityOffset = 0;
    double AgeAtPhv = 0; // AgeYears - MaturityOffset rounded to 15 significant digits
    double GrowthReserve = 0;
    double AdultHeight = 0;
    double PercentOfAdultHeight = 0;
    double BodyMassIndex = 0;
};

// How the female equation forms its ratio term 0.07693 * R.
enum class FemaleRatioTerm
{
    MassPerHeightFirst, // BodyMass / StandingHeight * 0.07693 * 100 (main window)
    CoefficientFirst,   // (0.07693 * BodyMass) / StandingHeight * 100 (batch)
};

struct AgeResult
{
    int AgeDays = 0;
    double AgeYears = 0;
};

// Whole days between the two date-time values, in either order, and days / 365.
AgeResult ComputeAge(double birthDate, double testDate) noexcept;

// Fills AgeDays, AgeYears, LegLength, MaturityOffset and AgeAtPhv. The caller
// guarantees StandingHeight > 0.
AssessmentResult ComputeMaturity(const MeasurementInput& input,
                                 FemaleRatioTerm ratioTerm = FemaleRatioTerm::MassPerHeightFirst) noexcept;

// The maturity offset of Mirwald et al. (2002) alone, for callers that
// already hold the age; A age (years), M body mass (kg), H standing height,
// S sitting height, L = H - S leg length (cm):
//   boys   -9.236 + 0.0002708 L S - 0.001663 A L + 0.007216 A S + 0.02292 (M / H) 100
//   girls  -9.376 + 0.0001882 L S + 0.0022 A L + 0.005841 A S - 0.002658 A M + 0.07693 (M / H) 100
// The terms are summed in the order the program always used, so that every
// result stays the same to the last bit; `ratioTerm` picks the girls' form.
double MirwaldMaturityOffset(Sex sex, double ageYears, double bodyMass, double standingHeight,
                             double sittingHeight,
                             FemaleRatioTerm ratioTerm = FemaleRatioTerm::MassPerHeightFirst) noexcept;

// Class limits: male 13 and 15, female 11 and 13; a limit itself is Average.
MaturityClass ClassifyMaturity(Sex sex, double ageAtPhv) noexcept;

// One row of a growth-reserve table: the value in cm and the table's own text
// ("19,04"; the female row for offsets of 4.0 and above reads "0,00 ").
struct GrowthReserveRow
{
    double Value;
    std::string_view Text;
};

// Rows are chosen by comparing the unrounded offset with the exact decimal
// bounds -4.0, -3.8, ..., 4.0.
const GrowthReserveRow& LookUpGrowthReserveRow(Sex sex, MaturityClass maturityClass,
                                               double maturityOffset) noexcept;
double LookUpGrowthReserve(Sex sex, MaturityClass maturityClass, double maturityOffset) noexcept;

// Index 0..41 of the table row for an offset (0: below -4.0, 41: 4.0 and above).
int GrowthReserveRowIndex(double maturityOffset) noexcept;

struct AdultHeightPrognosis
{
    double AdultHeight;          // rounded to 15 significant digits
    double PercentOfAdultHeight; // rounded to 15 significant digits
};

AdultHeightPrognosis PredictAdultHeight(double standingHeight, double growthReserve) noexcept;

// BodyMass / (StandingHeight / 100)^2, unrounded. The caller guarantees
// StandingHeight > 0.
double ComputeBodyMassIndex(double bodyMass, double standingHeight) noexcept;

// The whole single evaluation of the main window: maturity, class, growth
// reserve, prognosis and body-mass index.
AssessmentResult Assess(const MeasurementInput& input) noexcept;

} // namespace tolvanix::engine
