#pragma once

#include "RoomReader.h"

// The PokerStars format, which several other rooms and tools write too (the header line names
// the room: "PokerStars Hand #..", "PokerStars Zoom Hand #..", "<another room> Hand #..").
// Cash games and tournaments; raises are written "raises X to Y" (Y the street total).
class PokerStarsReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("PokerStars"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
