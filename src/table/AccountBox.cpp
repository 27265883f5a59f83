/*
 * Draws one seat from the values its setters store, and keeps the seat's chips and cards in
 * position around it. Most setters just store a value and ask for a repaint, and paint() picks
 * colours and contents from the state. The winner mark, the hand's name and the place also shape
 * boundingRect(), so changing them has to be announced to the scene first. The chips and cards are
 * QObject children for ownership but not graphics children, so they do not follow the box when it
 * moves or fades.
 */
#include "AccountBox.h"

#include "ChipStack.h"
#include "Conversions.h"
#include "GraphicCard.h"
#include "SingletonOptions.h"
#include "TableGeometry.h"
#include "TableLayers.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

namespace {

// The ring around a winner's box, outside the box.
constexpr qreal WinnerRing = 3;
const QColor WinnerColour(255, 194, 0);
constexpr qreal HandNameGap = 3;
constexpr qreal HandNameHeight = 18;
constexpr qreal HandNameMaxWidth = 200;

QFont handNameFont()
{
    QFont font(QStringLiteral("Montserrat SemiBold"), 8);
    font.setBold(true);
    return font;
}

} // namespace

AccountBox::AccountBox(QGraphicsScene *scene, const AccountCoordinates *place)
    : m_place(place),
      m_bet(new ChipStack(place->bet(), place->betSide())),
      m_winnings(new PotChipsStack(place->bet(), place->betSide())),
      m_cards{new GraphicHoleCard, new GraphicHoleCard}
{
    setZValue(TableLayers::Boxes);
    scene->addItem(this);
    for (QGraphicsObject *part : {static_cast<QGraphicsObject *>(m_bet), static_cast<QGraphicsObject *>(m_winnings)}) {
        part->setParent(this); // owned by the box, but placed in scene units
        part->setZValue(TableLayers::Chips);
        scene->addItem(part);
    }
    for (GraphicHoleCard *card : m_cards) {
        card->setParent(this);
        card->setZValue(TableLayers::HoleCards);
        card->setVisible(false);
        scene->addItem(card);
    }
    // Colours are chosen in paint(), so a repaint is enough to switch modes. Passing this as
    // context ends the connection when the box is destroyed.
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this, [this] { update(); });
    setPlace(place);
}

void AccountBox::setPlace(const AccountCoordinates *place)
{
    prepareGeometryChange(); // the hand's name is placed by the seat
    m_place = place;
    setPos(place->box());
    // Moving the box does not carry these items along, so each one has to be given its new
    // position here.
    m_bet->setAnchor(place->bet(), place->betSide());
    m_winnings->setAnchor(place->bet(), place->betSide());
    for (int i = 0; i < 2; ++i)
        m_cards.at(std::size_t(i))->setPos(place->holeCard(i));
}

void AccountBox::setPlayer(const QString &name, qint64 stack, int currency)
{
    m_name = name;
    m_currency = currency;
    m_bet->setCurrency(currency);
    m_winnings->setCurrency(currency);
    // Called last because it also repaints the box, which then shows the new name and currency
    // too.
    setStack(stack);
}

void AccountBox::clear()
{
    m_name.clear();
    m_stack = 0;
    m_moveText.clear();
    m_state = Waiting;
    // These two go through their setters, not the members, because both can shrink the bounding
    // rectangle.
    setHandName(QString());
    setWinner(false);
    m_bet->setAmount(0);
    m_winnings->setAmount(0);
    for (GraphicHoleCard *card : m_cards) {
        card->setCard(nullptr);
        card->setVisible(false);
    }
    update();
}

void AccountBox::setStack(qint64 stack)
{
    m_stack = stack;
    update();
}

QString AccountBox::stackText() const
{
    return Conversions::moneyText(m_stack, m_currency);
}

void AccountBox::setMove(const QString &text, const QColor &colour)
{
    m_moveText = text;
    m_moveColour = colour;
    update();
}

