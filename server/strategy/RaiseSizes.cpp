/*
 * Turns fractions of the pot into raise-to totals in big blinds and picks among them.
 * raiseLevelsAt lays out the sizes of a spot. usualPreflopSize works out a wanted total and has
 * nearestLevel search those sizes for the closest one below all-in.
 */
#include "RaiseSizes.h"

#include "Stakes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace strategy {

namespace {

constexpr std::array<double, 4> PreflopFractions{0.5, 0.75, 1.0, 1.5};
constexpr std::array<double, 4> PostflopFractions{0.33, 0.5, 0.75, 1.0};

} // namespace

// With 4 in the pot, a bet of 2.5 and 2.5 to call, a raise of the pot goes to 2.5 + 1 * (4 + 2.5)
// = 9.
double potRaiseTo(double currentBet, double pot, double toCall, double fraction)
{
    return currentBet + fraction * (pot + toCall);
}

RaiseLevels raiseLevelsAt(const Spot &spot, bool pushOrFold)
{
    RaiseLevels levels{};
    if (!spot.canRaise())
        return levels;
    const double base = spot.pot + spot.toCall;
    const double current = spot.currentBet();
    const auto &fractions = spot.street == 0 ? PreflopFractions : PostflopFractions;
    double previous = -1;
    for (int b = 0; b < LevelCount - 1; ++b) {
        RaiseLevel &level = levels[std::size_t(b)];
        level.potFraction = fractions[std::size_t(b)];
        // The minimum raise can lift two fractions to the same total. The fractions ascend, so
        // comparing with the last size kept is enough to drop the repeat.
        const double to = std::max(potRaiseTo(current, spot.pot, spot.toCall, level.potFraction), spot.minRaiseTo);
        if (pushOrFold || to >= spot.maxRaiseTo - Epsilon || std::abs(to - previous) < Epsilon)
            continue;
        level.raiseTo = to;
        // The total may have been lifted to the minimum, so the fraction is worked out again from
        // it.
        level.potFraction = (to - current) / base;
        level.possible = 1;
        previous = to;
    }
    RaiseLevel &allIn = levels[LevelCount - 1];
    allIn.raiseTo = spot.maxRaiseTo;
    allIn.potFraction = (spot.maxRaiseTo - current) / base;
    allIn.possible = 2;
    return levels;
}

int nearestLevel(const RaiseLevels &levels, double raiseTo, const std::function<bool(int)> &accepted)
{
    // A level that was skipped still has raiseTo 0, so `accepted` has to rule it out. On equal
    // distance the lower index stays.
    int nearest = -1;
    double distance = std::numeric_limits<double>::infinity();
    for (int b = 0; b < LevelCount; ++b) {
        const double d = std::abs(levels[std::size_t(b)].raiseTo - raiseTo);
        if (accepted(b) && d < distance) {
            distance = d;
            nearest = b;
        }
    }
    return nearest;
}

int usualPreflopSize(const Spot &spot, const RaiseLevels &levels)
{
    // Over a single raise beyond the big blind the re-raise is the pot; otherwise three
    // quarters of it.
    std::vector<double> raised;
    for (const SeatView &seat : spot.seats) {
        if (seat.committed > 1 + Epsilon)
            raised.push_back(seat.committed);
    }
    sortLevels(raised);
    const double fraction = raised.size() == 1 ? 1.0 : 0.75;
    const double wanted = potRaiseTo(spot.currentBet(), spot.pot, spot.toCall, fraction);
    return nearestLevel(levels, wanted,
                        [&levels](int b) { return b < LevelCount - 1 && levels[std::size_t(b)].possible == 1; });
}

} // namespace strategy
