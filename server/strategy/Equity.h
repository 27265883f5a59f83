#pragma once

#include "Range.h"

#include <array>
#include <cstdint>
#include <vector>

namespace strategy {

// Showdown shares when every card is dealt: 1 for a win, 1/2 for a split (two players), over
// the holdings of the other range and the cards still to come. Holdings that share a card with
// each other, the board or the dead cards never meet.
struct EquityOptions
{
    // Without a flop, the runouts are sampled (seeded): this many boards.
    int preflopBoards = 600;
    std::uint64_t seed = 1;
};

class Equity
{
public:
    // For every holding of `hero` with a weight: its share against `villain`. Holdings
    // without weight, or impossible ones, get -1. Exact with three or more board cards.
    static std::array<double, HoldingCount> holdingEquities(const Range &hero, const Range &villain,
                                                            const std::vector<Card> &board,
                                                            const std::vector<Card> &dead = {},
                                                            const EquityOptions &options = EquityOptions());

    // One range's share against the other, over every pair of holdings that can meet.
    static double rangeVsRange(const Range &hero, const Range &villain, const std::vector<Card> &board,
                               const std::vector<Card> &dead = {}, const EquityOptions &options = EquityOptions());
    static double handVsRange(Card first, Card second, const Range &villain, const std::vector<Card> &board,
                              const std::vector<Card> &dead = {}, const EquityOptions &options = EquityOptions());
};

} // namespace strategy
