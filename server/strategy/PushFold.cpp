/*
 * Finds a near-equilibrium for all-in-or-fold play by letting the strategies improve against each
 * other. In each round measure turns the current strategies into the value of playing each class,
 * reach turns them into how often each decision comes up, and solve moves regrets and strategies
 * by the product of the two. Averages of the rounds become the result, and the value getters and
 * bestResponseGain read the table measured from them. Folding is worth zero in these tables, so a
 * positive value means that playing is better. Pairs and triples sit in flat n * n and n * n * n
 * arrays, where just the slots with rising positions are filled.
 */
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

} // namespace

// Blinds go by distance from the last position, so heads-up position 0 posts 0.5 and position 1
// posts 1, each on top of the ante.
double PushFold::posted(int position) const
{
    const int n = m_spot.players;
    return m_spot.ante + (position == n - 2 ? 0.5 : position == n - 1 ? 1.0 : 0.0);
}

void PushFold::measure(Table &table) const
{
    const int n = m_spot.players;
    // A stake includes what the player posted, and so does dead; the pots therefore take the posts
    // of those all-in out again. With three players, stack 10 and no ante, position 0 called by
    // the small blind plays for 20 + 1.5 - 0 - 0.5 = 21, and an overcall by the big blind makes it
    // 21 + 10 - 1 = 30.
    const double stake = m_spot.stack + m_spot.ante; // what an all-in player puts in
    const double dead = n * m_spot.ante + 1.5;
    const auto potOf = [&](int pusher, int caller) { return 2 * stake + dead - posted(pusher) - posted(caller); };
    const auto threeWayPotOf = [&](int pusher, int caller, int overcaller) {
        return potOf(pusher, caller) + stake - posted(overcaller);
    };

    // One pass over the class tables for every call range (against the pusher's classes), every
    // push range (against the callers' classes) and every overcall range.
    std::vector<PreflopEquity::ClassDensity> &densities = table.densities;
    densities.clear();
    const std::size_t players = std::size_t(n);
    // Where each strategy's density lies in densities. Slots for positions out of order keep 0,
    // which is also a valid place, so look up rising positions only.
    std::vector<std::size_t> pushAt(players), callAt(players * players), overcallAt(players * players * players);
    for (int i = 0; i + 1 < n; ++i) {
        pushAt[std::size_t(i)] = densities.size();
        densities.push_back(densityOf(push(i)));
        for (int j = i + 1; j < n; ++j) {
            callAt[pairIndex(i, j)] = densities.size();
            densities.push_back(densityOf(call(i, j)));
            for (int k = j + 1; k < n; ++k) {
                overcallAt[tripleIndex(i, j, k)] = densities.size();
                densities.push_back(densityOf(overcall(i, j, k)));
            }
        }
    }
    std::vector<PreflopEquity::ClassTotals> &won = table.won;
    std::vector<PreflopEquity::ClassTotals> &met = table.met;
    PreflopEquity::sumsAgainst(densities, won, met);
    // Against a range: how likely a class meets a hand of it, and its share against those hands.
    const auto chance = [&](std::size_t d, int a) {
        // With a density of 1 in every class, AA has 6 * 1225 = 7350 meetings and the chance is 1.
        // The divisor leaves the class's own two cards out, so holding an ace makes hands with
        // aces rarer in the range.
        return met[d][std::size_t(a)] / (PreflopClasses::comboCount(a) * Meetings);
    };
    const auto share = [&](std::size_t d, int a) {
        const double m = met[d][std::size_t(a)];
        // A range without hands has no share. The 0.5 avoids a division by zero and does not sway
        // the strategies, because the chance or weight that goes with it is 0 then.
        return m > 0 ? won[d][std::size_t(a)] / m : 0.5;
    };

    // New entries start at zero and later rounds overwrite the slots in use, so a table can be
    // passed in again without clearing these vectors.
    table.pushValue.resize(std::size_t(n));
    table.pushWin.resize(std::size_t(n));
    table.callValue.resize(std::size_t(n * n));
    table.callWin.resize(std::size_t(n * n));
    table.callWeight.resize(std::size_t(n * n));
    table.overcallValue.resize(std::size_t(n * n * n));
    table.overcallWin.resize(std::size_t(n * n * n));
    table.overcallWeight.resize(std::size_t(n * n * n));
    // A called class's result once a call is in: each player behind the caller may overcall
    // (the first who does), against the range with the share `against` holds against.
    const auto afterCall = [&](int i, int j, int a, double against, double put, double &value, double &win) {
        // The chance that nobody behind the caller has overcalled so far. If two players would
        // each overcall with chance 0.1, the first does so 0.1 of the time, the second 0.9 * 0.1 =
        // 0.09, and 0.81 is left for the two-way pot.
        double noOvercall = 1;
        value = win = 0;
        for (int k = j + 1; k < n; ++k) {
            const std::size_t d = overcallAt[tripleIndex(i, j, k)];
            const double overcalls = noOvercall * chance(d, a);
            const double threeWayShare = shareAgainstBoth(against, share(d, a));
            value += overcalls * (threeWayPotOf(i, j, k) * threeWayShare - put);
            win += overcalls * threeWayShare;
            noOvercall -= overcalls;
        }
        value += noOvercall * (potOf(i, j) * against - put);
        win += noOvercall * against;
    };
    for (int i = 0; i + 1 < n; ++i) {
        for (int a = 0; a < N; ++a) {
            // The chance that each player before j has folded to the push; it plays the same part
            // for the calls as noOvercall does for the overcalls.
            double reach = 1, value = 0, win = 0;
            for (int j = i + 1; j < n; ++j) {
                const std::size_t d = callAt[pairIndex(i, j)];
                const double calls = chance(d, a);
                double calledValue = 0, calledWin = 0;
                // The pusher is charged his whole stake here, posts included, because what he
                // posted is added back once for all outcomes at the end.
                afterCall(i, j, a, share(d, a), stake, calledValue, calledWin);
                value += reach * calls * calledValue;
                win += reach * calls * calledWin;
                reach *= 1 - calls;
            }
            // Nobody calls: he takes what everybody posted.
            value += reach * (dead - posted(i));
            // A push that nobody calls counts as taking the whole pot. For a small blind heads-up
            // without antes it brings 1.5 - 0.5 = 1, and 1.5 against folding once his post is
            // added back.
            win += reach;
            // Measured against folding, which loses what he posted.
            table.pushValue[std::size_t(i)][std::size_t(a)] = value + posted(i);
            table.pushWin[std::size_t(i)][std::size_t(a)] = win;
        }
        const std::size_t pushed = pushAt[std::size_t(i)];
        // Dividing by this sum turns the meetings into the chance of each class behind a push,
        // adding up to 1. It shifts with the push range: the more aces are pushed, the fewer the
        // caller holds.
        double total = 0;
        for (int b = 0; b < N; ++b)
            total += met[pushed][std::size_t(b)];
        for (int j = i + 1; j < n; ++j) {
            Strategy &value = table.callValue[pairIndex(i, j)];
            Strategy &win = table.callWin[pairIndex(i, j)];
            Strategy &weight = table.callWeight[pairIndex(i, j)];
            for (int b = 0; b < N; ++b) {
                // The post is lost by folding too, so a caller is charged just what calling adds:
                // 9 for a big blind with a stake of 10. This already gives a value against
                // folding, with nothing to add back.
                afterCall(i, j, b, share(pushed, b), stake - posted(j), value[std::size_t(b)], win[std::size_t(b)]);
                weight[std::size_t(b)] = total > 0 ? met[pushed][std::size_t(b)] / total : 0;
            }
            const std::size_t called = callAt[pairIndex(i, j)];
            for (int k = j + 1; k < n; ++k) {
                const std::size_t t = tripleIndex(i, j, k);
                double overcallTotal = 0;
                for (int c = 0; c < N; ++c) {
                    const double threeWayShare = shareAgainstBoth(share(pushed, c), share(called, c));
                    // No chance of further calls enters here, since everybody behind an overcaller
                    // folds.
                    table.overcallValue[t][std::size_t(c)] = threeWayPotOf(i, j, k) * threeWayShare - (stake - posted(k));
                    table.overcallWin[t][std::size_t(c)] = threeWayShare;
                    // Held as often as it meets both the push and the call (taken as independent).
                    table.overcallWeight[t][std::size_t(c)] = met[pushed][std::size_t(c)] * chance(called, c);
                    overcallTotal += table.overcallWeight[t][std::size_t(c)];
                }
                // Scaled to add up to 1 like the call weights; a push or call range without hands
                // leaves zeros.
                for (double &w : table.overcallWeight[t])
                    w = overcallTotal > 0 ? w / overcallTotal : 0;
            }
        }
    }
}

