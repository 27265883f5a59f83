#include "ShowDown.h"

#include "Card.h"
#include "PokerHand.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// A handful of cards on the stack: ranking runs for every player of every showdown, and of
// every simulated hand on the server, so it allocates nothing until the result.
struct Cards
{
    static constexpr int Capacity = 16;
    std::array<Card *, Capacity> card;
    int size = 0;

    void append(Card *c)
    {
        if (size < Capacity)
            card[size++] = c;
    }
    // These cards without the `count` cards from position `from`, in the same order.
    Cards without(int from, int count) const
    {
        Cards rest;
        for (int i = 0; i < size; ++i) {
            if (i < from || i >= from + count)
                rest.append(card[i]);
        }
        return rest;
    }
    // Position of the first `count` equal ranks (adjacent in a high-first list), or -1.
    int group(int count) const
    {
        for (int i = 0; i + count <= size; ++i) {
            if (card[i]->rankIndex() == card[i + count - 1]->rankIndex())
                return i;
        }
        return -1;
    }
};

struct RankedCards
{
    int category = PlayerRank::HighCard;
    std::array<Card *, 5> best{};
    int size = 0;

    RankedCards &take(const Cards &from, int position, int count)
    {
        for (int i = position; i < position + count && i < from.size && size < 5; ++i)
            best[size++] = from.card[i];
        return *this;
    }
};

RankedCards ranked(int category)
{
    RankedCards r;
    r.category = category;
    return r;
}

// Stable, and without the buffer a library stable sort would allocate for a handful of cards.
void sortHighFirst(Cards &cards)
{
    for (int i = 1; i < cards.size; ++i) {
        Card *c = cards.card[i];
        int j = i;
        for (; j > 0 && cards.card[j - 1]->strength() < c->strength(); --j)
            cards.card[j] = cards.card[j - 1];
        cards.card[j] = c;
    }
}

int aceHighValue(const Card *card) { return card->rankIndex() == 0 ? 13 : card->rankIndex(); }
int aceLowValue(const Card *card) { return card->rankIndex(); }

// Five cards in sequence, scanning a high-first list; equal neighbours are skipped.
template <int (*value)(const Card *)>
Cards scanStraight(const Cards &ordered)
{
    Cards run;
    for (int i = 0; i + 1 < ordered.size; ++i) {
        const int current = value(ordered.card[i]);
        const int following = value(ordered.card[i + 1]);
        if (current == following)
            continue;
        if (current == following + 1) {
            run.append(ordered.card[i]);
            if (run.size == 4) {
                run.append(ordered.card[i + 1]);
                return run;
            }
        } else {
            run.size = 0;
        }
    }
    return {};
}

Cards findStraight(const Cards &sorted)
{
    Cards straight = scanStraight<aceHighValue>(sorted);
    if (straight.size > 0)
        return straight;
    // Five-high: the aces go to the bottom, below the twos.
    Cards aceLow;
    for (int i = 0; i < sorted.size; ++i) {
        if (sorted.card[i]->rankIndex() != 0)
            aceLow.append(sorted.card[i]);
    }
    for (int i = 0; i < sorted.size; ++i) {
        if (sorted.card[i]->rankIndex() == 0)
            aceLow.append(sorted.card[i]);
    }
    return scanStraight<aceLowValue>(aceLow);
}

Cards flushCards(const Cards &sorted)
{
    int perSuit[4] = {0, 0, 0, 0};
    for (int i = 0; i < sorted.size; ++i)
        ++perSuit[sorted.card[i]->suitIndex()];
    Cards flush;
    for (int suit = 0; suit < 4 && flush.size == 0; ++suit) {
        if (perSuit[suit] < 5)
            continue;
        for (int i = 0; i < sorted.size; ++i) {
            if (sorted.card[i]->suitIndex() == suit)
                flush.append(sorted.card[i]);
        }
    }
    return flush;
}

