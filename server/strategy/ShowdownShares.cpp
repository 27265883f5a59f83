#include "ShowdownShares.h"

#include "PreflopClasses.h"
#include "ParallelFor.h"
#include "PreflopEquity.h"

#include <algorithm>
#include <random>

namespace strategy {

namespace {

using ClassArray = std::array<double, PreflopClasses::Count>;

const std::array<std::uint8_t, HoldingCount> &holdingClasses()
{
    static const std::array<std::uint8_t, HoldingCount> classes = [] {
        std::array<std::uint8_t, HoldingCount> table{};
        for (int h = 0; h < HoldingCount; ++h)
            table[std::size_t(h)] = std::uint8_t(PreflopClasses::classOf(Holdings::at(h)));
        return table;
    }();
    return classes;
}

std::uint64_t maskOf(const std::vector<Card> &cards)
{
    std::uint64_t mask = 0;
    for (Card card : cards)
        mask |= 1ull << card;
    return mask;
}

// The holdings that miss every card of a complete board, sorted by their seven-card value.
ShowdownShares::Runout sortedHoldings(const std::vector<Card> &board)
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    const std::uint64_t used = maskOf(board);
    std::uint64_t keySum = 0, bits = 0;
    for (Card card : board) {
        keySum += evaluator.keyOf(card);
        bits |= HandEvaluator::bitsOf(card);
    }
    std::vector<std::uint32_t> keys;
    keys.reserve(HoldingCount);
    for (int h = 0; h < HoldingCount; ++h) {
        const Holding &holding = Holdings::at(h);
        if ((used >> holding.low) & 1 || (used >> holding.high) & 1)
            continue;
        const HandValue value =
            evaluator.valueOf(keySum + evaluator.keyOf(holding.low) + evaluator.keyOf(holding.high),
                              bits | HandEvaluator::bitsOf(holding.low) | HandEvaluator::bitsOf(holding.high));
        keys.push_back(std::uint32_t(value) << 16 | std::uint32_t(h));
    }
    std::sort(keys.begin(), keys.end());
    ShowdownShares::Runout runout;
    runout.entries.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int h = int(keys[i] & 0xFFFF);
        const Holding &holding = Holdings::at(h);
        runout.entries.push_back({std::uint16_t(h), holding.low, holding.high});
        if (i + 1 == keys.size() || keys[i + 1] >> 16 != keys[i] >> 16)
            runout.groupEnds.push_back(std::uint16_t(i + 1));
    }
    return runout;
}

} // namespace

ShowdownShares::ShowdownShares(const std::vector<Card> &board, std::uint64_t seed)
    : m_board(board)
{
    if (board.size() < 3)
        return;
    const std::uint64_t used = maskOf(board);
    std::vector<Card> rest;
    for (int card = 0; card < 52; ++card) {
        if (!((used >> card) & 1))
            rest.push_back(Card(card));
    }
    std::vector<Card> full = board;
    if (board.size() >= 5) {
        full.resize(5);
        m_runouts.push_back(sortedHoldings(full));
    } else if (board.size() == 4) {
        for (Card river : rest) {
            full.push_back(river);
            m_runouts.push_back(sortedHoldings(full));
            full.pop_back();
        }
    } else {
        std::mt19937_64 random(seed);
        full.resize(5);
        for (std::size_t t = 0; t < rest.size(); ++t) {
            std::size_t r = std::uniform_int_distribution<std::size_t>(0, rest.size() - 2)(random);
            if (r >= t)
                ++r;
            full[3] = rest[t];
            full[4] = rest[r];
            m_runouts.push_back(sortedHoldings(full));
        }
    }
}

