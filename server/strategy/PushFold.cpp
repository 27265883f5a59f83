#include "PushFold.h"

#include "CombinedShare.h"
#include "PreflopEquity.h"

#include <algorithm>

namespace strategy {

namespace {

constexpr int N = PreflopClasses::Count;
// Every combination meets this many of the others: two cards out of the fifty left.
constexpr double Meetings = 1225.0;

// The chance of being dealt the class with no other cards known: 6 / 1326 for a pair such as AA.
// Over all classes the weights add up to 1.
double classWeight(int handClass)
{
    return double(PreflopClasses::comboCount(handClass)) / HoldingCount;
}

// The plain probability of playing is enough as a density, since the meetings it is multiplied
// with already count the combinations of both classes.
PreflopEquity::ClassDensity densityOf(const PushFold::Strategy &strategy)
{
    PreflopEquity::ClassDensity density{};
    for (int c = 0; c < N; ++c)
        density[std::size_t(c)] = float(strategy[std::size_t(c)]);
    return density;
}

// Every decision of the game in the order of play: each first player in, each caller behind him
// facing his push alone, and each overcaller behind that caller.
template <typename Push, typename Call, typename Overcall>
void forEachDecision(int players, Push push, Call call, Overcall overcall)
{
    for (int i = 0; i + 1 < players; ++i) {
        push(i);
        for (int j = i + 1; j < players; ++j) {
            call(i, j);
            for (int k = j + 1; k < players; ++k)
                overcall(i, j, k);
        }
    }
}

// One kind of decision's regrets, per decision and class: how much better playing and folding
// would have done than its current mix; and the sum of its mixes, each round by its weight.
struct Regrets
{
    explicit Regrets(std::size_t decisions)
        : play(decisions, PushFold::Strategy{}),
          fold(decisions, PushFold::Strategy{}),
          average(decisions, PushFold::Strategy{})
    {
    }

    // One round at decision d: each class's regrets by its values, `weightOf` it as often as
    // play reaches it holding the class, and its mix in proportion to the positive regrets.
    template <typename WeightOf>
    void update(std::size_t d, PushFold::Strategy &current, const PushFold::Strategy &values, const WeightOf &weightOf,
                double roundWeight)
    {
        for (int c = 0; c < N; ++c) {
            const std::size_t k = std::size_t(c);
            const double v = values[k] * weightOf(c);
            play[d][k] = std::max(0.0, play[d][k] + (1 - current[k]) * v);
            fold[d][k] = std::max(0.0, fold[d][k] - current[k] * v);
            const double total = play[d][k] + fold[d][k];
            current[k] = total > 0 ? play[d][k] / total : 0.5;
            average[d][k] += roundWeight * current[k];
        }
    }

    // The average mix at decision d, the rounds' weights adding up to `weights`.
    void settle(std::size_t d, PushFold::Strategy &strategy, double weights) const
    {
        for (int c = 0; c < N; ++c)
            strategy[std::size_t(c)] = average[d][std::size_t(c)] / weights;
    }

    std::vector<PushFold::Strategy> play, fold, average;
};

} // namespace

// Blinds go by distance from the last position, so heads-up position 0 posts 0.5 and position 1
// posts 1, each on top of the ante.
double PushFold::posted(int position) const
{
    const int n = m_spot.players;
    return m_spot.ante + (position == n - 2 ? 0.5 : position == n - 1 ? 1.0 : 0.0);
}

// One measure of the table from the current strategies: every decision's range summed against
// the classes, then each class's results from those sums (pusher i, caller j, overcaller k).
class PushFold::Measurement
{
public:
    Measurement(const PushFold &game, Table &table);

    // Pushing each class first in, against the calls and overcalls behind.
    void push(int i);
    // Calling with each class when facing the push alone, and how often the caller holds it there.
    void call(int i, int j);
    // Overcalling with each class, and how often the overcaller holds it there.
    void overcall(int i, int j, int k);

private:
    double potOf(int i, int j) const;
    double threeWayPotOf(int i, int j, int k) const;
    // Against a range: how likely a class meets a hand of it, and its share against those hands.
    double chance(std::size_t range, int a) const;
    double share(std::size_t range, int a) const;
    // A called class's result once a call is in: each player behind the caller may overcall
    // (the first who does), against the range with the share `against` holds against.
    void afterCall(int i, int j, int a, double against, double put, double &value, double &win) const;

