#include "StreetSolver.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numeric>

namespace strategy {

namespace {

constexpr double Epsilon = 1e-9;
// Bets and raises after the first move; then only calls and folds. Before the flop one more:
// over an open and a 3-bet, the 4-bet still meets an all-in.
constexpr int MaxRaises = 3;
constexpr int PreflopMaxRaises = 4;
// After the first move, all-in is one of the sizes when it is at most this many pots.
constexpr double MaxJam = 2.0;
// Bet sizes after the first move, as fractions of the pot. Before the flop a player who faces
// nothing more (over a limp) raises the pot or half as much again: raised by half the pot (to
// 2.25 big blinds over a limp), a limp saw the flop for 1.25 big blinds more, and players limped
// 3-10% of their hands.
constexpr std::array<double, 2> BetFractions{0.5, 1.0};
constexpr std::array<double, 2> PreflopBetFractions{1.0, 1.5};
// The most moves a player has after the first move: fold, check or call, the bets, all-in.
constexpr std::size_t MaxChildren = 2 + BetFractions.size() + 1;
// A group that reaches a node less often than this has no strategy there worth following.
constexpr double ReachedShare = 1e-3;

// What the river adds to the share of the pot a player takes when the turn's betting ends with
// chips behind, by his share against the hands the other holds there, at shares 0, 0.1, ..., 1:
// with half a pot behind and with two pots (more chips hardly change it), for the player who
// acts first on the river and for the other. Measured by solving the river for every card that
// can come (tools/measure_later_streets): a near-certain winner takes more than half a pot more
// than his share, a hand of middling strength up to a tenth of the pot less when it acts first.
// Measured against whole ranges, the gains of the two cancel on average; against the hands at
// one end of the street they need not, so both sides' are shifted alike until they do (the
// river moves chips between the two, none out of the pot). Checked on random turns against the
// river solved for every card at every end of the turn's betting, the first decision then lost
// a fifth less to the best answer than valued by share alone, and its values erred a third
// less. Measured the same way, the gains of two streets to come had the caller of a flop bet
// raise a third of his hands on Q-Q-4 and the raiser check three quarters of his range on
// A-K-5: the flop is still valued by share.
constexpr int GainKnots = 11;
using GainRow = std::array<double, GainKnots>;
constexpr std::array<std::array<GainRow, 2>, 2> RiverGain{{
    {{{-0.022, -0.027, -0.056, -0.098, -0.107, -0.099, -0.055, 0.003, 0.083, 0.195, 0.288},
      {-0.026, -0.013, -0.023, -0.048, -0.064, -0.047, -0.001, 0.066, 0.142, 0.256, 0.348}}},
    {{{-0.010, -0.035, -0.055, -0.091, -0.101, -0.100, -0.090, -0.078, -0.009, 0.232, 0.594},
      {-0.021, -0.015, -0.008, -0.026, -0.041, -0.032, -0.021, 0.000, 0.075, 0.327, 0.671}}},
}}; // [stack][acts first, acts second]
// The stacks behind, in pots, of those rows. Below the first the gain shrinks to nothing
// all-in; between them it goes from one to the other.
constexpr std::array<double, 2> GainStacks{0.5, 2.0};

// Before the flop, what three streets of betting to come move from the player who acts first on
// them to the one who acts last, per unit of the pot, by the share the one who acts last holds:
// PositionWorth s^2 (1 - s). Nothing where one of them never wins; most where the player in
// position is ahead without being sure to win, as his bets are paid and his opponent's are not.
// Out of position a flip then realises 0.88 of its share, a hand at 30% 0.75 and one at 80%
// 0.98; in position a flip 1.13. Six-handed at 100 big blinds, against opens to 2.9 the big blind
// now folds 79% of his hands against the first seat, 59% against the cutoff and 40% against the
// button, who opens 51% of his; with 0.6 he folded 84%, 64% and 43% (the button opening 55%), with
// 0.45 75%, 54% and 39% (49%). A hand's playability goes unseen: suited and connected hands realise
// more out of position than this says, offsuit hands with weak kickers less, so the big blind
// folds hands like jack-ten suited to the first seat's open.
constexpr double PositionWorth = 0.5;
// Position works through the bets of the streets to come. With fewer pots behind than this (the
// chips the players can still bet, over the pot they play for: about 4.5 in a 3-bet pot, 10 to 20
// in a single-raised one) less of that betting is left, and what acting first costs shrinks with
// the square root of the pots behind, to nothing all-in. (In the short-stack game's answers, where
// the street is not solved, the same.) Taxed as in a single-raised pot, the big blind's 3-bets
// paid for his best hands only.
constexpr double PositionDepth = 6.0;

double positionGain(double shareInPosition)
{
    const double s = std::clamp(shareInPosition, 0.0, 1.0);
    return PositionWorth * s * s * (1 - s);
}

// What position moves to the first player per unit of the pot, with his share against the
// other: as the one in position where he acts after the other, as the one out of it where he
// acts before (`edge` from 1 to -1, in between where the other stands for several players).
double positionMoved(double share, double edge)
{
    return std::max(edge, 0.0) * positionGain(share) - std::max(-edge, 0.0) * positionGain(1 - share);
}

double onRow(const GainRow &row, double share)
{
    const double at = std::clamp(share, 0.0, 1.0) * (GainKnots - 1);
    const int i = std::min(int(at), GainKnots - 2);
    const double t = at - i;
    return row[std::size_t(i)] * (1 - t) + row[std::size_t(i) + 1] * t;
}

// How much each row counts with this many pots behind.
std::array<double, 2> rowWeights(double potsBehind)
{
    if (potsBehind <= GainStacks[0])
        return {std::max(0.0, potsBehind) / GainStacks[0], 0.0};
    const double between = std::min(1.0, (potsBehind - GainStacks[0]) / (GainStacks[1] - GainStacks[0]));
    return {1 - between, between};
}

// What the river adds to a group's share of the pot the two contest alone, shifted: never less
// than giving up that share. (Giving up also gives up the pots shared with all-in players, which
// the river's gain leaves out: there a hand may lose a little more than the floor allows.)
double netGain(double gain, double shift, double share)
{
    return std::max(gain - shift, -share);
}

double sum(const double *values, int count)
{
    return std::accumulate(values, values + count, 0.0);
}

// What a player takes of the pots shared with all-in players when the other folds: each played
// out against its all-in players alone, with the share aloneShare(k).
template <typename AloneShare>
double takenAlone(const std::vector<double> &shared, AloneShare aloneShare)
{
    double taken = 0;
    for (std::size_t k = 0; k < shared.size(); ++k)
        taken += shared[k] * aloneShare(k);
    return taken;
}

using Doubles4 = double __attribute__((vector_size(32)));

// won[i] for `Rows` rows from `first` at once: the rows' sums are independent chains the
// processor overlaps, each added up in the same order as alone.
template <int Rows>
__attribute__((always_inline)) inline void rowSumsOf(const double *shares, int first, int g1, const double *reach1,
                                                     double *won)
{
    const int whole = g1 - g1 % 4;
    const double *rows[Rows];
    Doubles4 sums[Rows];
    for (int k = 0; k < Rows; ++k) {
        rows[k] = shares + std::size_t(first + k) * std::size_t(g1);
        sums[k] = Doubles4{0, 0, 0, 0};
    }
    for (int j = 0; j < whole; j += 4) {
        Doubles4 reach;
        __builtin_memcpy(&reach, reach1 + j, sizeof reach);
        for (int k = 0; k < Rows; ++k) {
            Doubles4 share;
            __builtin_memcpy(&share, rows[k] + j, sizeof share);
            sums[k] += share * reach;
        }
    }
    for (int k = 0; k < Rows; ++k) {
        double sum = (sums[k][0] + sums[k][1]) + (sums[k][2] + sums[k][3]);
        for (int j = whole; j < g1; ++j)
            sum += rows[k][j] * reach1[j];
        won[first + k] = sum;
    }
}

// lost[j] for the `Vectors` * 4 columns from `first`, kept in registers down all the rows.
template <int Vectors>
__attribute__((always_inline)) inline void columnSumsOf(const double *shares, int g0, int g1, int first,
                                                        const double *reach0, double *lost)
{
    Doubles4 totals[Vectors];
    for (int k = 0; k < Vectors; ++k)
        totals[k] = Doubles4{0, 0, 0, 0};
    for (int i = 0; i < g0; ++i) {
        const double *row = shares + std::size_t(i) * std::size_t(g1) + std::size_t(first);
        const double r0 = reach0[i];
        for (int k = 0; k < Vectors; ++k) {
            Doubles4 share;
            __builtin_memcpy(&share, row + 4 * k, sizeof share);
            totals[k] += share * r0;
        }
    }
    for (int k = 0; k < Vectors; ++k)
        __builtin_memcpy(lost + first + 4 * k, &totals[k], sizeof totals[k]);
}

// lost[j] for the last `Columns` columns, fewer than four, in one vector whose other lanes
// carry zeros.
template <int Columns>
__attribute__((always_inline)) inline void columnTailOf(const double *shares, int g0, int g1, const double *reach0,
                                                        double *lost)
{
    Doubles4 totals = {0, 0, 0, 0};
    for (int i = 0; i < g0; ++i) {
        const double *row = shares + std::size_t(i) * std::size_t(g1) + std::size_t(g1 - Columns);
        const Doubles4 share = {row[0], Columns > 1 ? row[1] : 0.0, Columns > 2 ? row[2] : 0.0, 0.0};
        totals += share * reach0[i];
    }
    __builtin_memcpy(lost + g1 - Columns, &totals, Columns * sizeof(double));
}

// At a showdown, against the other's reach: won[i] = sum over j of shares[i][j] * reach1[j].
// Most of a solve is spent here and in columnSums, so four groups go at once, and where the
// processor has wide vectors and fused multiply-add a second build of each loop uses them.
// clang-format off
__attribute__((target_clones("arch=x86-64-v3", "default")))
void rowSums(const double *shares, int g0, int g1, const double *reach1, double *won)
// clang-format on
{
    int i = 0;
    for (; i + 4 <= g0; i += 4)
        rowSumsOf<4>(shares, i, g1, reach1, won);
    for (; i < g0; ++i)
        rowSumsOf<1>(shares, i, g1, reach1, won);
}

// ... and lost[j] = sum over i of shares[i][j] * reach0[i].
// clang-format off
__attribute__((target_clones("arch=x86-64-v3", "default")))
void columnSums(const double *shares, int g0, int g1, const double *reach0, double *lost)
// clang-format on
{
    // Up to eight vectors of columns in one pass over the rows.
    int j = 0;
    for (; j + 32 <= g1; j += 32)
        columnSumsOf<8>(shares, g0, g1, j, reach0, lost);
    switch ((g1 - j) / 4) {
    case 7: columnSumsOf<7>(shares, g0, g1, j, reach0, lost); break;
    case 6: columnSumsOf<6>(shares, g0, g1, j, reach0, lost); break;
    case 5: columnSumsOf<5>(shares, g0, g1, j, reach0, lost); break;
    case 4: columnSumsOf<4>(shares, g0, g1, j, reach0, lost); break;
    case 3: columnSumsOf<3>(shares, g0, g1, j, reach0, lost); break;
    case 2: columnSumsOf<2>(shares, g0, g1, j, reach0, lost); break;
    case 1: columnSumsOf<1>(shares, g0, g1, j, reach0, lost); break;
    default: break;
    }
    // The last columns, fewer than four, also in registers.
    switch (g1 % 4) {
    case 3: columnTailOf<3>(shares, g0, g1, reach0, lost); break;
    case 2: columnTailOf<2>(shares, g0, g1, reach0, lost); break;
    case 1: columnTailOf<1>(shares, g0, g1, reach0, lost); break;
    default: break;
    }
}

// Both, leaving out a side whose output is null: a walk that updates one player's regrets
// needs only his values.
void showdownSums(const double *shares, int g0, int g1, const double *reach0, const double *reach1, double *won,
                  double *lost)
{
    if (won)
        rowSums(shares, g0, g1, reach1, won);
    if (lost)
        columnSums(shares, g0, g1, reach0, lost);
}

} // namespace

double positionAtDepth(double behind, double pot)
{
    return std::sqrt(std::clamp(behind / pot / PositionDepth, 0.0, 1.0));
}

StreetSolver::StreetSolver(const StreetGame &game, std::vector<double> firstWeights, std::vector<double> otherWeights,
                           std::vector<double> shares, std::vector<SharedPot> shared, std::vector<double> meets)
    : m_game(game),
      m_weights{std::move(firstWeights), std::move(otherWeights)},
      m_shares(std::move(shares)),
      m_meets(std::move(meets)),
      m_shared(std::move(shared))
{
    // (The river's gains after the turn weigh groups by their reach alone: meets are for the
    // street before the flop.)
    assert(m_meets.empty() || (m_meets.size() == m_shares.size() && m_game.streetsAfter != 1));
    m_metShares = m_shares;
    for (std::size_t c = 0; c < m_metShares.size(); ++c)
        m_metShares[c] *= meetsAt(c);
    m_groups = {int(m_weights[0].size()), int(m_weights[1].size())};
    const std::size_t g0 = m_weights[0].size(), g1 = m_weights[1].size();
    assert(std::all_of(m_shared.begin(), m_shared.end(), [g0, g1](const SharedPot &pot) {
        return pot.first.size() == g0 * g1 && pot.other.size() == g0 * g1 && pot.firstAlone.size() == g0
               && pot.otherAlone.size() == g1 && pot.from[0] <= pot.upTo[0] && pot.from[1] <= pot.upTo[1];
    }));
    m_sharedSums = {std::vector<double>(g0), std::vector<double>(g1)};
    m_metSums = m_sharedSums;
    m_riverGains = {std::vector<double>(g0), std::vector<double>(g1)};
    m_riverShares = m_riverGains;
    State root;
    root.committed = game.committed;
    root.behind = game.behind;
    root.closeOnCheck = game.otherActed;
    m_rootCanFold = std::max(game.committed[1], game.allInBet) > game.committed[0] + Epsilon;
    build(root, 0);
    m_buffers.resize(m_nodes.size());
    m_riverShifts.assign(m_nodes.size(), 0.0);
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        const Node &node = m_nodes[n];
        if (node.player < 0)
            continue;
        const std::size_t groups = std::size_t(m_groups[std::size_t(node.player)]);
        m_buffers[n].strategy.resize(groups * node.children.size());
        m_buffers[n].values.resize(node.children.size() * std::size_t(m_groups[0] + m_groups[1]));
        m_buffers[n].reach.resize(groups);
    }
    for (int p = 0; p < 2; ++p) {
        m_average[std::size_t(p)].assign(m_regrets[std::size_t(p)].size(), 0.0);
        // Before any round the policy is uniform.
        m_policy[std::size_t(p)].assign(m_regrets[std::size_t(p)].size(), 0.0);
    }
    for (const Node &node : m_nodes) {
        if (node.player >= 0)
            normalise(node, m_average[std::size_t(node.player)].data(),
                      m_policy[std::size_t(node.player)].data() + node.table);
    }
}

