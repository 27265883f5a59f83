#pragma once

#include "RoomReader.h"

// The formats of the Winning Poker Network's rooms, cash games and tournaments, in both the
// tables' generations:
// - since 2019, "Hand #.. - Holdem(No Limit) - $0.02/$0.05 - 2021/04/20 18:42:26 UTC": raises
//   written "raises X to Y" (Y the street total);
// - before, "Game started at: .." then "Game ID: .. 0.01/0.02 <table> (Hold'em)": every move
//   written by the chips it adds ("raises (2660)"), what each player collected in the summary
//   only. This generation writes neither the limit nor the currency: its hold'em is taken as
//   No-Limit, in dollars unless the table is a play-money one ("PM"), and a tournament is told
//   by its table ("..., Table 5") or by stakes and stacks without cents.
// Both write the pot after the rake.
class WinningReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("Winning"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
