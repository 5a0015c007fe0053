#include "engine/MeasurementLimits.h"

#include "engine/NumberText.h"

#include <optional>

namespace tolvanix::engine {

namespace {

constexpr std::array<MeasurementLimit, 3> kLimits = {{
    {Measurement::BodyMass, 20, 200, "Keine Dateneingabe! Bitte Körpermasse eingeben!",
     "Falsche Dateneingabe! Bitte Eingabe Körpermasse überprüfen!"},
    {Measurement::SittingHeight, 40, 120, "Keine Dateneingabe! Bitte Körperhöhe sitzend eingeben!",
     "Falsche Dateneingabe! Bitte Eingabe Körperhöhe sitzend überprüfen!"},
    {Measurement::StandingHeight, 70, 260, "Keine Dateneingabe! Bitte Körperhöhe stehend eingeben!",
     "Falsche Dateneingabe! Bitte Eingabe Körperhöhe stehend überprüfen!"},
}};

std::u16string_view TextOf(const MeasurementTexts& texts, Measurement measurement) noexcept
{
    switch (measurement) {
    case Measurement::BodyMass:
        return texts.BodyMass;
    case Measurement::SittingHeight:
        return texts.SittingHeight;
    case Measurement::StandingHeight:
        return texts.StandingHeight;
    }
    return {};
}

double& ValueOf(MeasurementCheck& check, Measurement measurement) noexcept
{
    switch (measurement) {
    case Measurement::SittingHeight:
        return check.SittingHeight;
    case Measurement::StandingHeight:
        return check.StandingHeight;
    case Measurement::BodyMass:
        break;
    }
    return check.BodyMass;
}

MeasurementCheck Failure(MeasurementCheck::Outcome outcome, Measurement measurement, std::string_view message)
{
    MeasurementCheck check;
    check.Result = outcome;
    check.Measurement = measurement;
    check.Message = message;
    return check;
}

} // namespace

const std::array<MeasurementLimit, 3>& MeasurementLimits() noexcept
{
    return kLimits;
}

const MeasurementLimit& LimitOf(Measurement measurement) noexcept
{
    return kLimits[static_cast<std::size_t>(measurement)];
}

bool IsWithinLimits(Measurement measurement, double value) noexcept
{
    const MeasurementLimit& limit = LimitOf(measurement);
    return value > limit.Above && value < limit.Below;
}

std::string_view UnreadableMeasurementMessage() noexcept
{
    return "Falsche Dateneingabe! Bitte die Daten bearbeiten!";
}

MeasurementCheck CheckMeasurements(const MeasurementTexts& texts) noexcept
{
    using Outcome = MeasurementCheck::Outcome;
    for (const MeasurementLimit& limit : kLimits) {
        if (TextOf(texts, limit.Measurement).empty())
            return Failure(Outcome::Missing, limit.Measurement, limit.MissingMessage);
    }
    MeasurementCheck check;
    for (const MeasurementLimit& limit : kLimits) {
        const std::optional<double> value = TryParseDecimal(TextOf(texts, limit.Measurement));
        if (!value)
            return Failure(Outcome::Unreadable, limit.Measurement, UnreadableMeasurementMessage());
        if (!IsWithinLimits(limit.Measurement, *value))
            return Failure(Outcome::OutOfRange, limit.Measurement, limit.RangeMessage);
        ValueOf(check, limit.Measurement) = *value;
    }
    return check;
}

} // namespace tolvanix::engine