std::array<double, 2> StreetSolver::putOf(const State &state) const
{
    return {state.committed[0] - m_game.committed[0], state.committed[1] - m_game.committed[1]};
}

int StreetSolver::terminal(const State &state, int folder)
{
    Node node;
    node.folder = folder;
    // 1. What the two have put in by the end, a bet nobody matched back with its owner.
    node.put = putAtEnd(state, folder);
    // 2. The pot in its parts: the one the two contest alone and those shared with all-in players.
    splitPot(node);
    // 3. At a showdown, what the streets to come move with the chips behind.
    if (folder < 0)
        addStreetsAfter(node);
    // 4. What the sides take: by a fold the other's take per group; at a showdown with shared pots, every pot's shares.
    if (folder >= 0)
        node.foldTaken = takenByFold(node, 1 - folder);
    else if (!m_shared.empty())
        combineShares(node);
    m_nodes.push_back(std::move(node));
    return int(m_nodes.size()) - 1;
}

std::array<double, 2> StreetSolver::putAtEnd(const State &state, int folder) const
{
    State settled = state;
    for (std::size_t p = 0; p < 2; ++p) {
        if (int(p) != folder)
            settled.committed[p] = std::min(state.committed[p], std::max(state.committed[1 - p], m_game.allInBet));
    }
    return putOf(settled);
}

