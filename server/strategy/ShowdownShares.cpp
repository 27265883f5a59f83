/*
 * Works out how often each holding wins at showdown against a range, ties counting half. With a
 * board of three cards or more, the constructor prepares complete boards with their holdings
 * sorted by value, and the sweeps walk each from weakest to strongest, keeping running sums of the
 * weight already passed. The won and met weights are added over all runouts and only then divided,
 * in sharesOf. With fewer cards there are no runouts, and the shares come from the equities
 * between the 169 classes. The sweeps only read the runouts, so they can run side by side.
 */
#include "ShowdownShares.h"

#include "ParallelFor.h"
#include "PreflopClasses.h"
#include "PreflopEquity.h"

#include <algorithm>
#include <random>

namespace strategy {

namespace {

// The holdings class by class: a class's holdings are members[first[c]] to members[first[c + 1]].
struct ClassMembers
{
    std::array<std::uint16_t, HoldingCount> members;
    // One entry more than there are classes, so that the last class has an end too; the end itself
    // is excluded.
    std::array<std::uint16_t, PreflopClasses::Count + 1> first;
};

// A counting sort, done once on first use: count each class, add the counts up to starting places,
// then drop each holding into its class. If the first two classes had 6 and 4 holdings, `first`
// would begin 0, 6, 10.
const ClassMembers &classMembers()
{
    static const ClassMembers table = [] {
        ClassMembers t{};
        std::array<int, HoldingCount> classOf;
        for (int h = 0; h < HoldingCount; ++h) {
            classOf[std::size_t(h)] = PreflopClasses::classOf(Holdings::at(h));
            // Counted one place further on, so that the running sum below leaves each class's
            // start, not its end, at its own index.
            ++t.first[std::size_t(classOf[std::size_t(h)] + 1)];
        }
        for (std::size_t c = 1; c < t.first.size(); ++c)
            t.first[c] = std::uint16_t(t.first[c] + t.first[c - 1]);
        // The write positions move as the holdings are placed, so they are a copy: `first` must
        // keep the starts.
        std::array<std::uint16_t, PreflopClasses::Count> next;
        std::copy(t.first.begin(), t.first.end() - 1, next.begin());
        for (int h = 0; h < HoldingCount; ++h)
            t.members[next[std::size_t(classOf[std::size_t(h)])]++] = std::uint16_t(h);
        return t;
    }();
    return table;
}

std::uint64_t maskOf(const std::vector<Card> &cards)
{
    // One bit per card, 52 in all, so the shifted one must be 64 bits wide.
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
    // The board's part of the key and of the bits is summed once; each holding then adds only its
    // own two cards.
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
        // The value goes in the upper 16 bits and the holding in the lower 16, so one number
        // carries both through the sort: value 5000 and holding 300 make 5000 * 65536 + 300 =
        // 327680300.
        keys.push_back(std::uint32_t(value) << 16 | std::uint32_t(h));
    }
    // By value, in two stable passes of seven bits over the 13-bit values: the holdings came in
    // order, so holdings of equal value stay in order. Faster than a comparison sort here.
    std::vector<std::uint32_t> sorted(keys.size());
    // The lower seven bits of the value must go first, since the second pass keeps their order
    // among equal upper bits. Value 5000 is 39 * 128 + 8: it goes to bucket 8, then to bucket 39.
    for (const int shift : {16, 23}) {
        std::array<std::uint32_t, 129> start{};
        for (std::uint32_t key : keys)
            ++start[((key >> shift) & 127) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (std::uint32_t key : keys)
            sorted[start[(key >> shift) & 127]++] = key;
        keys.swap(sorted);
    }
    ShowdownShares::Runout runout;
    runout.entries.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int h = int(keys[i] & 0xFFFF);
        const Holding &holding = Holdings::at(h);
        runout.entries.push_back({std::uint16_t(h), holding.low, holding.high});
        // A group ends where the next value differs or the list stops. The end is excluded: values
        // 10, 10, 12 give the ends 2 and 3.
        if (i + 1 == keys.size() || keys[i + 1] >> 16 != keys[i] >> 16)
            runout.groupEnds.push_back(std::uint16_t(i + 1));
    }
    return runout;
}

} // namespace

