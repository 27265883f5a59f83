/*
 * Fixed positions for what is drawn at each seat, and for the board cards and side pots, are kept
 * here as literal points. Constant rows describe the seats, makeLayout turns them into
 * AccountCoordinates objects, and the Coordinates constructor builds the three layouts once. Later
 * calls to layout() only pick one by seat count.
 */
#include "TableGeometry.h"

AccountCoordinates::AccountCoordinates(QPointF box, QPointF dealer, QPointF firstCard, QPointF secondCard, int betSide,
                                       QPointF bet, QObject *parent)
    : QObject(parent),
      m_box(box),
      m_dealer(dealer),
      m_firstCard(firstCard),
      m_secondCard(secondCard),
      m_betSide(betSide),
      m_bet(bet)
{
}

namespace {

// Rows are filled by position, and this order (bet and side before the cards) differs from the
// AccountCoordinates constructor's, so makeLayout must reorder the values.
struct SeatRow
{
    QPointF box, dealer, bet;
    int side;
    // In each row the first card lies 28 right of and 44 above the box, the second 42 further
    // right: box (646, 314) gives (674, 270) and (716, 270).
    QPointF first, second;
};

// The places shared by several layouts: the right and left ends, and the top and bottom pairs.
const SeatRow Right{{646, 314}, {619, 337}, {635, 293}, AccountCoordinates::EndsAtPoint, {674, 270}, {716, 270}};
const SeatRow Left{{16, 314}, {157, 337}, {165, 293}, AccountCoordinates::StartsAtPoint, {44, 270}, {86, 270}};
const SeatRow TopRight{{442, 125}, {556, 174}, {501, 174}, AccountCoordinates::Centred, {470, 81}, {512, 81}};
const SeatRow TopLeft{{220, 125}, {220, 174}, {299, 174}, AccountCoordinates::Centred, {248, 81}, {290, 81}};
const SeatRow BottomRight{{442, 484}, {415, 460}, {501, 396}, AccountCoordinates::Centred, {470, 440}, {512, 440}};
const SeatRow BottomLeft{{220, 484}, {362, 460}, {299, 396}, AccountCoordinates::Centred, {248, 440}, {290, 440}};

// Each call creates new objects, so layouts sharing a row share no pointers; the parent deletes
// them, not the vector.
QVector<AccountCoordinates *> makeLayout(std::initializer_list<SeatRow> rows, QObject *parent)
{
    QVector<AccountCoordinates *> layout;
    for (const SeatRow &r : rows)
        layout.append(new AccountCoordinates(r.box, r.dealer, r.first, r.second, r.side, r.bet, parent));
    return layout;
}

} // namespace

Coordinates::Coordinates(QObject *parent)
    : QObject(parent),
      m_board{QPointF(256, 283), QPointF(315, 283), QPointF(373, 283), QPointF(430, 283), QPointF(489, 283)},
      m_sidePots{QPointF(260, 241), QPointF(327, 241), QPointF(394, 241), QPointF(461, 241), QPointF(528, 241),
                 QPointF(595, 241), QPointF(540, 222), QPointF(509, 187), QPointF(446, 187)}
{
    m_headsUp = makeLayout({Right, Left}, this);
    // Seats run clockwise from the top right, and a place's index follows this order.
    m_sixSeats = makeLayout({TopRight, Right, BottomRight, BottomLeft, Left, TopLeft}, this);
    m_tenSeats =
        makeLayout({TopRight,
                    {{620, 188}, {593, 188}, {596, 220}, AccountCoordinates::Centred, {648, 144}, {690, 144}},
                    Right,
                    {{620, 442}, {593, 437}, {632, 363}, AccountCoordinates::EndsAtPoint, {648, 398}, {690, 398}},
                    BottomRight,
                    BottomLeft,
                    {{42, 442}, {183, 437}, {168, 363}, AccountCoordinates::StartsAtPoint, {70, 398}, {112, 398}},
                    Left,
                    {{42, 188}, {183, 188}, {204, 220}, AccountCoordinates::Centred, {70, 144}, {112, 144}},
                    TopLeft},
                   this);
}

const QVector<AccountCoordinates *> &Coordinates::layout(int seatCount) const
{
    switch (seatCount) {
    case 2: return m_headsUp;
    case 6: return m_sixSeats;
    case 10: return m_tenSeats;
    // Other counts get a member too, because a reference to a temporary would dangle.
    default: return m_none;
    }
}