void StreetSolver::splitPot(Node &node) const
{
    node.shared = sharedAt(node.put);
    node.contested = m_game.pot + node.put[0] + node.put[1];
    node.firstMayTake = node.contested;
    for (std::size_t k = 0; k < m_shared.size(); ++k) {
        node.contested -= node.shared[k];
        if (!m_shared[k].in[0])
            node.firstMayTake -= node.shared[k];
    }
}

void StreetSolver::addStreetsAfter(Node &node)
{
    const double behind = std::min(m_game.behind[0] - node.put[0], m_game.behind[1] - node.put[1]);
    const double pot = m_game.pot + node.put[0] + node.put[1];
    if (m_game.streetsAfter == 1 && behind > Epsilon && pot > Epsilon)
        node.later = rowWeights(behind / pot);
    if (m_game.streetsAfter == 3 && behind > Epsilon && pot > Epsilon && m_game.positionEdge != 0)
        node.position = positionAtDepth(behind, pot);
    if (node.position > 0)
        node.positionShares = positionSharesAt(node.position);
}

std::size_t StreetSolver::positionSharesAt(double position)
{
    const auto same = std::find(m_positionDepths.begin(), m_positionDepths.end(), position);
    const std::size_t at = std::size_t(same - m_positionDepths.begin()) + 1;
    if (same == m_positionDepths.end()) {
        m_positionDepths.push_back(position);
        std::vector<double> shares(m_shares);
        for (std::size_t c = 0; c < shares.size(); ++c) {
            shares[c] += position * positionMoved(m_shares[c], m_game.positionEdge);
            shares[c] *= meetsAt(c);
        }
        m_positionShares.push_back(std::move(shares));
    }
    return at;
}

