#include "OpponentAnswers.h"

#include "CombinedShare.h"
#include "PreflopClasses.h"
#include "RaiseSizes.h"
#include "Stakes.h"
#include "TablePosition.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>

namespace strategy {

namespace {

// A player answering a move raises with the hands that hold this share against the mover's.
constexpr double RaiseShare = 0.7;

// Averages a round's hands into the earlier rounds'. The first round, against every hand of the
// range, only starts the play: it is replaced.
void averageIntoRounds(Range &average, const Range &latest, int round)
{
    const double earlier = round > 1 ? double(round - 1) : 0.0;
    for (int h = 0; h < HoldingCount; ++h)
        average[h] = (average.weight(h) * earlier + latest.weight(h)) / (earlier + 1);
}

} // namespace

OpponentAnswers::OpponentAnswers(const Spot &spot, const std::vector<Range> &ranges, const ShowdownShares &showdown,
                                 const SeatShares &vsSeat, const PushFoldNode &pushFold)
    : m_spot(spot),
      m_ranges(ranges),
      m_showdown(showdown),
      m_vsSeat(vsSeat),
      m_pushFold(pushFold)
{
}

OpponentAnswers::Response OpponentAnswers::respond(double actorTo) const
{
    const SeatView &actor = m_spot.actorSeat();
    Response response;
    response.actorTo = actorTo;
    response.put = std::clamp(actorTo - actor.committed, 0.0, actor.behind);
    // Where the actor only checks or calls, the players who hold the option keep it.
    const bool checksOrCalls = actorTo <= m_spot.currentBet() + Epsilon;
    // In the order they act after the actor: the first of them to raise is the one who does.
    for (int i : actingOrderAfterActor(m_spot)) {
        const SeatView &seat = m_spot.seats[std::size_t(i)];
        if (seat.folded)
            continue;
        const double need = actorTo - seat.committed;
        const bool option = checksOrCalls && holdsOption(m_spot, i);
        if (seat.allIn || seat.behind <= Epsilon || (need <= Epsilon && !option)) {
            response.waiting.push_back(i);
            continue;
        }
        response.deciding.push_back(i);
        response.facing.push_back(std::clamp(need, 0.0, seat.behind));
    }
    return response;
}

OpponentAnswers::Response OpponentAnswers::answered(double actorTo, const ShowdownShares::Shares &moverShares) const
{
    Response response = respond(actorTo);
    chooseContinuations(response, m_ranges[std::size_t(m_spot.actor)], moverShares, 0);
    measureContinuations({&response});
    return response;
}

void OpponentAnswers::chooseContinuations(Response &response, const Range &moverHands,
                                          const ShowdownShares::Shares &moverShares, int round) const
{
    const SeatView &actor = m_spot.actorSeat();
    const std::size_t n = response.deciding.size();
    const bool actorAllIn = response.put >= actor.behind - Epsilon;
    response.kept.resize(n);
    response.raising.resize(n);
    // 1. What each calls with. A caller plays the pot against the mover and those already in
    //    (and those who may still raise with nothing to call): his share is his share against
    //    all of them.
    std::vector<ShowdownShares::Shares> againstFor(n);
    std::vector<Range> keptFor(n);
    std::vector<int> opponentsFor(n);
    for (std::size_t k = 0; k < n; ++k) {
        double inTooAdd = 0;
        const std::vector<int> inToo = inTooFor(response, k, inTooAdd);
        againstFor[k] = sharesWithOthers(moverShares, inToo);
        opponentsFor[k] = int(inToo.size()) + 1;
        const SeatView &seat = m_spot.seats[std::size_t(response.deciding[k])];
        const bool callsAllIn = actorAllIn || response.facing[k] >= seat.behind - Epsilon;
        keptFor[k] = m_spot.street == 0 && callsAllIn
                         ? pushFoldCalls(response, k)
                         : callsByPrice(response, k, againstFor[k], inToo, inTooAdd, opponentsFor[k]);
    }
    // 2. After the flop nobody folds so often that any two cards could bet: together the
    //    players facing a bet keep at least the minimum defence, topped up with the next best
    //    hands any of them holds (draws and floats that play on later streets).
    if (m_spot.street > 0 && response.actorTo > m_spot.currentBet() + Epsilon)
        defendTogether(response, keptFor, againstFor);
    // 3. What each raises with, and both averaged into the earlier rounds.
    for (std::size_t k = 0; k < n; ++k) {
        const Range raising = raisesOf(response, k, keptFor[k], againstFor[k], opponentsFor[k], moverHands, round);
        averageIntoRounds(response.kept[k], keptFor[k], round);
        averageIntoRounds(response.raising[k], raising, round);
    }
}

ShowdownShares::Shares OpponentAnswers::sharesWithOthers(const ShowdownShares::Shares &moverShares,
                                                         const std::vector<int> &inToo) const
{
    ShowdownShares::Shares against = moverShares;
    if (!inToo.empty()) {
        for (int h = 0; h < HoldingCount; ++h) {
            double &share = against[std::size_t(h)];
            if (share > 0)
                share = m_vsSeat.withOthers(share, inToo, h);
        }
    }
    return against;
}

Range OpponentAnswers::raisesOf(const Response &response, std::size_t k, const Range &kept,
                                const ShowdownShares::Shares &against, int opponents, const Range &moverHands,
                                int round) const
{
    // Far ahead of the mover's hands (a share against all of them at least that of a hand
    // holding 0.7 against each: 0.7 against one player, 0.54 against two), and with chips to
    // spare, he raises the pot. Alone with the mover and nothing to call, he also raises where
    // the pot the mover folds to him is worth more than the share he gives up, which needs the
    // size of last round's raise.
    const SeatView &actor = m_spot.actorSeat();
    const SeatView &seat = m_spot.seats[std::size_t(response.deciding[k])];
    const double facing = response.facing[k];
    const bool actorAllIn = response.put >= actor.behind - Epsilon;
    const bool callsAllIn = actorAllIn || facing >= seat.behind - Epsilon;
    const double raiseShare = shareAgainst(opponents * oddsAgainst(RaiseShare));
    Range raising;
    const bool alone = response.deciding.size() == 1 && response.waiting.empty() && facing <= Epsilon;
    if (alone && round > 0 && !callsAllIn && !actorAllIn) {
        raising = raisesForFoldEquity(response, kept, moverHands, against);
    } else if (!callsAllIn && !(m_pushFold.pushOrFold() && actorAllIn)) {
        for (int h = 0; h < HoldingCount; ++h) {
            if (kept.weight(h) > 0 && against[std::size_t(h)] >= raiseShare)
                raising[h] = kept.weight(h);
        }
    }
    return raising;
}

std::vector<int> OpponentAnswers::inTooFor(const Response &response, std::size_t k, double &inTooAdd) const
{
    // Those waiting, the other deciding seats with nothing to call, and before the flop a
    // player to answer after him who had matched the bet the move raises (the opener behind a
    // 3-bet over him, or a player who called the opener): he is met as if he stays, so that
    // cold-calling a 3-bet with the opener behind takes a hand that holds up against both.
    const bool raised = m_spot.street == 0 && m_spot.currentBet() > 1 + Epsilon;
    std::vector<int> inToo = response.waiting;
    for (std::size_t j = 0; j < response.deciding.size(); ++j) {
        const SeatView &other = m_spot.seats[std::size_t(response.deciding[j])];
        if ((j != k && response.facing[j] <= Epsilon)
            || (j > k && raised && other.committed >= m_spot.currentBet() - Epsilon)) {
            inToo.push_back(response.deciding[j]);
            inTooAdd += response.facing[j];
        }
    }
    return inToo;
}

Range OpponentAnswers::pushFoldCalls(const Response &response, std::size_t k) const
{
    // The first player in pushing: each player behind calls as the table's equilibrium does.
    // Other all-ins, the all-in overbets of deep stacks among them, are answered as heads-up at
    // the depth of the two stacks, with the chips in the pot besides the blinds as antes.
    const int seatIndex = response.deciding[k];
    const SeatView &actor = m_spot.actorSeat();
    const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
    const Range &range = m_ranges[std::size_t(seatIndex)];
    std::shared_ptr<const PushFold> table;
    const PushFold::Strategy *calls = nullptr;
    if (m_pushFold.kind() == PushFoldNode::Kind::FirstIn) {
        calls = &m_pushFold.callsOfPush(m_spot.preflopOrder(seatIndex));
    } else {
        const double stack = std::min(actor.behind + actor.committed, seat.behind + seat.committed);
        const double dead = std::round(5 * std::max(0.0, m_spot.pot - 1.5)) / 10;
        table = pushFoldTable(2, stack, dead);
        calls = &table->call(0, 1);
    }
    Range kept;
    for (int h = 0; h < HoldingCount; ++h)
        kept[h] = range.weight(h) * (*calls)[std::size_t(PreflopClasses::classOf(Holdings::at(h)))];
    return kept;
}

Range OpponentAnswers::callsByPrice(const Response &response, std::size_t k, const ShowdownShares::Shares &against,
                                    const std::vector<int> &inToo, double inTooAdd, int opponents) const
{
    const int seatIndex = response.deciding[k];
    const SeatView &actor = m_spot.actorSeat();
    const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
    const Range &range = m_ranges[std::size_t(seatIndex)];
    const double facing = response.facing[k];
    const double price = callPrice(response, facing);
    const int after = actingAfter(seatIndex, inToo, m_spot.actor);
    const double realised = realisation(m_spot.street, opponents, after,
                                        std::min(seat.behind - facing, actor.behind - response.put),
                                        m_spot.pot + response.put + facing + inTooAdd);
    Range kept;
    for (int h = 0; h < HoldingCount; ++h) {
        if (range.weight(h) > 0 && against[std::size_t(h)] * realised >= price)
            kept[h] = range.weight(h);
    }
    return kept;
}

Range OpponentAnswers::raisesForFoldEquity(const Response &response, const Range &kept, const Range &moverHands,
                                           const ShowdownShares::Shares &moverShares) const
{
    const SeatView &actor = m_spot.actorSeat();
    const int seatIndex = response.deciding.front();
    const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
    const double raiseTo = response.raiseTo.front();
    const double pot = m_spot.pot + response.put;
    const double added = raiseTo - seat.committed;
    const double toMatch = raiseTo - response.actorTo;
    const double finalPot = pot + added + toMatch;
    const double effective = std::min(actor.behind + actor.committed, seat.behind + seat.committed);
    // The mover calls when his share against the hands that raised last round (any of the
    // player's hands, where none did) pays for it.
    const ShowdownShares::Shares &moverVsRaise = response.raiseOdds.front() > 0 ? response.raiseShares.front()
                                                                                : m_vsSeat[std::size_t(seatIndex)];
    const double price = toMatch / finalPot;
    const double moverRealises =
        realisation(m_spot.street, 1, actsAfter(m_spot.actor, seatIndex), effective - raiseTo, finalPot);
    Range calling;
    double all = 0, called = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        const double w = moverHands.weight(h);
        all += w;
        if (w > 0 && moverVsRaise[std::size_t(h)] * moverRealises >= price) {
            calling[h] = w;
            called += w;
        }
    }
    if (all <= 0)
        return {};
    const double folds = 1 - called / all;
    const ShowdownShares::Shares vsCalling = called > 0 ? m_showdown.against(calling) : ShowdownShares::Shares{};
    const int later = actsAfter(seatIndex, m_spot.actor);
    const double realisesChecked = realisation(m_spot.street, 1, later, effective - response.actorTo, pot);
    const double realisesRaised = realisation(m_spot.street, 1, later, effective - raiseTo, finalPot);
    Range raising;
    for (int h = 0; h < HoldingCount; ++h) {
        if (kept.weight(h) <= 0)
            continue;
        const double check = std::max(0.0, moverShares[std::size_t(h)]) * realisesChecked * pot;
        const double share = called > 0 ? std::max(0.0, vsCalling[std::size_t(h)]) : 0.0;
        const double showdown = share * realisesRaised * finalPot;
        if (folds * pot + (1 - folds) * (showdown - added) > check)
            raising[h] = kept.weight(h);
    }
    return raising;
}

