#pragma once

#include "CardCode.h"
#include "Move.h"
#include "Spot.h"

#include <QString>
#include <QVector>

#include <array>
#include <memory>

class PokerHandNL;
class PokerPlayer;
class PokerRound;

namespace KVT::Papi {
class PokerSituation2;
}

// The hand an evaluation request describes, rebuilt with the rules engine: the seats by their
// slots, the blinds and antes, the deck as the request deals it (each player's two cards from
// the first seat after the button, then the board), and the recorded moves played one by one.
// The strategy reads the positions from here and never works the betting rules out itself.
class HandReplay
{
public:
    // The most moves a hand holds. One at a training table holds a few dozen at most: every seat
    // acts once a street and once more after each raise, and the strategy's raises of a third of
    // the pot or more put any stack a table plays all in within a handful. Two hundred leaves
    // room for four streets of ten seats acting five times each, and following that many moves
    // through the policy takes about a second; a longer history is refused before any of it.
    static constexpr int MaxMoves = 200;

    explicit HandReplay(const KVT::Papi::PokerSituation2 &situation, const QString &handId);
    ~HandReplay();

    // False (with a reason) when the request does not describe a hand that can be played.
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Plays the request's recorded moves; calls `before` with the spot ahead of each one.
    // False when a move does not fit the hand.
    template <typename Before>
    bool replayRecorded(Before before);

    int seatCount() const { return m_players.size(); }
    // The seat to act (dealing order, first seat after the button first), or -1 when the hand
    // needs no more decisions.
    int actorSeat() const;
    int slotOf(int seat) const { return m_slots.at(seat); }
    int seatOfSlot(int slot) const { return m_slots.indexOf(slot); }
    // A seat's two cards: as the request gives them, or as dealt from the rest of the deck
    // when the request does not know them.
    std::array<strategy::Card, 2> holeCards(int seat) const;
    bool holeCardsKnown(int seat) const { return m_known.value(seat); }

    strategy::Spot spot() const;
    // A move with a raise as its street total, in big blinds, fitted to what the player may do
    // as the client fits the moves it plays (a fold stands: a check is a call of nothing);
    // false if the hand did not take it.
    bool play(int move, double amount);

    // A digest of everything public so far: the hand number, seats, stacks, blinds, antes,
    // every move and the dealt board. Hidden cards never enter it.
    quint64 publicKey(qint64 handId) const;

    double toBigBlinds(qint64 amount) const;
    qint64 fromBigBlinds(double bigBlinds) const;
    double bigBlindUnits() const { return m_bigBlindUnits; }

private:
    struct Recorded
    {
        int move;
        double units;
    };
    // The seats in dealing order with their stacks, the blinds and antes, and the deck, in the
    // rules engine.
    void startHand(const KVT::Papi::PokerSituation2 &situation, const QString &handId, const QVector<CardCode> &deck);
    // False at the first recorded move whose amount is not valid.
    bool recordMoves(const KVT::Papi::PokerSituation2 &situation);
    bool playRecorded(const Recorded &recorded);
    bool runUntilDecision();
    // Adds what became public since the last call (the moves, then the board cards) to the
    // digest of the public history: a key is asked for after every move, and hashing the whole
    // history each time made a long hand cost the square of its length.
    void followPublicHistory();

    std::unique_ptr<PokerHandNL> m_hand;
    QVector<PokerPlayer *> m_players; // dealing order
    QVector<int> m_slots;
    QVector<bool> m_known;
    QVector<std::array<strategy::Card, 2>> m_cards;
    QVector<Recorded> m_recorded;
    QByteArray m_publicDigest;
    int m_digestStreet = 0;  // the street the digest has got to,
    int m_digestActions = 0; // the betting actions of that street in it
    int m_digestBoard = 0;   // and the board cards in it
    double m_bigBlindUnits = 1;
    QString m_error;
};

template <typename Before>
bool HandReplay::replayRecorded(Before before)
{
    for (const Recorded &recorded : m_recorded) {
        if (recorded.move < 0) // an uncalled bet given back: the engine gives it back itself
            continue;
        if (actorSeat() < 0)
            return false;
        before(spot(), recorded.move, recorded.units / m_bigBlindUnits);
        if (!playRecorded(recorded))
            return false;
    }
    return true;
}
