#pragma once

#include <QColor>
#include <QGraphicsObject>

#include <array>

class AccountCoordinates;
class ChipStack;
class GraphicHoleCard;
class PotChipsStack;
class QGraphicsScene;

// One seat of the table: the player's name and stack, whether he is to act, the move he just
// made, or that he is out of the hand; at the end of a hand the name of the hand he showed, on
// a tag next to the box, and whether he won chips. It owns the seat's bet chips, winnings and hole cards,
// which lie on the table around it (scene items of their own, placed by the seat's layout).
class AccountBox : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(double statusanimation READ statusAnimation WRITE setStatusAnimation)

public:
    enum State { Waiting = 0, ToAct = 1, ShowingMove = 2, Out = 3 };
    static constexpr int Width = 138;
    static constexpr int Height = 46;

    // The box and its parts are added to the scene.
    AccountBox(QGraphicsScene *scene, const AccountCoordinates *place);

    void setPlace(const AccountCoordinates *place);
    const AccountCoordinates *place() const { return m_place; }

    void setPlayer(const QString &name, qint64 stack, int currency);
    // An empty seat: no name, no stack, no chips, no cards.
    void clear();
    bool isEmptySeat() const { return m_name.isEmpty(); }
    QString name() const { return m_name; }
    void setStack(qint64 stack);
    qint64 stack() const { return m_stack; }
    QString stackText() const;
    // The move text and its colour, shown in state 2.
    void setMove(const QString &text, const QColor &colour);
    QString moveText() const { return m_moveText; }
    // The shown hand's name ("Two pairs, kings and sevens"); empty for none.
    void setHandName(const QString &name);
    QString handName() const { return m_handName; }
    // A seat that won chips in this hand stands out until the next hand.
    void setWinner(bool winner);
    bool isWinner() const { return m_winner; }

    int state() const { return m_state; }
    void setState(int state);
    // Values within 0.0001 of 0, 1, 2 or 3 select the state; others are ignored.
    double statusAnimation() const { return m_state; }
    void setStatusAnimation(double value);

    ChipStack *betChips() const { return m_bet; }
    PotChipsStack *winnings() const { return m_winnings; }
    GraphicHoleCard *holeCard(int index) const { return m_cards.at(std::size_t(index)); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    // The text rectangle left free by subclasses that add controls to the box.
    virtual QRectF textArea() const;

private:
    // Where the hand's name is drawn, as wide as the name needs.
    QRectF handNameRect() const;
    void paintHandName(QPainter *painter, bool dark) const;

    const AccountCoordinates *m_place;
    QString m_name;
    qint64 m_stack = 0;
    int m_currency = 1;
    QString m_moveText;
    QColor m_moveColour = Qt::white;
    QString m_handName;
    bool m_winner = false;
    int m_state = Waiting;
    ChipStack *m_bet;
    PotChipsStack *m_winnings;
    std::array<GraphicHoleCard *, 2> m_cards;
};
