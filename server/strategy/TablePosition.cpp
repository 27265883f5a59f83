#include "TablePosition.h"

#include "Stakes.h"
#include "StreetSolver.h"

#include <algorithm>
#include <array>

namespace strategy {

namespace {

// How much of its showdown share a hand that is not all-in wins on average after the flop, by
// street: later bets take some of it away; on the river there is nothing left to realise.
constexpr std::array<double, 3> PostflopRealisation{0.9, 0.95, 1.0};
// Before the flop where the street is not solved (the short-stack game), with three streets of
// betting to come, position decides most of it: the player who acts last on every later street
// sees his opponents act first and realises all of his share, the one who acts first least. In
// between, by how many opponents act after him; less of it with fewer pots behind, as in a solved
// street (positionAtDepth).
constexpr double LastToActRealisation = 1.0;
constexpr double FirstToActRealisation = 0.78;

} // namespace

int actsAfter(int seat, int other)
{
    // Seats are in dealing order with the button last, so after the flop a higher seat acts later.
    return other > seat ? 1 : 0;
}

int actingAfter(int seat, const std::vector<int> &opponents, int other)
{
    int after = actsAfter(seat, other);
    for (int opponent : opponents)
        after += actsAfter(seat, opponent);
    return after;
}

std::vector<int> actingOrderAfterActor(const Spot &spot)
{
    const int n = int(spot.seats.size());
    const auto turn = [&](int seat) { return spot.street == 0 ? spot.preflopOrder(seat) : seat; };
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        if (i != spot.actor)
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return (turn(a) - turn(spot.actor) + n) % n < (turn(b) - turn(spot.actor) + n) % n;
    });
    return order;
}

bool holdsOption(const Spot &spot, int seat)
{
    if (spot.currentBet() > (spot.street == 0 ? 1.0 : 0.0) + Epsilon)
        return false;
    return spot.street == 0 ? spot.preflopOrder(seat) == int(spot.seats.size()) - 1 : seat > spot.actor;
}

double realisation(int street, int opponents, int later, double behind, double pot)
{
    if (behind <= Epsilon)
        return 1.0;
    if (street > 0)
        return PostflopRealisation[std::size_t(std::min(street, 3) - 1)];
    if (opponents <= 0)
        return LastToActRealisation;
    const double depth = pot > Epsilon ? positionAtDepth(behind, pot) : 1.0;
    return LastToActRealisation
           - (LastToActRealisation - FirstToActRealisation) * depth * double(later) / double(opponents);
}

} // namespace strategy
