#pragma once

#include "RoomReader.h"

// GGPoker's format: the PokerStars format with words of its own. The hand's number has letters
// ("Poker Hand #TM247771977:", "#RC..", "#HD.."), the level has no blank ("Level2(60/120)"), a
// straddle is written without "posts", a returning player "posts missed blind", a cash-out is
// "Chooses to EV Cashout", and the summary names what the room took beside the rake ("Jackpot",
// "Bingo", "Fortune", "Tax"). This reader says those in the PokerStars words and lets that
// format's reader read the hands, so both formats are read by the same lines of code.
class GGPokerReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("GGPoker"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