// A river board gives one runout and a turn board one for each of the 48 rivers left, so both are
// exact. A flop is sampled with 49 runouts, and `seed` matters only there. A shorter board leaves
// the list empty, which against() and againstGroups() check for by the board's size.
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
        // Each of the 49 cards left is the turn exactly once, which spreads the sample evenly;
        // only the river beside it is drawn at random.
        for (std::size_t t = 0; t < rest.size(); ++t) {
            // Draws among the other 48 cards by leaving out place t: with t = 10 a draw of 9 stays
            // 9 and a draw of 10 becomes 11, so the river is never the turn card and the rest are
            // equally likely.
            std::size_t r = std::uniform_int_distribution<std::size_t>(0, rest.size() - 2)(random);
            if (r >= t)
                ++r;
            full[3] = rest[t];
            full[4] = rest[r];
            m_runouts.push_back(sortedHoldings(full));
        }
    }
}

// Reduces each range to one average weight per class, asks for the class sums, and gives every
// holding of a class the same share. Differences between suits within a class are therefore lost.
// No board card is known here, so no share is negative.
void ShowdownShares::preflop(const std::vector<const Range *> &ranges, const std::vector<Shares *> &out) const
{
    const ClassMembers &classes = classMembers();
    // Single precision lets the processor do several classes at once; the sums of 169 terms
    // stay far more exact than the shares need.
    std::vector<PreflopEquity::ClassDensity> densities(ranges.size());
    for (std::size_t v = 0; v < ranges.size(); ++v) {
        for (int c = 0; c < PreflopClasses::Count; ++c) {
            double sum = 0;
            for (int i = classes.first[std::size_t(c)]; i < classes.first[std::size_t(c + 1)]; ++i)
                sum += ranges[v]->weight(classes.members[std::size_t(i)]);
            // The average over the class's combinations: a pair with three of its six holdings at
            // weight 1 and the others at 0 gets 0.5.
            densities[v][std::size_t(c)] = float(sum / PreflopClasses::comboCount(c));
        }
    }
    std::vector<PreflopEquity::ClassTotals> won, met;
    PreflopEquity::sumsAgainst(densities, won, met);
    for (std::size_t v = 0; v < ranges.size(); ++v) {
        for (int c = 0; c < PreflopClasses::Count; ++c) {
            // A class that meets no weight, as against an empty range, gets an even share instead
            // of a division by zero.
            const double share = met[v][std::size_t(c)] > 0 ? won[v][std::size_t(c)] / met[v][std::size_t(c)] : 0.5;
            for (int i = classes.first[std::size_t(c)]; i < classes.first[std::size_t(c + 1)]; ++i)
                (*out[v])[classes.members[std::size_t(i)]] = share;
        }
    }
}

std::vector<ShowdownShares::Shares> ShowdownShares::against(const std::vector<const Range *> &ranges) const
{
    std::vector<Shares> result(ranges.size());
    // The pointers are taken once `result` has its full size; growing it afterwards would leave
    // them dangling.
    std::vector<Shares *> out;
    for (Shares &shares : result)
        out.push_back(&shares);
    against(ranges, out);
    return result;
}

// `out` needs an entry for every range, each pointing to different shares, because the ranges may
// be written at the same time.
void ShowdownShares::against(const std::vector<const Range *> &ranges, const std::vector<Shares *> &out) const
{
    if (m_board.size() < 3) {
        preflop(ranges, out);
        return;
    }
    // Each range sweeps every runout on its own, so the ranges can be shared between two cores.
    parallelFor(ranges.size(), [&](std::size_t v) { *out[v] = sweep(*ranges[v]); });
}

