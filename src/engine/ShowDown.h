#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>

class Card;
class PokerHand;
class PokerPlayer;
class QTextStream;

// One player's best five cards at the showdown and his place among the players who showed.
class PlayerRank
{
    Q_DECLARE_TR_FUNCTIONS(PlayerRank)

public:
    enum Category {
        HighCard = 0,
        OnePair = 1,
        TwoPairs = 2,
        ThreeOfAKind = 3,
        Straight = 4,
        Flush = 5,
        FullHouse = 6,
        FourOfAKind = 7,
        StraightFlush = 8
    };

    // Ranks the player's cards: the board and his hole cards.
    PlayerRank(PokerPlayer *player, const QList<Card *> &board, const QList<Card *> &hole);

    PokerPlayer *player() const { return m_player; }
    // The cards that make the hand, most significant first (fewer than five when fewer were given).
    const QList<Card *> &bestCards() const { return m_bestCards; }
    int category() const { return m_category; }
    int place() const { return m_place; }
    void setPlace(int place) { m_place = place; }
    // "two pairs, aces and kings", "straight, ace to five", ...
    QString describe() const;

private:
    PokerPlayer *m_player;
    QList<Card *> m_bestCards;
    int m_category = HighCard;
    int m_place = 0;
};

// Everyone still in the hand after the last street shows; the showdown ranks them and gives
// places (1 = best; equal hands share a place, and places are dense: 1, 1, 2).
class ShowDown : public QObject
{
    Q_OBJECT

public:
    // Takes the board from the hand.
    explicit ShowDown(PokerHand *hand);
    ~ShowDown() override;

    void addPlayer(PokerPlayer *player);
    void assignPlaces();

    // In showing order.
    const QList<PlayerRank *> &ranks() const { return m_ranks; }
    // Strongest first; equal ranks keep their showing order.
    QList<PlayerRank *> ranksByPlace() const;
    const QList<Card *> &board() const { return m_board; }
    PokerHand *hand() const { return m_hand; }

    // 1 when a is stronger, -1 when weaker, 0 when equal.
    static int compareRanks(const PlayerRank *a, const PlayerRank *b);

    // "Showdown:" lines of a text hand history, in showing order.
    void writeShowdownText(QTextStream &out) const;

private:
    PokerHand *m_hand;
    QList<PlayerRank *> m_ranks;
    QList<Card *> m_board;
};
