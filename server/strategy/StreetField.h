#pragma once

#include "Range.h"
#include "SeatShares.h"
#include "ShowdownShares.h"
#include "Spot.h"

#include <vector>

namespace strategy {

// The actor's opponents on a street to solve: those still betting and, where several are in,
// those all-in, who contest the pot up to their stakes with no say in the bets.
struct StreetOpponents
{
    std::vector<int> betting;
    std::vector<int> allIns;
    double highestBet = 0; // this street's highest bet among those betting
    double allInBet = 0;   // ... and among those all-in
};
StreetOpponents streetOpponents(const Spot &spot);

// The field: one player who stands for the opponents still betting, holding each of their
// hands as much as it is the best of them all (each opponent's weight, relative to his range's
// total, times his hand's share against the others' ranges combined). Facing a bet, a player
// still to answer it is in with the hands that call `faced` (before the flop, while nobody has
// raised, the actor's open): those whose share against the players in for it, the actor with
// them, as much of it as he realises, pays for the call, as often as he holds one.
struct StreetField
{
    Range range;
    std::vector<int> seats; // those with hands in it
    double covers = 0;      // the most any of them has in the hand and behind
    double invested = 0;    // ... has put in on earlier streets
    double stack = 0;       // ... has behind and on this street
};
StreetField fieldOf(const Spot &spot, const std::vector<Range> &ranges, const ShowdownShares &showdown,
                    const SeatShares &vsSeat, const ShowdownShares::Shares &vsActor, const StreetOpponents &opponents,
                    double faced);

} // namespace strategy
