// The plausibility limits of the three typed measurements and the messages
// that go with them. The main window's evaluation run, tolvanix-cli and every
// other place that takes measurements from a user check them here, in the
// same order, so a value is accepted everywhere or nowhere.
#pragma once

#include <array>
#include <string_view>

namespace tolvanix::engine {

enum class Measurement
{
    BodyMass,       // kg
    SittingHeight,  // cm
    StandingHeight, // cm
};

struct MeasurementLimit
{
    ::tolvanix::engine::Measurement Measurement;
    double Above; // a value must be greater than this ...
    double Below; // ... and less than this
    // "Keine Dateneingabe! Bitte Körpermasse eingeben!" (UTF-8)
    std::string_view MissingMessage;
    // "Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!" (UTF-8)
    std::string_view RangeMessage;
};

// Body mass over 20 and under 200 kg, sitting height over 40 and under
// 120 cm, standing height over 70 and under 260 cm; in this order.
const std::array<MeasurementLimit, 3>& MeasurementLimits() noexcept;
const MeasurementLimit& LimitOf(Measurement measurement) noexcept;

// Strictly between the limits; NaN is not.
bool IsWithinLimits(Measurement measurement, double value) noexcept;

// "Falsche Dateneingabe! Bitte die Daten bearbeiten!" (UTF-8): a measurement
// text that is not a number by the rule of ParseDecimal.
std::string_view UnreadableMeasurementMessage() noexcept;

// The three measurements as typed.
struct MeasurementTexts
{
    std::u16string_view BodyMass;
    std::u16string_view SittingHeight;
    std::u16string_view StandingHeight;
};

struct MeasurementCheck
{
    enum class Outcome
    {
        Passed,
        Missing,    // a text is empty
        OutOfRange, // a value is not strictly between its limits
        Unreadable, // a text is no number; the ranges after it were not checked
    };
    Outcome Result = Outcome::Passed;
    ::tolvanix::engine::Measurement Measurement = Measurement::BodyMass; // what the outcome is about
    std::string_view Message;                                            // empty when Passed
    // The values, when Passed.
    double BodyMass = 0;
    double SittingHeight = 0;
    double StandingHeight = 0;

    bool passed() const noexcept { return Result == Outcome::Passed; }
};

// The evaluation run's check: first every text for emptiness, then each value
// against its limits, in the order of MeasurementLimits(). The first failure
// decides.
MeasurementCheck CheckMeasurements(const MeasurementTexts& texts) noexcept;

} // namespace tolvanix::engine