RankedCards rankCards(const QList<Card *> &board, const QList<Card *> &hole)
{
    Cards sorted;
    for (const QList<Card *> *part : {&board, &hole}) {
        for (Card *card : *part) {
            if (card && card->isKnown())
                sorted.append(card);
        }
    }
    sortHighFirst(sorted);
    const Cards flush = flushCards(sorted);

    if (flush.size > 0) {
        const Cards straightFlush = findStraight(flush);
        if (straightFlush.size > 0)
            return ranked(PlayerRank::StraightFlush).take(straightFlush, 0, 5);
    }
    const int quads = sorted.group(4);
    if (quads >= 0)
        return ranked(PlayerRank::FourOfAKind).take(sorted, quads, 4).take(sorted.without(quads, 4), 0, 1);
    const int trips = sorted.group(3);
    const Cards afterTrips = trips >= 0 ? sorted.without(trips, 3) : Cards();
    if (trips >= 0) {
        // With two sets of three, the lower set makes the pair.
        const int pair = afterTrips.group(2);
        if (pair >= 0)
            return ranked(PlayerRank::FullHouse).take(sorted, trips, 3).take(afterTrips, pair, 2);
    }
    if (flush.size > 0)
        return ranked(PlayerRank::Flush).take(flush, 0, 5);
    const Cards straight = findStraight(sorted);
    if (straight.size > 0)
        return ranked(PlayerRank::Straight).take(straight, 0, 5);
    if (trips >= 0)
        return ranked(PlayerRank::ThreeOfAKind).take(sorted, trips, 3).take(afterTrips, 0, 2);
    const int pair = sorted.group(2);
    if (pair >= 0) {
        // The two highest pairs count; the kicker may come from a third pair.
        const Cards afterPair = sorted.without(pair, 2);
        const int second = afterPair.group(2);
        if (second >= 0)
            return ranked(PlayerRank::TwoPairs).take(sorted, pair, 2).take(afterPair, second, 2)
                .take(afterPair.without(second, 2), 0, 1);
        return ranked(PlayerRank::OnePair).take(sorted, pair, 2).take(afterPair, 0, 3);
    }
    return ranked(PlayerRank::HighCard).take(sorted, 0, 5);
}

QString nameOf(const QList<Card *> &cards, int index, bool plural)
{
    return index < cards.size() ? Card::rankNameOfIndex(cards.at(index)->rankIndex(), plural) : QString();
}

} // namespace

PlayerRank::PlayerRank(PokerPlayer *player, const QList<Card *> &board, const QList<Card *> &hole)
    : m_player(player)
{
    const RankedCards r = rankCards(board, hole);
    m_category = r.category;
    m_bestCards.reserve(r.size);
    for (int i = 0; i < r.size; ++i)
        m_bestCards.append(r.best[i]);
}

QString PlayerRank::describe() const
{
    const QList<Card *> &c = m_bestCards;
    switch (m_category) {
    case HighCard:
        return tr("high card") + QLatin1Char(' ') + nameOf(c, 0, false);
    case OnePair:
        return tr("one pair") + QLatin1Char(' ') + nameOf(c, 0, true);
    case TwoPairs:
        return tr("two pairs") + QStringLiteral(", ") + nameOf(c, 0, true) + tr(" and ") + nameOf(c, 2, true);
    case ThreeOfAKind:
        return tr("three of a kind") + QStringLiteral(", ") + nameOf(c, 0, true);
    case Straight:
        return tr("straight") + QStringLiteral(", ") + nameOf(c, 4, false) + tr(" to ") + nameOf(c, 0, false);
    case Flush:
        return tr("flush") + QStringLiteral(", ") + nameOf(c, 0, false) + tr(" high");
    case FullHouse:
        return tr("full house") + QStringLiteral(", ") + nameOf(c, 0, true) + tr(" full of ") + nameOf(c, 3, true);
    case FourOfAKind:
        return tr("four of a kind") + QStringLiteral(", ") + nameOf(c, 0, true);
    case StraightFlush:
        return tr("straight flush");
    }
    return QString();
}

ShowDown::ShowDown(PokerHand *hand)
    : QObject(hand), m_hand(hand), m_board(hand->boardCards())
{
}

ShowDown::~ShowDown()
{
    qDeleteAll(m_ranks);
}

void ShowDown::addPlayer(PokerPlayer *player)
{
    m_ranks.append(new PlayerRank(player, m_board, m_hand->holeCards(player)));
}

int ShowDown::compareRanks(const PlayerRank *a, const PlayerRank *b)
{
    if (a->category() != b->category())
        return a->category() > b->category() ? 1 : -1;
    const QList<Card *> &x = a->bestCards();
    const QList<Card *> &y = b->bestCards();
    for (int i = 0; i < x.size() && i < y.size(); ++i) {
        const int difference = x.at(i)->strength() - y.at(i)->strength();
        if (difference != 0)
            return difference > 0 ? 1 : -1;
    }
    return 0;
}

QList<PlayerRank *> ShowDown::ranksByPlace() const
{
    // Insertion sort: stable, and a showdown has at most ten players.
    QList<PlayerRank *> ordered = m_ranks;
    for (int i = 1; i < ordered.size(); ++i) {
        PlayerRank *rank = ordered.at(i);
        int j = i;
        for (; j > 0 && compareRanks(ordered.at(j - 1), rank) < 0; --j)
            ordered[j] = ordered.at(j - 1);
        ordered[j] = rank;
    }
    return ordered;
}

void ShowDown::assignPlaces()
{
    const QList<PlayerRank *> ordered = ranksByPlace();
    for (int i = 0; i < ordered.size(); ++i) {
        if (i == 0)
            ordered.at(i)->setPlace(1);
        else if (compareRanks(ordered.at(i), ordered.at(i - 1)) == 0)
            ordered.at(i)->setPlace(ordered.at(i - 1)->place());
        else
            ordered.at(i)->setPlace(ordered.at(i - 1)->place() + 1);
    }
}
