/*
 * Works out showdown shares by playing two weighted ranges against each other over complete
 * boards. The public functions all reach `tallyAll`, which lists or samples the boards and hands
 * each to `tallyBoard`; that adds its results to one shared `Tally`. Only at the end are wins
 * divided by meetings, so a board where a holding meets more villain weight counts for more.
 * Holdings that never met anything have no share, and the callers turn that case into -1 or 0.5.
 */
#include "Equity.h"

#include <algorithm>
#include <random>

namespace strategy {

namespace {

// Wins (a split counting half) and meetings of every hero holding, summed over boards.
struct Tally
{
    // Both sums are in villain weight only; the hero's own weights come in later, in
    // `rangeVsRange`.
    std::array<double, HoldingCount> wins{};
    std::array<double, HoldingCount> meetings{};
};

struct Entry
{
    HandValue value;
    std::int16_t holding;
};

// One complete board: every possible holding is valued once; sweeping them from the weakest up,
// each hero holding beats the villain weight below it and splits with the weight level with it,
// less the villain holdings that share one of its cards.
void tallyBoard(const Range &hero, const Range &villain, const Card *board, std::uint64_t blocked, Tally &tally,
                std::vector<Entry> &entries, std::vector<Entry> &sorted)
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    entries.clear();
    double villainTotal = 0;
    std::array<double, 52> villainByCard{};
    Card cards[7] = {board[0], board[1], board[2], board[3], board[4], 0, 0};
    for (int h = 0; h < HoldingCount; ++h) {
        const double heroWeight = hero.weight(h);
        const double villainWeight = villain.weight(h);
        // A holding only one side has still needs its place in the order: the hero's to be scored,
        // the villain's to be met.
        if (heroWeight <= 0 && villainWeight <= 0)
            continue;
        const Holding &holding = Holdings::at(h);
        if ((blocked >> holding.low & 1) || (blocked >> holding.high & 1))
            continue;
        cards[5] = holding.low;
        cards[6] = holding.high;
        entries.push_back({evaluator.evaluate(cards), std::int16_t(h)});
        if (villainWeight > 0) {
            // The total and the per-card sums let the sweep take out blocked villain holdings by
            // subtraction instead of comparing every pair.
            villainTotal += villainWeight;
            villainByCard[holding.low] += villainWeight;
            villainByCard[holding.high] += villainWeight;
        }
    }

    // Two counting passes over the 13-bit values.
    sorted.resize(entries.size());
    // Counts go in one place higher, so the running sums turn each bucket's count into its first
    // free position. The low 7 bits are sorted first, then the upper 6: value 300 goes by 44, then
    // by 2.
    std::array<int, 129> lowCount{};
    for (const Entry &e : entries)
        ++lowCount[(e.value & 127) + 1];
    for (int i = 0; i < 128; ++i)
        lowCount[i + 1] += lowCount[i];
    for (const Entry &e : entries)
        sorted[std::size_t(lowCount[e.value & 127]++)] = e;
    std::array<int, 65> highCount{};
    for (const Entry &e : sorted)
        ++highCount[(e.value >> 7) + 1];
    for (int i = 0; i < 64; ++i)
        highCount[i + 1] += highCount[i];
    // This pass keeps entries of one bucket in the order they came, which preserves the order by
    // low bits. The result ends up back in `entries`.
    for (const Entry &e : sorted)
        entries[std::size_t(highCount[e.value >> 7]++)] = e;

    double below = 0;
    std::array<double, 52> belowByCard{};
    std::array<double, 52> levelByCard{};
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t last = first;
        double level = 0;
        while (last < entries.size() && entries[last].value == entries[first].value) {
            const double w = villain.weight(entries[last].holding);
            if (w > 0) {
                const Holding &holding = Holdings::at(entries[last].holding);
                level += w;
                levelByCard[holding.low] += w;
                levelByCard[holding.high] += w;
            }
            ++last;
        }
        for (std::size_t i = first; i < last; ++i) {
            const int h = entries[i].holding;
            if (hero.weight(h) <= 0)
                continue;
            const Holding &holding = Holdings::at(h);
            const double own = villain.weight(h);
            const double beaten = below - belowByCard[holding.low] - belowByCard[holding.high];
            // A villain holding with one shared card is subtracted once, but the hero's own
            // holding contains both cards and is subtracted twice, so its weight is added back. If
            // it is alone on the level with weight 1, this gives 1 - 1 - 1 + 1 = 0. `beaten` needs
            // no such term, as the same holding is never below itself.
            const double split = level - levelByCard[holding.low] - levelByCard[holding.high] + own;
            tally.wins[std::size_t(h)] += beaten + 0.5 * split;
            tally.meetings[std::size_t(h)] += villainTotal - villainByCard[holding.low] - villainByCard[holding.high]
                                              + own;
        }
        below += level;
        // The level joins `below` only after all its heroes are scored, or ties would count as
        // wins. Clearing each card's sum once moved keeps a second holding with the same card from
        // adding it again.
        for (std::size_t i = first; i < last; ++i) {
            const Holding &holding = Holdings::at(entries[i].holding);
            belowByCard[holding.low] += levelByCard[holding.low];
            belowByCard[holding.high] += levelByCard[holding.high];
            levelByCard[holding.low] = 0;
            levelByCard[holding.high] = 0;
        }
        first = last;
    }
}

