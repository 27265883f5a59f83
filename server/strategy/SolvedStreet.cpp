#include "SolvedStreet.h"

#include "CombinedShare.h"
#include "Stakes.h"
#include "StreetField.h"
#include "TablePosition.h"

#include <algorithm>
#include <utility>

namespace strategy {

namespace {

// How many bands of hands each range is split into for solving the street (the actor's each
// halved), and the rounds of the solution.
constexpr int ActorBands = 20;
constexpr int OpponentBands = 12;
// Before the flop fewer do: the 169 classes leave little to part, and the game has many more
// moves to solve.
constexpr int PreflopActorBands = 14;
constexpr int PreflopOpponentBands = 9;
constexpr int StreetRounds = 300;

// A holding's share in a table of shares, where a negative entry marks one the board rules out.
double shareIn(const ShowdownShares::Shares &shares, int holding)
{
    return std::max(0.0, shares[std::size_t(holding)]);
}

// A shared pot for each level, the lowest first: the chips each seat put in between the level
// below and this one, contested by the all-in players whose stake reaches it, and by the actor
// and the field where their stacks do.
std::vector<SolvedStreet::Sharing> sharingAt(const Spot &spot, const std::vector<double> &levels,
                                             const std::vector<int> &allIns, double actorCovers, double fieldCovers)
{
    std::vector<SolvedStreet::Sharing> sharing;
    for (double level : levels) {
        SolvedStreet::Sharing pot;
        for (int k : allIns) {
            if (inHand(spot.seats[std::size_t(k)]) >= level - Epsilon)
                pot.allIns.push_back(k);
        }
        pot.actorIn = actorCovers >= level - Epsilon;
        pot.fieldIn = fieldCovers >= level - Epsilon;
        sharing.push_back(std::move(pot));
    }
    return sharing;
}

// Each range in groups by its strength against the other and its share against the other's
// stronger half (which tells apart hands of equal strength), and every holding against each of
// the field's groups. The actor's strength against the field is given.
void groupBothSides(SolvedStreet &street, const Range &mine, const ShowdownShares &showdown,
                    const ShowdownShares::Shares &vsActor, bool preflop)
{
    const Range &theirs = street.field;
    const Range stronger[2] = {RangeGroups::strongerHalf(mine, street.actorStrength),
                               RangeGroups::strongerHalf(theirs, vsActor)};
    const std::vector<ShowdownShares::Shares> againstStronger = showdown.against({&stronger[0], &stronger[1]});
    street.actor =
        RangeGroups(mine, street.actorStrength, preflop ? PreflopActorBands : ActorBands, againstStronger[1]);
    street.actorAgainstStrong = againstStronger[1];
    const RangeGroups theirGroups(theirs, vsActor, preflop ? PreflopOpponentBands : OpponentBands, againstStronger[0]);
    const std::size_t g1 = theirGroups.count();
    street.fieldGroup.assign(HoldingCount, -1);
    street.groupWeight.assign(g1, 0.0);
    street.groupCards.assign(g1, {});
    for (int h = 0; h < HoldingCount; ++h) {
        const double w = theirs.weight(h);
        if (w <= 0 || vsActor[std::size_t(h)] < 0)
            continue;
        const int j = theirGroups.of(vsActor[std::size_t(h)], againstStronger[0][std::size_t(h)]);
        const Holding &holding = Holdings::at(h);
        street.fieldGroup[std::size_t(h)] = j;
        street.groupWeight[std::size_t(j)] += w;
        street.groupCards[std::size_t(j)][std::size_t(holding.low)] += w;
        street.groupCards[std::size_t(j)][std::size_t(holding.high)] += w;
    }
    street.vsGroup = showdown.againstGroups(theirs, street.fieldGroup, int(g1));
}

// Group against group, summed over the actor's holdings, each weighed by how much of each of
// the field's groups its cards leave possible: the share won and the weight met, and the weight
// of each of the actor's groups.
struct GroupSums
{
    std::vector<double> won, met, weights;
};

// The same sums for each pot shared with all-in players (`first`, `firstAlone`), and over the
// field's holdings its groups' shares against those players alone (`otherAlone`).
GroupSums sumGroups(const SolvedStreet &street, const Range &mine, const SeatShares &vsSeat,
                    std::vector<SharedPot> &shared)
{
    const std::size_t g0 = street.actor.count(), g1 = street.groupWeight.size();
    for (SharedPot &pot : shared) {
        pot.first.assign(g0 * g1, 0.0);
        pot.firstAlone.assign(g0, 0.0);
        pot.otherAlone.assign(g1, 0.0);
    }
    for (int h = 0; h < HoldingCount; ++h) {
        const int j = street.fieldGroup[std::size_t(h)];
        if (j < 0)
            continue;
        const double w = street.field.weight(h);
        for (std::size_t k = 0; k < shared.size(); ++k) {
            if (street.sharing[k].fieldIn)
                shared[k].otherAlone[std::size_t(j)] += w * vsSeat.withOthers(1.0, street.sharing[k].allIns, h);
        }
    }
    GroupSums sums{std::vector<double>(g0 * g1, 0.0), std::vector<double>(g0 * g1, 0.0), std::vector<double>(g0, 0.0)};
    for (int h = 0; h < HoldingCount; ++h) {
        const double w = mine.weight(h);
        if (w <= 0 || street.actorStrength[std::size_t(h)] < 0)
            continue;
        const std::vector<double> possible = street.groupsPossibleWith(h);
        const std::size_t i = std::size_t(street.groupOf(h));
        sums.weights[i] += w;
        for (std::size_t j = 0; j < g1; ++j) {
            const double share = shareIn(street.vsGroup[j], h);
            sums.won[i * g1 + j] += w * possible[j] * share;
            sums.met[i * g1 + j] += w * possible[j];
            for (std::size_t k = 0; k < shared.size(); ++k)
                shared[k].first[i * g1 + j] += w * possible[j] * street.sharing[k].shareOf(vsSeat, h, share);
        }
        for (std::size_t k = 0; k < shared.size(); ++k)
            shared[k].firstAlone[i] += w * street.sharing[k].shareOf(vsSeat, h, 1.0);
    }
    return sums;
}

// The shared pots' sums made into shares, group against group, with the chips of each pot and
// the street totals between which each of the two adds to it.
void settleSharedPots(const Spot &spot, const SolvedStreet &street, const std::vector<double> &levels,
                      double fieldInvested, const GroupSums &sums, const std::vector<double> &shares,
                      std::vector<SharedPot> &shared)
{
    const std::size_t g0 = street.actor.count(), g1 = street.groupWeight.size();
    const SeatView &actor = spot.actorSeat();
    for (std::size_t k = 0; k < shared.size(); ++k) {
        // The field's share of a shared pot, group against group, from its shares against the
        // actor and against the all-in players as for any holding against several.
        SharedPot &pot = shared[k];
        const SolvedStreet::Sharing &seats = street.sharing[k];
        const double below = k > 0 ? levels[k - 1] : 0.0;
        pot.amount = potBetween(spot, below, levels[k], k == 0);
        pot.in = {seats.actorIn, seats.fieldIn};
        pot.from = {below - actor.invested, below - fieldInvested};
        pot.upTo = {levels[k] - actor.invested, levels[k] - fieldInvested};
        pot.other.assign(g0 * g1, 0.0);
        for (std::size_t j = 0; j < g1; ++j) {
            const double weight = street.groupWeight[j];
            pot.otherAlone[j] = weight > 0 ? pot.otherAlone[j] / weight : 0.0;
        }
        for (std::size_t i = 0; i < g0; ++i) {
            pot.firstAlone[i] = sums.weights[i] > 0 ? pot.firstAlone[i] / sums.weights[i] : 0.0;
            for (std::size_t j = 0; j < g1; ++j) {
                // Where the groups' cards never meet, both sides take the even share used for
                // the pot the two play for alone. A side out of this pot has no share of it.
                const std::size_t at = i * g1 + j;
                pot.first[at] = sums.met[at] > 0
                                    ? pot.first[at] / sums.met[at]
                                    : shareAgainstBoth(seats.fieldIn ? shares[at] : 1.0, pot.firstAlone[i]);
                pot.other[at] = shareAgainstBoth(seats.actorIn ? 1 - shares[at] : 1.0, pot.otherAlone[j]);
            }
        }
    }
}

// The groups' shares, how often they meet and the shared pots the solutions start from.
SolvedStreet::Inputs groupInputs(const Spot &spot, const SolvedStreet &street, const Range &mine,
                                 const SeatShares &vsSeat, const std::vector<double> &levels, double fieldInvested)
{
    const bool preflop = spot.street == 0;
    const std::size_t g0 = street.actor.count(), g1 = street.groupWeight.size();
    // 1. Group against group, and each shared pot the same way.
    SolvedStreet::Inputs inputs;
    inputs.shared.resize(levels.size());
    GroupSums sums = sumGroups(street, mine, vsSeat, inputs.shared);
    // 2. The actor's shares, and before the flop how much of each of the field's groups each of
    //    his meets, for its cards. (After the flop the ranges are wider, and it would cost half
    //    as much time again: card removal enters a holding's values only.)
    inputs.shares.resize(g0 * g1);
    inputs.meets.assign(preflop ? g0 * g1 : 0, 1.0);
    for (std::size_t k = 0; k < inputs.shares.size(); ++k) {
        inputs.shares[k] = sums.met[k] > 0 ? sums.won[k] / sums.met[k] : 0.5;
        const double both = sums.weights[k / g1] * street.groupWeight[k % g1];
        if (preflop && both > 0)
            inputs.meets[k] = std::min(1.0, sums.met[k] / both);
    }
    // 3. The shared pots' shares.
    settleSharedPots(spot, street, levels, fieldInvested, sums, inputs.shares, inputs.shared);
    inputs.weights = std::move(sums.weights);
    return inputs;
}

// The game between the actor and the field: the field bets as the highest bet among the
// opponents still betting and has the deepest stack of those in it.
StreetGame gameAgainst(const Spot &spot, const StreetOpponents &opponents, const StreetField &field)
{
    const SeatView &actor = spot.actorSeat();
    StreetGame game;
    game.pot = spot.pot;
    // After the flop the seats nearer the button act later: facing no bet, the actor ends the
    // street by checking when every opponent, ahead of him, has checked.
    bool othersActed = true;
    for (int i : opponents.betting)
        othersActed = othersActed && (spot.street == 0 || i < spot.actor);
    game.committed = {actor.committed, opponents.highestBet};
    game.behind = {actor.behind, std::max(0.0, field.stack - opponents.highestBet)};
    game.otherActed = spot.toCall > Epsilon || othersActed;
    game.allInBet = opponents.allInBet;
    // On the streets to come he acts first against the field when no more of the players it
    // holds hands of act before him than after him.
    game.streetsAfter = 3 - spot.street;
    const auto before =
        std::count_if(field.seats.begin(), field.seats.end(), [&spot](int i) { return i < spot.actor; });
    game.firstActsFirstAfter = 2 * before <= std::ptrdiff_t(field.seats.size());
    if (spot.street == 0) {
        // Before the flop the field stands for every opponent still in, those still to act
        // included: a call leaves the betting open to a player who has not matched it yet, and
        // to the big blind while nobody has raised him.
        game.positionEdge = field.seats.empty()
                                ? 0.0
                                : double(2 * before - std::ptrdiff_t(field.seats.size())) / double(field.seats.size());
        for (int i : opponents.betting) {
            if (spot.seats[std::size_t(i)].committed < spot.currentBet() - Epsilon || holdsOption(spot, i))
                game.callCloses = false;
        }
    }
    return game;
}

} // namespace

SolvedStreet::SolvedStreet(const Spot &spot, const std::vector<Range> &ranges, const ShowdownShares &showdown,
                           const SeatShares &vsSeat, const ShowdownShares::Shares &vsActor,
                           const StreetOpponents &opponents, double faced)
{
    // 1. The field, facing a bet with the players still to answer it in with the hands that
    //    call it: after the flop a call of the actor's then ends the street (before it they may
    //    still raise: StreetGame::callCloses).
    const StreetField players = fieldOf(spot, ranges, showdown, vsSeat, vsActor, opponents, faced);
    field = players.range;
    // 2. A pot shared with the all-in players for each stake, each contested by those whose
    //    stake reaches it, and the chips beyond the actor's or the field's stack, a pot of the
    //    others.
    const SeatView &actorSeat = spot.actorSeat();
    const double actorCovers = inHand(actorSeat) + actorSeat.behind;
    const std::vector<double> levels = potLevels(spot, opponents.allIns, actorCovers, players.covers);
    sharing = sharingAt(spot, levels, opponents.allIns, actorCovers, players.covers);
    // 3. Both ranges in groups.
    const Range &mine = ranges[std::size_t(spot.actor)];
    actorStrength = opponents.betting.size() == 1 ? vsSeat[std::size_t(opponents.betting.front())]
                                                  : showdown.against(field);
    groupBothSides(*this, mine, showdown, vsActor, spot.street == 0);
    // 4. Group against group, and the game between the actor and the field.
    inputs = groupInputs(spot, *this, mine, vsSeat, levels, players.invested);
    inputs.game = gameAgainst(spot, opponents, players);
}

double SolvedStreet::Sharing::shareOf(const SeatShares &vsSeat, int holding, double vsField) const
{
    return actorIn ? vsSeat.withOthers(fieldIn ? vsField : 1.0, allIns, holding) : 0.0;
}

int SolvedStreet::groupOf(int holding) const
{
    return actor.of(actorStrength[std::size_t(holding)], actorAgainstStrong[std::size_t(holding)]);
}

std::vector<double> SolvedStreet::groupsPossibleWith(int holding) const
{
    const Holding &cards = Holdings::at(holding);
    std::vector<double> possible(groupWeight);
    for (std::size_t j = 0; j < possible.size(); ++j) {
        // The holding itself has both cards and was taken away twice.
        const double same = fieldGroup[std::size_t(holding)] == int(j) ? field.weight(holding) : 0.0;
        possible[j] = std::max(0.0, possible[j] - groupCards[j][std::size_t(cards.low)]
                                        - groupCards[j][std::size_t(cards.high)] + same);
    }
    return possible;
}

StreetSolver::HandShares SolvedStreet::handShares(const SeatShares &vsSeat, int holding) const
{
    StreetSolver::HandShares shares;
    shares.vsOther.resize(vsGroup.size());
    for (std::size_t j = 0; j < shares.vsOther.size(); ++j)
        shares.vsOther[j] = shareIn(vsGroup[j], holding);
    for (const Sharing &pot : sharing) {
        shares.sharedAlone.push_back(pot.shareOf(vsSeat, holding, 1.0));
        std::vector<double> withThem;
        for (double share : shares.vsOther)
            withThem.push_back(pot.shareOf(vsSeat, holding, share));
        shares.shared.push_back(std::move(withThem));
    }
    return shares;
}

StreetGame SolvedStreet::gameWith(const RaiseLevels &levels, bool facingBet, const std::function<bool(int)> &plays,
                                  std::vector<int> &choices) const
{
    StreetGame game = inputs.game;
    choices.clear();
    if (facingBet)
        choices.push_back(FoldChoice);
    game.mayCall = !facingBet || plays(CallChoice);
    if (game.mayCall)
        choices.push_back(CallChoice);
    for (int b = 0; b < LevelCount; ++b) {
        if (levels[std::size_t(b)].possible && plays(FirstRaiseChoice + b)) {
            game.raises.push_back(levels[std::size_t(b)].raiseTo);
            choices.push_back(FirstRaiseChoice + b);
        }
    }
    return game;
}

std::unique_ptr<StreetSolver> SolvedStreet::solvedWith(const RaiseLevels &levels, bool facingBet,
                                                       const std::function<bool(int)> &plays,
                                                       std::vector<int> &choices) const
{
    auto solver = std::make_unique<StreetSolver>(gameWith(levels, facingBet, plays, choices), inputs.weights,
                                                 groupWeight, inputs.shares, inputs.shared, inputs.meets);
    solver->solve(StreetRounds);
    return solver;
}

} // namespace strategy
