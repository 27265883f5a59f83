#include "PushFold.h"

#include "PreflopEquity.h"

#include <algorithm>

namespace strategy {

namespace {

constexpr int N = PreflopClasses::Count;
// Every combination meets this many of the others: two cards out of the fifty left.
constexpr double Meetings = 1225.0;

double classWeight(int handClass)
{
    return double(PreflopClasses::comboCount(handClass)) / HoldingCount;
}

PreflopEquity::ClassDensity densityOf(const PushFold::Strategy &strategy)
{
    PreflopEquity::ClassDensity density{};
    for (int c = 0; c < N; ++c)
        density[std::size_t(c)] = float(strategy[std::size_t(c)]);
    return density;
}

} // namespace

double PushFold::posted(int position) const
{
    const int n = m_spot.players;
    return m_spot.ante + (position == n - 2 ? 0.5 : position == n - 1 ? 1.0 : 0.0);
}

void PushFold::measure(Table &table) const
{
    const int n = m_spot.players;
    const double stake = m_spot.stack + m_spot.ante; // what an all-in player puts in
    const double dead = n * m_spot.ante + 1.5;
    const auto potOf = [&](int pusher, int caller) { return 2 * stake + dead - posted(pusher) - posted(caller); };

    // One pass over the class tables for every call range (against the pusher's classes) and
    // every push range (against the caller's classes).
    std::vector<PreflopEquity::ClassDensity> &densities = table.densities;
    densities.clear();
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            densities.push_back(densityOf(call(i, j)));
    for (int i = 0; i + 1 < n; ++i)
        densities.push_back(densityOf(push(i)));
    std::vector<PreflopEquity::ClassTotals> &won = table.won;
    std::vector<PreflopEquity::ClassTotals> &met = table.met;
    PreflopEquity::sumsAgainst(densities, won, met);

    table.pushValue.resize(std::size_t(n));
    table.pushWin.resize(std::size_t(n));
    table.callValue.resize(std::size_t(n * n));
    table.callWin.resize(std::size_t(n * n));
    table.callWeight.resize(std::size_t(n * n));
    std::size_t next = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const std::size_t first = next;
        next += std::size_t(n - 1 - i);
        for (int a = 0; a < N; ++a) {
            const double meetings = PreflopClasses::comboCount(a) * Meetings;
            double reach = 1, value = 0, win = 0;
            for (int j = i + 1; j < n; ++j) {
                const std::size_t d = first + std::size_t(j - i - 1);
                const double calls = met[d][std::size_t(a)] / meetings;
                const double share = won[d][std::size_t(a)] / meetings; // a's share, times the call chance
                value += reach * (potOf(i, j) * share - stake * calls);
                win += reach * share;
                reach *= 1 - calls;
            }
            // Nobody calls: he takes what everybody posted.
            value += reach * (dead - posted(i));
            win += reach;
            // Measured against folding, which loses what he posted.
            table.pushValue[std::size_t(i)][std::size_t(a)] = value + posted(i);
            table.pushWin[std::size_t(i)][std::size_t(a)] = win;
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        const std::size_t d = next + std::size_t(i);
        double total = 0;
        for (int b = 0; b < N; ++b)
            total += met[d][std::size_t(b)];
        for (int j = i + 1; j < n; ++j) {
            Strategy &value = table.callValue[pairIndex(i, j)];
            Strategy &win = table.callWin[pairIndex(i, j)];
            Strategy &weight = table.callWeight[pairIndex(i, j)];
            for (int b = 0; b < N; ++b) {
                const double m = met[d][std::size_t(b)];
                const double share = m > 0 ? won[d][std::size_t(b)] / m : 0.5;
                value[std::size_t(b)] = share * potOf(i, j) - (stake - posted(j));
                win[std::size_t(b)] = share;
                weight[std::size_t(b)] = total > 0 ? m / total : 0;
            }
        }
    }
}

PushFold PushFold::solve(const Spot &spot, int iterations)
{
    PushFold result;
    result.m_spot = spot;
    result.m_spot.players = std::clamp(spot.players, 2, 10);
    const int n = result.m_spot.players;
    Strategy half;
    half.fill(0.5);
    result.m_push.assign(std::size_t(n), Strategy{});
    result.m_call.assign(std::size_t(n * n), Strategy{});
    for (int i = 0; i + 1 < n; ++i) {
        result.m_push[std::size_t(i)] = half;
        for (int j = i + 1; j < n; ++j)
            result.m_call[result.pairIndex(i, j)] = half;
    }
    // Counterfactual regret minimisation with regrets floored at zero: each decision keeps, per
    // class, how much better playing and folding would have done than its current mix, weighted
    // by how often the others let play reach it, and plays in proportion to the positive
    // regrets. The average of the mixes, later rounds weighing more, converges far faster than
    // averaged best responses.
    const std::size_t pushes = std::size_t(n), pairs = std::size_t(n * n);
    std::vector<Strategy> pushRegret(pushes, Strategy{}), pushFoldRegret(pushes, Strategy{});
    std::vector<Strategy> callRegret(pairs, Strategy{}), callFoldRegret(pairs, Strategy{});
    std::vector<Strategy> averagePush(pushes, Strategy{}), averageCall(pairs, Strategy{});
    const auto update = [](Strategy &current, Strategy &play, Strategy &fold, Strategy &average, const Strategy &values,
                           const auto &weightOf, double roundWeight) {
        for (int c = 0; c < N; ++c) {
            const std::size_t k = std::size_t(c);
            const double v = values[k] * weightOf(c);
            play[k] = std::max(0.0, play[k] + (1 - current[k]) * v);
            fold[k] = std::max(0.0, fold[k] - current[k] * v);
            const double total = play[k] + fold[k];
            current[k] = total > 0 ? play[k] / total : 0.5;
            average[k] += roundWeight * current[k];
        }
    };
    Table table;
    double weights = 0;
    for (int t = 1; t <= iterations; ++t) {
        result.measure(table);
        const Reach reach = result.reach(table);
        weights += t;
        for (int i = 0; i + 1 < n; ++i) {
            const double firstIn = reach.firstIn[std::size_t(i)];
            update(result.m_push[std::size_t(i)], pushRegret[std::size_t(i)], pushFoldRegret[std::size_t(i)],
                   averagePush[std::size_t(i)], table.pushValue[std::size_t(i)],
                   [firstIn](int) { return firstIn; }, t);
            for (int j = i + 1; j < n; ++j) {
                const std::size_t pair = result.pairIndex(i, j);
                const double facing = reach.facing[pair];
                const Strategy &weight = table.callWeight[pair];
                update(result.m_call[pair], callRegret[pair], callFoldRegret[pair], averageCall[pair],
                       table.callValue[pair], [facing, &weight](int c) { return facing * weight[std::size_t(c)]; }, t);
            }
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        for (int c = 0; c < N; ++c)
            result.m_push[std::size_t(i)][std::size_t(c)] = averagePush[std::size_t(i)][std::size_t(c)] / weights;
        for (int j = i + 1; j < n; ++j)
            for (int c = 0; c < N; ++c)
                result.m_call[result.pairIndex(i, j)][std::size_t(c)] =
                    averageCall[result.pairIndex(i, j)][std::size_t(c)] / weights;
    }
    result.measure(result.m_table);
    return result;
}

PushFold::Reach PushFold::reach(const Table &table) const
{
    const int n = m_spot.players;
    Reach reach;
    reach.firstIn.assign(std::size_t(n), 0.0);
    reach.facing.assign(std::size_t(n * n), 0.0);
    double foldedTo = 1;
    for (int i = 0; i + 1 < n; ++i) {
        reach.firstIn[std::size_t(i)] = foldedTo;
        const double pushRate = handsPlayed(push(i));
        double noCall = foldedTo * pushRate;
        for (int j = i + 1; j < n; ++j) {
            const std::size_t pair = pairIndex(i, j);
            reach.facing[pair] = noCall;
            double callRate = 0;
            for (int b = 0; b < N; ++b)
                callRate += table.callWeight[pair][std::size_t(b)] * call(i, j)[std::size_t(b)];
            noCall *= 1 - callRate;
        }
        foldedTo *= 1 - pushRate;
    }
    return reach;
}

double PushFold::pushValue(int position, int handClass, double *winChance) const
{
    if (winChance)
        *winChance = m_table.pushWin[std::size_t(position)][std::size_t(handClass)];
    return m_table.pushValue[std::size_t(position)][std::size_t(handClass)];
}

double PushFold::callValue(int pusher, int caller, int handClass, double *winChance) const
{
    if (winChance)
        *winChance = m_table.callWin[pairIndex(pusher, caller)][std::size_t(handClass)];
    return m_table.callValue[pairIndex(pusher, caller)][std::size_t(handClass)];
}

double PushFold::handsPlayed(const Strategy &strategy)
{
    double played = 0;
    for (int c = 0; c < N; ++c)
        played += classWeight(c) * strategy[std::size_t(c)];
    return played;
}

double PushFold::bestResponseGain(int position) const
{
    const int n = m_spot.players;
    const Reach played = reach(m_table);
    const auto regret = [](const Strategy &strategy, const Strategy &values, const auto &weightOf) {
        double sum = 0;
        for (int c = 0; c < N; ++c) {
            const double v = values[std::size_t(c)];
            sum += weightOf(c) * (std::max(v, 0.0) - strategy[std::size_t(c)] * v);
        }
        return sum;
    };
    double gain = 0;
    for (int i = 0; i < position; ++i) {
        const std::size_t pair = pairIndex(i, position);
        const Strategy &weight = m_table.callWeight[pair];
        gain += played.facing[pair]
                * regret(call(i, position), m_table.callValue[pair], [&weight](int c) { return weight[std::size_t(c)]; });
    }
    if (position + 1 < n)
        gain += played.firstIn[std::size_t(position)]
                * regret(push(position), m_table.pushValue[std::size_t(position)], classWeight);
    return gain;
}

} // namespace strategy
