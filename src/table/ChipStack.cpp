/*
 * Draws chips with their amount written below and keeps them aligned to an anchor point on the
 * table. The bounding rectangle follows from the chips and the text, and place() turns its width,
 * the point and the side into a position. A new amount or currency can change the text's width, so
 * both setters place the item again. The pot variant supplies its own chip size and drawing and
 * shares the rest of the layout.
 */
#include "ChipStack.h"

#include "Conversions.h"
#include "ImageCache.h"
#include "TableGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

QFont amountFont()
{
    QFont font(QStringLiteral("Montserrat SemiBold"), 9);
    font.setBold(true);
    return font;
}

// Where the second chip of a pot lies against the first.
constexpr QPointF SecondChipOffset(9, 6);

} // namespace

ChipStack::ChipStack(QPointF point, int side, QGraphicsItem *parent)
    : QGraphicsObject(parent),
      m_chip(ImageCache::instance()->svgRenderer(QStringLiteral(":/images/chips/chip.svg"))),
      m_point(point),
      m_side(side)
{
    place();
}

void ChipStack::setAmount(qint64 amount)
{
    // Animation steps that round to the amount already shown end here, with no repaint and no
    // signal.
    if (amount == m_amount)
        return;
    // Announced while m_amount still has the old value, since the bounding rectangle is measured
    // from the amount's text.
    prepareGeometryChange();
    m_amount = amount;
    place();
    update();
    emit valueanimationChanged();
}

void ChipStack::setCurrency(int currency)
{
    m_currency = currency;
    prepareGeometryChange();
    place();
    update();
}

void ChipStack::setAnchor(QPointF point, int side)
{
    m_point = point;
    m_side = side;
    place();
}

QString ChipStack::amountText() const
{
    return Conversions::moneyText(m_amount, m_currency);
}

void ChipStack::setValueAnimation(double value)
{
    // Fractions from an animation become whole amounts, halves rounding away from zero: 12.4 gives
    // 12 and 12.5 gives 13.
    setAmount(std::llround(value));
}

QSizeF ChipStack::chipSize() const
{
    // If the image did not load, a size of 20 by 20 still leaves room for the layout.
    return m_chip->isValid() ? QSizeF(m_chip->defaultSize()) : QSizeF(20, 20);
}

QSizeF ChipStack::chipsSize() const
{
    return chipSize();
}

void ChipStack::paintChips(QPainter *painter, qreal left) const
{
    m_chip->render(painter, QRectF(QPointF(left, 0), chipSize()));
}

QSizeF PotChipsStack::chipsSize() const
{
    // Covers both chips: a chip of 20 by 20 with the offset of 9 and 6 needs 29 by 26.
    return chipSize() + QSizeF(SecondChipOffset.x(), SecondChipOffset.y());
}

void PotChipsStack::paintChips(QPainter *painter, qreal left) const
{
    chip()->render(painter, QRectF(QPointF(left, 0), chipSize()));
    // Drawn second, so it overlaps the first chip.
    chip()->render(painter, QRectF(QPointF(left, 0) + SecondChipOffset, chipSize()));
}

QSizeF ChipStack::textSize() const
{
    return QFontMetricsF(amountFont()).size(Qt::TextSingleLine, amountText());
}

QRectF ChipStack::boundingRect() const
{
    const QSizeF chips = chipsSize();
    const QSizeF text = textSize();
    return QRectF(0, 0, qMax(chips.width(), text.width()), chips.height() + textGap() + text.height());
}

void ChipStack::place()
{
    const qreal width = boundingRect().width();
    qreal x = m_point.x();
    // With a width of 40 and the point at x = 100, a centred stack starts at 80, one that ends at
    // the point starts at 60, and for other sides it starts at 100.
    if (m_side == AccountCoordinates::Centred)
        x -= width / 2;
    else if (m_side == AccountCoordinates::EndsAtPoint)
        x -= width;
    setPos(x, m_point.y());
}

void ChipStack::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // An amount of 0 hides the stack without touching its position or its visible flag.
    if (m_amount == 0)
        return;
    const QRectF bounds = boundingRect();
    const QSizeF chips = chipsSize();
    painter->setRenderHint(QPainter::Antialiasing);
    // Centres the chips over a wider text: chips 20 wide in bounds of 40 start at 10.
    paintChips(painter, (bounds.width() - chips.width()) / 2);
    painter->setFont(amountFont());
    painter->setPen(Qt::white);
    painter->drawText(QRectF(0, chips.height() + textGap(), bounds.width(),
                             bounds.height() - chips.height() - textGap()),
                      Qt::AlignHCenter | Qt::AlignTop, amountText());
}