std::vector<double> StreetSolver::takenByFold(const Node &node, int taker) const
{
    const std::size_t w = std::size_t(taker);
    std::vector<double> taken;
    for (int g = 0; g < m_groups[w]; ++g) {
        taken.push_back(node.contested - node.put[w] + takenAlone(node.shared, [&](std::size_t k) {
                            return (w == 0 ? m_shared[k].firstAlone : m_shared[k].otherAlone)[std::size_t(g)];
                        }));
    }
    return taken;
}

void StreetSolver::combineShares(Node &node)
{
    const std::size_t cells = m_shares.size();
    node.combined = m_combined.size();
    m_combined.resize(node.combined + 2 * cells);
    double *first = m_combined.data() + node.combined, *other = first + cells;
    const double *shares = sharesAt(node);
    for (std::size_t c = 0; c < cells; ++c) {
        first[c] = node.contested * shares[c];
        other[c] = node.contested * (meetsAt(c) - shares[c]);
        for (std::size_t k = 0; k < m_shared.size(); ++k) {
            first[c] += node.shared[k] * m_shared[k].first[c] * meetsAt(c);
            other[c] += node.shared[k] * m_shared[k].other[c] * meetsAt(c);
        }
    }
}

const double *StreetSolver::sharesAt(const Node &node) const
{
    return node.positionShares > 0 ? m_positionShares[node.positionShares - 1].data() : m_metShares.data();
}

double StreetSolver::meetsAt(std::size_t cell) const
{
    return m_meets.empty() ? 1.0 : m_meets[cell];
}

double StreetSolver::toMatch(const State &state) const
{
    return std::max(state.committed[std::size_t(1 - state.toAct)], m_game.allInBet);
}

std::vector<double> StreetSolver::raiseTargets(const State &state) const
{
    const int p = state.toAct, o = 1 - p;
    std::vector<double> targets;
    const double cap = std::min(state.committed[std::size_t(p)] + state.behind[std::size_t(p)],
                                state.committed[std::size_t(o)] + state.behind[std::size_t(o)]);
    const double current = toMatch(state);
    if (state.raises >= (m_game.streetsAfter == 3 ? PreflopMaxRaises : MaxRaises) || cap <= current + Epsilon)
        return targets;
    const std::array<double, 2> put = putOf(state);
    const double facing = current - state.committed[std::size_t(p)];
    const double base = m_game.pot + put[0] + put[1] + std::max(facing, 0.0);
    auto add = [&](double to) {
        to = std::min(to, cap);
        if (targets.empty() || to > targets.back() + Epsilon)
            targets.push_back(to);
    };
    if (facing > Epsilon) {
        add(current + base);
    } else {
        for (double fraction : m_game.streetsAfter == 3 ? PreflopBetFractions : BetFractions)
            add(current + std::max(fraction * base, 1.0));
    }
    if (cap - current <= MaxJam * base)
        add(cap);
    return targets;
}

int StreetSolver::build(const State &state, int depth)
{
    m_depth = std::max(m_depth, depth + 1);
    const int index = int(m_nodes.size());
    m_nodes.emplace_back();
    m_nodes.back().player = state.toAct;
    m_nodes.back().put = putOf(state);
    const int p = state.toAct, o = 1 - p;
    const double facing = toMatch(state) - state.committed[std::size_t(p)];
    std::vector<int> children;
    if (facing > Epsilon && index == 0 && !m_game.mayCall) {
        children.push_back(terminal(state, p));
    } else if (facing > Epsilon) {
        children.push_back(terminal(state, p));
        State call = state;
        const double amount = std::min(facing, state.behind[std::size_t(p)]);
        call.committed[std::size_t(p)] += amount;
        call.behind[std::size_t(p)] -= amount;
        // A call ends the street unless the other has still to answer the all-in player's bet,
        // or, before the flop, still to act after the first call.
        call.toAct = o;
        if (index == 0 && !m_game.callCloses && call.behind[std::size_t(p)] > Epsilon
            && call.behind[std::size_t(o)] > Epsilon) {
            call.closeOnCheck = true;
            children.push_back(build(call, depth + 1));
        } else if (call.committed[std::size_t(o)] < m_game.allInBet - Epsilon && call.behind[std::size_t(o)] > Epsilon)
            children.push_back(build(call, depth + 1));
        else
            children.push_back(terminal(call, -1));
    } else if (state.closeOnCheck) {
        children.push_back(terminal(state, -1));
    } else {
        State check = state;
        check.toAct = o;
        check.closeOnCheck = true;
        children.push_back(build(check, depth + 1));
    }
    for (double to : index == 0 ? m_game.raises : raiseTargets(state)) {
        State raise = state;
        raise.behind[std::size_t(p)] =
            std::max(0.0, state.behind[std::size_t(p)] - (to - state.committed[std::size_t(p)]));
        raise.committed[std::size_t(p)] = to;
        raise.toAct = o;
        raise.raises = state.raises + 1;
        raise.closeOnCheck = true;
        children.push_back(build(raise, depth + 1));
    }
    Node &node = m_nodes[std::size_t(index)];
    node.children = std::move(children);
    node.table = m_regrets[std::size_t(p)].size();
    m_regrets[std::size_t(p)].resize(node.table + node.children.size() * std::size_t(m_groups[std::size_t(p)]), 0.0);
    return index;
}

