#include "StreetField.h"

#include "CombinedShare.h"
#include "Stakes.h"
#include "TablePosition.h"

#include <algorithm>
#include <utility>

namespace strategy {

namespace {

// An opponent with hands in the field.
struct Member
{
    int seat;
    Range range;
    ShowdownShares::Shares against; // every holding against that range
    double present = 1;             // how often he is in
};

// Those still to answer the bet, with the hands that call it.
std::vector<Member> callersOf(const Spot &spot, const std::vector<Range> &ranges, const SeatShares &vsSeat,
                              const ShowdownShares::Shares &vsActor, const std::vector<int> &answering,
                              const std::vector<int> &in, double faced)
{
    const double actorPuts = faced - spot.actorSeat().committed;
    std::vector<Member> callers;
    for (int k : answering) {
        const SeatView &seat = spot.seats[std::size_t(k)];
        const double facing = faced - seat.committed;
        const double price = facing / (spot.pot + actorPuts + facing);
        // After the flop realisation goes by street; a call of all his chips realises all of it.
        const double realises = realisation(spot.street, 0, 0, seat.behind - facing, spot.pot + actorPuts + facing);
        const Range &range = ranges[std::size_t(k)];
        Range calls;
        for (int h = 0; h < HoldingCount; ++h) {
            if (range.weight(h) > 0 && vsActor[std::size_t(h)] >= 0
                && vsSeat.withOthers(vsActor[std::size_t(h)], in, h) * realises >= price)
                calls[h] = range.weight(h);
        }
        if (calls.total() > 0)
            callers.push_back({k, calls, {}, calls.total() / range.total()});
    }
    return callers;
}

// Each member's hands, each as likely as it is the best of those in (the opponents' hands taken
// as independent; those who may fold in with their chance of calling). A range's weights count
// only relative to its own total.
Range bestOf(const std::vector<Member> &members)
{
    Range field;
    std::vector<std::pair<double, double>> outcomes; // odds, chance
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Member &member = members[k];
        const double total = member.range.total();
        if (total <= 0)
            continue;
        for (int h = 0; h < HoldingCount; ++h) {
            if (member.range.weight(h) <= 0)
                continue;
            // The share against the others in, averaged over who of those who may fold is in.
            outcomes.assign(1, {0.0, 1.0});
            for (std::size_t l = 0; l < members.size(); ++l) {
                if (l == k)
                    continue;
                const double odds = oddsAgainst(members[l].against[std::size_t(h)]);
                const double present = members[l].present;
                const std::size_t count = outcomes.size();
                for (std::size_t o = 0; o < count; ++o) {
                    if (present < 1) {
                        outcomes.push_back({outcomes[o].first, outcomes[o].second * (1 - present)});
                        outcomes[o].second *= present;
                    }
                    outcomes[o].first += odds;
                }
            }
            double share = 0;
            for (const auto &outcome : outcomes)
                share += outcome.second * shareAgainst(outcome.first);
            field[h] += member.present * member.range.weight(h) / total * share;
        }
    }
    return field;
}

} // namespace

StreetOpponents streetOpponents(const Spot &spot)
{
    std::vector<int> opponents;
    for (int i = 0; i < int(spot.seats.size()); ++i) {
        if (i != spot.actor && !spot.seats[std::size_t(i)].folded)
            opponents.push_back(i);
    }
    StreetOpponents split;
    for (int i : opponents) {
        const SeatView &seat = spot.seats[std::size_t(i)];
        if (opponents.size() > 1 && (seat.allIn || seat.behind <= Epsilon)) {
            split.allIns.push_back(i);
            split.allInBet = std::max(split.allInBet, seat.committed);
        } else {
            split.betting.push_back(i);
            split.highestBet = std::max(split.highestBet, seat.committed);
        }
    }
    return split;
}

StreetField fieldOf(const Spot &spot, const std::vector<Range> &ranges, const ShowdownShares &showdown,
                    const SeatShares &vsSeat, const ShowdownShares::Shares &vsActor, const StreetOpponents &opponents,
                    double faced)
{
    // 1. Those in for the highest bet, and those still to answer it. Where an all-in player's
    //    bet is the highest, the field answers it in the solution itself.
    std::vector<Member> members;
    std::vector<int> answering;
    const bool answeredInSolution = opponents.allInBet > opponents.highestBet + Epsilon;
    for (int k : opponents.betting) {
        const SeatView &seat = spot.seats[std::size_t(k)];
        if (spot.toCall > Epsilon && seat.committed < opponents.highestBet - Epsilon && !answeredInSolution)
            answering.push_back(k);
        else
            members.push_back({k, ranges[std::size_t(k)], vsSeat[std::size_t(k)]});
    }
    std::vector<int> in = opponents.allIns;
    for (const Member &member : members)
        in.push_back(member.seat);
    // 2. Those still to answer it, with the hands that call it and every holding's shares
    //    against those.
    std::vector<Member> callers = callersOf(spot, ranges, vsSeat, vsActor, answering, in, faced);
    std::vector<const Range *> calling;
    for (const Member &caller : callers)
        calling.push_back(&caller.range);
    std::vector<ShowdownShares::Shares> againstCalling = showdown.against(calling);
    for (std::size_t c = 0; c < callers.size(); ++c) {
        callers[c].against = againstCalling[c];
        members.push_back(std::move(callers[c]));
    }
    // 3. The best of their hands, and the stakes of those who hold them.
    StreetField field;
    field.range = bestOf(members);
    for (const Member &member : members) {
        const SeatView &seat = spot.seats[std::size_t(member.seat)];
        field.seats.push_back(member.seat);
        field.covers = std::max(field.covers, inHand(seat) + seat.behind);
        field.invested = std::max(field.invested, seat.invested);
        field.stack = std::max(field.stack, seat.committed + seat.behind);
    }
    return field;
}

} // namespace strategy
