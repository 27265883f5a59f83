#pragma once

#include "CardCode.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// One hand as a hand-history file tells it, in the same terms whatever room wrote the file. A
// room reader fills it from the text and checks nothing but its own format; the rebuilder
// replays it with the rules engine, which is where a hand that does not add up is found out.
// Players are named by their screen names, exactly as the file writes them; amounts are the
// engine's (thousandths of the currency unit, or of a tournament chip) and are taken as the
// file gives them.
struct ImportedHand
{
    enum class Kind { Cash, Tournament };
    // How a file writes a raise: the street total the player raises to, or what the raise adds
    // to the bet before it.
    enum class RaiseAmounts { RaiseTo, Increment };
    enum Street { Preflop = 0, Flop = 1, Turn = 2, River = 3 };
    // No room seats more at one table; a reader refuses a hand that lists more (so that a file of
    // endless seat lines costs no more than its length).
    static constexpr int MostSeats = 10;

    struct Seat
    {
        int number = 0; // the file's seat number (1 is the first seat for most rooms)
        QString name;
        qint64 stack = 0;        // chips at the start of the hand
        bool sittingOut = false; // seated but not dealt in
    };

    struct ForcedBet
    {
        enum Type {
            Ante,
            SmallBlind,
            BigBlind,
            DeadBlind,  // posted out of turn on top of a live blind (a returning player's "small & big")
            ExtraBlind, // a big blind posted out of turn by a new or returning player
            Straddle
        };
        QString player;
        Type type = Ante;
        qint64 amount = 0;
        bool allIn = false;
    };

    struct Action
    {
        enum Type { Fold, Check, Call, Bet, Raise };
        int street = Preflop;
        QString player;
        Type type = Fold;
        // A call: the chips it adds; a bet: the bet; a raise: as raiseAmounts says.
        qint64 amount = 0;
        bool allIn = false;
    };

    struct Returned // an uncalled bet given back
    {
        QString player;
        qint64 amount = 0;
    };

    struct Collected // what a player took from the pots (after the rake)
    {
        QString player;
        qint64 amount = 0;
    };

    // Where the hand is, for a reason that names it.
    QString room;   // the room's name as players know it ("PokerStars")
    QString number; // the hand's number in the room
    int firstLine = 0;

    QDateTime startTime; // in the file's time zone when it names one, else as local time
    QString timeZone;    // the zone as the file writes it ("ET", "CET"), empty when none

    // The game: noLimitHoldem() for the one game we judge, otherwise the file's words (readers
    // refuse every other game, and so does the rebuilder).
    static QString noLimitHoldem() { return QStringLiteral("Hold'em No Limit"); }
    QString game;
    Kind kind = Kind::Cash;
    QString tournamentId; // tournaments only
    QString level;        // tournaments only: the blind level as the file writes it ("IV")
    QString currency;     // "USD", "EUR", ...; "TC" for tournament chips and play money

    QString tableName;
    int tableSize = 0;   // seats of the table (6 for "6-max")
    int firstSeat = 1;   // the number the file gives its first seat (0 in our own export)
    int buttonSeat = 0;  // the file's seat number of the button
    QVector<Seat> seats; // in the file's seat order

    qint64 smallBlind = 0;
    qint64 bigBlind = 0;
    qint64 ante = 0;
    QVector<ForcedBet> forcedBets; // in posting order

    // The file's own player: the one the file deals cards to ("Dealt to X [..]"); empty when the
    // file only watched the table.
    QString hero;
    // Every hole card the file shows: the hero's, and those shown at the showdown.
    QHash<QString, std::array<CardCode, 2>> holeCards;

    RaiseAmounts raiseAmounts = RaiseAmounts::RaiseTo;
    QVector<Action> actions; // every betting move, in playing order, streets ascending

    QVector<CardCode> board; // up to five cards
    int boards = 1;          // 2 when the board was run twice
    bool cashedOut = false;  // a player took an insurance or cash-out offer

    QVector<Returned> returned;
    QStringList showed; // players who showed their cards at the end, in showing order
    QStringList mucked; // players who mucked at the showdown
    QVector<Collected> collected;

    // The file's own summary amounts, for checking; -1 where the file gives none.
    qint64 totalPot = -1;
    qint64 rake = -1;
    QVector<Collected> summaryWon; // what the summary says each winner won

    // A player showed or mucked; rooms may say so more than once (at the showdown and in the
    // summary), and each player stands in a list once.
    void markShowed(const QString &name)
    {
        if (!showed.contains(name))
            showed.append(name);
    }
    void markMucked(const QString &name)
    {
        if (!mucked.contains(name))
            mucked.append(name);
    }

    const Seat *seatOf(const QString &name) const
    {
        for (const Seat &seat : seats) {
            if (seat.name == name)
                return &seat;
        }
        return nullptr;
    }
    // How a reason names a street: "before the flop", "on the turn".
    static QString streetText(int street)
    {
        static const char *const texts[] = {"before the flop", "on the flop", "on the turn", "on the river"};
        return QString::fromLatin1(texts[qBound(0, street, 3)]);
    }
    // How a reason names the hand: "PokerStars hand 35824118297".
    QString label() const { return QStringLiteral("%1 hand %2").arg(room, number); }
};

// A hand a reader could not read, with the one-line reason.
struct HandRefusal
{
    QString hand; // the hand's number, or empty when even that could not be read
    QString reason;
};
