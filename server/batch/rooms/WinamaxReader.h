#pragma once

#include "RoomReader.h"

// Winamax's format: "Winamax Poker - CashGame - HandId: #.. - Holdem no limit (0.02€/0.05€) -
// 2010/10/02 10:00:00 UTC", lines "Name verb amount" (no colon; names may hold blanks), amounts
// with the euro sign after them. Raises are "raises X to Y" (Y the street total); a raise before
// the flop is sometimes written "bets X" (X added to what the player has in). The file writes no
// uncalled bet: the one who bet it "collects" it with the pot, and "Total pot" is what was paid
// out; the reader takes the uncalled part out of both, as the record keeps it apart. Also
// recognised, to be refused: the room's tournament summaries (text or its web page).
class WinamaxReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("Winamax"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
