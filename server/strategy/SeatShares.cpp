/*
 * Combines a holding's shares against several players: each becomes odds, the odds add up, and the
 * sum becomes one share.
 */
#include "SeatShares.h"

#include "CombinedShare.h"

namespace strategy {

double SeatShares::withOthers(double share, const std::vector<int> &seats, int holding) const
{
    double odds = oddsAgainst(share);
    for (int seat : seats)
        odds += oddsAgainst(m_perSeat[std::size_t(seat)][std::size_t(holding)]);
    return shareAgainst(odds);
}

} // namespace strategy
