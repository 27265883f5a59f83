#pragma once

#include "HandEvaluator.h"

#include <array>
#include <vector>

namespace strategy {

// One seat of a decision point, as everybody at the table sees it. Amounts are in big blinds.
struct SeatView
{
    int slot = 0;         // place relative to the button (the client's ten-slot frame)
    double behind = 0;    // chips not yet put in
    double committed = 0; // put in on this street
    double invested = 0;  // put in on earlier streets, antes and blinds included (left at 0,
                          // the chips of earlier streets count as everybody's to win)
    bool folded = false;
    bool allIn = false;
};

// A decision point with its legal bounds: the rules engine works these out, the strategy only
// reads them. Nothing here is hidden information.
struct Spot
{
    std::vector<SeatView> seats; // in dealing order, first seat after the button first
    int actor = 0;               // index into seats
    int street = 0;              // 0 preflop, 1 flop, 2 turn, 3 river
    std::vector<Card> board;     // the dealt community cards only
    double pot = 0;              // everything put in, this street's bets included
    double toCall = 0;           // what the actor must add to call (0: he may check)
    double minRaiseTo = 0;       // raise-to totals on this street; both 0 when he may not raise
    double maxRaiseTo = 0;
    double ante = 0; // each player's ante

    const SeatView &actorSeat() const { return seats[std::size_t(actor)]; }
    // A seat's place in the order of acting before the flop: 0 first, the big blind last.
    // Heads-up the button (the second seat) posts the small blind and acts first.
    int preflopOrder(int seat) const
    {
        const int n = int(seats.size());
        return n == 2 ? (seat + 1) % 2 : (seat - 2 + n) % n;
    }
    double currentBet() const { return actorSeat().committed + toCall; }
    bool canRaise() const { return maxRaiseTo > 0; }
};

} // namespace strategy
