// The strategy engine's building blocks: the seven-card evaluator over ten million random hands
// made beforehand, exact range-against-range equity on a flop, and the solution of a street.
#include "Equity.h"
#include "HandEvaluator.h"
#include "StreetSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace {

using strategy::Card;
using strategy::HandEvaluator;

constexpr std::size_t HandCount = 10000000;

const std::vector<Card> &randomHands()
{
    static const std::vector<Card> hands = [] {
        std::vector<Card> cards(HandCount * 7);
        std::mt19937_64 random(7);
        std::array<Card, 52> deck;
        std::iota(deck.begin(), deck.end(), Card(0));
        for (std::size_t hand = 0; hand < HandCount; ++hand) {
            for (int i = 0; i < 7; ++i) {
                std::swap(deck[i], deck[i + random() % (52 - i)]);
                cards[hand * 7 + i] = deck[i];
            }
        }
        return cards;
    }();
    return hands;
}

void SevenCardEvaluator(benchmark::State &state)
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    const std::vector<Card> &hands = randomHands();
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::size_t hand = 0; hand < HandCount; ++hand)
            sum += evaluator.evaluate(&hands[hand * 7]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(HandCount));
}
BENCHMARK(SevenCardEvaluator)->Unit(benchmark::kMillisecond);

// The same hands through the many-hands call, a block at a time as the equity code uses it.
void SevenCardEvaluatorMany(benchmark::State &state)
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    const std::vector<Card> &hands = randomHands();
    constexpr std::size_t Block = 4096;
    std::vector<strategy::HandValue> values(Block);
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::size_t start = 0; start < HandCount; start += Block) {
            const std::size_t count = std::min(Block, HandCount - start);
            evaluator.evaluateMany(&hands[start * 7], count, values.data());
            for (std::size_t i = 0; i < count; ++i)
                sum += values[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(HandCount));
}
BENCHMARK(SevenCardEvaluatorMany)->Unit(benchmark::kMillisecond);

// Every holding against every holding, over all 1,081 turn and river cards.
void FlopRangeAgainstRange(benchmark::State &state)
{
    using namespace strategy;
    const std::vector<Card> board{makeCard(12, 2), makeCard(8, 2), makeCard(3, 0)};
    const Range all = Range::full();
    for (auto _ : state)
        benchmark::DoNotOptimize(Equity::rangeVsRange(all, all, board));
}
BENCHMARK(FlopRangeAgainstRange)->Unit(benchmark::kMillisecond);

// A flop's betting solved as a decision does: 40 groups of hands against 24, the first player
// first to act with four bet sizes, 300 rounds.
void FlopStreetSolve(benchmark::State &state)
{
    using namespace strategy;
    StreetGame game;
    game.pot = 6.5;
    game.behind = {97, 97};
    game.raises = {2.15, 3.25, 4.88, 6.5};
    constexpr int First = 40, Other = 24;
    std::vector<double> shares;
    for (int i = 0; i < First; ++i) {
        for (int j = 0; j < Other; ++j)
            shares.push_back(std::clamp(
                0.5 + 0.9 * (double(i) / First - double(j) / Other) + 0.03 * ((i + 2 * j) % 5 - 2), 0.0, 1.0));
    }
    for (auto _ : state) {
        StreetSolver solver(game, std::vector<double>(First, 1.0), std::vector<double>(Other, 1.0), shares);
        solver.solve(300);
        benchmark::DoNotOptimize(solver.rootStrategy(0));
    }
}
BENCHMARK(FlopStreetSolve)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
