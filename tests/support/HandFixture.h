#pragma once

#include "Move.h"
#include "MoveSource.h"
#include "PokerHand.h"

#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

// Amounts in whole currency units, for readable tables of cases.
constexpr qint64 units(double value)
{
    return qRound64(value * 1000);
}

// A no-limit hand at a table of players named A, B, C, ... whose stakes are given (0 leaves the
// seat empty). The hand is set up at once; its first next() posts the forced bets.
class HandFixture
{
public:
    struct Table
    {
        QVector<qint64> stakes;
        int buttonSeat = 0;
        qint64 smallBlind = units(0.5);
        qint64 bigBlind = units(1);
        qint64 ante = 0;
        int userSeat = -1; // the seat whose player type is the user's
    };

    explicit HandFixture(const Table &table);
    ~HandFixture();

    PokerHandNL *hand() const { return m_hand; }
    PokerPlayer *player(int seat) const { return m_players.at(seat); }
    PokerPlayer *player(const QString &name) const;

    // Puts the given cards ("AS", "TD", ...) at the top of the draw pile, in this order.
    void arrangeDeck(const QStringList &cards);

    // Plays these moves (in addition to any not played yet) and steps the hand until it waits
    // for a move the script does not have, or is over. False when it gets stuck before that.
    bool play(const QVector<Move> &moves);
    // next() until the hand has its winners; false when it stops making progress first.
    bool playToEnd(int maxSteps = 2000);
    // next() until the predicate holds; false when it never does within maxSteps.
    bool stepUntil(const std::function<bool()> &predicate, int maxSteps = 2000);

private:
    PokerHandNL *m_hand;
    QVector<PokerPlayer *> m_players;
    class ScriptedMover *m_mover = nullptr;
};

// Answers every move request of a hand with the next move of a script, as the bet controls and
// the server would. Raises are given as raise-to totals, calls as the chips they add.
class ScriptedMover : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedMover(PokerHand *hand);
    // Adds moves; a request that found the script empty is answered now.
    void feed(const QVector<Move> &moves);
    int remaining() const { return m_script.size(); }
    bool isWaiting() const { return m_waiting != None; }

private:
    enum Request { None, Computer, User };
    void answer(Request request);

    PokerHand *m_hand;
    QVector<Move> m_script;
    Request m_waiting = None;
};

// A small, fast generator for test and benchmark players (seeding a Mersenne twister per hand
// would cost more than the hand itself).
class SplitMix
{
public:
    explicit SplitMix(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound).
    quint64 bounded(quint64 bound) { return bound ? next() % bound : 0; }

private:
    quint64 m_state;
};

// A random legal move for the player to act: fold, check or call, or a raise to a random
// amount between the minimum and the all-in level (all-in itself often).
Move randomLegalMove(const PokerHand *hand, SplitMix &random);

// Answers a hand's move requests, as the table and the server do, with random legal moves.
class RandomMover : public QObject
{
    Q_OBJECT
public:
    RandomMover(PokerHand *hand, quint64 seed);

private:
    void answer(bool computer);

    PokerHand *m_hand;
    SplitMix m_random;
};

// A move source that picks random legal moves itself, as a simulation's source does: no
// signals between the street and the player.
class RandomMoveSource : public MoveSource
{
    Q_OBJECT
public:
    RandomMoveSource(PokerHand *hand, quint64 seed);
    void nextComputerMove() override;
    void requestUserMove(PokerHand *hand) override;

private:
    SplitMix m_random;
};

// "AS KD ..." for a list of cards.
QString cardTexts(const QList<Card *> &cards);

// Shorthands for scripts.
inline Move fold()
{
    return Move{MoveCode::Fold, 0};
}
inline Move check()
{
    return Move{MoveCode::Call, 0};
}
inline Move call(double amount)
{
    return Move{MoveCode::Call, units(amount)};
}
inline Move raiseTo(double amount)
{
    return Move{MoveCode::Raise, units(amount)};
}