void AccountBox::setHandName(const QString &name)
{
    if (name == m_handName)
        return;
    // Has to come before the member changes: the scene still needs the old bounding rectangle to
    // clear the area a longer name covered.
    prepareGeometryChange();
    m_handName = name;
    update();
}

void AccountBox::setWinner(bool winner)
{
    if (winner == m_winner)
        return;
    prepareGeometryChange();
    m_winner = winner;
    update();
}

void AccountBox::setState(int state)
{
    // Values outside the enum leave the current state as it is; setStatusAnimation() relies on
    // this for whole numbers such as 4 or -1.
    if (state < Waiting || state > Out)
        return;
    m_state = state;
    setOpacity(state == Out ? 0.4 : 1.0);
    update();
}

void AccountBox::setStatusAnimation(double value)
{
    // An animation passes through values between states, and those must not switch anything:
    // 1.00005 selects state 1, while 1.4 lies 0.4 from the nearest whole number and is ignored.
    const long nearest = std::lround(value);
    if (std::abs(value - double(nearest)) < 0.0001)
        setState(int(nearest));
}

QRectF AccountBox::boundingRect() const
{
    QRectF area(0, 0, Width, Height);
    // Has to cover what paint() draws outside the box, or traces of the ring would stay behind;
    // 138 by 46 grows to 144 by 52.
    if (m_winner)
        area.adjust(-WinnerRing, -WinnerRing, WinnerRing, WinnerRing);
    if (!m_handName.isEmpty())
        area = area.united(handNameRect());
    return area;
}

QRectF AccountBox::textArea() const
{
    return QRectF(0, 0, Width, Height);
}

QRectF AccountBox::handNameRect() const
{
    const qreal textWidth = QFontMetricsF(handNameFont()).horizontalAdvance(m_handName);
    // The tag is at least as wide as the box and at most 200: a text 100 wide gives 138, one of
    // 150 gives 166, and one of 190 would need 206 and gets 200.
    const qreal width = qBound(qreal(Width), textWidth + 16, HandNameMaxWidth);
    // Under the box, unless the seat's bet, winnings and dealer button lie there (the seats at
    // the top of the table): then above its cards.
    const bool above = m_place->bet().y() > m_place->box().y() + Height / 2;
    // The layout's points are in scene units; subtracting the box's y turns the upper card edge
    // into the box's own coordinates, where it is negative for cards above the box.
    const qreal cardsTop = qMin(m_place->holeCard(0).y(), m_place->holeCard(1).y()) - m_place->box().y();
    const qreal top = above ? cardsTop - HandNameGap - HandNameHeight : Height + HandNameGap;
    // A tag wider than the box sticks out equally on both sides: at 200 wide it starts at -31.
    return QRectF((Width - width) / 2, top, width, HandNameHeight);
}

void AccountBox::paintHandName(QPainter *painter, bool dark) const
{
    // The winner's tag takes the ring's colour; the others are dark, outlined on the dark page
    // as a waiting box is.
    const QRectF tag = handNameRect();
    painter->setPen(m_winner || !dark ? QPen(Qt::NoPen) : QPen(QColor(132, 132, 132), 1));
    painter->setBrush(m_winner ? WinnerColour : dark ? QColor(39, 40, 42) : QColor(52, 55, 60));
    // Half a pixel of inset keeps the one-pixel outline within the tag, and so within
    // boundingRect().
    painter->drawRoundedRect(tag.adjusted(0.5, 0.5, -0.5, -0.5), HandNameHeight / 2, HandNameHeight / 2);
    painter->setFont(handNameFont());
    painter->setPen(m_winner ? QColor(52, 55, 60) : QColor(Qt::white));
    // The tag allows 16 beyond the text and 12 are held back here, so a name is shortened about
    // when the 200 limit cuts its tag.
    painter->drawText(tag, Qt::AlignCenter,
                      painter->fontMetrics().elidedText(m_handName, Qt::ElideRight, int(tag.width()) - 12));
}