    const PushFold &m_game;
    Table &m_table;
    const int m_players;
    const double m_stake; // what an all-in player puts in
    const double m_dead;
    // Where each decision's range is among the sums.
    std::vector<std::size_t> m_pushAt, m_callAt, m_overcallAt;
};

PushFold::Measurement::Measurement(const PushFold &game, Table &table)
    : m_game(game),
      m_table(table),
      m_players(game.m_spot.players),
      m_stake(game.m_spot.stack + game.m_spot.ante),
      m_dead(m_players * game.m_spot.ante + 1.5)
{
    // One pass over the class tables for every push range (against the callers' classes), every
    // call range (against the pusher's classes) and every overcall range.
    std::vector<PreflopEquity::ClassDensity> &densities = table.densities;
    densities.clear();
    const std::size_t players = std::size_t(m_players);
    m_pushAt.resize(players);
    m_callAt.resize(players * players);
    m_overcallAt.resize(players * players * players);
    forEachDecision(
        m_players,
        [&](int i) {
            m_pushAt[std::size_t(i)] = densities.size();
            densities.push_back(densityOf(game.push(i)));
        },
        [&](int i, int j) {
            m_callAt[game.pairIndex(i, j)] = densities.size();
            densities.push_back(densityOf(game.call(i, j)));
        },
        [&](int i, int j, int k) {
            m_overcallAt[game.tripleIndex(i, j, k)] = densities.size();
            densities.push_back(densityOf(game.overcall(i, j, k)));
        });
    PreflopEquity::sumsAgainst(densities, table.won, table.met);
    table.pushValue.resize(players);
    table.pushWin.resize(players);
    table.callValue.resize(players * players);
    table.callWin.resize(players * players);
    table.callWeight.resize(players * players);
    table.overcallValue.resize(players * players * players);
    table.overcallWin.resize(players * players * players);
    table.overcallWeight.resize(players * players * players);
}

double PushFold::Measurement::potOf(int i, int j) const
{
    return 2 * m_stake + m_dead - m_game.posted(i) - m_game.posted(j);
}

double PushFold::Measurement::threeWayPotOf(int i, int j, int k) const
{
    return potOf(i, j) + m_stake - m_game.posted(k);
}

double PushFold::Measurement::chance(std::size_t range, int a) const
{
    return m_table.met[range][std::size_t(a)] / (PreflopClasses::comboCount(a) * Meetings);
}

double PushFold::Measurement::share(std::size_t range, int a) const
{
    const double m = m_table.met[range][std::size_t(a)];
    return m > 0 ? m_table.won[range][std::size_t(a)] / m : 0.5;
}

void PushFold::Measurement::afterCall(int i, int j, int a, double against, double put, double &value, double &win) const
{
    double noOvercall = 1;
    value = win = 0;
    for (int k = j + 1; k < m_players; ++k) {
        const std::size_t d = m_overcallAt[m_game.tripleIndex(i, j, k)];
        const double overcalls = noOvercall * chance(d, a);
        const double threeWayShare = shareAgainstBoth(against, share(d, a));
        value += overcalls * (threeWayPotOf(i, j, k) * threeWayShare - put);
        win += overcalls * threeWayShare;
        noOvercall -= overcalls;
    }
    value += noOvercall * (potOf(i, j) * against - put);
    win += noOvercall * against;
}

void PushFold::Measurement::push(int i)
{
    for (int a = 0; a < N; ++a) {
        double reach = 1, value = 0, win = 0;
        for (int j = i + 1; j < m_players; ++j) {
            const std::size_t d = m_callAt[m_game.pairIndex(i, j)];
            const double calls = chance(d, a);
            double calledValue = 0, calledWin = 0;
            afterCall(i, j, a, share(d, a), m_stake, calledValue, calledWin);
            value += reach * calls * calledValue;
            win += reach * calls * calledWin;
            reach *= 1 - calls;
        }
        // Nobody calls: he takes what everybody posted.
        value += reach * (m_dead - m_game.posted(i));
        win += reach;
        // Measured against folding, which loses what he posted.
        m_table.pushValue[std::size_t(i)][std::size_t(a)] = value + m_game.posted(i);
        m_table.pushWin[std::size_t(i)][std::size_t(a)] = win;
    }
}

void PushFold::Measurement::call(int i, int j)
{
    const std::size_t pushed = m_pushAt[std::size_t(i)];
    double total = 0;
    for (int b = 0; b < N; ++b)
        total += m_table.met[pushed][std::size_t(b)];
    const std::size_t pair = m_game.pairIndex(i, j);
    Strategy &value = m_table.callValue[pair];
    Strategy &win = m_table.callWin[pair];
    Strategy &weight = m_table.callWeight[pair];
    for (int b = 0; b < N; ++b) {
        afterCall(i, j, b, share(pushed, b), m_stake - m_game.posted(j), value[std::size_t(b)], win[std::size_t(b)]);
        weight[std::size_t(b)] = total > 0 ? m_table.met[pushed][std::size_t(b)] / total : 0;
    }
}

void PushFold::Measurement::overcall(int i, int j, int k)
{
    const std::size_t pushed = m_pushAt[std::size_t(i)];
    const std::size_t called = m_callAt[m_game.pairIndex(i, j)];
    const std::size_t t = m_game.tripleIndex(i, j, k);
    double overcallTotal = 0;
    for (int c = 0; c < N; ++c) {
        const double threeWayShare = shareAgainstBoth(share(pushed, c), share(called, c));
        m_table.overcallValue[t][std::size_t(c)] = threeWayPotOf(i, j, k) * threeWayShare
                                                   - (m_stake - m_game.posted(k));
        m_table.overcallWin[t][std::size_t(c)] = threeWayShare;
        // Held as often as it meets both the push and the call (taken as independent).
        m_table.overcallWeight[t][std::size_t(c)] = m_table.met[pushed][std::size_t(c)] * chance(called, c);
        overcallTotal += m_table.overcallWeight[t][std::size_t(c)];
    }
    for (double &w : m_table.overcallWeight[t])
        w = overcallTotal > 0 ? w / overcallTotal : 0;
}

// Counterfactual regret minimisation with regrets floored at zero: each decision keeps, per
// class, how much better playing and folding would have done than its current mix, weighted
// by how often the others let play reach it, and plays in proportion to the positive regrets;
// the solution is the average of the mixes, later rounds weighing more.
class PushFold::RegretMinimiser
{
public:
    // Every decision of `game` starts at an even mix.
    explicit RegretMinimiser(PushFold &game);
    // Round t, counting from 1, which weighs t in the average.
    void playRound(int t);
    // The average mixes made the game's strategies.
    void settle();

private:
    PushFold &m_game;
    Regrets m_pushRegrets, m_callRegrets, m_overcallRegrets;
    Table m_table;
    double m_weights = 0;
};

PushFold::RegretMinimiser::RegretMinimiser(PushFold &game)
    : m_game(game),
      m_pushRegrets(std::size_t(game.m_spot.players)),
      m_callRegrets(std::size_t(game.m_spot.players * game.m_spot.players)),
      m_overcallRegrets(std::size_t(game.m_spot.players * game.m_spot.players * game.m_spot.players))
{
    const int n = game.m_spot.players;
    Strategy half;
    half.fill(0.5);
    game.m_push.assign(std::size_t(n), Strategy{});
    game.m_call.assign(std::size_t(n * n), Strategy{});
    game.m_overcall.assign(std::size_t(n * n * n), Strategy{});
    forEachDecision(
        n, [&](int i) { game.m_push[std::size_t(i)] = half; },
        [&](int i, int j) { game.m_call[game.pairIndex(i, j)] = half; },
        [&](int i, int j, int k) { game.m_overcall[game.tripleIndex(i, j, k)] = half; });
}

void PushFold::RegretMinimiser::playRound(int t)
{
    // 1. Every decision's values and how often play reaches it, under the current mixes.
    PushFold &game = m_game;
    game.measure(m_table);
    const Reach reach = game.reach(m_table);
    m_weights += t;
    // 2. Each decision's regrets and mix, a class counting as often as play reaches it holding that class.
    forEachDecision(
        game.m_spot.players,
        [&](int i) {
            const std::size_t position = std::size_t(i);
            const double firstIn = reach.firstIn[position];
            m_pushRegrets.update(
                position, game.m_push[position], m_table.pushValue[position], [firstIn](int) { return firstIn; }, t);
        },
        [&](int i, int j) {
            const std::size_t pair = game.pairIndex(i, j);
            const double facing = reach.facing[pair];
            const Strategy &weight = m_table.callWeight[pair];
            m_callRegrets.update(
                pair, game.m_call[pair], m_table.callValue[pair],
                [facing, &weight](int c) { return facing * weight[std::size_t(c)]; }, t);
        },
        [&](int i, int j, int k) {
            const std::size_t triple = game.tripleIndex(i, j, k);
            const double overcalling = reach.overcalling[triple];
            const Strategy &weight = m_table.overcallWeight[triple];
            m_overcallRegrets.update(
                triple, game.m_overcall[triple], m_table.overcallValue[triple],
                [overcalling, &weight](int c) { return overcalling * weight[std::size_t(c)]; }, t);
        });
}

void PushFold::RegretMinimiser::settle()
{
    PushFold &game = m_game;
    forEachDecision(
        game.m_spot.players,
        [&](int i) { m_pushRegrets.settle(std::size_t(i), game.m_push[std::size_t(i)], m_weights); },
        [&](int i, int j) {
            const std::size_t pair = game.pairIndex(i, j);
            m_callRegrets.settle(pair, game.m_call[pair], m_weights);
        },
        [&](int i, int j, int k) {
            const std::size_t triple = game.tripleIndex(i, j, k);
            m_overcallRegrets.settle(triple, game.m_overcall[triple], m_weights);
        });
}

void PushFold::measure(Table &table) const
{
    // 1. Every decision's range summed against every class, in one pass over the class tables.
    Measurement measured(*this, table);
    // 2. Each class's results at every decision, from those sums.
    forEachDecision(
        m_spot.players, [&](int i) { measured.push(i); }, [&](int i, int j) { measured.call(i, j); },
        [&](int i, int j, int k) { measured.overcall(i, j, k); });
}

PushFold PushFold::solve(const Spot &spot, int iterations)
{
    // 1. Two to ten players, every decision starting at an even mix.
    PushFold result;
    result.m_spot = spot;
    result.m_spot.players = std::clamp(spot.players, 2, 10);
    RegretMinimiser minimiser(result);
    // 2. Round after round of regret minimisation.
    for (int t = 1; t <= iterations; ++t)
        minimiser.playRound(t);
    // 3. The average mixes as the strategies, and the table measured under them.
    minimiser.settle();
    result.measure(result.m_table);
    return result;
}

// Needs a table measured from the current strategies, since the call and overcall rates use its
// weights. If position 0 of three pushes 0.2 of hands and position 1 calls 0.25 of the time,
// position 1 faces a push 0.2 of the time, position 2 faces push and call 0.05 and the push alone
// 0.15, and position 1 is first in 0.8.
PushFold::Reach PushFold::reach(const Table &table) const
{
    const int n = m_spot.players;
    Reach reach;
    reach.firstIn.assign(std::size_t(n), 0.0);
    reach.facing.assign(std::size_t(n * n), 0.0);
    reach.overcalling.assign(std::size_t(n * n * n), 0.0);
    const auto rate = [](const Strategy &weight, const Strategy &strategy) {
        double played = 0;
        for (int c = 0; c < N; ++c)
            played += weight[std::size_t(c)] * strategy[std::size_t(c)];
        return played;
    };
    double foldedTo = 1;
    for (int i = 0; i + 1 < n; ++i) {
        reach.firstIn[std::size_t(i)] = foldedTo;
        // Based on all starting hands: the cards of those who folded before are not taken into
        // account.
        const double pushRate = handsPlayed(push(i));
        double noCall = foldedTo * pushRate;
        for (int j = i + 1; j < n; ++j) {
            const std::size_t pair = pairIndex(i, j);
            reach.facing[pair] = noCall;
            const double callRate = rate(table.callWeight[pair], call(i, j));
            double noOvercall = noCall * callRate;
            for (int k = j + 1; k < n; ++k) {
                const std::size_t triple = tripleIndex(i, j, k);
                reach.overcalling[triple] = noOvercall;
                noOvercall *= 1 - rate(table.overcallWeight[triple], overcall(i, j, k));
            }
            noCall *= 1 - callRate;
        }
        foldedTo *= 1 - pushRate;
    }
    return reach;
}

// The last position is never first in, so its entries stay zero. In the same way the two getters
// below hold results just for positions in rising order.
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

double PushFold::overcallValue(int pusher, int caller, int overcaller, int handClass, double *winChance) const
{
    const std::size_t triple = tripleIndex(pusher, caller, overcaller);
    if (winChance)
        *winChance = m_table.overcallWin[triple][std::size_t(handClass)];
    return m_table.overcallValue[triple][std::size_t(handClass)];
}

// A strategy that plays everything gives 1, one that plays only AA gives 6 / 1326, about 0.0045.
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
        gain += played.facing[pair] * regret(call(i, position), m_table.callValue[pair], [&weight](int c) {
                    return weight[std::size_t(c)];
                });
        for (int j = i + 1; j < position; ++j) {
            const std::size_t triple = tripleIndex(i, j, position);
            const Strategy &overcallWeight = m_table.overcallWeight[triple];
            gain += played.overcalling[triple]
                    * regret(overcall(i, j, position), m_table.overcallValue[triple],
                             [&overcallWeight](int c) { return overcallWeight[std::size_t(c)]; });
        }
    }
    if (position + 1 < n)
        gain += played.firstIn[std::size_t(position)]
                * regret(push(position), m_table.pushValue[std::size_t(position)], classWeight);
    return gain;
}

} // namespace strategy
