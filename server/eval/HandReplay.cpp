#include "HandReplay.h"

#include "MoveSource.h"
#include "PokerHand.h"
#include "PokerPlayer.h"
#include "PokerRound.h"
#include "Winners.h"
#include "WireCard.h"

#include "Papi/PokerSituation2.pb.h"

#include <QCryptographicHash>
#include <QDataStream>

#include <cmath>

namespace {

constexpr int Slots = 10;
// Far more steps than any hand takes between two decisions: a hand that needs more is stuck.
constexpr int MaxSteps = 500;
// No table holds a trillion units: beyond that (or not a number at all) an amount is garbled.
// Up to it, its thousandths and the sum of ten stacks fit the engine's 64-bit integers.
constexpr double MaxUnits = 1e12;
// The moves a player makes; the engine's paybacks and empty moves are no part of the history.
constexpr MoveSet PlayedMoves{MoveCode::Fold, MoveCode::Call, MoveCode::Raise};

bool validAmount(double units)
{
    return std::isfinite(units) && std::abs(units) <= MaxUnits;
}

// The slots in dealing order: the two seats after the button, the others, the button last.
QVector<int> dealingSlots(int players)
{
    if (players == 2)
        return {0, 1};
    QVector<int> order{0, 1};
    for (int slot = Slots + 2 - players; slot < Slots; ++slot)
        order.append(slot);
    return order;
}

// Wire amounts to the thousandth: a stack may hold the odd thousandth a split pot left, and a
// copy of the hand rounded to the cent would drift from the client's.
qint64 engineAmount(double units)
{
    return qRound64(units * 1000);
}

// Why a request's table cannot be played: its players and slots, or its blinds and antes.
QString tableError(const KVT::Papi::PokerSituation2 &situation)
{
    const int n = situation.players();
    if (n < 2 || n > Slots || situation.player_size() < Slots)
        return QStringLiteral("the position needs 2 to 10 players in 10 slots");
    const double smallBlind = situation.blind().small();
    const double bigBlind = situation.blind().large();
    if (!(bigBlind > 0) || !(smallBlind >= 0) || !(situation.ante() >= 0) || smallBlind > bigBlind
        || !validAmount(bigBlind) || !validAmount(situation.ante()) || engineAmount(bigBlind) <= 0)
        return QStringLiteral("the blinds are not valid");
    return {};
}

// Why a seat's stack cannot be played.
QString stackError(double stack, int slot)
{
    if (!(stack > 0))
        return QStringLiteral("slot %1 has no chips").arg(slot);
    if (!validAmount(stack))
        return QStringLiteral("the stack of slot %1 is not valid").arg(slot);
    return {};
}

// The deck a request deals: each card it names at its place, once, and the rest in a fixed order.
class RequestDeck
{
public:
    // False where the request names no card, or one it named before.
    bool place(int position, const KVT::Papi::DLLCard &wire)
    {
        const CardCode card = cardOfWire(wire);
        if (!card.isKnown() || m_used[std::size_t(card.index())])
            return false;
        m_used[std::size_t(card.index())] = true;
        m_cards[position] = card;
        return true;
    }

    // A seat's two cards where the request names both (a first card placed stays placed).
    bool placeHoleCards(int seat, const KVT::Papi::SetOfHoleCards &named, std::array<strategy::Card, 2> &cards)
    {
        bool known = named.card_size() >= 2;
        for (int c = 0; c < 2 && known; ++c) {
            known = place(2 * seat + c, named.card(c));
            if (known)
                cards[std::size_t(c)] = strategy::makeCard(m_cards.at(2 * seat + c));
        }
        return known;
    }

    // The places still empty, from the cards left in index order.
    void dealRest()
    {
        int next = 0;
        for (CardCode &slot : m_cards) {
            while (!slot.isKnown()) {
                const CardCode card = CardCode::fromIndex(next++);
                if (!m_used[std::size_t(card.index())]) {
                    slot = card;
                    m_used[std::size_t(card.index())] = true;
                }
            }
        }
    }

    std::array<strategy::Card, 2> holeCards(int seat) const
    {
        return {strategy::makeCard(m_cards.at(2 * seat)), strategy::makeCard(m_cards.at(2 * seat + 1))};
    }
    const QVector<CardCode> &cards() const { return m_cards; }

private:
    QVector<CardCode> m_cards = QVector<CardCode>(PokerDeck::Size);
    std::array<bool, CardCode::Count> m_used{};
};

} // namespace

