// Typing and measuring slips: a new measurement compared with the athlete's
// latest earlier one. Children do not shrink, do not grow faster than a
// growth spurt allows, and keep their proportions; a value that breaks one of
// these rules is more likely a slip of the tape or the keyboard than a fact.
// The main window asks about each slip before it stores, the import grid
// marks and lists them, and the history flags a decrease ("Messfehler?").
// Plain computation, like Development.h.
#pragma once

#include "engine/Development.h"

#include <optional>
#include <vector>

namespace tolvanix::engine {

// Standing or sitting height lower than before by more than this.
inline constexpr double MaxHeightDecreaseCm = 1.0;
// Standing height velocity above this, over at least
// MinimumVelocityIntervalDays (90 days) ...
inline constexpr double MaxHeightVelocityCmPerYear = 15.0;
// ... or a standing height change above this within fewer days.
inline constexpr double MaxShortTermHeightChangeCm = 5.0;
// Body mass change as a share of the earlier mass.
inline constexpr double MaxBodyMassChangeShare = 0.20;
// Sitting height / standing height of one measurement.
inline constexpr double MinSittingHeightRatio = 0.45;
inline constexpr double MaxSittingHeightRatio = 0.60;

enum class SlipKind
{
    StandingHeightDecrease,
    SittingHeightDecrease,
    HeightVelocity,        // over at least 90 days
    ShortTermHeightChange, // within fewer than 90 days, either way
    BodyMassChange,        // either way
    SittingHeightRatio,    // of the new measurement alone
};

struct MeasuringSlip
{
    SlipKind Kind = SlipKind::StandingHeightDecrease;
    double Earlier = 0; // the earlier value (the ratio: the sitting height)
    double Now = 0;     // the new value (the ratio: the standing height)
    int Days = 0;       // between the two measurements
    // The height velocity in cm per year, the mass change as a share, the
    // ratio; the difference Now - Earlier for the others.
    double Amount = 0;
};

struct EarlierMeasurement
{
    GrowthMeasurements Values;
    int DaysBefore = 0; // whole days from it to the new one, 0 or more
};

// Every rule the new measurement breaks, in the order of SlipKind. Without
// an earlier measurement only the ratio is checked. Differences are compared
// rounded to a millionth, so that 152,1 - 151,1 is 1,0 and no more.
std::vector<MeasuringSlip> FindMeasuringSlips(const GrowthMeasurements& now,
                                              const std::optional<EarlierMeasurement>& earlier);

// Standing or sitting height lower than at the earlier assessment by more
// than MaxHeightDecreaseCm: the history's "Messfehler?".
bool HeightDecreased(const GrowthMeasurements& earlier, const GrowthMeasurements& later) noexcept;

} // namespace tolvanix::engine