void StreetSolver::normalise(const Node &node, const double *source, double *out) const
{
    const std::size_t actions = node.children.size();
    for (std::size_t g = 0; g < std::size_t(m_groups[std::size_t(node.player)]); ++g) {
        const double *row = source + node.table + g * actions;
        double total = 0;
        for (std::size_t a = 0; a < actions; ++a)
            total += std::max(row[a], 0.0);
        for (std::size_t a = 0; a < actions; ++a)
            out[g * actions + a] = total > 0 ? std::max(row[a], 0.0) / total : 1.0 / double(actions);
    }
}

const double *StreetSolver::policyAt(const Node &node) const
{
    return m_policy[std::size_t(node.player)].data() + node.table;
}

void StreetSolver::walk(int index, const std::array<const double *, 2> &reach, const std::array<double *, 2> &value,
                        const std::array<Play, 2> &play, int updating)
{
    const Node &node = m_nodes[std::size_t(index)];
    const int g0 = m_groups[0], g1 = m_groups[1];
    // A round that updates one player's regrets needs only his values.
    const std::array<bool, 2> wanted{updating != 1, updating != 0};
    if (node.player < 0) {
        settle(index, reach, value, wanted);
        return;
    }

    const int p = node.player, o = 1 - p;
    const std::size_t actions = node.children.size();
    const int gp = m_groups[std::size_t(p)], go = m_groups[std::size_t(o)];
    // Each node has its own buffers: a walk passes through a node once.
    Buffers &buffers = m_buffers[std::size_t(index)];
    const double *strategy = policyAt(node);
    if (play[std::size_t(p)] != Play::Average) {
        // The regrets change only in the rounds that update their player: in the others the
        // strategy made from them last time still holds.
        if (!buffers.strategyCurrent)
            normalise(node, m_regrets[std::size_t(p)].data(), buffers.strategy.data());
        buffers.strategyCurrent = true;
        strategy = buffers.strategy.data();
    }
    const std::size_t stride = std::size_t(g0 + g1);
    std::vector<double> &childValues = buffers.values;
    std::vector<double> &childReach = buffers.reach;
    for (std::size_t a = 0; a < actions; ++a) {
        for (int g = 0; g < gp; ++g)
            childReach[std::size_t(g)] = reach[std::size_t(p)][g] * strategy[std::size_t(g) * actions + a];
        std::array<const double *, 2> next = reach;
        next[std::size_t(p)] = childReach.data();
        double *v = childValues.data() + a * stride;
        walk(node.children[a], next, {v, v + g0}, play, updating);
    }
    const std::size_t ownAt = p == 0 ? 0 : std::size_t(g0);
    const std::size_t otherAt = p == 0 ? std::size_t(g0) : 0;
    double *own = value[std::size_t(p)];
    double *other = value[std::size_t(o)];
    for (int g = 0; g < gp && wanted[std::size_t(p)]; ++g) {
        double v = play[std::size_t(p)] == Play::Best ? -1e300 : 0.0;
        for (std::size_t a = 0; a < actions; ++a) {
            const double child = childValues[a * stride + ownAt + std::size_t(g)];
            if (play[std::size_t(p)] == Play::Best)
                v = std::max(v, child);
            else
                v += strategy[std::size_t(g) * actions + a] * child;
        }
        own[g] = v;
    }
    for (int g = 0; g < go && wanted[std::size_t(o)]; ++g) {
        double v = 0;
        for (std::size_t a = 0; a < actions; ++a)
            v += childValues[a * stride + otherAt + std::size_t(g)];
        other[g] = v;
    }
    if (p != updating)
        return;
    double *regret = m_regrets[std::size_t(p)].data() + node.table;
    double *average = m_average[std::size_t(p)].data() + node.table;
    buffers.strategyCurrent = false;
    for (int g = 0; g < gp; ++g) {
        const double ownValue = own[g];
        const double weight = double(m_round) * reach[std::size_t(p)][g];
        const double *childValue = childValues.data() + ownAt + std::size_t(g);
        for (std::size_t a = 0; a < actions; ++a) {
            const std::size_t at = std::size_t(g) * actions + a;
            regret[at] = std::max(0.0, regret[at] + childValue[a * stride] - ownValue);
            average[at] += weight * strategy[at];
        }
    }
}

std::vector<double> StreetSolver::sharedAt(const std::array<double, 2> &put) const
{
    std::vector<double> amounts;
    for (const SharedPot &pot : m_shared) {
        double amount = pot.amount;
        for (std::size_t p = 0; p < 2; ++p) {
            const auto counted = [&pot, p](double committed) {
                return std::clamp(committed, pot.from[p], pot.upTo[p]);
            };
            amount += counted(m_game.committed[p] + put[p]) - counted(m_game.committed[p]);
        }
        amounts.push_back(amount);
    }
    return amounts;
}

