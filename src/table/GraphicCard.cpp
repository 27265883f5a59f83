/*
 * Shows a playing card by choosing one element of a shared card-set picture. The card, the face-up
 * flag and the two display options together decide the element, so changes to them lead to
 * needRepaintCard(), which works it out afresh. The card is held by plain pointer and is not
 * owned, so it must outlive its use here.
 */
#include "GraphicCard.h"

#include "Card.h"
#include "ImageCache.h"
#include "SingletonOptions.h"

#include <QGraphicsSceneMouseEvent>

GraphicCard::GraphicCard(QGraphicsItem *parent)
    : GraphicCard(QStringLiteral(":/images/cards/board/Cardset_big.svg"), parent)
{
}

GraphicCard::GraphicCard(const QString &cardSet, QGraphicsItem *parent)
    : QGraphicsSvgItem(parent)
{
    setSharedRenderer(ImageCache::instance()->svgRenderer(cardSet));
    SingletonOptions *options = SingletonOptions::instance();
    connect(options, &SingletonOptions::useDarkModeChanged, this, &GraphicCard::needRepaintCard);
    connect(options, &SingletonOptions::fourColorDeckChanged, this, &GraphicCard::needRepaintCard);
    needRepaintCard();
}

// An empty text returns before the suit is read, and needRepaintCard() then falls back to the
// card's back. With four colours, the ace of diamonds changes from "Ad" to "Ad4".
QString GraphicCard::faceId(const Card *card, bool fourColor)
{
    const QString text = lowerTextOf(card);
    if (text.isEmpty())
        return text;
    const bool otherColour = fourColor && (card->suitIndex() == Card::Diamonds || card->suitIndex() == Card::Clubs);
    return otherColour ? text + QLatin1Char('4') : text;
}

QString GraphicCard::backId(bool dark)
{
    return dark ? QStringLiteral("Back_dark") : QStringLiteral("Back_light");
}

void GraphicCard::setCard(const Card *card)
{
    m_card = card;
    needRepaintCard();
}

void GraphicCard::showCard()
{
    m_faceUp = true;
    needRepaintCard();
}

void GraphicCard::hideCard()
{
    m_faceUp = false;
    needRepaintCard();
}

void GraphicCard::needRepaintCard()
{
    const SingletonOptions *options = SingletonOptions::instance();
    const QString face = m_faceUp ? faceId(m_card, options->isFourColorDeck()) : QString();
    setElementId(face.isEmpty() ? backId(options->isDarkMode()) : face);
}

// Accepting the press keeps it from passing to items underneath.
void GraphicCard::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    emit clicked();
}

GraphicHoleCard::GraphicHoleCard(QGraphicsItem *parent)
    : GraphicCard(QStringLiteral(":/images/cards/accountBox/Cardset_player.svg"), parent)
{
}