// For each holding, sums the weight it beats and the weight it can meet. Taking off the totals of
// its two cards removes every holding that shares one, but removes the holding itself twice, so
// its own weight is added back once. With a total of 10, card totals of 2 and 3 and an own weight
// of 1, it meets 10 - 2 - 3 + 1 = 6.
ShowdownShares::Shares ShowdownShares::sweep(const Range &range) const
{
    Shares won, met;
    won.fill(0.0);
    met.fill(0.0);
    std::array<double, 52> cardTotal, cardBelow, cardGroup;
    // Cleared only here: each group of ties sets the cards it touched back to zero when it is
    // done.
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
        // No holding of the range fits this runout, so it would add nothing to either sum.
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
                // The same correction within the group, which also takes out the holding itself:
                // alone with weight 1 it would give 1 - 1 - 1 + 1 = 0, which is why the short path
                // above leaves ties out.
                const double ties = group - cardGroup[e.low] - cardGroup[e.high] + own;
                wonBy[e.holding] += less + 0.5 * ties;
                metBy[e.holding] += total - cardTotal[e.low] - cardTotal[e.high] + own;
            }
            // Only after the whole group has been compared does its weight move below; moved
            // earlier, equal hands would count as beaten rather than tied.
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
    return sharesOf(won.data(), met.data(), 1);
}

// Reads every `stride`-th sum from the given start, so the same code serves one range (stride 1)
// and groups stored side by side.
ShowdownShares::Shares ShowdownShares::sharesOf(const double *won, const double *met, std::size_t stride) const
{
    const std::uint64_t used = maskOf(m_board);
    Shares shares;
    for (int h = 0; h < HoldingCount; ++h) {
        const Holding &holding = Holdings::at(h);
        const bool onBoard = (used >> holding.low) & 1 || (used >> holding.high) & 1;
        // A holding that met nothing, or only a rounding remainder, gets 0.5 rather than a
        // quotient of noise.
        const double m = met[std::size_t(h) * stride];
        // Sums that cancel can leave a trace below zero, and a negative share means a board card.
        shares[std::size_t(h)] = onBoard ? -1.0 : m > 1e-12 ? std::max(0.0, won[std::size_t(h) * stride] / m) : 0.5;
    }
    return shares;
}

// Gives one set of shares per group, as if each group were a range of its own. A holding with a
// negative group belongs to none and adds no weight, but still gets its shares against the others.
// With no groups the result is empty.
std::vector<ShowdownShares::Shares> ShowdownShares::againstGroups(const Range &range, const std::vector<int> &groupOf,
                                                                  int groups) const
{
    const std::size_t g = std::size_t(std::max(groups, 0));
    // Without runouts to sweep, the range is split into one range per group and takes the path of
    // against().
    if (m_board.size() < 3 || g == 0) {
        std::vector<Range> parts(g);
        for (int h = 0; h < HoldingCount; ++h) {
            if (groupOf[std::size_t(h)] >= 0)
                parts[std::size_t(groupOf[std::size_t(h)])][h] = range.weight(h);
        }
        std::vector<const Range *> list;
        for (const Range &part : parts)
            list.push_back(&part);
        return against(list);
    }
    // Every group's sums for a holding sit side by side, so each step of the sweep is a short
    // run over the groups the processor does several at a time. The two cores take alternate
    // runouts, and their sums are added in a fixed order.
    std::vector<double> won[2], met[2];
    // Each half writes to its own buffers, so they need no lock. On a river board the second half
    // has no runout and its sums stay zero.
    parallelFor(2, [&](std::size_t half) { sweepGroups(range, groupOf, g, half, 2, won[half], met[half]); });
    for (std::size_t i = 0; i < won[0].size(); ++i) {
        won[0][i] += won[1][i];
        met[0][i] += met[1][i];
    }
    std::vector<Shares> result(g);
    // Group j starts at offset j, and its next holding lies g places further on.
    for (std::size_t j = 0; j < g; ++j)
        result[j] = sharesOf(won[0].data() + j, met[0].data() + j, g);
    return result;
}

