#pragma once

#include "ImportedHand.h"
#include "PokerHand.h"
#include "Situation.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

// A hand of a file rebuilt with the rules engine, and what the session document needs besides.
struct RebuiltHand
{
    // One decision of the file's own player, as the table stood when he was to act.
    struct Decision
    {
        int street = 0;
        int actionIndex = 0; // of his move among the street's betting actions
        // The position for the strategy: his own cards and the board dealt so far, nothing else.
        Situation situation;
        int move = 0;            // what he played: move code and, as the client sends it, the chips
        qint64 amount = 0;       // a call or a raise adds on this street (0 for a fold or a check)
        int balanceType = 0;     // 0 nothing to call, 1 he may only call, 2 he may call or raise
        int balanceCategory = 0; // 0 one opponent left in the hand, 1 more than one
    };

    std::unique_ptr<PokerHandNL> hand; // the seats' players are its children
    QString room;
    QString currency;
    int tableSize = 0;
    QDateTime startTime;
    PokerPlayer *hero = nullptr;
    QSet<const PokerPlayer *> cardsKnown; // players whose hole cards the file shows
    QVector<Decision> decisions;
};

// Rebuilds a hand record move by move with the rules engine: the seats, the forced bets the
// engine posts, each move of the file handed to the engine as the player to act, the board as
// the file deals it, then the showdown and what each player collected as the file says. The
// engine's refusal is the reason a hand is left out: a move it does not take, an amount that
// does not fit, a blind it does not post; so is a hand of another game, one whose own player's
// cards are not shown, and one whose amounts do not add up.
namespace HandRebuilder {

// False with a one-line reason (without the hand's name) when the hand cannot be rebuilt.
bool rebuild(const ImportedHand &imported, RebuiltHand &out, QString &reason);

} // namespace HandRebuilder
