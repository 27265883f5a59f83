/*
 * Paints a hand's hole cards side by side into one picture. showCardsOf takes the card texts from
 * the hand and draw works from those texts alone, so a change of the four-colour option repaints
 * the label without needing the hand again.
 */
#include "CardsLabel.h"

#include "GuiUtils.h"
#include "PokerHand.h"
#include "PokerRound.h"
#include "SingletonOptions.h"

#include <QPainter>

#include <utility>

namespace {

constexpr int CardWidth = 20;
constexpr int CardHeight = 30;
constexpr int Gap = 2;

} // namespace

CardsLabel::CardsLabel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("CardsLabel"));
    // Room for exactly two cards: 2 * 20 + 2 = 42 pixels wide. A third card would start at x = 44,
    // outside the picture.
    setFixedSize(2 * CardWidth + Gap, CardHeight);
    connect(SingletonOptions::instance(), &SingletonOptions::fourColorDeckChanged, this, &CardsLabel::draw);
}

void CardsLabel::showCardsOf(const PokerHand *hand)
{
    m_cards.clear();
    const PokerRound *street = hand ? hand->latestStreet() : nullptr;
    const PokerPlayer *actor = street ? street->nextToAct() : nullptr;
    if (actor) {
        for (const Card *card : hand->holeCards(actor))
            m_cards += card->lowerText();
    }
    draw();
}

void CardsLabel::draw()
{
    // Without this the picture of the previous hand would stay on the label.
    if (m_cards.isEmpty()) {
        clear();
        return;
    }
    QPixmap picture(size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const bool fourColors = SingletonOptions::instance()->isFourColorDeck();
    int x = 0;
    for (const QString &card : std::as_const(m_cards)) {
        painter.drawPixmap(x, 0, CardWidth, CardHeight, GuiUtils::smallCardPixmap(card, fourColors));
        x += CardWidth + Gap;
    }
    painter.end();
    setPixmap(picture);
}