// Takes runouts `first`, `first` + `step` and so on, adding to buffers it sizes and clears itself.
// An entry for group j sits at holding * g + j, or at card * g + j for the sums per card.
void ShowdownShares::sweepGroups(const Range &range, const std::vector<int> &groupOf, std::size_t groups,
                                 std::size_t first, std::size_t step, std::vector<double> &won,
                                 std::vector<double> &met) const
{
    const std::size_t g = groups;
    won.assign(HoldingCount * g, 0.0);
    met.assign(HoldingCount * g, 0.0);
    // The same sums as sweep(), one per group: totals, what lies below, and the current run of
    // equal values, each overall and per card. (With a single range the dedicated loop of
    // sweep() is twice as fast as this one with one group, so both are kept.)
    std::vector<double> total(g), below(g), tied(g), cardTotal(52 * g), cardBelow(52 * g), cardTied(52 * g);
    std::vector<double> weights(HoldingCount);
    std::vector<int> groupAt(HoldingCount);
    for (std::size_t r = first; r < m_runouts.size(); r += step) {
        const std::vector<Entry> &entries = m_runouts[r].entries;
        std::fill(total.begin(), total.end(), 0.0);
        std::fill(cardTotal.begin(), cardTotal.end(), 0.0);
        double sum = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int j = groupOf[entries[i].holding];
            // A holding outside the groups gets weight 0; the checks for zero weight below keep
            // its negative group from being used as an index.
            const double w = j >= 0 ? range.weight(entries[i].holding) : 0.0;
            weights[i] = w;
            groupAt[i] = j;
            if (w == 0)
                continue;
            sum += w;
            total[std::size_t(j)] += w;
            cardTotal[entries[i].low * g + std::size_t(j)] += w;
            cardTotal[entries[i].high * g + std::size_t(j)] += w;
        }
        if (sum <= 0)
            continue;
        std::fill(below.begin(), below.end(), 0.0);
        std::fill(cardBelow.begin(), cardBelow.end(), 0.0);
        std::size_t start = 0;
        for (const std::size_t end : m_runouts[r].groupEnds) {
            for (std::size_t i = start; i < end; ++i) {
                if (weights[i] == 0)
                    continue;
                const std::size_t j = std::size_t(groupAt[i]);
                tied[j] += weights[i];
                cardTied[entries[i].low * g + j] += weights[i];
                cardTied[entries[i].high * g + j] += weights[i];
            }
            // Holdings of no weight are compared too, since every holding needs a share; only
            // those with weight feed the running sums.
            for (std::size_t i = start; i < end; ++i) {
                const Entry &e = entries[i];
                double *wonBy = won.data() + e.holding * g;
                double *metBy = met.data() + e.holding * g;
                const double *belowLow = cardBelow.data() + e.low * g;
                const double *belowHigh = cardBelow.data() + e.high * g;
                const double *tiedLow = cardTied.data() + e.low * g;
                const double *tiedHigh = cardTied.data() + e.high * g;
                const double *totalLow = cardTotal.data() + e.low * g;
                const double *totalHigh = cardTotal.data() + e.high * g;
                for (std::size_t j = 0; j < g; ++j) {
                    // Holdings sharing a card with this one never meet it; it alone has both.
                    wonBy[j] += below[j] - belowLow[j] - belowHigh[j] + 0.5 * (tied[j] - tiedLow[j] - tiedHigh[j]);
                    metBy[j] += total[j] - totalLow[j] - totalHigh[j];
                }
                // The run over the groups took the holding's own weight off twice, but only its
                // own group contained it. Adding it back there brings its tie with itself to 0.5 *
                // (1 - 1 - 1) + 0.5 = 0 for a weight of 1.
                if (weights[i] != 0) {
                    const std::size_t j = std::size_t(groupAt[i]);
                    wonBy[j] += 0.5 * weights[i];
                    metBy[j] += weights[i];
                }
            }
            for (std::size_t i = start; i < end; ++i) {
                if (weights[i] == 0)
                    continue;
                const std::size_t j = std::size_t(groupAt[i]);
                cardBelow[entries[i].low * g + j] += weights[i];
                cardBelow[entries[i].high * g + j] += weights[i];
                cardTied[entries[i].low * g + j] = 0;
                cardTied[entries[i].high * g + j] = 0;
                // The first holding of a group to get here moves the group's whole tied weight
                // below; the later ones find zero and add nothing, so it counts once.
                below[j] += tied[j];
                tied[j] = 0;
            }
            start = end;
        }
    }
}

} // namespace strategy