HandReplay::HandReplay(const KVT::Papi::PokerSituation2 &situation, const QString &handId)
{
    // 1. Two to ten players in ten slots, blinds and antes the engine can count, and no more
    //    moves than a hand holds.
    m_error = tableError(situation);
    if (m_error.isEmpty() && situation.action_size() > MaxMoves)
        m_error = QStringLiteral("the history is too long");
    if (!m_error.isEmpty())
        return;
    const int n = situation.players();
    m_bigBlindUnits = situation.blind().large();
    m_slots = dealingSlots(n);
    // 2. The board's cards first: it is public, and a hole card that repeats one of its cards is
    //    the request's mistake, read as a card not known.
    RequestDeck deck;
    for (int b = 0; b < 5 && b < situation.board_size(); ++b)
        deck.place(2 * n + b, situation.board(b));
    // 3. Each seat's chips, and the hole cards the request names.
    for (int p = 0; p < n; ++p) {
        const auto &player = situation.player(m_slots.at(p));
        m_error = stackError(player.stack(), m_slots.at(p));
        if (!m_error.isEmpty())
            return;
        std::array<strategy::Card, 2> cards{};
        m_known.append(deck.placeHoleCards(p, player.card(), cards));
        m_cards.append(cards);
    }
    // 4. The cards not known dealt from what is left, in a fixed order.
    deck.dealRest();
    for (int p = 0; p < n; ++p) {
        if (!m_known.at(p))
            m_cards[p] = deck.holeCards(p);
    }
    // 5. The hand in the rules engine, dealt that deck.
    startHand(situation, handId, deck.cards());
    // 6. The recorded moves, and the hand played up to the first decision.
    if (!recordMoves(situation))
        m_error = QStringLiteral("a recorded move's amount is not valid");
    else if (!runUntilDecision())
        m_error = QStringLiteral("the hand does not start");
    // 7. The public history so far: the table, and what the engine dealt and played by itself.
    {
        QDataStream table(&m_publicDigest, QIODevice::WriteOnly);
        table << m_slots << m_hand->smallBlind() << m_hand->bigBlind() << m_hand->ante();
        for (const PokerPlayer *player : m_players)
            table << player->stake();
    }
    followPublicHistory();
}

HandReplay::~HandReplay() = default;

void HandReplay::startHand(const KVT::Papi::PokerSituation2 &situation, const QString &handId,
                           const QVector<CardCode> &deck)
{
    m_hand = std::make_unique<PokerHandNL>();
    QVector<PokerPlayer *> seats;
    for (int p = 0; p < situation.players(); ++p) {
        auto *player = new PokerPlayer(QStringLiteral("slot%1").arg(m_slots.at(p)), PokerPlayer::Computer,
                                       engineAmount(situation.player(m_slots.at(p)).stack()), PlayerStatus::Active,
                                       m_hand.get());
        m_players.append(player);
        seats.append(player);
    }
    m_hand->startHand(seats, seats.last(), handId, engineAmount(situation.blind().small()),
                      engineAmount(situation.blind().large()), engineAmount(situation.ante()),
                      situation.rakeinfo() != 0);
    for (int i = 0; i < PokerDeck::Size; ++i)
        m_hand->deck().setCard(i, deck.at(i).wireRank(), deck.at(i).wireSuit());
}

bool HandReplay::recordMoves(const KVT::Papi::PokerSituation2 &situation)
{
    for (const auto &action : situation.action()) {
        if (!validAmount(action.amount()))
            return false;
        m_recorded.append({normalizeMove(action.move()), double(action.amount())});
    }
    return true;
}

bool HandReplay::runUntilDecision()
{
    for (int step = 0; step < MaxSteps; ++step) {
        if (m_hand->winners() || m_hand->moveSource()->hasPendingRequest())
            return true;
        m_hand->next();
    }
    return false;
}

int HandReplay::actorSeat() const
{
    if (!m_hand || m_hand->winners() || !m_hand->moveSource()->hasPendingRequest())
        return -1;
    const PokerRound *street = m_hand->latestStreet();
    return street ? m_players.indexOf(street->nextToAct()) : -1;
}

std::array<strategy::Card, 2> HandReplay::holeCards(int seat) const
{
    return m_cards.value(seat);
}

quint64 HandReplay::publicKey(qint64 handId) const
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << handId << m_publicDigest;
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    quint64 key = 0;
    for (int i = 0; i < 8; ++i)
        key = key << 8 | quint8(hash.at(i));
    return key;
}

