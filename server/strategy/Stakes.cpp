#include "Stakes.h"

#include <algorithm>
#include <numeric>

namespace strategy {

double inHand(const SeatView &seat)
{
    return seat.invested + seat.committed;
}

std::vector<double> inHandNow(const Spot &spot)
{
    std::vector<double> totals;
    for (const SeatView &seat : spot.seats)
        totals.push_back(inHand(seat));
    return totals;
}

double deadMoney(const Spot &spot)
{
    const std::vector<double> totals = inHandNow(spot);
    return std::max(0.0, spot.pot - std::accumulate(totals.begin(), totals.end(), 0.0));
}

void sortLevels(std::vector<double> &levels)
{
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end(), [](double a, double b) { return b <= a + Epsilon; }),
                 levels.end());
}

double chipsBetween(const std::vector<double> &totals, double below, double level)
{
    double chips = 0;
    for (double total : totals)
        chips += std::min(total, level) - std::min(total, below);
    return chips;
}

double potBetween(const Spot &spot, double below, double level, bool lowest)
{
    return std::min(chipsBetween(inHandNow(spot), below, level) + (lowest ? deadMoney(spot) : 0.0), spot.pot);
}

std::vector<double> potLevels(const Spot &spot, const std::vector<int> &allIns, double actorCovers, double fieldCovers)
{
    // Where some seat has more in the hand than the actor's or the field's stack (an all-in
    // player, a player of the field who matched a bet the actor cannot, or one who folded), the
    // deeper stack closes the last part: the chips above the shallower stack are not his to
    // win. Above the levels the pot is the two bettors' own.
    std::vector<double> levels;
    for (int k : allIns)
        levels.push_back(inHand(spot.seats[std::size_t(k)]));
    double most = 0;
    for (const SeatView &seat : spot.seats)
        most = std::max(most, inHand(seat));
    const double shallower = std::min(actorCovers, fieldCovers);
    if (most > shallower + Epsilon) {
        levels.push_back(shallower);
        levels.push_back(std::max(actorCovers, fieldCovers));
    }
    sortLevels(levels);
    return levels;
}

double effectiveStack(const Spot &spot)
{
    const SeatView &actor = spot.actorSeat();
    double others = 0;
    for (int i = 0; i < int(spot.seats.size()); ++i) {
        const SeatView &seat = spot.seats[std::size_t(i)];
        if (i != spot.actor && !seat.folded)
            others = std::max(others, seat.behind + seat.committed);
    }
    return std::min(actor.behind + actor.committed, others);
}

} // namespace strategy