// Needs at least one iteration, because the averages are divided by the sum of the round weights.
// The number of players is clamped before it is used, as the sizes and indexes of all the tables
// depend on it.
PushFold PushFold::solve(const Spot &spot, int iterations)
{
    PushFold result;
    result.m_spot = spot;
    result.m_spot.players = std::clamp(spot.players, 2, 10);
    const int n = result.m_spot.players;
    // Starting from one half lets play reach every decision in the first round, so each one has
    // something to learn from.
    Strategy half;
    half.fill(0.5);
    result.m_push.assign(std::size_t(n), Strategy{});
    result.m_call.assign(std::size_t(n * n), Strategy{});
    result.m_overcall.assign(std::size_t(n * n * n), Strategy{});
    for (int i = 0; i + 1 < n; ++i) {
        result.m_push[std::size_t(i)] = half;
        for (int j = i + 1; j < n; ++j) {
            result.m_call[result.pairIndex(i, j)] = half;
            for (int k = j + 1; k < n; ++k)
                result.m_overcall[result.tripleIndex(i, j, k)] = half;
        }
    }
    // Counterfactual regret minimisation with regrets floored at zero: each decision keeps, per
    // class, how much better playing and folding would have done than its current mix, weighted
    // by how often the others let play reach it, and plays in proportion to the positive
    // regrets. The average of the mixes, later rounds weighing more, converges far faster than
    // averaged best responses.
    const std::size_t pushes = std::size_t(n), pairs = std::size_t(n * n), triples = std::size_t(n * n * n);
    std::vector<Strategy> pushRegret(pushes, Strategy{}), pushFoldRegret(pushes, Strategy{});
    std::vector<Strategy> callRegret(pairs, Strategy{}), callFoldRegret(pairs, Strategy{});
    std::vector<Strategy> overcallRegret(triples, Strategy{}), overcallFoldRegret(triples, Strategy{});
    std::vector<Strategy> averagePush(pushes, Strategy{}), averageCall(pairs, Strategy{}), averageOvercall(triples, Strategy{});
    const auto update = [](Strategy &current, Strategy &play, Strategy &fold, Strategy &average, const Strategy &values,
                           const auto &weightOf, double roundWeight) {
        for (int c = 0; c < N; ++c) {
            const std::size_t k = std::size_t(c);
            // With v the gain of playing over folding, the current mix earns current * v. Playing
            // would have done (1 - current) * v better and folding -current * v better. From a mix
            // of 0.5 and empty regrets, v = 2 gives regrets 1 and 0 and a mix of 1; v = -1 in the
            // next round gives 1 and 1 and a mix of 0.5.
            const double v = values[k] * weightOf(c);
            play[k] = std::max(0.0, play[k] + (1 - current[k]) * v);
            fold[k] = std::max(0.0, fold[k] - current[k] * v);
            const double total = play[k] + fold[k];
            current[k] = total > 0 ? play[k] / total : 0.5;
            // Round t counts t times: after three rounds the weights are 1, 2 and 3 out of 6, so
            // the last round makes up half of the average.
            average[k] += roundWeight * current[k];
        }
    };
    Table table;
    double weights = 0;
    for (int t = 1; t <= iterations; ++t) {
        // Table and reach are both taken before any strategy changes. The updates below overwrite
        // the strategies in place, yet all of them answer the same round, whatever the order of
        // the loops.
        result.measure(table);
        const Reach reach = result.reach(table);
        weights += t;
        for (int i = 0; i + 1 < n; ++i) {
            // The class's own frequency can be left out: it is the same in every round and scales
            // both regrets alike, so the mix stays the same.
            const double firstIn = reach.firstIn[std::size_t(i)];
            update(result.m_push[std::size_t(i)], pushRegret[std::size_t(i)], pushFoldRegret[std::size_t(i)],
                   averagePush[std::size_t(i)], table.pushValue[std::size_t(i)],
                   [firstIn](int) { return firstIn; }, t);
            for (int j = i + 1; j < n; ++j) {
                const std::size_t pair = result.pairIndex(i, j);
                const double facing = reach.facing[pair];
                // Unlike the frequency of a first-in hand, this weight moves with the pusher's
                // range from round to round, so it has to be part of the regrets.
                const Strategy &weight = table.callWeight[pair];
                update(result.m_call[pair], callRegret[pair], callFoldRegret[pair], averageCall[pair],
                       table.callValue[pair], [facing, &weight](int c) { return facing * weight[std::size_t(c)]; }, t);
                for (int k = j + 1; k < n; ++k) {
                    const std::size_t triple = result.tripleIndex(i, j, k);
                    const double overcalling = reach.overcalling[triple];
                    const Strategy &overcallWeight = table.overcallWeight[triple];
                    update(result.m_overcall[triple], overcallRegret[triple], overcallFoldRegret[triple],
                           averageOvercall[triple], table.overcallValue[triple],
                           [overcalling, &overcallWeight](int c) { return overcalling * overcallWeight[std::size_t(c)]; }, t);
                }
            }
        }
    }
    const auto settle = [weights](Strategy &strategy, const Strategy &average) {
        for (int c = 0; c < N; ++c)
            strategy[std::size_t(c)] = average[std::size_t(c)] / weights;
    };
    for (int i = 0; i + 1 < n; ++i) {
        settle(result.m_push[std::size_t(i)], averagePush[std::size_t(i)]);
        for (int j = i + 1; j < n; ++j) {
            settle(result.m_call[result.pairIndex(i, j)], averageCall[result.pairIndex(i, j)]);
            for (int k = j + 1; k < n; ++k)
                settle(result.m_overcall[result.tripleIndex(i, j, k)], averageOvercall[result.tripleIndex(i, j, k)]);
        }
    }
    // The table of the last round belongs to the mixes before the final update, not to the
    // averages just stored, so the results have to be measured again.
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

// Adds up the decisions the position can come to, which exclude each other within a hand: facing a
// push, facing a push and a call, and being first in. Each counts as often as play reaches it.
double PushFold::bestResponseGain(int position) const
{
    const int n = m_spot.players;
    const Reach played = reach(m_table);
    const auto regret = [](const Strategy &strategy, const Strategy &values, const auto &weightOf) {
        double sum = 0;
        for (int c = 0; c < N; ++c) {
            const double v = values[std::size_t(c)];
            // The best answer earns v or folds for 0. A class worth 0.4 and played 0.75 of the
            // time gives up 0.1; one worth -0.4 played as often gives up 0.3. No term is negative,
            // so errors cannot cancel out.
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
        for (int j = i + 1; j < position; ++j) {
            const std::size_t triple = tripleIndex(i, j, position);
            const Strategy &overcallWeight = m_table.overcallWeight[triple];
            gain += played.overcalling[triple]
                    * regret(overcall(i, j, position), m_table.overcallValue[triple],
                             [&overcallWeight](int c) { return overcallWeight[std::size_t(c)]; });
        }
    }
    // The last position has no push to decide. First in, no opponent has shown strength, so the
    // classes count by their plain frequency.
    if (position + 1 < n)
        gain += played.firstIn[std::size_t(position)]
                * regret(push(position), m_table.pushValue[std::size_t(position)], classWeight);
    return gain;
}

} // namespace strategy
