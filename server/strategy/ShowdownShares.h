#pragma once

#include "Range.h"

#include <cstdint>
#include <vector>

namespace strategy {

// How every holding fares at showdown against weighted ranges, on a given board: its share of
// the pot (1 for a win, 1/2 for a split) against one holding of the range, averaged over the
// range and over the cards still to come. One pass over the runouts serves many ranges at once:
// per runout the holdings are sorted by strength, and a sweep with per-card sums gives every
// holding's share with card removal exact.
class ShowdownShares
{
public:
    using Shares = std::array<double, HoldingCount>; // -1 for a holding that meets the board

    // Before the flop the shares come from the exact class-against-class table. On the flop
    // every turn card is taken with one river drawn from `seed`; on the turn every river.
    ShowdownShares(const std::vector<Card> &board, std::uint64_t seed);

    std::vector<Shares> against(const std::vector<const Range *> &ranges) const;
    // The same into shares the caller keeps: out[i] for ranges[i].
    void against(const std::vector<const Range *> &ranges, const std::vector<Shares *> &out) const;
    Shares against(const Range &range) const { return against(std::vector<const Range *>{&range}).front(); }
    // Against each part of a range split into `groups` (each holding's group in `groupOf`, -1
    // for none): what against() gives for one range per group, in one pass over the runouts.
    std::vector<Shares> againstGroups(const Range &range, const std::vector<int> &groupOf, int groups) const;

    // One complete board: the holdings that can meet it, weakest first, and where each run of
    // holdings of equal value ends.
    struct Entry
    {
        std::uint16_t holding;
        Card low;
        Card high;
    };
    struct Runout
    {
        std::vector<Entry> entries;
        std::vector<std::uint16_t> groupEnds;
    };

private:
    void preflop(const std::vector<const Range *> &ranges, const std::vector<Shares *> &out) const;
    // One range against every runout.
    Shares sweep(const Range &range) const;
    // The parts of one range against every `step`th runout from `first`: sums of the shares won
    // and of the weights met, per holding and group (holding * groups + group).
    void sweepGroups(const Range &range, const std::vector<int> &groupOf, std::size_t groups, std::size_t first,
                     std::size_t step, std::vector<double> &won, std::vector<double> &met) const;
    Shares sharesOf(const double *won, const double *met, std::size_t stride) const;

    std::vector<Card> m_board;
    std::vector<Runout> m_runouts;
};

} // namespace strategy
