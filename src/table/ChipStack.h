#pragma once

#include <QGraphicsObject>

class QSvgRenderer;

// A pile of chips with its amount written below, anchored to a point of the table: centred on
// it, ending at it or starting at it (the seat's bet side). Animating `valueanimation` counts
// the amount up or down.
class ChipStack : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(double valueanimation READ valueAnimation WRITE setValueAnimation NOTIFY valueanimationChanged)

public:
    ChipStack(QPointF point, int side, QGraphicsItem *parent = nullptr);

    qint64 amount() const { return m_amount; }
    // Shows the amount (nothing for 0) and places the stack by its side.
    void setAmount(qint64 amount);
    void setCurrency(int currency);
    void setAnchor(QPointF point, int side);
    QPointF anchor() const { return m_point; }
    int side() const { return m_side; }
    // The amount as the stack writes it.
    QString amountText() const;

    double valueAnimation() const { return double(m_amount); }
    void setValueAnimation(double value);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void valueanimationChanged();

protected:
    // The chips' part of the picture: its size, and where each chip is drawn.
    virtual QSizeF chipsSize() const;
    virtual void paintChips(QPainter *painter, qreal left) const;
    QSizeF chipSize() const;
    QSvgRenderer *chip() const { return m_chip; }

    // The spacing between the chips and the text.
    virtual qreal textGap() const { return 2; }

private:
    QSizeF textSize() const;
    void place();

    QSvgRenderer *m_chip;
    QPointF m_point;
    int m_side;
    int m_currency = 1;
    qint64 m_amount = 0;
};

// The chips of a pot or of a player's winnings: two chips, the second a little lower right.
class PotChipsStack : public ChipStack
{
    Q_OBJECT

public:
    using ChipStack::ChipStack;

protected:
    QSizeF chipsSize() const override;
    void paintChips(QPainter *painter, qreal left) const override;
    qreal textGap() const override { return 1; }
};