void StreetSolver::settle(int index, const std::array<const double *, 2> &reach, const std::array<double *, 2> &value,
                          const std::array<bool, 2> &wanted)
{
    const Node &node = m_nodes[std::size_t(index)];
    const int g0 = m_groups[0], g1 = m_groups[1];
    const bool later = node.riverFollows();
    // The river's gains are shifted by both sides' shares: there both are worked out.
    const std::array<bool, 2> needed{wanted[0] || later, wanted[1] || later};
    const auto ifNeeded = [&needed](std::size_t p, double *out) { return needed[p] ? out : nullptr; };
    const double totals[2] = {sum(reach[0], g0), sum(reach[1], g1)};
    double *met0 = m_metSums[0].data(), *met1 = m_metSums[1].data();
    metReach(reach, ifNeeded(0, met0), ifNeeded(1, met1));
    const std::array<const double *, 2> met{met0, met1};
    if (node.folder >= 0) {
        // The folder loses what he put in; the other takes the pot, less his own part of it, and
        // plays out the shared pots against the all-in players.
        const int f = node.folder, w = 1 - f;
        for (int g = 0; g < m_groups[std::size_t(f)] && wanted[std::size_t(f)]; ++g)
            value[std::size_t(f)][g] = -node.put[std::size_t(f)] * met[std::size_t(f)][g];
        for (int g = 0; g < m_groups[std::size_t(w)] && wanted[std::size_t(w)]; ++g)
            value[std::size_t(w)][g] = node.foldTaken[std::size_t(g)] * met[std::size_t(w)][g];
        return;
    }
    if (m_shared.empty()) {
        showdownSums(sharesAt(node), g0, g1, reach[0], reach[1], ifNeeded(0, value[0]), ifNeeded(1, value[1]));
        if (later)
            riverGains(index, reach, totals, met, value[0], value[1]);
        for (int i = 0; i < g0 && wanted[0]; ++i) {
            const double gain = later ? m_riverGains[0][std::size_t(i)] : 0.0;
            value[0][i] = node.contested * (value[0][i] + gain) - node.put[0] * met0[i];
        }
        for (int j = 0; j < g1 && wanted[1]; ++j) {
            const double gain = later ? m_riverGains[1][std::size_t(j)] : 0.0;
            value[1][j] = node.contested * (met1[j] - value[1][j] + gain) - node.put[1] * met1[j];
        }
        return;
    }
    // Each side's take of all the pots is one pass over its combined shares.
    const double *first = m_combined.data() + node.combined, *other = first + m_shares.size();
    if (wanted[0])
        rowSums(first, g0, g1, reach[1], value[0]);
    if (wanted[1])
        columnSums(other, g0, g1, reach[0], value[1]);
    for (int i = 0; i < g0 && wanted[0]; ++i)
        value[0][i] -= node.put[0] * met0[i];
    for (int j = 0; j < g1 && wanted[1]; ++j)
        value[1][j] -= node.put[1] * met1[j];
    if (!later)
        return;
    // The river is played for the pot the two contest alone.
    showdownSums(m_metShares.data(), g0, g1, reach[0], reach[1], m_sharedSums[0].data(), m_sharedSums[1].data());
    riverGains(index, reach, totals, met, m_sharedSums[0].data(), m_sharedSums[1].data());
    for (int i = 0; i < g0 && wanted[0]; ++i)
        value[0][i] += node.contested * m_riverGains[0][std::size_t(i)];
    for (int j = 0; j < g1 && wanted[1]; ++j)
        value[1][j] += node.contested * m_riverGains[1][std::size_t(j)];
}

double StreetSolver::riverGain(const Node &node, int player, double share) const
{
    const bool first = (player == 0) == m_game.firstActsFirstAfter;
    double gain = 0;
    for (std::size_t r = 0; r < 2; ++r) {
        if (node.later[r] > 0)
            gain += node.later[r] * onRow(RiverGain[r][first ? 0 : 1], share);
    }
    return gain;
}

void StreetSolver::riverGains(int index, const std::array<const double *, 2> &reach, const double totals[2],
                              const std::array<const double *, 2> &met, const double *won, const double *lost)
{
    const Node &node = m_nodes[std::size_t(index)];
    std::fill(m_riverGains[0].begin(), m_riverGains[0].end(), 0.0);
    std::fill(m_riverGains[1].begin(), m_riverGains[1].end(), 0.0);
    if (totals[0] <= 0 || totals[1] <= 0)
        return;
    // Each side's gains by its share against the other's reach. The river moves chips between
    // the two and none out of the pot, so the gains are shifted alike until they cancel on
    // average; but no group gives up more than its share, since it can always give up on the
    // river. Shifted by half of what the gains add up to, a hand without a chance that called a
    // turn bet lost a fifth of the pot beyond its call, where a strong range faced it.
    double mean = 0;
    for (int p = 0; p < 2; ++p) {
        for (int g = 0; g < m_groups[std::size_t(p)]; ++g) {
            const double meets = met[std::size_t(p)][g];
            const double share = meets <= 0 ? 0.5 : p == 0 ? won[g] / meets : 1 - lost[g] / meets;
            m_riverShares[std::size_t(p)][std::size_t(g)] = share;
            m_riverGains[std::size_t(p)][std::size_t(g)] = riverGain(node, p, share);
            mean += reach[p][g] * m_riverGains[std::size_t(p)][std::size_t(g)] / totals[p];
        }
    }
    const double shift = cancellingShift(reach, totals, mean / 2);
    if (m_keepingShifts)
        m_riverShifts[std::size_t(index)] = shift;
    for (int p = 0; p < 2; ++p) {
        for (int g = 0; g < m_groups[std::size_t(p)]; ++g) {
            double &gain = m_riverGains[std::size_t(p)][std::size_t(g)];
            gain = netGain(gain, shift, m_riverShares[std::size_t(p)][std::size_t(g)]) * met[std::size_t(p)][g];
        }
    }
}

