#pragma once

#include "RoomReader.h"

// The iPoker network's format: an XML document, a <session> whose <general> names the game
// ("Holdem NL $0.10/$0.20"; "SL" and "БЛ" are no-limit in the Spanish and Russian clients), the
// file's own player (<nickname>) and the tournament, then one <game> per hand: its players (seat,
// name, chips at the start, dealer, what each bet and won), and <round>s (0: antes and blinds, 1:
// before the flop, 2-4: flop, turn, river) of <cards> (suit first: "SA", "H10"; "X X" unknown)
// and numbered <action>s. A move's sum is the chips it adds, but a raise's (type 23) is the street
// total. The file writes no uncalled bet: it is in what its player bet and won; the reader takes
// it out of both. No rake is written either: it is what was bet less what was won.
// Hands are read one <game> at a time with a stream reader, so one broken hand does not stop the
// others and no hand is held as a whole document.
class IPokerReader : public RoomReader
{
public:
    QString name() const override { return QStringLiteral("iPoker"); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
