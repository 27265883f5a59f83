/*
 * Works out each player's best five cards and orders the players by them. addPlayer builds a
 * PlayerRank, whose constructor runs rankCards: the known cards are sorted, equal ranks are
 * grouped into runs, and the categories are tried from the strongest down. The resulting category
 * and ordered best cards are what compareRanks and describe work from. Players are added first and
 * assignPlaces is called after the last of them. The showdown owns its ranks but only points to
 * cards and players.
 */
#include "ShowDown.h"

#include "Card.h"
#include "PokerHand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <array>

namespace {

// Cards of one ranking on the stack, strongest first: ranking runs for every player of every
// showdown, and of every simulated hand on the server, so it allocates nothing.
struct Sorted
{
    // Room for board and hole cards together; insert drops what comes after the sixteenth. Runs
    // shares the bound, since there are never more runs than cards.
    static constexpr int Capacity = 16;
    // Only the first `size` entries are set; the others hold no valid pointer.
    std::array<Card *, Capacity> card;
    int size = 0;

    // Insertion keeps equal cards in the order they came (stable).
    void insert(Card *c)
    {
        if (size == Capacity)
            return;
        int j = size++;
        // Weaker cards move back one place until the new one fits: a 7 put into K 9 4 shifts only
        // the 4. The strict comparison stops at an equal card, which keeps the order stable.
        for (; j > 0 && card[j - 1]->strength() < c->strength(); --j)
            card[j] = card[j - 1];
        card[j] = c;
    }
};

// Equal ranks lie next to each other in a sorted list: each run is one rank.
struct Runs
{
    struct Run
    {
        int start;
        int length;
    };
    std::array<Run, Sorted::Capacity> run;
    int size = 0;

    explicit Runs(const Sorted &s)
    {
        // K K 9 5 5 gives the runs {0, 2}, {2, 1}, {3, 2}. Card 0 opens a run without looking
        // back, so run[size - 1] exists whenever a run is extended.
        for (int i = 0; i < s.size; ++i) {
            if (i > 0 && s.card[i]->rankIndex() == s.card[i - 1]->rankIndex())
                ++run[size - 1].length;
            else
                run[size++] = Run{i, 1};
        }
    }
    // The first (highest) run of at least `length` cards other than run `skip`, or -1.
    int find(int length, int skip = -1) const
    {
        // Runs follow the card order, so the first match has the highest rank. With K K 9 5 5,
        // find(2) gives run 0 and find(2, 0) gives run 2.
        for (int r = 0; r < size; ++r) {
            if (r != skip && run[r].length >= length)
                return r;
        }
        return -1;
    }
};

// A hand being put together. The order in which cards are added is the order compareRanks later
// weighs them in, so the cards that make the category go in before the kickers.
struct RankedCards
{
    int category = PlayerRank::HighCard;
    std::array<Card *, 5> best{};
    int size = 0;