void OpponentAnswers::measureContinuations(const std::vector<Response *> &responses) const
{
    const SeatView &actor = m_spot.actorSeat();
    std::vector<Range> callers;
    callers.reserve(responses.size() * m_spot.seats.size());
    std::vector<const Range *> list;
    std::vector<ShowdownShares::Shares *> shares;
    for (Response *response : responses) {
        const std::size_t n = response->deciding.size();
        response->carryOn.assign(n, 1.0);
        response->raiseOdds.assign(n, 0.0);
        response->raiseTo.assign(n, 0.0);
        response->contShares.resize(n);
        response->raiseShares.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const SeatView &seat = m_spot.seats[std::size_t(response->deciding[k])];
            const double total = m_ranges[std::size_t(response->deciding[k])].total();
            callers.push_back(response->kept[k]);
            Range &calling = callers.back();
            double callingTotal = 0, raisingTotal = 0;
            for (int h = 0; h < HoldingCount; ++h) {
                const double raising = response->raising[k].weight(h);
                calling[h] -= raising;
                callingTotal += calling.weight(h);
                raisingTotal += raising;
            }
            response->carryOn[k] = total > 0 ? callingTotal / total : 0;
            response->raiseOdds[k] = total > 0 ? raisingTotal / total : 0;
            const double potRaise = potRaiseTo(response->actorTo, m_spot.pot + response->put, response->facing[k]);
            response->raiseTo[k] = std::min({potRaise, seat.behind + seat.committed, actor.behind + actor.committed});
            list.push_back(&calling);
            list.push_back(&response->raising[k]);
            shares.push_back(&response->contShares[k]);
            shares.push_back(&response->raiseShares[k]);
        }
        prepareOutcomes(*response);
    }
    m_showdown.against(list, shares);
}

