#pragma once

#include "Spot.h"

#include <vector>

namespace strategy {

// Amounts of chips (in big blinds) closer than this are the same amount.
constexpr double Epsilon = 1e-9;

// What a seat has put into the hand.
double inHand(const SeatView &seat);
// What each seat has in the hand now.
std::vector<double> inHandNow(const Spot &spot);
// The chips in the pot no seat accounts for (where seats leave what they put in on earlier
// streets at 0): everybody's to win.
double deadMoney(const Spot &spot);
// Levels of what a seat has in the hand, in order, those nearly equal counted once.
void sortLevels(std::vector<double> &levels);
// The chips between two such levels, of what each seat has in the hand.
double chipsBetween(const std::vector<double> &totals, double below, double level);
// The chips in the pot between two levels of what a seat has put into the hand (the lowest pot
// with the chips no seat accounts for): a pot shared with the all-in players whose stake reaches
// the upper one.
double potBetween(const Spot &spot, double below, double level, bool lowest);
// The levels of what a seat has in the hand where the pot parts, the lowest first: each all-in
// stake, and where some seat has more in the hand than the actor's or the field's stack (what
// each of them covers), the shallower stack and the deeper one.
std::vector<double> potLevels(const Spot &spot, const std::vector<int> &allIns, double actorCovers, double fieldCovers);
// The most the actor can win or lose against any one opponent still in, from his stack and the
// deepest of theirs, this street's bets included.
double effectiveStack(const Spot &spot);

} // namespace strategy
