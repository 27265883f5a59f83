#pragma once

#include <QGraphicsSvgItem>

class Card;

// A card on the table, drawn from one element of a card-set picture: its face ("Ah", "Td";
// four-colour diamonds and clubs "Ad4", "Kc4") or the back of the current table colour.
class GraphicCard : public QGraphicsSvgItem
{
    Q_OBJECT

public:
    explicit GraphicCard(QGraphicsItem *parent = nullptr);

    void setCard(const Card *card);
    const Card *card() const { return m_card; }
    bool isFaceUp() const { return m_faceUp; }
    // The element that shows the card face up; empty for no card or an unknown one.
    static QString faceId(const Card *card, bool fourColor);
    static QString backId(bool dark);

signals:
    void clicked();

public slots:
    // Face up (an unknown card keeps showing its back).
    void showCard();
    // Face down.
    void hideCard();
    // Draws again with the current deck colours and table colour.
    void needRepaintCard();

protected:
    GraphicCard(const QString &cardSet, QGraphicsItem *parent);
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    const Card *m_card = nullptr;
    bool m_faceUp = false;
};

// A hole card in front of a player's box, from the smaller card set.
class GraphicHoleCard : public GraphicCard
{
    Q_OBJECT

public:
    explicit GraphicHoleCard(QGraphicsItem *parent = nullptr);
};
