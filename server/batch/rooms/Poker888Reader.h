#pragma once

#include "RoomReader.h"

// The 888poker format. Its header names the brand that wrote it ("***** 888poker Hand History
// for Game ..", older clients "Cassava", country sites "888.ro"). Every move is written as the
// chips it puts in, with no uncalled bet and no rake; amounts follow the player's locale
// ("$1,500.50", "1.500,50 $", "1 500"); cards are listed with commas, and translated clients
// name the suits in their language.
class Poker888Reader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("888poker"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
