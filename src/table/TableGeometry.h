#pragma once

#include <QObject>
#include <QPointF>
#include <QVector>

#include <array>

// Where one seat of a table layout draws its parts, in scene units.
class AccountCoordinates : public QObject
{
    Q_OBJECT

public:
    // How a seat's chips sit against its bet point.
    enum BetSide { Centred = 0, EndsAtPoint = 1, StartsAtPoint = 2 };

    AccountCoordinates(QPointF box, QPointF dealer, QPointF firstCard, QPointF secondCard, int betSide, QPointF bet,
                       QObject *parent = nullptr);

    QPointF box() const { return m_box; }
    QPointF dealer() const { return m_dealer; }
    QPointF holeCard(int index) const { return index == 0 ? m_firstCard : m_secondCard; }
    int betSide() const { return m_betSide; }
    QPointF bet() const { return m_bet; }

private:
    QPointF m_box;
    QPointF m_dealer;
    QPointF m_firstCard;
    QPointF m_secondCard;
    int m_betSide;
    QPointF m_bet;
};

// Every fixed position of the table scene (800 x 679 units): the board, the pots and the seat
// layouts for tables of 2, 6 and 10 seats.
class Coordinates : public QObject
{
    Q_OBJECT

public:
    static constexpr int BoardCards = 5;
    static constexpr int SidePots = 9;
    static constexpr qreal PotLabelY = 161;

    explicit Coordinates(QObject *parent = nullptr);

    QPointF boardCard(int index) const { return m_board.at(std::size_t(index)); }
    QPointF mainPot() const { return QPointF(368, 366); }
    QPointF sidePot(int index) const { return m_sidePots.at(std::size_t(index)); }
    // The seats of a table of `seatCount`, in seat order; empty when no layout has that size.
    const QVector<AccountCoordinates *> &layout(int seatCount) const;

private:
    std::array<QPointF, BoardCards> m_board;
    std::array<QPointF, SidePots> m_sidePots;
    QVector<AccountCoordinates *> m_headsUp;
    QVector<AccountCoordinates *> m_sixSeats;
    QVector<AccountCoordinates *> m_tenSeats;
    QVector<AccountCoordinates *> m_none;
};
