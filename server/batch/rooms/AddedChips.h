#pragma once

#include "ImportedHand.h"
#include "ReaderText.h"

// For formats that write every move as the chips it puts in ("Hero raises [$2.50]" after his
// $0.50 blind goes to $3), write no uncalled bet and often no rake (the PartyPoker and 888
// formats): a reader hands it the forced bets and moves in playing order, and it fills the
// record in its own terms. A raise becomes the street total it goes to; an all-in the file does
// not name becomes the call, bet or raise its chips make; at the end the bet nobody called is
// returned to its maker, and taken out of what he collected when the file counts it there.
class AddedChips
{
public:
    explicit AddedChips(ImportedHand &hand)
        : m_hand(hand)
    {
    }

    void post(const ImportedHand::ForcedBet &bet);
    // A named move: a call or bet of `added` chips, a raise that adds them.
    void move(int street, const QString &player, ImportedHand::Action::Type type, qint64 added, bool allIn);
    // An all-in the file writes without saying whether it calls, bets or raises.
    void allIn(int street, const QString &player, qint64 added);
    // Marks the player's last move as his all-in, for files that say so on a line of its own.
    void markAllIn(const QString &player);

    // After the last line: the uncalled bet, what each collected without it, and, when the file
    // writes no rake, what the pot kept back (none in a tournament; a cash game's when it is no
    // more than a rake can be, so that anything else is left for the rebuilder to find out).
    void finish();

private:
    ImportedHand &m_hand;
    int m_current = ImportedHand::Preflop; // the street of the last move
    ReaderText::StreetChips m_chips;
    qint64 m_total = 0; // every chip put in, antes and dead blinds too
};
