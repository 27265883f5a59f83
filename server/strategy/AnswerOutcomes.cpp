#include "CombinedShare.h"
#include "OpponentAnswers.h"
#include "Stakes.h"
#include "TablePosition.h"

#include <algorithm>
#include <array>

namespace strategy {

namespace {

// Up to this many players answering a move every set of them that may call is valued; with
// more, only none or one of them.
constexpr std::size_t MaxCounted = 5;

} // namespace

// Who is in at a showdown besides the actor, and what it takes.
struct OpponentAnswers::InAtShowdown
{
    double added;   // chips the callers add
    double matched; // the highest total they reach
    int opponents;
    int after;      // ... of whom act after the actor on later streets
    double deepest; // the most chips any of them has behind
};

void OpponentAnswers::prepareOutcomes(Response &response) const
{
    const int waitingAfter = actingAfter(m_spot.actor, response.waiting, -1);
    // 1. Someone raises: the first to do so in turn.
    const double noRaise = prepareReraises(response, waitingAfter);
    // 2. Nobody raises: each calls or folds, given that he did not raise.
    prepareShowdowns(response, noRaise, waitingAfter);
}

double OpponentAnswers::prepareReraises(Response &response, int waitingAfter) const
{
    const SeatView &actor = m_spot.actorSeat();
    const std::size_t n = response.deciding.size();
    response.reraises.assign(n, Response::Reraise{0.0, 0.0, 0.0, {}});
    double noRaise = 1;
    for (std::size_t k = 0; k < n; ++k) {
        Response::Reraise &reraise = response.reraises[k];
        reraise.chance = noRaise * response.raiseOdds[k];
        noRaise *= 1 - response.raiseOdds[k];
        if (reraise.chance <= 0)
            continue;
        const SeatView &seat = m_spot.seats[std::size_t(response.deciding[k])];
        const double raiseTo =
            std::min(std::max(response.raiseTo[k], response.actorTo), actor.behind + actor.committed);
        const double finalPot = m_spot.pot + (raiseTo - actor.committed) + (raiseTo - seat.committed);
        const int after = waitingAfter + actsAfter(m_spot.actor, response.deciding[k]);
        const double realised =
            realisation(m_spot.street, int(response.waiting.size()) + 1, after,
                        std::min(actor.behind + actor.committed, seat.behind + seat.committed) - raiseTo, finalPot);
        reraise.perShare = realised * finalPot;
        reraise.cost = raiseTo - actor.committed;
        std::vector<double> added(n, 0.0);
        added[k] = raiseTo - seat.committed;
        reraise.parts = sidePots(response, 1u << k, added, reraise.cost, realised);
        if (!reraise.parts.empty())
            reraise.perShare = 0;
    }
    return noRaise;
}

void OpponentAnswers::prepareShowdowns(Response &response, double noRaise, int waitingAfter) const
{
    const std::size_t n = response.deciding.size();
    const InAtShowdown nobodyCalls = waitingIn(response, waitingAfter);
    response.showdowns.clear();
    // Each calls or folds given that he did not raise.
    const auto calls = [&response](std::size_t k) {
        return response.raiseOdds[k] < 1 ? response.carryOn[k] / (1 - response.raiseOdds[k]) : 0.0;
    };
    if (n <= MaxCounted) {
        // Every set of callers, each built from the set without its first member, and its
        // chance built up one player at a time.
        std::array<InAtShowdown, 1u << MaxCounted> tables;
        std::array<double, 1u << MaxCounted> chance;
        tables[0] = nobodyCalls;
        chance[0] = noRaise;
        for (std::size_t k = 0; k < n; ++k) {
            const double c = calls(k);
            for (unsigned mask = 0; mask < (1u << k); ++mask) {
                chance[mask | 1u << k] = chance[mask] * c;
                chance[mask] *= 1 - c;
            }
        }
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            if (mask != 0)
                tables[mask] = joinedBy(response, tables[mask & (mask - 1)], std::size_t(__builtin_ctz(mask)));
            settleShowdown(response, tables[mask], mask, chance[mask]);
        }
    } else {
        // Many players to answer: nobody continues, or one of them does (the likely cases).
        double none = 1, any = 0;
        for (std::size_t k = 0; k < n; ++k) {
            none *= 1 - calls(k);
            any += calls(k);
        }
        settleShowdown(response, nobodyCalls, 0, noRaise * none);
        for (std::size_t k = 0; k < n && any > 0; ++k)
            settleShowdown(response, joinedBy(response, nobodyCalls, k), 1u << k,
                           noRaise * (1 - none) * calls(k) / any);
    }
}

