#pragma once

#include <QMetaType>

class PokerRound;

// The moment at which a hand is looked at. Stage: 0 before anything is posted, 1 after the
// blinds before `index`, 2 when `street`'s cards are dealt but none of its moves, 3 just before
// move `index` of `street`, 4 the showdown, 5 the payout, 6 the whole hand (every live hand).
struct Position
{
    enum Stage {
        BeforeForcedBets = 0,
        AfterBlinds = 1,
        StreetDealt = 2,
        BeforeMove = 3,
        AtShowDown = 4,
        AtPayout = 5,
        WholeHand = 6
    };

    int stage = WholeHand;
    int index = -1;
    PokerRound *street = nullptr;
};
Q_DECLARE_METATYPE(Position)
