#pragma once

#include "PreflopClasses.h"

#include <array>

namespace strategy {

// Heads-up all-in or fold with short stacks: the small blind pushes or folds, the big blind calls
// or folds. The equilibrium is found by fictitious play (each side answers the other's average
// strategy with its best response, and the averages converge) over the 169 classes, with the
// exact all-in equities and card removal.
class PushFold
{
public:
    using Strategy = std::array<double, PreflopClasses::Count>; // probability of pushing / calling

    struct Spot
    {
        double stack = 10;    // effective stack in big blinds, blinds included
        double ante = 0;      // each player's ante, in big blinds
    };

    static PushFold solve(const Spot &spot, int iterations = 2000);

    const Strategy &push() const { return m_push; }
    const Strategy &call() const { return m_call; }

    // The small blind's average result in big blinds, over all deals, for two given strategies.
    static double smallBlindResult(const Spot &spot, const Strategy &push, const Strategy &call);
    // What each side would gain by switching to its best response: both small at equilibrium.
    static double pusherGain(const Spot &spot, const Strategy &push, const Strategy &call);
    static double callerGain(const Spot &spot, const Strategy &push, const Strategy &call);

private:
    Strategy m_push{};
    Strategy m_call{};
};

} // namespace strategy