OpponentAnswers::InAtShowdown OpponentAnswers::waitingIn(const Response &response, int waitingAfter) const
{
    double matchedByWaiting = 0;
    double waitingBehind = 0;
    for (int seatIndex : response.waiting) {
        const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
        matchedByWaiting = std::max(matchedByWaiting, seat.committed);
        waitingBehind = std::max(waitingBehind, seat.allIn ? 0.0 : seat.behind);
    }
    return {0.0, response.waiting.empty() ? 0.0 : matchedByWaiting, int(response.waiting.size()), waitingAfter,
            waitingBehind};
}

OpponentAnswers::InAtShowdown OpponentAnswers::joinedBy(const Response &response, InAtShowdown table,
                                                        std::size_t k) const
{
    const SeatView &seat = m_spot.seats[std::size_t(response.deciding[k])];
    table.added += response.facing[k];
    table.matched = std::max(table.matched, seat.committed + response.facing[k]);
    ++table.opponents;
    table.after += actsAfter(m_spot.actor, response.deciding[k]);
    table.deepest = std::max(table.deepest, seat.behind - response.facing[k]);
    return table;
}

void OpponentAnswers::settleShowdown(Response &response, const InAtShowdown &table, unsigned callers,
                                     double chance) const
{
    if (chance <= 0)
        return;
    if (table.opponents == 0) {
        // Nobody is in: the actor's share is 1 and he takes the pot.
        response.showdowns.push_back({callers, chance, chance * m_spot.pot, 0.0, {}});
        return;
    }
    // The actor's bet comes back beyond what the others match, but not below the bet of a
    // player who is out: his chips are the actor's to take once matched.
    const SeatView &actor = m_spot.actorSeat();
    double highestOther = 0;
    for (std::size_t s = 0; s < m_spot.seats.size(); ++s) {
        if (int(s) != m_spot.actor)
            highestOther = std::max(highestOther, m_spot.seats[s].committed);
    }
    const double put = std::clamp(std::max(table.matched, highestOther) - actor.committed, 0.0, response.put);
    const double realised = realisation(m_spot.street, table.opponents, table.after,
                                        std::min(actor.behind - put, table.deepest), m_spot.pot + put + table.added);
    Response::Showdown showdown{
        callers, chance, chance * realised * (m_spot.pot + put + table.added), chance * put, {}};
    showdown.parts = sidePots(response, callers, response.facing, put, chance * realised);
    if (!showdown.parts.empty())
        showdown.perShare = 0;
    response.showdowns.push_back(std::move(showdown));
}

std::vector<OpponentAnswers::Part> OpponentAnswers::sidePots(const Response &response, unsigned callers,
                                                             const std::vector<double> &added, double actorPut,
                                                             double weight) const
{
    // 1. What each seat has in the hand at the showdown: the callers what they call, the
    //    others what they have in now.
    std::vector<double> total = inHandNow(m_spot);
    const double actorTotal = total[std::size_t(m_spot.actor)] + actorPut;
    total[std::size_t(m_spot.actor)] = actorTotal;
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        if (callers & (1u << k))
            total[std::size_t(response.deciding[k])] += added[k];
    }
    // 2. The levels where the pot parts: the stakes below the actor's of the callers and of the
    //    waiting players who are all-in, and his own. A waiting player with chips left is in
    //    every part, as in the whole pot: facing a raise he would go on or fold.
    const auto allIn = [this](int seat) {
        const SeatView &view = m_spot.seats[std::size_t(seat)];
        return view.allIn || view.behind <= Epsilon;
    };
    std::vector<double> levels{actorTotal};
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        if (callers & (1u << k))
            levels.push_back(total[std::size_t(response.deciding[k])]);
    }
    for (int w : response.waiting) {
        if (allIn(w))
            levels.push_back(total[std::size_t(w)]);
    }
    sortLevels(levels);
    levels.erase(std::upper_bound(levels.begin(), levels.end(), actorTotal + Epsilon), levels.end());
    const bool beyond =
        std::any_of(total.begin(), total.end(), [actorTotal](double t) { return t > actorTotal + Epsilon; });
    if (levels.size() <= 1 && !beyond)
        return {};
    // 3. Each part's chips, and those in it: whose stake reaches its top.
    std::vector<Part> parts;
    double below = 0;
    for (double level : levels) {
        const double amount = chipsBetween(total, below, level) + (parts.empty() ? deadMoney(m_spot) : 0.0);
        Part part{weight * amount, 0u, 0u};
        for (std::size_t k = 0; k < response.deciding.size(); ++k) {
            if ((callers & (1u << k)) && total[std::size_t(response.deciding[k])] >= level - Epsilon)
                part.callers |= 1u << k;
        }
        for (std::size_t w = 0; w < response.waiting.size(); ++w) {
            if (!allIn(response.waiting[w]) || total[std::size_t(response.waiting[w])] >= level - Epsilon)
                part.waiting |= 1u << w;
        }
        parts.push_back(part);
        below = level;
    }
    return parts;
}