    RankedCards(int c)
        : category(c)
    {
    }
    void add(Card *card)
    {
        if (size < 5)
            best[size++] = card;
    }
    bool holds(const Card *card) const
    {
        return std::find(best.begin(), best.begin() + size, card) != best.begin() + size;
    }
    // The first `count` cards of a run.
    RankedCards &takeRun(const Sorted &s, const Runs::Run &r, int count)
    {
        for (int i = 0; i < count; ++i)
            add(s.card[r.start + i]);
        return *this;
    }
    // Fills up to five with the strongest cards not taken yet.
    RankedCards &fill(const Sorted &s)
    {
        // holds compares pointers, not ranks, so another card of a rank already taken can still
        // become a kicker.
        for (int i = 0; i < s.size && size < 5; ++i) {
            if (!holds(s.card[i]))
                add(s.card[i]);
        }
        return *this;
    }
};

// Rank order for a straight, ace high (13) or ace low (0).
int straightValue(const Card *card, bool aceLow)
{
    // As 13 the ace is one above rank index 12, as 0 one below rank index 1, so neighbours in a
    // straight differ by exactly one either way.
    return card->rankIndex() == 0 && !aceLow ? 13 : card->rankIndex();
}

// The first five runs in sequence; of each of the upper four ranks the last card of its run
// counts, of the lowest rank the first.
bool straightIn(const Sorted &order, const Runs &runs, bool aceLow, RankedCards &out)
{
    // Five runs are needed from r on, hence r + 4 must be a valid run. Working on runs instead of
    // cards lets pairs inside the straight pass: 9 8 8 7 6 5 is five runs.
    for (int r = 0; r + 4 < runs.size; ++r) {
        bool sequence = true;
        for (int k = r; k < r + 4 && sequence; ++k) {
            sequence = straightValue(order.card[runs.run[k].start], aceLow)
                       == straightValue(order.card[runs.run[k + 1].start], aceLow) + 1;
        }
        if (!sequence)
            continue;
        // Cards are added only once a whole sequence is found, so a failed search leaves `out`
        // untouched and findStraight can pass it on to a second one.
        for (int k = r; k < r + 4; ++k)
            out.add(order.card[runs.run[k].start + runs.run[k].length - 1]);
        out.add(order.card[runs.run[r + 4].start]);
        return true;
    }
    return false;
}

// Ace high first; then five-high, with the aces moved below the twos.
bool findStraight(const Sorted &sorted, const Runs &runs, RankedCards &out)
{
    if (straightIn(sorted, runs, false, out))
        return true;
    // The cards are sorted with aces on top, so the first card tells whether there is an ace.
    if (sorted.size == 0 || sorted.card[0]->rankIndex() != 0)
        return false; // no ace, no five-high straight
    // A 5 4 3 2 becomes 5 4 3 2 A, with the values 4 3 2 1 0. The entries are written directly
    // because insert would put the ace back on top. Runs holds positions, so it is built anew for
    // this order.
    Sorted aceLow;
    for (int i = 0; i < sorted.size; ++i) {
        if (sorted.card[i]->rankIndex() != 0)
            aceLow.card[aceLow.size++] = sorted.card[i];
    }
    for (int i = 0; i < sorted.size; ++i) {
        if (sorted.card[i]->rankIndex() == 0)
            aceLow.card[aceLow.size++] = sorted.card[i];
    }
    return straightIn(aceLow, Runs(aceLow), true, out);
}

// Tries the categories from the strongest down and returns at the first that fits, so each later
// test may assume that the earlier ones failed. Null and unknown cards are left out, which can
// leave fewer than five best cards.
RankedCards rankCards(const QList<Card *> &board, const QList<Card *> &hole)
{
    Sorted sorted;
    for (const QList<Card *> *part : {&board, &hole}) {
        for (Card *card : *part) {
            if (card && card->isKnown())
                sorted.insert(card);
        }
    }
    int perSuit[4] = {0, 0, 0, 0};
    for (int i = 0; i < sorted.size; ++i)
        ++perSuit[sorted.card[i]->suitIndex()];
    Sorted flush;
    // Takes the cards of the first suit with at least five. They are copied from the sorted list,
    // so they are in order and the first five make the best flush.
    for (int suit = 0; suit < 4 && flush.size == 0; ++suit) {
        for (int i = 0; perSuit[suit] >= 5 && i < sorted.size; ++i) {
            if (sorted.card[i]->suitIndex() == suit)
                flush.card[flush.size++] = sorted.card[i];
        }
    }

    const Runs runs(sorted);
    // The straight is looked for among the flush cards alone: a straight and a flush made of
    // different cards are no straight flush.
    if (flush.size > 0) {
        RankedCards straightFlush(PlayerRank::StraightFlush);
        if (findStraight(flush, Runs(flush), straightFlush))
            return straightFlush;
    }
    const int quads = runs.find(4);
    if (quads >= 0)
        return RankedCards(PlayerRank::FourOfAKind).takeRun(sorted, runs.run[quads], 4).fill(sorted);
    const int trips = runs.find(3);
    if (trips >= 0) {
        // With two sets of three, the lower set makes the pair.
        const int pair = runs.find(2, trips);
        if (pair >= 0)
            return RankedCards(PlayerRank::FullHouse)
                .takeRun(sorted, runs.run[trips], 3)
                .takeRun(sorted, runs.run[pair], 2);
    }
    // Comes after the full house and before the straight, both of which may be present in the same
    // seven cards.
    if (flush.size > 0) {
        RankedCards result(PlayerRank::Flush);
        for (int i = 0; i < 5; ++i)
            result.add(flush.card[i]);
        return result;
    }
    RankedCards straight(PlayerRank::Straight);
    if (findStraight(sorted, runs, straight))
        return straight;
    // Reached only when no pair accompanies the three, so fill adds two kickers of different
    // ranks.
    if (trips >= 0)
        return RankedCards(PlayerRank::ThreeOfAKind).takeRun(sorted, runs.run[trips], 3).fill(sorted);
    const int pair = runs.find(2);
    if (pair >= 0) {
        // The two highest pairs count; the kicker may come from a third pair.
        const int second = runs.find(2, pair);
        RankedCards result(second >= 0 ? PlayerRank::TwoPairs : PlayerRank::OnePair);
        result.takeRun(sorted, runs.run[pair], 2);
        if (second >= 0)
            result.takeRun(sorted, runs.run[second], 2);
        return result.fill(sorted);
    }
    return RankedCards(PlayerRank::HighCard).fill(sorted);
}

QString nameOf(const QList<Card *> &cards, int index, bool plural)
{
    // An index beyond the list gives an empty name, so describe also works for a hand of fewer
    // than five cards.
    return index < cards.size() ? Card::rankNameOfIndex(cards.at(index)->rankIndex(), plural) : QString();
}

} // namespace