void ShowdownShares::preflop(const std::vector<const Range *> &ranges, std::vector<Shares> &out) const
{
    const auto &classes = holdingClasses();
    // Single precision lets the processor do several classes at once; the sums of 169 terms
    // stay far more exact than the shares need.
    std::vector<PreflopEquity::ClassDensity> densities(ranges.size());
    for (std::size_t v = 0; v < ranges.size(); ++v) {
        ClassArray sums{};
        for (int h = 0; h < HoldingCount; ++h)
            sums[classes[std::size_t(h)]] += ranges[v]->weight(h);
        for (int c = 0; c < PreflopClasses::Count; ++c)
            densities[v][std::size_t(c)] = float(sums[std::size_t(c)] / PreflopClasses::comboCount(c));
    }
    std::vector<PreflopEquity::ClassTotals> won, met;
    PreflopEquity::sumsAgainst(densities, won, met);
    for (std::size_t v = 0; v < ranges.size(); ++v) {
        ClassArray share;
        for (std::size_t c = 0; c < share.size(); ++c)
            share[c] = met[v][c] > 0 ? won[v][c] / met[v][c] : 0.5;
        for (int h = 0; h < HoldingCount; ++h)
            out[v][std::size_t(h)] = share[classes[std::size_t(h)]];
    }
}

std::vector<ShowdownShares::Shares> ShowdownShares::against(const std::vector<const Range *> &ranges) const
{
    std::vector<Shares> result(ranges.size());
    if (m_board.size() < 3) {
        preflop(ranges, result);
        return result;
    }
    // Each range sweeps every runout on its own, so the ranges can be shared between two cores.
    parallelFor(ranges.size(), [&](std::size_t v) { result[v] = sweep(*ranges[v]); });
    return result;
}

ShowdownShares::Shares ShowdownShares::sweep(const Range &range) const
{
    Shares won, met;
    won.fill(0.0);
    met.fill(0.0);
    std::array<double, 52> cardTotal, cardBelow, cardGroup;
    cardGroup.fill(0.0);
    std::array<double, HoldingCount> weights; // in the runout's order
    for (const Runout &runout : m_runouts) {
        const std::vector<Entry> &entries = runout.entries;
        double *wonBy = won.data();
        double *metBy = met.data();
        cardTotal.fill(0.0);
        double total = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const double w = range.weight(entries[i].holding);
            weights[i] = w;
            total += w;
            cardTotal[entries[i].low] += w;
            cardTotal[entries[i].high] += w;
        }
        if (total <= 0)
            continue;
        cardBelow.fill(0.0);
        double below = 0;
        std::size_t start = 0;
        for (const std::size_t end : runout.groupEnds) {
            if (end == start + 1) {
                // Alone with its value (the common case on the river): nothing ties.
                const Entry &e = entries[start];
                const double own = weights[start];
                wonBy[e.holding] += below - cardBelow[e.low] - cardBelow[e.high];
                metBy[e.holding] += total - cardTotal[e.low] - cardTotal[e.high] + own;
                cardBelow[e.low] += own;
                cardBelow[e.high] += own;
                below += own;
                start = end;
                continue;
            }
            double group = 0;
            for (std::size_t i = start; i < end; ++i) {
                group += weights[i];
                cardGroup[entries[i].low] += weights[i];
                cardGroup[entries[i].high] += weights[i];
            }
            for (std::size_t i = start; i < end; ++i) {
                const Entry &e = entries[i];
                const double own = weights[i];
                // Holdings sharing a card with h never meet it; h is the only one with both.
                const double less = below - cardBelow[e.low] - cardBelow[e.high];
                const double ties = group - cardGroup[e.low] - cardGroup[e.high] + own;
                wonBy[e.holding] += less + 0.5 * ties;
                metBy[e.holding] += total - cardTotal[e.low] - cardTotal[e.high] + own;
            }
            for (std::size_t i = start; i < end; ++i) {
                const Entry &e = entries[i];
                cardBelow[e.low] += weights[i];
                cardBelow[e.high] += weights[i];
                cardGroup[e.low] = 0;
                cardGroup[e.high] = 0;
            }
            below += group;
            start = end;
        }
    }
    const std::uint64_t used = maskOf(m_board);
    Shares shares;
    for (int h = 0; h < HoldingCount; ++h) {
        const Holding &holding = Holdings::at(h);
        const bool onBoard = (used >> holding.low) & 1 || (used >> holding.high) & 1;
        const double m = met[std::size_t(h)];
        shares[std::size_t(h)] = onBoard ? -1.0 : m > 1e-12 ? won[std::size_t(h)] / m : 0.5;
    }
    return shares;
}

} // namespace strategy
