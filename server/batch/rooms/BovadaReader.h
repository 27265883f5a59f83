#pragma once

#include "RoomReader.h"

// The format of Bovada, which Ignition and Bodog write too ("Ignition Hand #.. TBL#..", "Bodog.com
// Hand #.."): cash tables, Zone Poker and tournaments. Players are named by their places at the
// table ("Big Blind", "UTG+1"), the file's own player by the mark "[ME]" after his place, which is
// no part of his name. Moves are written by the chips they add ("Calls $1", "All-in $39"), raises
// with their street total ("Raises $5 to $6"); an all-in's kind is read from the street's bets.
class BovadaReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("Bovada"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