double StreetSolver::cancellingShift(const std::array<const double *, 2> &reach, const double totals[2],
                                     double shift) const
{
    // Both sides' mean net gains fall as the shift grows, in straight pieces that flatten where
    // groups reach their floor: Newton's steps from the shift without floors (where the floors
    // only add) come up to the root from below and stop at it.
    for (int step = 0; step < 2 * (m_groups[0] + m_groups[1]); ++step) {
        double sum = 0, slope = 0;
        for (int p = 0; p < 2; ++p) {
            for (int g = 0; g < m_groups[std::size_t(p)]; ++g) {
                const double weight = reach[p][g] / totals[p];
                const double gain = m_riverGains[std::size_t(p)][std::size_t(g)];
                const double share = m_riverShares[std::size_t(p)][std::size_t(g)];
                sum += weight * netGain(gain, shift, share);
                if (gain - shift > -share)
                    slope += weight;
            }
        }
        if (sum <= 1e-12 || slope <= 0)
            break;
        shift += sum / slope;
    }
    return shift;
}

void StreetSolver::solve(int rounds)
{
    std::vector<double> value0(static_cast<std::size_t>(m_groups[0]));
    std::vector<double> value1(static_cast<std::size_t>(m_groups[1]));
    // The players take turns: each round one of them learns against the other's current play.
    for (int r = 0; r < rounds; ++r) {
        ++m_round;
        walk(0, {m_weights[0].data(), m_weights[1].data()}, {value0.data(), value1.data()},
             {Play::Current, Play::Current}, m_round % 2);
    }
    for (const Node &node : m_nodes) {
        if (node.player >= 0)
            normalise(node, m_average[std::size_t(node.player)].data(),
                      m_policy[std::size_t(node.player)].data() + node.table);
    }
    if (m_game.streetsAfter == 1) {
        // What the river's gains are shifted by at each end of the turn, as the solution plays,
        // for valuing single holdings.
        m_keepingShifts = true;
        walk(0, {m_weights[0].data(), m_weights[1].data()}, {value0.data(), value1.data()},
             {Play::Average, Play::Average}, -1);
        m_keepingShifts = false;
    }
}

std::vector<double> StreetSolver::rootStrategy(int group) const
{
    const double *row = policyAt(m_nodes.front()) + std::size_t(group) * rootMoves();
    return std::vector<double>(row, row + rootMoves());
}

std::array<double, 2> StreetSolver::gains()
{
    const std::array<const double *, 2> prior{m_weights[0].data(), m_weights[1].data()};
    std::array<std::vector<double>, 2> average{std::vector<double>(std::size_t(m_groups[0])),
                                               std::vector<double>(std::size_t(m_groups[1]))};
    walk(0, prior, {average[0].data(), average[1].data()}, {Play::Average, Play::Average}, -1);
    std::array<double, 2> gains{};
    const double totals[2] = {sum(prior[0], m_groups[0]), sum(prior[1], m_groups[1])};
    for (std::size_t q = 0; q < 2; ++q) {
        std::array<std::vector<double>, 2> best = average;
        std::array<Play, 2> play{Play::Average, Play::Average};
        play[q] = Play::Best;
        walk(0, prior, {best[0].data(), best[1].data()}, play, -1);
        double gained = 0;
        for (int g = 0; g < m_groups[q]; ++g)
            gained += prior[q][g] * (best[q][std::size_t(g)] - average[q][std::size_t(g)]);
        gains[q] = gained / (totals[0] * totals[1]);
    }
    return gains;
}

std::array<std::vector<double>, 2> StreetSolver::groupValues()
{
    std::array<std::vector<double>, 2> values{std::vector<double>(std::size_t(m_groups[0])),
                                              std::vector<double>(std::size_t(m_groups[1]))};
    walk(0, {m_weights[0].data(), m_weights[1].data()}, {values[0].data(), values[1].data()},
         {Play::Average, Play::Average}, -1);
    // The walk's values are weighed by the other's reach.
    const std::array<std::vector<double>, 2> met = metAtRoot();
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t g = 0; g < values[p].size(); ++g)
            values[p][g] = met[p][g] > 0 ? values[p][g] / met[p][g] : 0.0;
    }
    return values;
}

std::array<std::vector<double>, 2> StreetSolver::metAtRoot() const
{
    std::array<std::vector<double>, 2> met{std::vector<double>(std::size_t(m_groups[0])),
                                           std::vector<double>(std::size_t(m_groups[1]))};
    metReach({m_weights[0].data(), m_weights[1].data()}, met[0].data(), met[1].data());
    return met;
}

void StreetSolver::metReach(const std::array<const double *, 2> &reach, double *met0, double *met1) const
{
    if (!m_meets.empty()) {
        showdownSums(m_meets.data(), m_groups[0], m_groups[1], reach[0], reach[1], met0, met1);
        return;
    }
    if (met0)
        std::fill(met0, met0 + m_groups[0], sum(reach[1], m_groups[1]));
    if (met1)
        std::fill(met1, met1 + m_groups[1], sum(reach[0], m_groups[0]));
}

bool StreetSolver::groupReaches(const Node &node, int group) const
{
    // The average strategy's rows add up each round's chance of reaching the node, weighted as
    // the rounds are: against the root's row, the average chance of getting there.
    const auto rowSum = [this, group](const Node &at) {
        const double *row = m_average[0].data() + at.table + std::size_t(group) * at.children.size();
        return std::accumulate(row, row + at.children.size(), 0.0);
    };
    return rowSum(node) > ReachedShare * rowSum(m_nodes.front());
}