bool OpponentAnswers::keepsDefence(const Response &response, const std::vector<double> &folds) const
{
    const double allFold = std::accumulate(folds.begin(), folds.end(), 1.0, std::multiplies<>());
    return allFold <= response.put / (m_spot.pot + response.put) + Epsilon;
}

void OpponentAnswers::defendTogether(const Response &response, std::vector<Range> &kept,
                                     const std::vector<ShowdownShares::Shares> &against) const
{
    // The strongest of the hands they would fold come in first, whoever holds them, so that a
    // player holding only cards that missed the board is not made to call with them.
    struct Candidate
    {
        double share;
        std::size_t player;
        int holding;
    };
    const std::size_t n = response.deciding.size();
    std::vector<double> folds(n, 1.0), totals(n, 0.0);
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < n; ++k) {
        const Range &range = m_ranges[std::size_t(response.deciding[k])];
        totals[k] = range.total();
        if (totals[k] <= 0)
            continue;
        folds[k] = 1 - kept[k].total() / totals[k];
        for (int h = 0; h < HoldingCount; ++h) {
            if (range.weight(h) > 0 && kept[k].weight(h) <= 0 && against[k][std::size_t(h)] >= 0)
                candidates.push_back({against[k][std::size_t(h)], k, h});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.share > b.share; });
    for (const Candidate &candidate : candidates) {
        if (keepsDefence(response, folds))
            break;
        const double weight = m_ranges[std::size_t(response.deciding[candidate.player])].weight(candidate.holding);
        kept[candidate.player][candidate.holding] = weight;
        folds[candidate.player] -= weight / totals[candidate.player];
    }
}