void AccountBox::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // An empty seat draws nothing at all, whatever state, ring or hand name is set.
    if (m_name.isEmpty())
        return;
    const bool dark = SingletonOptions::instance()->isDarkMode();
    painter->setRenderHint(QPainter::Antialiasing);

    QPen pen(Qt::NoPen);
    QColor fill;
    switch (m_state) {
    case Waiting:
        pen = QPen(dark ? QColor(132, 132, 132) : QColor(156, 156, 156), 1);
        fill = dark ? QColor(52, 55, 60) : QColor(Qt::white);
        break;
    case ToAct:
    case ShowingMove:
        pen = QPen(dark ? QColor(Qt::white) : QColor(52, 55, 60), 2);
        fill = dark ? QColor(39, 40, 42) : QColor(52, 55, 60);
        break;
    default: // out of the hand: the box of a waiting seat, faded with the seat
        fill = dark ? QColor(52, 55, 60) : QColor(Qt::white);
        break;
    }
    painter->setPen(pen);
    painter->setBrush(fill);
    const QRectF box(0, 0, Width, Height);
    // A pen is centred on its line, so moving the line in by half the pen's width keeps the
    // outline inside the box: 1 for the two-pixel pen, 0.5 for the one-pixel pen.
    const qreal inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    painter->drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), 2, 2);
    if (m_winner) {
        painter->setPen(QPen(WinnerColour, WinnerRing));
        painter->setBrush(Qt::NoBrush);
        // The three-pixel pen runs 1.5 outside the box, so the ring covers 0 to 3 from the edge,
        // just what boundingRect() adds.
        const qreal ring = WinnerRing / 2;
        painter->drawRoundedRect(box.adjusted(-ring, -ring, ring, ring), 3, 3);
    }
    if (!m_handName.isEmpty())
        paintHandName(painter, dark);

    // Light text on the dark fills, dark text on the white box of a waiting seat in light mode.
    // A seat out of the hand keeps its name and stack readable: they are not faded with the box,
    // only drawn in a softer ink.
    QColor text = (m_state == Waiting && !dark) ? QColor(52, 55, 60) : QColor(Qt::white);
    if (m_state == Out) {
        text = dark ? QColor(225, 228, 232) : QColor(69, 73, 79);
        // The painter's opacity already includes this item's: 0.4 / 0.4 gives 1, and with a
        // further fade of one half from outside, 0.2 / 0.4 leaves 0.5. The divisor is the 0.4 that
        // setState() sets for Out.
        painter->setOpacity(painter->opacity() / opacity()); // undo this box's own fade only
    }
    const QRectF area = textArea();
    // The move takes the place of both name and stack, so drawing ends here.
    if (m_state == ShowingMove) {
        QFont font(QStringLiteral("Montserrat"), 10);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(m_moveColour);
        painter->drawText(area, Qt::AlignCenter, m_moveText);
        return;
    }
    QFont nameFont(QStringLiteral("Montserrat SemiBold"), 9);
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(text);
    // Name and stack meet at mid-height: in the full box the name sits at the bottom of 3 to 23,
    // the stack at the top of 23 to 43.
    const QRectF upper(area.left() + 6, area.top() + 3, area.width() - 12, area.height() / 2 - 3);
    painter->drawText(upper, Qt::AlignHCenter | Qt::AlignBottom,
                      painter->fontMetrics().elidedText(m_name, Qt::ElideRight, int(upper.width())));
    QFont stackFont(QStringLiteral("Montserrat"), 10);
    stackFont.setBold(true);
    painter->setFont(stackFont);
    painter->drawText(QRectF(area.left(), area.top() + area.height() / 2, area.width(), area.height() / 2 - 3),
                      Qt::AlignHCenter | Qt::AlignTop, stackText());
    if (m_state == ToAct) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(80, 231, 7));
        // Placed from the box's right edge, not from textArea(): the dot spans 118 to 126 of the
        // 138 pixels.
        painter->drawEllipse(QRectF(Width - 12 - 8, 4, 8, 8));
    }
}
