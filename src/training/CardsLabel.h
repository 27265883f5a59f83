#pragma once

#include <QLabel>
#include <QStringList>

class PokerHand;

// The hole cards of the player to act, as small card pictures in the deck's colours.
class CardsLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CardsLabel(QWidget *parent = nullptr);

    // Empty when nobody is to act.
    void showCardsOf(const PokerHand *hand);
    // The cards shown ("As", "Kd").
    QStringList cards() const { return m_cards; }

private:
    void draw();

    QStringList m_cards;
};
