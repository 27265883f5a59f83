// Measures what the streets after a flop or a turn are worth, for the table in StreetSolver.cpp.
// For random boards and random ranges (each the top part of the starting hands, from an eighth
// to all of them), the next street is solved between the two, out-of-position player first, for
// every card that can come (on the flop with the river valued by the table's rows for one
// street). Each holding takes, over those cards, a value (what it wins from the pot at the end
// of this street, against folding there) and a showdown share against the other's range; per
// player, the values against the shares are fitted by straight pieces between shares 0, 0.1,
// ..., 1 (least squares, each holding weighing as much). Prints the fit less the share at those
// points: the gain of the player who acts first, then of the other.
// Usage: measure_later_streets [1|2 streets to come] [boards] [stack in pots]   (a minute or two)
#include "PreflopEquity.h"
#include "Range.h"
#include "RangeGroups.h"
#include "ShowdownShares.h"
#include "StreetSolver.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace strategy;

namespace {

constexpr int Knots = 11;
constexpr double Pot = 10;
// As in a solved street: bands of the player to act and of the other.
constexpr int FirstBands = 20, OtherBands = 12;

// Two ranges in groups on a board, as a solved street makes them: the first player's groups
// against the other's, each holding's share against a group weighed by what its cards leave
// possible of it.
struct Grouped
{
    std::vector<int> of[2];                       // each holding's group (-1: none)
    std::vector<ShowdownShares::Shares> strength; // each holding against the other's range
    std::vector<double> weight[2];
    std::vector<double> shares; // group against group, rows of the first's groups
    int groups[2] = {0, 0};
};

Grouped group(const ShowdownShares &showdown, const Range &first, const Range &other)
{
    Grouped out;
    out.strength = showdown.against({&other, &first});
    const std::vector<ShowdownShares::Shares> &strength = out.strength;
    const Range stronger[2] = {RangeGroups::strongerHalf(first, strength[0]),
                               RangeGroups::strongerHalf(other, strength[1])};
    const std::vector<ShowdownShares::Shares> vsStronger = showdown.against({&stronger[0], &stronger[1]});
    const RangeGroups groups[2] = {RangeGroups(first, strength[0], FirstBands, vsStronger[1]),
                                   RangeGroups(other, strength[1], OtherBands, vsStronger[0])};
    const Range *ranges[2] = {&first, &other};
    std::vector<std::array<double, 52>> cards;
    for (int p = 0; p < 2; ++p) {
        out.groups[p] = int(groups[p].count());
        out.of[p].assign(HoldingCount, -1);
        out.weight[p].assign(groups[p].count(), 0.0);
        if (p == 1)
            cards.assign(groups[p].count(), {});
        for (int h = 0; h < HoldingCount; ++h) {
            const double w = ranges[p]->weight(h);
            if (w <= 0 || strength[std::size_t(p)][std::size_t(h)] < 0)
                continue;
            const int g =
                groups[p].of(strength[std::size_t(p)][std::size_t(h)], vsStronger[std::size_t(1 - p)][std::size_t(h)]);
            out.of[p][std::size_t(h)] = g;
            out.weight[p][std::size_t(g)] += w;
            if (p == 1) {
                cards[std::size_t(g)][Holdings::at(h).low] += w;
                cards[std::size_t(g)][Holdings::at(h).high] += w;
            }
        }
    }
    const std::size_t g0 = std::size_t(out.groups[0]), g1 = std::size_t(out.groups[1]);
    const std::vector<ShowdownShares::Shares> vsGroup = showdown.againstGroups(other, out.of[1], int(g1));
    std::vector<double> won(g0 * g1, 0.0), met(g0 * g1, 0.0);
    for (int h = 0; h < HoldingCount; ++h) {
        const int i = out.of[0][std::size_t(h)];
        if (i < 0)
            continue;
        const Holding &holding = Holdings::at(h);
        for (std::size_t j = 0; j < g1; ++j) {
            const double share = vsGroup[j][std::size_t(h)];
            if (out.weight[1][j] <= 0 || share < 0)
                continue;
            const double possible =
                std::max(0.0, 1 - (cards[j][holding.low] + cards[j][holding.high]) / out.weight[1][j]);
            won[std::size_t(i) * g1 + j] += first.weight(h) * possible * share;
            met[std::size_t(i) * g1 + j] += first.weight(h) * possible;
        }
    }
    out.shares.resize(g0 * g1);
    for (std::size_t k = 0; k < out.shares.size(); ++k)
        out.shares[k] = met[k] > 0 ? won[k] / met[k] : 0.5;
    return out;
}

// Per player and holding, what the next street on this board adds up: its value per unit of
// pot, its share against the other's range, and the count of boards.
struct Tally
{
    std::vector<double> value, share, boards;
};

void solveNext(const std::vector<Card> &board, const Range ranges[2], double stack, std::array<Tally, 2> &tally,
               std::mutex &lock)
{
    const ShowdownShares showdown(board, 1);
    const Grouped grouped = group(showdown, ranges[0], ranges[1]);
    StreetGame game;
    game.pot = Pot;
    game.behind = {stack, stack};
    for (double fraction : {0.33, 0.5, 0.75, 1.0}) {
        if (fraction * Pot < stack)
            game.raises.push_back(fraction * Pot);
    }
    if (stack <= 2.5 * Pot)
        game.raises.push_back(stack);
    game.streetsAfter = board.size() == 4 ? 1 : 0;
    StreetSolver solver(game, grouped.weight[0], grouped.weight[1], grouped.shares);
    solver.solve(300);
    const std::array<std::vector<double>, 2> values = solver.groupValues();
    const std::lock_guard<std::mutex> guard(lock);
    for (std::size_t p = 0; p < 2; ++p) {
        for (int h = 0; h < HoldingCount; ++h) {
            const int g = grouped.of[p][std::size_t(h)];
            if (g < 0)
                continue;
            tally[p].value[std::size_t(h)] += values[p][std::size_t(g)] / Pot;
            tally[p].share[std::size_t(h)] += grouped.strength[p][std::size_t(h)];
            tally[p].boards[std::size_t(h)] += 1;
        }
    }
}

// Least squares of straight pieces between the knots, from (share, value, weight) points.
std::array<double, Knots> fit(const std::vector<std::array<double, 3>> &points)
{
    double a[Knots][Knots + 1] = {};
    for (const auto &point : points) {
        const int i = std::min(int(point[0] * (Knots - 1)), Knots - 2);
        const double t = point[0] * (Knots - 1) - i;
        const double basis[2] = {1 - t, t};
        for (int p = 0; p < 2; ++p) {
            a[i + p][Knots] += point[2] * basis[p] * point[1];
            for (int q = 0; q < 2; ++q)
                a[i + p][i + q] += point[2] * basis[p] * basis[q];
        }
    }
    // A knot no point comes near keeps the share itself.
    for (int i = 0; i < Knots; ++i) {
        a[i][i] += 1e-9;
        a[i][Knots] += 1e-9 * i / (Knots - 1);
    }
    for (int i = 0; i < Knots; ++i) {
        for (int r = 0; r < Knots; ++r) {
            if (r == i)
                continue;
            const double f = a[r][i] / a[i][i];
            for (int c = i; c <= Knots; ++c)
                a[r][c] -= f * a[i][c];
        }
    }
    std::array<double, Knots> line{};
    for (int i = 0; i < Knots; ++i)
        line[std::size_t(i)] = a[i][Knots] / a[i][i];
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    const int streetsAfter = argc > 1 ? std::clamp(atoi(argv[1]), 1, 2) : 1;
    const int boards = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    const double stack = (argc > 3 ? atof(argv[3]) : 2.0) * Pot;
    if (!(stack > 0)) {
        std::fprintf(stderr, "usage: measure_later_streets [1|2 streets to come] [boards] [stack in pots, above 0]\n");
        return 1;
    }
    const std::size_t cards = std::size_t(5 - streetsAfter);
    std::mt19937_64 random(2026 + std::uint64_t(streetsAfter));
    std::uniform_real_distribution<double> part(0.125, 1.0);
    std::array<std::vector<std::array<double, 3>>, 2> points;
    for (int n = 0; n < boards; ++n) {
        std::vector<Card> board;
        std::uint64_t used = 0;
        while (board.size() < cards) {
            const Card card = Card(random() % 52);
            if (!(used >> card & 1)) {
                used |= 1ull << card;
                board.push_back(card);
            }
        }
        const Range ranges[2] = {PreflopEquity::strongestHands(part(random)),
                                 PreflopEquity::strongestHands(part(random))};
        std::array<Tally, 2> tally;
        for (Tally &t : tally)
            t.value = t.share = t.boards = std::vector<double>(HoldingCount, 0.0);
        std::vector<Card> next;
        for (int c = 0; c < 52; ++c) {
            if (!(used >> c & 1))
                next.push_back(Card(c));
        }
        std::mutex lock;
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                for (std::size_t i = t; i < next.size(); i += 2) {
                    std::vector<Card> longer = board;
                    longer.push_back(next[i]);
                    solveNext(longer, ranges, stack, tally, lock);
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        for (std::size_t p = 0; p < 2; ++p) {
            for (int h = 0; h < HoldingCount; ++h) {
                const double count = tally[p].boards[std::size_t(h)];
                if (count > 0)
                    points[p].push_back({tally[p].share[std::size_t(h)] / count, tally[p].value[std::size_t(h)] / count,
                                         ranges[p].weight(h)});
            }
        }
        std::fprintf(stderr, "\r%d of %d boards", n + 1, boards);
    }
    std::fprintf(stderr, "\n");
    std::printf("gain of the player who acts first, then of the other, %d street(s) to come, %g pots behind:\n",
                streetsAfter, stack / Pot);
    for (std::size_t p = 0; p < 2; ++p) {
        const std::array<double, Knots> line = fit(points[p]);
        for (int i = 0; i < Knots; ++i)
            std::printf("%s%.3f", i ? ", " : "{", line[std::size_t(i)] - double(i) / (Knots - 1));
        std::printf("}\n");
    }
}
