#include "engine/MeasuringSlips.h"

#include <cmath>

namespace tolvanix::engine {

namespace {

// Measurements carry one or two decimals; their differences in binary
// carry noise far below a millionth.
double Rounded(double value) noexcept
{
    return std::round(value * 1e6) / 1e6;
}

bool Decreased(double earlier, double later) noexcept
{
    return Rounded(earlier - later) > MaxHeightDecreaseCm;
}

} // namespace

bool HeightDecreased(const GrowthMeasurements& earlier, const GrowthMeasurements& later) noexcept
{
    return Decreased(earlier.StandingHeight, later.StandingHeight) ||
           Decreased(earlier.SittingHeight, later.SittingHeight);
}

std::vector<MeasuringSlip> FindMeasuringSlips(const GrowthMeasurements& now,
                                              const std::optional<EarlierMeasurement>& earlier)
{
    std::vector<MeasuringSlip> slips;
    if (earlier) {
        const GrowthMeasurements& before = earlier->Values;
        const int days = earlier->DaysBefore;
        const auto slip = [&](SlipKind kind, double from, double to, double amount) {
            slips.push_back({kind, from, to, days, amount});
        };
        const double standingChange = now.StandingHeight - before.StandingHeight;
        const bool standingDecreased = Decreased(before.StandingHeight, now.StandingHeight);
        if (standingDecreased)
            slip(SlipKind::StandingHeightDecrease, before.StandingHeight, now.StandingHeight, standingChange);
        if (Decreased(before.SittingHeight, now.SittingHeight))
            slip(SlipKind::SittingHeightDecrease, before.SittingHeight, now.SittingHeight,
                 now.SittingHeight - before.SittingHeight);
        if (days >= MinimumVelocityIntervalDays) {
            const double velocity = standingChange / (days / DaysPerYear);
            if (Rounded(velocity) > MaxHeightVelocityCmPerYear)
                slip(SlipKind::HeightVelocity, before.StandingHeight, now.StandingHeight, velocity);
        } else if (!standingDecreased && Rounded(std::fabs(standingChange)) > MaxShortTermHeightChangeCm) {
            slip(SlipKind::ShortTermHeightChange, before.StandingHeight, now.StandingHeight, standingChange);
        }
        if (before.BodyMass > 0) {
            const double share = (now.BodyMass - before.BodyMass) / before.BodyMass;
            if (Rounded(std::fabs(share)) > MaxBodyMassChangeShare)
                slip(SlipKind::BodyMassChange, before.BodyMass, now.BodyMass, share);
        }
    }
    if (now.StandingHeight > 0) {
        const double ratio = now.SittingHeight / now.StandingHeight;
        if (Rounded(ratio) < MinSittingHeightRatio || Rounded(ratio) > MaxSittingHeightRatio)
            slips.push_back({SlipKind::SittingHeightRatio, now.SittingHeight, now.StandingHeight,
                             earlier ? earlier->DaysBefore : 0, ratio});
    }
    return slips;
}

} // namespace tolvanix::engine
