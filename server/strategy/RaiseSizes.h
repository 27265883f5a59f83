#pragma once

#include "Choices.h"
#include "Spot.h"

#include <array>
#include <functional>

namespace strategy {

struct RaiseLevel
{
    double potFraction = 0; // the raise beyond a call, as a fraction of the pot after the call
    double raiseTo = 0;     // total on the street, big blinds
    int possible = 0;       // 0 no, 1 yes, 2 all-in
};
using RaiseLevels = std::array<RaiseLevel, LevelCount>;

// What a raise of `fraction` of the pot raises to: the pot as it stands once the raiser has called.
double potRaiseTo(double currentBet, double pot, double toCall, double fraction = 1.0);
// The five sizes a spot offers: four fractions of the pot after calling (before the flop 0.5,
// 0.75, 1 and 1.5, after it 0.33, 0.5, 0.75 and 1), none at or beyond the stack or equal to a
// smaller one, and all-in last; in the push-or-fold game all-in alone. None where he may not
// raise.
RaiseLevels raiseLevelsAt(const Spot &spot, bool pushOrFold);
// The level nearest a raise-to total among those accepted (-1: none).
int nearestLevel(const RaiseLevels &levels, double raiseTo, const std::function<bool(int)> &accepted);
// Before the flop, the one size below all-in a range raises (-1: none): the sizes players are
// used to, the first raise three quarters of the pot (2.9 big blinds first in), a re-raise the
// pot (3.2 to 3.5 times an open), the raises after it three quarters of the pot again (2.6 times
// a 3-bet). Where every size is sound, a learner is better served by the size he knows.
int usualPreflopSize(const Spot &spot, const RaiseLevels &levels);

} // namespace strategy
