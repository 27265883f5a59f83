#pragma once

#include "PreflopEquity.h"

#include <array>
#include <vector>

namespace strategy {

// All-in or fold with short stacks, for two to ten players. Positions count in the order of
// acting before the flop: 0 acts first, the small blind is players - 2, the big blind
// players - 1 (heads-up the small blind acts first). The first player in pushes or folds; each
// player behind him, while nobody has called, calls or folds; once one has called, each player
// behind the caller overcalls or folds, and after an overcall the rest fold (four-way all-ins
// are left out).
//
// The equilibrium is found by regret minimisation over the 169 classes, with the exact all-in
// equities and card removal against each opponent. The class table holds two hands only: a
// three-way share comes from the shares against each opponent's range, each opponent's hand
// holding up against the class as (1 - s) / s to its 1 (share 1 / (1 + the sum)).
class PushFold
{
public:
    using Strategy = std::array<double, PreflopClasses::Count>; // probability of pushing / calling

    struct Spot
    {
        double stack = 10; // effective stack in big blinds, blinds included
        double ante = 0;   // each player's ante, in big blinds
        int players = 2;
    };

    static PushFold solve(const Spot &spot, int iterations = 200);

    const Strategy &push(int position) const { return m_push[std::size_t(position)]; }
    // The caller's strategy when he faces the push alone.
    const Strategy &call(int pusher, int caller) const { return m_call[pairIndex(pusher, caller)]; }
    // The overcaller's strategy when he faces the push and one call.
    const Strategy &overcall(int pusher, int caller, int overcaller) const
    {
        return m_overcall[tripleIndex(pusher, caller, overcaller)];
    }

    // Results in big blinds, measured against folding: pushing a class first in, calling with a
    // class when facing the push alone, and overcalling; with the chance to take the pot (of a
    // three-way pot, the part taken on average).
    double pushValue(int position, int handClass, double *winChance = nullptr) const;
    double callValue(int pusher, int caller, int handClass, double *winChance = nullptr) const;
    double overcallValue(int pusher, int caller, int overcaller, int handClass, double *winChance = nullptr) const;

    // The part of all starting hands a strategy plays (each class by its combinations).
    static double handsPlayed(const Strategy &strategy);

    // What a position would gain per hand, over all deals, by answering the others' strategies
    // with its best response: near zero for every position at equilibrium.
    double bestResponseGain(int position) const;

private:
    // The others' answers to one push, and the pusher's results, per class.
    struct Table
    {
        std::vector<Strategy> pushValue, pushWin;                         // per position
        std::vector<Strategy> callValue, callWin;                         // per pusher and caller
        std::vector<Strategy> callWeight;                                 // how often the caller holds each class there
        std::vector<Strategy> overcallValue, overcallWin, overcallWeight; // ... per overcaller too
        std::vector<PreflopEquity::ClassDensity> densities;               // working space
        std::vector<PreflopEquity::ClassTotals> won, met;
    };

    // How often play reaches each decision: a position first in, a caller facing a push alone
    // (per pusher and caller), and an overcaller facing a push and a call.
    struct Reach
    {
        std::vector<double> firstIn;
        std::vector<double> facing;
        std::vector<double> overcalling;
    };

    std::size_t pairIndex(int pusher, int caller) const { return std::size_t(pusher * m_spot.players + caller); }
    std::size_t tripleIndex(int pusher, int caller, int overcaller) const
    {
        return pairIndex(pusher, caller) * std::size_t(m_spot.players) + std::size_t(overcaller);
    }
    // Works a Table out from the current strategies; the solution's rounds of regret minimisation.
    class Measurement;
    class RegretMinimiser;

    // Fills `table` from the current strategies (its buffers are reused across rounds).
    void measure(Table &table) const;
    Reach reach(const Table &table) const;
    double posted(int position) const;

    Spot m_spot;
    std::vector<Strategy> m_push;     // per position
    std::vector<Strategy> m_call;     // per pusher and caller (pusher * players + caller)
    std::vector<Strategy> m_overcall; // per pusher, caller and overcaller
    Table m_table;
};

} // namespace strategy