// The cards are ranked once, here; board or hole cards dealt later do not change the result.
PlayerRank::PlayerRank(PokerPlayer *player, const QList<Card *> &board, const QList<Card *> &hole)
    : m_player(player)
{
    const RankedCards r = rankCards(board, hole);
    m_category = r.category;
    m_bestCards.reserve(r.size);
    for (int i = 0; i < r.size; ++i)
        m_bestCards.append(r.best[i]);
}

// Relies on the order rankCards adds the cards in: the second pair starts at index 2, the pair of
// a full house at 3, and the lowest card of a straight is at 4. The five-high straight is stored
// as 5 4 3 2 A and so reads "ace to five".
QString PlayerRank::describe() const
{
    const QList<Card *> &c = m_bestCards;
    switch (m_category) {
    case HighCard: return tr("high card") + QLatin1Char(' ') + nameOf(c, 0, false);
    case OnePair: return tr("one pair") + QLatin1Char(' ') + nameOf(c, 0, true);
    case TwoPairs:
        return tr("two pairs") + QStringLiteral(", ") + nameOf(c, 0, true) + tr(" and ") + nameOf(c, 2, true);
    case ThreeOfAKind: return tr("three of a kind") + QStringLiteral(", ") + nameOf(c, 0, true);
    case Straight:
        return tr("straight") + QStringLiteral(", ") + nameOf(c, 4, false) + tr(" to ") + nameOf(c, 0, false);
    case Flush: return tr("flush") + QStringLiteral(", ") + nameOf(c, 0, false) + tr(" high");
    case FullHouse:
        return tr("full house") + QStringLiteral(", ") + nameOf(c, 0, true) + tr(" full of ") + nameOf(c, 3, true);
    case FourOfAKind: return tr("four of a kind") + QStringLiteral(", ") + nameOf(c, 0, true);
    case StraightFlush: return tr("straight flush");
    }
    return QString();
}

// The hand becomes the QObject parent and deletes the showdown with itself. The board list is
// copied here, so the board has to be complete by now.
ShowDown::ShowDown(PokerHand *hand)
    : QObject(hand),
      m_hand(hand),
      m_board(hand->boardCards())
{
}

ShowDown::~ShowDown()
{
    // PlayerRank is no QObject, so no parent deletes it. Pointers from ranks() and ranksByPlace()
    // end with the showdown.
    qDeleteAll(m_ranks);
}

// The new rank has place 0 until assignPlaces runs.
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
    // The first difference decides: A A K Q 9 beats A A K J 10 at the fourth card. A five-high
    // straight starts with its five and so loses to a six-high one, although it holds an ace.
    for (int i = 0; i < x.size() && i < y.size(); ++i) {
        const int difference = x.at(i)->strength() - y.at(i)->strength();
        if (difference != 0)
            return difference > 0 ? 1 : -1;
    }
    return 0;
}

void ShowDown::writeShowdownText(QTextStream &out) const
{
    for (const PlayerRank *rank : m_ranks) {
        const QList<Card *> hole = m_hand->holeCards(rank->player());
        // value() gives a null pointer where a hole card is missing, instead of reading past the
        // list.
        out << "Showdown: " << rank->player()->name() << " [" << lowerTextOf(hole.value(0)) << ' '
            << lowerTextOf(hole.value(1)) << "]\n";
    }
}

QList<PlayerRank *> ShowDown::ranksByPlace() const
{
    // Insertion sort: stable, and a showdown has at most ten players.
    QList<PlayerRank *> ordered = m_ranks;
    for (int i = 1; i < ordered.size(); ++i) {
        PlayerRank *rank = ordered.at(i);
        int j = i;
        // Sorts by strength and not by place, so assignPlaces can use it before any place is set.
        for (; j > 0 && compareRanks(ordered.at(j - 1), rank) < 0; --j)
            ordered[j] = ordered.at(j - 1);
        ordered[j] = rank;
    }
    return ordered;
}

void ShowDown::assignPlaces()
{
    const QList<PlayerRank *> ordered = ranksByPlace();
    // After sorting, equal hands are neighbours, so comparing with the one before is enough.
    // Winners::awardPots relies on these places to find its groups.
    for (int i = 0; i < ordered.size(); ++i) {
        if (i == 0)
            ordered.at(i)->setPlace(1);
        else if (compareRanks(ordered.at(i), ordered.at(i - 1)) == 0)
            ordered.at(i)->setPlace(ordered.at(i - 1)->place());
        else
            ordered.at(i)->setPlace(ordered.at(i - 1)->place() + 1);
    }
}