// Runs every board that completes `board`, or a sample of them, into one tally. `board` may hold
// at most five cards, the size of `full`.
Tally tallyAll(const Range &hero, const Range &villain, const std::vector<Card> &board, const std::vector<Card> &dead,
               const EquityOptions &options)
{
    Tally tally;
    std::uint64_t blocked = 0;
    for (Card card : board)
        blocked |= 1ull << card;
    for (Card card : dead)
        blocked |= 1ull << card;
    std::vector<Card> rest;
    for (int card = 0; card < 52; ++card) {
        if (!(blocked >> card & 1))
            rest.push_back(Card(card));
    }
    std::vector<Entry> entries;
    std::vector<Entry> sorted;
    entries.reserve(HoldingCount);
    Card full[5];
    std::copy(board.begin(), board.end(), full);
    const auto tallyWith = [&](std::initializer_list<Card> more) {
        std::uint64_t all = blocked;
        int n = int(board.size());
        for (Card card : more) {
            full[n++] = card;
            all |= 1ull << card;
        }
        tallyBoard(hero, villain, full, all, tally, entries, sorted);
    };
    switch (board.size()) {
    case 5: tallyWith({}); break;
    case 4:
        for (Card river : rest)
            tallyWith({river});
        break;
    case 3:
        // Turn and river count as an unordered pair: with 49 cards left that is 49 * 48 / 2 = 1176
        // boards.
        for (std::size_t t = 0; t < rest.size(); ++t)
            for (std::size_t r = t + 1; r < rest.size(); ++r)
                tallyWith({rest[t], rest[r]});
        break;
    default: {
        // Before the flop every board is too many: a seeded sample of them, each valued exactly.
        std::mt19937_64 random(options.seed);
        const int missing = 5 - int(board.size());
        for (int sample = 0; sample < options.preflopBoards; ++sample) {
            // A partial shuffle: each place draws from itself and the cards after it, so no card
            // comes twice on a board. `rest` stays shuffled between samples, which does no harm
            // since it still holds the same cards.
            for (int i = 0; i < missing; ++i)
                std::swap(rest[std::size_t(i)], rest[std::size_t(i) + random() % (rest.size() - std::size_t(i))]);
            std::uint64_t all = blocked;
            for (int i = 0; i < missing; ++i) {
                full[int(board.size()) + i] = rest[std::size_t(i)];
                all |= 1ull << rest[std::size_t(i)];
            }
            tallyBoard(hero, villain, full, all, tally, entries, sorted);
        }
        break;
    }
    }
    return tally;
}

} // namespace

std::array<double, HoldingCount> Equity::holdingEquities(const Range &hero, const Range &villain,
                                                         const std::vector<Card> &board, const std::vector<Card> &dead,
                                                         const EquityOptions &options)
{
    const Tally tally = tallyAll(hero, villain, board, dead, options);
    std::array<double, HoldingCount> equities;
    for (int h = 0; h < HoldingCount; ++h) {
        const std::size_t i = std::size_t(h);
        // No meetings means no weight, a blocked holding, or no villain holding left to face it.
        equities[i] = tally.meetings[i] > 0 ? tally.wins[i] / tally.meetings[i] : -1.0;
    }
    return equities;
}

double Equity::rangeVsRange(const Range &hero, const Range &villain, const std::vector<Card> &board,
                            const std::vector<Card> &dead, const EquityOptions &options)
{
    const Tally tally = tallyAll(hero, villain, board, dead, options);
    double wins = 0;
    double meetings = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        // Sums are weighted before dividing, not the shares averaged: 3 wins of 4 and 1 of 2 at
        // equal weight give 4/6, not 0.625.
        wins += hero.weight(h) * tally.wins[std::size_t(h)];
        meetings += hero.weight(h) * tally.meetings[std::size_t(h)];
    }
    return meetings > 0 ? wins / meetings : 0.5;
}

double Equity::handVsRange(Card first, Card second, const Range &villain, const std::vector<Card> &board,
                           const std::vector<Card> &dead, const EquityOptions &options)
{
    Range hero;
    const int holding = Holdings::indexOf(first, second);
    hero.setWeight(holding, 1.0);
    const double equity = holdingEquities(hero, villain, board, dead, options)[std::size_t(holding)];
    // A hand that can't meet the range counts as even, as in `rangeVsRange`.
    return equity < 0 ? 0.5 : equity;
}

} // namespace strategy
