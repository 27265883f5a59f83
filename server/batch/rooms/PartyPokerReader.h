#pragma once

#include "RoomReader.h"

// The PartyPoker format, in both of its forms: the classic one ("***** Hand History for Game
// 123 *****", moves as "raises [$0.50 USD]", pots paid as "X wins $1 USD from the main pot"),
// which some clubs and converters write too, and the newer one ("***** Hand History For Game
// 1619..abc *****", moves as "raises 0.85 to 0.85", the pots paid in its summary). Both write
// each move as the chips it puts in and no uncalled bet; only the newer writes the rake.
class PartyPokerReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("PartyPoker"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