std::pair<double, double> OpponentAnswers::takenOfParts(const Response &response, const std::vector<Part> &parts,
                                                        const std::vector<ShowdownShares::Shares> &deciding,
                                                        std::size_t holding) const
{
    double taken = 0, chips = 0;
    for (const Part &part : parts) {
        double against = 0;
        for (std::size_t k = 0; k < response.deciding.size(); ++k) {
            if (part.callers & (1u << k))
                against += oddsAgainst(deciding[k][holding]);
        }
        for (std::size_t w = 0; w < response.waiting.size(); ++w) {
            if (part.waiting & (1u << w))
                against += oddsAgainst(m_vsSeat[std::size_t(response.waiting[w])][holding]);
        }
        taken += part.perShare * shareAgainst(against);
        chips += part.perShare;
    }
    return {taken, chips};
}

double OpponentAnswers::evaluate(const Response &response, int holding, double *winChance, double *contEquity) const
{
    const std::size_t h = std::size_t(holding);
    double waitingOdds = 0;
    for (int seatIndex : response.waiting)
        waitingOdds += oddsAgainst(m_vsSeat[std::size_t(seatIndex)][h]);
    // 1. The strength against the hands that continue.
    if (contEquity) {
        const std::size_t n = response.deciding.size();
        double odds = waitingOdds;
        for (std::size_t k = 0; k < n; ++k)
            odds += oddsAgainst(response.contShares[k][h]);
        *contEquity = std::clamp(double(1 + n + response.waiting.size()) * shareAgainst(odds), 0.0, 2.0);
    }
    // 2. What the raises make of the move, then the showdowns.
    double value = 0, win = 0;
    addReraises(response, h, waitingOdds, value, win);
    addShowdowns(response, h, waitingOdds, value, win);
    if (winChance)
        *winChance = win;
    return value;
}

void OpponentAnswers::addReraises(const Response &response, std::size_t holding, double waitingOdds, double &value,
                                  double &win) const
{
    // The actor calls a raise when his share against the raising hands pays for it, and
    // otherwise gives up what he put in.
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        const Response::Reraise &reraise = response.reraises[k];
        if (reraise.chance <= 0)
            continue;
        double share = shareAgainst(waitingOdds + oddsAgainst(response.raiseShares[k][holding]));
        double called = reraise.perShare * share - reraise.cost;
        if (!reraise.parts.empty()) {
            const auto [taken, chips] = takenOfParts(response, reraise.parts, response.raiseShares, holding);
            called = taken - reraise.cost;
            share = chips > 0 ? taken / chips : 0.0;
        }
        const bool calls = called > -response.put;
        value += reraise.chance * (calls ? called : -response.put);
        win += reraise.chance * (calls ? share : 0.0);
    }
}

void OpponentAnswers::addShowdowns(const Response &response, std::size_t holding, double waitingOdds, double &value,
                                   double &win) const
{
    // The actor's share against each set of callers, each built from the set without its
    // first member.
    const std::size_t n = response.deciding.size();
    std::array<double, 1u << MaxCounted> odds;
    const bool everySet = n <= MaxCounted;
    if (everySet) {
        odds[0] = waitingOdds;
        for (unsigned mask = 1; mask < (1u << n); ++mask)
            odds[mask] = odds[mask & (mask - 1)]
                         + oddsAgainst(response.contShares[std::size_t(__builtin_ctz(mask))][holding]);
    }
    for (const Response::Showdown &showdown : response.showdowns) {
        if (!showdown.parts.empty()) {
            // Each pot against those in it; the chance to take the pot counts its chips.
            const auto [taken, chips] = takenOfParts(response, showdown.parts, response.contShares, holding);
            value += taken - showdown.cost;
            win += chips > 0 ? showdown.chance * taken / chips : 0.0;
            continue;
        }
        double against = waitingOdds;
        if (everySet)
            against = odds[showdown.callers];
        else if (showdown.callers)
            against += oddsAgainst(response.contShares[std::size_t(__builtin_ctz(showdown.callers))][holding]);
        const double share = shareAgainst(against);
        value += showdown.perShare * share - showdown.cost;
        win += showdown.chance * share;
    }
}

} // namespace strategy