void StreetSolver::walkHand(int index, const double *reach, const HandShares &shares, int group, double tolerance,
                            double &value, double &win, double *scratch) const
{
    const Node &node = m_nodes[std::size_t(index)];
    const int g1 = m_groups[1];
    value = win = 0;
    if (node.player < 0) {
        const double total = sum(reach, g1);
        double taken = 0; // of the pot, times the other's reach
        if (node.folder == 1) {
            taken =
                (node.contested + takenAlone(node.shared, [&shares](std::size_t k) { return shares.sharedAlone[k]; }))
                * total;
        } else if (node.folder < 0) {
            double won = 0, moved = 0;
            for (int j = 0; j < g1; ++j) {
                const double share = shares.vsOther[std::size_t(j)];
                double pairing = node.contested * share;
                won += share * reach[j];
                if (node.position != 0)
                    moved += positionMoved(share, m_game.positionEdge) * reach[j];
                for (std::size_t k = 0; k < node.shared.size(); ++k)
                    pairing += node.shared[k] * shares.shared[k][std::size_t(j)];
                taken += pairing * reach[j];
            }
            // What the river adds is not a chance to take the pot: it counts in the value only.
            if (node.riverFollows() && total > 0)
                value = node.contested
                        * netGain(riverGain(node, 0, won / total), m_riverShifts[std::size_t(index)], won / total)
                        * total;
            value += node.contested * node.position * moved;
        }
        value += taken - node.put[0] * total;
        win = node.firstMayTake > 0 ? taken / node.firstMayTake : 0.0;
        return;
    }
    const std::size_t actions = node.children.size();
    const double *strategy = policyAt(node);
    if (node.player == 1) {
        for (std::size_t a = 0; a < actions; ++a) {
            for (int j = 0; j < g1; ++j)
                scratch[j] = reach[j] * strategy[std::size_t(j) * actions + a];
            double childValue = 0, childWin = 0;
            walkHand(node.children[a], scratch, shares, group, tolerance, childValue, childWin, scratch + g1);
            value += childValue;
            win += childWin;
        }
        return;
    }
    // His own later decisions: as his policy plays them, his group's mix kept to the moves within
    // the tolerance (a share of the pot there) of the holding's best one (a group holds hands for
    // which a move is much worse: four-high on the river, checking to bluff-catchers, was valued
    // as calling their bets as often as its group did). Where his group (almost) never comes,
    // its average strategy is that of the first rounds, close to uniform: there the holding
    // plays its best move alone.
    assert(actions <= MaxChildren);
    const double *mix = groupReaches(node, group) ? strategy + std::size_t(group) * actions : nullptr;
    std::array<double, MaxChildren> values{}, wins{};
    double best = -std::numeric_limits<double>::infinity();
    std::size_t bestAt = 0;
    for (std::size_t a = 0; a < actions; ++a) {
        walkHand(node.children[a], reach, shares, group, tolerance, values[a], wins[a], scratch);
        if (values[a] > best) {
            best = values[a];
            bestAt = a;
        }
    }
    const double pot = std::max(m_game.pot + node.put[0] + node.put[1], 1.0);
    const double lowest = std::isfinite(tolerance) ? best - tolerance * pot * sum(reach, g1)
                                                   : -std::numeric_limits<double>::infinity();
    double kept = 0;
    for (std::size_t a = 0; a < actions && mix; ++a) {
        if (mix[a] > 0 && values[a] >= lowest) {
            value += mix[a] * values[a];
            win += mix[a] * wins[a];
            kept += mix[a];
        }
    }
    if (kept > 0) {
        value /= kept;
        win /= kept;
    } else {
        value = values[bestAt];
        win = wins[bestAt];
    }
}

StreetSolver::HandValues StreetSolver::evaluateHand(const HandShares &shares, const std::vector<double> &otherWeights,
                                                    int group, double tolerance) const
{
    assert(shares.shared.size() == m_shared.size() && shares.sharedAlone.size() == m_shared.size());
    const Node &root = m_nodes.front();
    const std::size_t moves = root.children.size();
    HandValues out;
    out.value.assign(moves, 0.0);
    out.win.assign(moves, 0.0);
    out.calledShare.assign(moves, 0.0);
    const int g1 = m_groups[1];
    const double total = sum(otherWeights.data(), g1);
    if (total <= 0)
        return out;
    std::vector<double> scratch(std::size_t(m_depth) * std::size_t(g1));
    for (std::size_t k = 0; k < moves; ++k) {
        double value = 0, win = 0;
        walkHand(root.children[k], otherWeights.data(), shares, group, tolerance, value, win, scratch.data());
        out.value[k] = value / total;
        out.win[k] = win / total;
        // The hands that do not fold to the move: all of them unless the move asks for chips.
        const Node &next = m_nodes[std::size_t(root.children[k])];
        const bool canFold = next.player == 1 && m_nodes[std::size_t(next.children.front())].folder == 1;
        const double *strategy = canFold ? policyAt(next) : nullptr;
        double kept = 0, share = 0;
        for (int j = 0; j < g1; ++j) {
            const double w = otherWeights[std::size_t(j)]
                             * (canFold ? 1 - strategy[std::size_t(j) * next.children.size()] : 1.0);
            kept += w;
            // Against the all-in players as well where they share the pot.
            share += w * (shares.shared.empty() ? shares.vsOther : shares.shared.front())[std::size_t(j)];
        }
        out.calledShare[k] = kept > 0 ? share / kept : 0.0;
    }
    return out;
}

} // namespace strategy
