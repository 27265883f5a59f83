#include "ShowdownShares.h"

#include "PreflopClasses.h"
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
std::vector<std::uint32_t> sortedHoldings(const std::vector<Card> &board)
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
    return keys;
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

void ShowdownShares::preflop(const Range &range, Shares &out) const
{
    constexpr int N = PreflopClasses::Count;
    // How often two classes meet, and that times the row's share.
    static const std::pair<std::vector<float>, std::vector<float>> tables = [] {
        std::vector<float> count(std::size_t(N * N)), won(std::size_t(N * N));
        for (int a = 0; a < N; ++a)
            for (int b = 0; b < N; ++b) {
                const double m = PreflopEquity::meetings(a, b);
                count[std::size_t(a * N + b)] = float(m);
                won[std::size_t(a * N + b)] = float(m * PreflopEquity::classVsClass(a, b));
            }
        return std::make_pair(count, won);
    }();
    const std::vector<float> &counts = tables.first;
    const std::vector<float> &wins = tables.second;
    const auto &classes = holdingClasses();
    ClassArray sums{};
    for (int h = 0; h < HoldingCount; ++h)
        sums[classes[std::size_t(h)]] += range.weight(h);
    // Single precision in the inner loop lets the compiler do several classes at once; the
    // sums of 169 terms stay far more exact than the shares need.
    alignas(32) std::array<float, N> density{};
    for (int c = 0; c < N; ++c)
        density[std::size_t(c)] = float(sums[std::size_t(c)] / PreflopClasses::comboCount(c));
    ClassArray share{};
    for (int a = 0; a < N; ++a) {
        const float *count = &counts[std::size_t(a * N)];
        const float *won = &wins[std::size_t(a * N)];
        // Eight running sums each, which the compiler keeps in one vector register.
        float num[8] = {}, den[8] = {};
        int b = 0;
        for (; b + 8 <= N; b += 8) {
            for (int l = 0; l < 8; ++l) {
                num[l] += density[std::size_t(b + l)] * won[b + l];
                den[l] += density[std::size_t(b + l)] * count[b + l];
            }
        }
        for (; b < N; ++b) {
            num[0] += density[std::size_t(b)] * won[b];
            den[0] += density[std::size_t(b)] * count[b];
        }
        double numerator = 0, denominator = 0;
        for (int l = 0; l < 8; ++l) {
            numerator += num[l];
            denominator += den[l];
        }
        share[std::size_t(a)] = denominator > 0 ? numerator / denominator : 0.5;
    }
    for (int h = 0; h < HoldingCount; ++h)
        out[std::size_t(h)] = share[classes[std::size_t(h)]];
}

std::vector<ShowdownShares::Shares> ShowdownShares::against(const std::vector<const Range *> &ranges) const
{
    std::vector<Shares> result(ranges.size());
    if (m_board.size() < 3) {
        for (std::size_t v = 0; v < ranges.size(); ++v)
            preflop(*ranges[v], result[v]);
        return result;
    }
    std::vector<Shares> won(ranges.size()), met(ranges.size());
    for (std::size_t v = 0; v < ranges.size(); ++v) {
        won[v].fill(0.0);
        met[v].fill(0.0);
    }
    std::array<double, 52> cardTotal, cardBelow, cardGroup;
    for (const std::vector<std::uint32_t> &keys : m_runouts) {
        for (std::size_t v = 0; v < ranges.size(); ++v) {
            const Range &range = *ranges[v];
            cardTotal.fill(0.0);
            double total = 0;
            for (std::uint32_t key : keys) {
                const int h = int(key & 0xFFFF);
                const double w = range.weight(h);
                const Holding &holding = Holdings::at(h);
                total += w;
                cardTotal[holding.low] += w;
                cardTotal[holding.high] += w;
            }
            if (total <= 0)
                continue;
            cardBelow.fill(0.0);
            double below = 0;
            std::size_t start = 0;
            while (start < keys.size()) {
                std::size_t end = start;
                const std::uint32_t value = keys[start] >> 16;
                double group = 0;
                for (; end < keys.size() && keys[end] >> 16 == value; ++end) {
                    const int h = int(keys[end] & 0xFFFF);
                    const Holding &holding = Holdings::at(h);
                    const double w = range.weight(h);
                    group += w;
                    cardGroup[holding.low] = 0;
                    cardGroup[holding.high] = 0;
                }
                for (std::size_t i = start; i < end; ++i) {
                    const int h = int(keys[i] & 0xFFFF);
                    const Holding &holding = Holdings::at(h);
                    const double w = range.weight(h);
                    cardGroup[holding.low] += w;
                    cardGroup[holding.high] += w;
                }
                for (std::size_t i = start; i < end; ++i) {
                    const int h = int(keys[i] & 0xFFFF);
                    const Holding &holding = Holdings::at(h);
                    const double own = range.weight(h);
                    // Holdings sharing a card with h never meet it; h is the only one with both.
                    const double less = below - cardBelow[holding.low] - cardBelow[holding.high];
                    const double ties = group - cardGroup[holding.low] - cardGroup[holding.high] + own;
                    const double meets = total - cardTotal[holding.low] - cardTotal[holding.high] + own;
                    won[v][std::size_t(h)] += less + 0.5 * ties;
                    met[v][std::size_t(h)] += meets;
                }
                for (std::size_t i = start; i < end; ++i) {
                    const int h = int(keys[i] & 0xFFFF);
                    const Holding &holding = Holdings::at(h);
                    const double w = range.weight(h);
                    cardBelow[holding.low] += w;
                    cardBelow[holding.high] += w;
                }
                below += group;
                start = end;
            }
        }
    }
    const std::uint64_t used = maskOf(m_board);
    for (std::size_t v = 0; v < ranges.size(); ++v) {
        for (int h = 0; h < HoldingCount; ++h) {
            const Holding &holding = Holdings::at(h);
            const bool onBoard = (used >> holding.low) & 1 || (used >> holding.high) & 1;
            const double m = met[v][std::size_t(h)];
            result[v][std::size_t(h)] = onBoard ? -1.0 : m > 1e-12 ? won[v][std::size_t(h)] / m : 0.5;
        }
    }
    return result;
}

} // namespace strategy