void HandReplay::followPublicHistory()
{
    // Each part is tagged, so that no two histories write the same bytes.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << m_publicDigest;
    for (const PokerRound *street; (street = m_hand->street(m_digestStreet));) {
        const QVector<BettingAction *> &actions = street->bettingActions();
        for (; m_digestActions < actions.size(); ++m_digestActions) {
            const BettingAction *action = actions.at(m_digestActions);
            if (PlayedMoves.contains(action->move()))
                out << quint8('m') << m_players.indexOf(action->player()) << action->move() << action->added();
        }
        if (!m_hand->street(m_digestStreet + 1))
            break;
        ++m_digestStreet;
        m_digestActions = 0;
    }
    const QList<Card *> board = m_hand->boardCards();
    for (; m_digestBoard < board.size(); ++m_digestBoard)
        out << quint8('c') << board.at(m_digestBoard)->rankValue() << board.at(m_digestBoard)->suitValue();
    m_publicDigest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

double HandReplay::toBigBlinds(qint64 amount) const
{
    return double(amount) / 1000 / m_bigBlindUnits;
}

qint64 HandReplay::fromBigBlinds(double bigBlinds) const
{
    return engineAmount(bigBlinds * m_bigBlindUnits);
}

strategy::Spot HandReplay::spot() const
{
    strategy::Spot spot;
    const PokerRound *street = m_hand->latestStreet();
    if (!street)
        return spot;
    spot.street = int(street->street());
    for (const Card *card : m_hand->boardCards()) {
        if (card->isKnown())
            spot.board.push_back(strategy::makeCard(card->code()));
    }
    for (int seat = 0; seat < m_players.size(); ++seat) {
        const PokerPlayer *player = m_players.at(seat);
        strategy::SeatView view;
        view.slot = m_slots.at(seat);
        view.behind = toBigBlinds(m_hand->remainingStack(player));
        view.committed = toBigBlinds(street->contributionOf(player));
        view.invested = toBigBlinds(m_hand->totalInvested(player) - street->contributionOf(player));
        view.folded = player->status() == PlayerStatus::Folded;
        view.allIn = player->status() == PlayerStatus::AllIn;
        spot.seats.push_back(view);
    }
    spot.pot = toBigBlinds(m_hand->potTotal());
    spot.ante = toBigBlinds(m_hand->ante());
    const int actor = actorSeat();
    if (actor >= 0) {
        spot.actor = actor;
        const PokerRound::Limits limits = street->limits(m_players.at(actor));
        spot.toCall = toBigBlinds(limits.call);
        if (limits.mayRaise || limits.betSituation) { // a bet is a raise from nothing
            spot.minRaiseTo = toBigBlinds(limits.minRaiseTo);
            spot.maxRaiseTo = toBigBlinds(limits.maxRaiseTo);
        }
    }
    return spot;
}

bool HandReplay::play(int move, double amount)
{
    const int actor = actorSeat();
    if (actor < 0)
        return false;
    // Fitted as the client fits every move it plays: a recorded raise beyond the stack is an
    // all-in, where the engine took it as it stood and left the stack below nothing. A fold
    // stands as it is: the client checks with a call of nothing, so a fold where checking is
    // free is the user's own, and he is out of the hand.
    const PokerRound *street = m_hand->latestStreet();
    const Move engineMove =
        street->fitted(Move{move, move == MoveCode::Raise ? fromBigBlinds(amount) : 0}, PokerRound::FreeFold::Stands);
    const int before = street->bettingActions().size();
    m_hand->moveSource()->takeMove(engineMove);
    m_hand->next();
    if (!runUntilDecision())
        return false;
    followPublicHistory();
    // Taken: the street recorded it as its next action (a payback the engine adds is not it).
    const QVector<BettingAction *> &actions = street->bettingActions();
    return actions.size() > before && PlayedMoves.contains(actions.at(before)->move());
}

bool HandReplay::playRecorded(const Recorded &recorded)
{
    const int actor = actorSeat();
    const PokerRound *street = m_hand->latestStreet();
    // A recorded raise carries the chips it added: the street total is what was in before plus that.
    const double amount = recorded.move == MoveCode::Raise ? toBigBlinds(street->contributionOf(m_players.at(actor)))
                                                                 + recorded.units / m_bigBlindUnits
                                                           : 0;
    return play(recorded.move, amount);
}
