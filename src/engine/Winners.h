#pragma once

#include <QObject>
#include <QVector>

class PokerHand;
class PokerPlayer;
class PokerRound;
class QTextStream;

// A main or side pot: who may win it and each one's share. The pot's amount is the sum of
// the shares, so it keeps every chip put into it.
class Pot
{
public:
    struct Share
    {
        PokerPlayer *player;
        qint64 amount;
    };

    const QVector<PokerPlayer *> &eligible() const { return m_eligible; }
    const QVector<Share> &shares() const { return m_shares; }
    bool isEligible(const PokerPlayer *player) const { return m_eligible.contains(const_cast<PokerPlayer *>(player)); }
    qint64 shareOf(const PokerPlayer *player) const;
    qint64 potAmount() const;

    // Shares amount equally among the players; the chips that do not divide go one each to the
    // first players of the list (card rooms give them from the first seat after the button).
    void shareAmong(const QVector<PokerPlayer *> &players, qint64 amount);
    // Adds to a player's share, making him eligible first if he is not.
    void addShare(PokerPlayer *player, qint64 amount);

private:
    QVector<PokerPlayer *> m_eligible;
    QVector<Share> m_shares;
};

// The pots of a finished hand and who wins them.
class Winners : public QObject
{
    Q_OBJECT

public:
    explicit Winners(PokerHand *hand);

    // Splits every player's contribution into the main pot and side pots; with a street, that
    // street's contributions are left out.
    void buildPots(const PokerRound *leaveOut = nullptr);
    // Narrows every pot to its best-placed eligible players and pays them equal shares, the odd
    // chips to the first of them after the button.
    void awardPots();
    qint64 winningsOf(const PokerPlayer *player) const;
    bool isWinner(const PokerPlayer *player) const;
    // A payout read from a stored hand: added to the player's share of the main pot.
    void addPayout(PokerPlayer *player, qint64 amount) { m_mainPot.addShare(player, amount); }

    // "Winner:" lines of a text hand history, in seat order.
    void writeWinnerLines(QTextStream &out) const;

    PokerHand *hand() const { return m_hand; }
    const Pot &mainPot() const { return m_mainPot; }
    // From the lowest to the highest contribution level.
    const QVector<Pot> &sidePots() const { return m_sidePots; }

private:
    PokerHand *m_hand;
    Pot m_mainPot;
    QVector<Pot> m_sidePots;
};