bool OpponentAnswers::defendsByValue(const Response &response, const ShowdownShares::Shares &moverShares,
                                     double tolerance) const
{
    // The move is an all-in: a call is played to the end. A call that beats folding by less
    // than the tolerance is as good as a fold to the player's own policy, which plays the mix
    // its group plays there.
    std::vector<double> folds;
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        const Range &range = m_ranges[std::size_t(response.deciding[k])];
        const double facing = response.facing[k];
        const double price = callPrice(response, facing)
                             + tolerance * (m_spot.pot + response.put) / (m_spot.pot + response.put + facing);
        double kept = 0;
        for (int h = 0; h < HoldingCount; ++h) {
            if (range.weight(h) > 0 && moverShares[std::size_t(h)] >= 0
                && m_vsSeat.withOthers(moverShares[std::size_t(h)], response.waiting, h) >= price)
                kept += range.weight(h);
        }
        if (range.total() > 0)
            folds.push_back(1 - kept / range.total());
    }
    // With no range at all to defend, there is nothing to bluff against.
    return folds.empty() || keepsDefence(response, folds);
}

double OpponentAnswers::mostBluffs(const Response &response) const
{
    // No sound range bluffs more than a call against the nuts can pay for.
    if (response.deciding.empty())
        return 0;
    return callPrice(response, *std::max_element(response.facing.begin(), response.facing.end()));
}

double OpponentAnswers::callPrice(const Response &response, double facing) const
{
    return facing / (m_spot.pot + response.put + facing);
}

} // namespace strategy
