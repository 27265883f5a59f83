// Ranking hands: categories, best five cards, their description, comparison and places.
#include "HandFixture.h"
#include "ShowDown.h"

#include <QtTest>

namespace {

// Cards for a ranking: the board followed by the hole cards, as the showdown passes them.
class CardSet
{
public:
    // Each space-separated text, such as "AS" or "TH", becomes one card, in the order given.
    explicit CardSet(const QString &texts)
    {
        for (const QString &text : texts.split(' ', Qt::SkipEmptyParts)) {
            m_cards.emplace_back(std::make_unique<Card>());
            m_cards.back()->setFromText(text);
        }
    }
    // The pointers belong to the set, so the set must outlive each list and each rank built from
    // it. The tests therefore keep their sets in named locals.
    QList<Card *> list() const
    {
        QList<Card *> out;
        for (const auto &card : m_cards)
            out << card.get();
        return out;
    }

private:
    // Held by pointer so that a card keeps its address when the vector grows.
    std::vector<std::unique_ptr<Card>> m_cards;
};

} // namespace

// Two kinds of test work together here. Fixed card texts pin single rankings and comparisons, and
// random hands are checked against a separate, slower ranking. The last two tests play whole hands
// through the fixture to see places and descriptions as a real showdown gives them.
class ShowdownTest : public QObject
{
    Q_OBJECT

private slots:
    void ranking_data();
    void ranking();
    void comparison_data();
    void comparison();
    void agreesWithExhaustiveFiveCardRanking();
    void placesAreDense();
    void boardStraightSplitsThePot();
};

// Categories run from 0 for a high card to 8 for a straight flush. The best cards are compared as
// text, so their order counts too: the cards that form the category come first, then kickers from
// high to low.
void ShowdownTest::ranking_data()
{
    QTest::addColumn<QString>("cards");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("best");
    QTest::addColumn<QString>("description");

    // The ace counts as one here and comes last. The king must not pull it up to the high end.
    QTest::newRow("wheel") << "AS 2D 3C 4H 9S 5D KC" << 4 << "5D 4H 3C 2D AS"
                           << "straight, ace to five";
    QTest::newRow("broadway on the board") << "AS KD QC JH TS 2C 3D" << 4 << "AS KD QC JH TS"
                                           << "straight, ten to ace";
    // Only one of the two eights may be used, and the row also pins which: 8D, though 8C is given
    // first.
    QTest::newRow("straight with a paired card") << "9H 8C 8D 7S 6H 5C 2D" << 4 << "9H 8D 7S 6H 5C"
                                                 << "straight, five to nine";
    // Aces and queens make the two pairs. Of the 7C, 7H and 2S left over, a seven is the best
    // fifth card.
    QTest::newRow("three pairs: the kicker from the third pair") << "AS AD 7C 7H 2S QC QD" << 2 << "AS AD QC QD 7C"
                                                                 << "two pairs, aces and queens";
    // The higher set supplies three cards and the lower one only two. The king outranks both but
    // has no place in a full house.
    QTest::newRow("two sets of three") << "3S 3D 3C 9H 9S 9D KC" << 6 << "9H 9S 9D 3S 3D"
                                       << "full house, nines full of threes";
    // Either fives or twos could fill the house, and the higher pair must be taken.
    QTest::newRow("set and two pairs") << "KS KD KC 5H 5S 2D 2C" << 6 << "KS KD KC 5H 5S"
                                       << "full house, kings full of fives";
    QTest::newRow("six hearts: the five highest") << "2H 5H 9H JH KH AH 3C" << 5 << "AH KH JH 9H 5H"
                                                  << "flush, ace high";
    QTest::newRow("straight flush among six hearts") << "5H 6H 7H 8H 9H TH 2H" << 8 << "TH 9H 8H 7H 6H"
                                                     << "straight flush";
    // Two tempting wrong answers are present: the king of diamonds would give a higher plain
    // flush, and the 6C a six-high straight in mixed suits. The five-high straight flush beats
    // both.
    QTest::newRow("steel wheel") << "AD 2D 3D 4D 5D KD 6C" << 8 << "5D 4D 3D 2D AD"
                                 << "straight flush";
    // The cards 5 to 9 also form a straight, but the five hearts are worth more.
    QTest::newRow("flush beats a straight") << "4H 5H 6C 7H 8D 9H 2H" << 5 << "9H 7H 5H 4H 2H"
                                            << "flush, nine high";
    QTest::newRow("four of a kind with the best kicker") << "QS QD QC QH 2S AS 3D" << 7 << "QS QD QC QH AS"
                                                         << "four of a kind, queens";
    QTest::newRow("three of a kind") << "7S 7D 7C KH 2S 4D 9C" << 3 << "7S 7D 7C KH 9C"
                                     << "three of a kind, sevens";
    QTest::newRow("one pair") << "KS 7D 2C KH 9S 4D 3C" << 1 << "KS KH 9S 7D 4D"
                              << "one pair kings";
    QTest::newRow("high card") << "AS 7D 2C KH 9S 4D 3C" << 0 << "AS KH 9S 7D 4D"
                               << "high card ace";
    // With three cards the best hand is just those three. Nothing is filled in, and the pair is
    // still recognised.
    QTest::newRow("fewer than five cards") << "AS AD 7C" << 1 << "AS AD 7C"
                                           << "one pair aces";
}

void ShowdownTest::ranking()
{
    QFETCH(QString, cards);
    const CardSet set(cards);
    const PlayerRank rank(nullptr, set.list(), {});
    QTEST(rank.category(), "category");
    QTEST(cardTexts(rank.bestCards()), "best");
    QTEST(rank.describe(), "description");
}

void ShowdownTest::comparison_data()
{
    QTest::addColumn<QString>("stronger");
    QTest::addColumn<QString>("weaker");
    // Both hands hold ace to five. The 6C lifts the first to a six-high straight, so the ace in
    // the second must count as low, not as the top card.
    QTest::newRow("six-high straight beats the wheel") << "AS 2D 3C 4H 9S 5D 6C"
                                                       << "AS 2D 3C 4H 9S 5D KC";
    QTest::newRow("kicker decides") << "AS AD 7C 5H 2S KC 3D"
                                    << "AS AD 7C 5H 2S QC 3D";
    QTest::newRow("higher second pair") << "AS AD 7C 7H 2S KC KD"
                                        << "AS AD 7C 7H 2S QC QD";
    // Nines full of threes against threes full of nines: the set of three decides before the pair
    // does.
    QTest::newRow("full house by its set") << "3S 3D 3C 9H 9S 9D KC"
                                           << "3S 3D 3C 9H 9S 8D 8C";
    // Four aces against a flush in spades. The category settles it before a single card is
    // compared.
    QTest::newRow("category first") << "AS AD AC AH 7S KD KC"
                                    << "2S 3S 4S 5S 7S KD KC";
}

// Checks both argument orders and a rank against itself, so a comparison that ignores the order of
// its arguments, or finds no tie, fails.
void ShowdownTest::comparison()
{
    QFETCH(QString, stronger);
    QFETCH(QString, weaker);
    const CardSet a(stronger), b(weaker);
    const PlayerRank ra(nullptr, a.list(), {}), rb(nullptr, b.list(), {});
    QCOMPARE(ShowDown::compareRanks(&ra, &rb), 1);
    QCOMPARE(ShowDown::compareRanks(&rb, &ra), -1);
    QCOMPARE(ShowDown::compareRanks(&ra, &ra), 0);
}

namespace {

// An independent reference: the value of five cards as (category, ranks by importance).
qint64 fiveCardValue(const std::array<const Card *, 5> &five)
{
    // Indexed by rank, 2 to 14 with the ace as 14, so slots 0 and 1 stay empty.
    int count[15] = {};
    bool flush = true;
    for (const Card *c : five) {
        ++count[c->rankValue()];
        flush = flush && c->suitIndex() == five[0]->suitIndex();
    }
    // Ranks ordered by how many of each, then by rank.
    std::vector<int> ranks;
    // Groups come before single cards: 7 7 K K 2 gives king, seven, two.
    for (int n = 4; n >= 1; --n) {
        for (int r = 14; r >= 2; --r) {
            if (count[r] == n)
                ranks.push_back(r);
        }
    }
    int straightHigh = 0;
    for (int high = 14; high >= 5 && !straightHigh; --high) {
        bool all = true;
        for (int k = 0; k < 5; ++k) {
            // For a high card of 5 the last step reaches rank 1, which is read as the ace. Asking
            // for a count of exactly one per rank means all five cards are used.
            const int r = high - k == 1 ? 14 : high - k;
            all = all && count[r] == 1;
        }
        if (all)
            straightHigh = high;
    }
    // The number of distinct ranks narrows the choice. Two ranks are four of a kind or a full
    // house, three are a set or two pairs, and the count of the first rank tells them apart.
    int category;
    if (straightHigh && flush)
        category = 8;
    else if (ranks.size() == 2 && count[ranks[0]] == 4)
        category = 7;
    else if (ranks.size() == 2)
        category = 6;
    else if (flush)
        category = 5;
    else if (straightHigh)
        category = 4;
    else if (ranks.size() == 3 && count[ranks[0]] == 3)
        category = 3;
    else if (ranks.size() == 3)
        category = 2;
    else if (ranks.size() == 4)
        category = 1;
    else
        category = 0;
    // The high card alone decides between straights. Without this, ace to five would keep the ace
    // in front and beat a six-high straight.
    if (straightHigh)
        ranks = {straightHigh};
    // Builds a number in base 15, where a rank up to 14 fits in one digit, with the category as
    // the leading digit. A pair of kings with 9, 7 and 4 gives the digits 1, 13, 9, 7, 4, 0, so
    // comparing numbers compares hands.
    qint64 value = category;
    for (int i = 0; i < 5; ++i)
        value = value * 15 + (i < int(ranks.size()) ? ranks[i] : 0);
    return value;
}

// Choosing five of seven is the same as leaving two out, so a and b run over the pairs of cards to
// skip.
qint64 bestOfSeven(const QList<Card *> &seven)
{
    qint64 best = 0;
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b) {
            std::array<const Card *, 5> five;
            int n = 0;
            for (int i = 0; i < 7; ++i) {
                if (i != a && i != b)
                    five[n++] = seven.at(i);
            }
            best = qMax(best, fiveCardValue(five));
        }
    return best;
}

} // namespace

void ShowdownTest::agreesWithExhaustiveFiveCardRanking()
{
    // Random seven-card hands, ranked by the showdown and by trying all 21 five-card choices.
    PokerDeck::seedRandom(99);
    // Two decks give two independent hands. They may share cards, which does not matter for
    // comparing ranks.
    PokerDeck deckA, deckB;
    for (int i = 0; i < 20000; ++i) {
        deckA.shuffle();
        deckB.shuffle();
        const QVector<Card *> a = deckA.peek(7), b = deckB.peek(7);
        const QList<Card *> sevenA(a.begin(), a.end()), sevenB(b.begin(), b.end());
        const PlayerRank rankA(nullptr, sevenA, {}), rankB(nullptr, sevenB, {});
        const qint64 valueA = bestOfSeven(sevenA), valueB = bestOfSeven(sevenB);
        // Dividing by 15 to the fifth power strips the five rank digits and leaves the category.
        QVERIFY2(qint64(rankA.category()) == valueA / (15 * 15 * 15 * 15 * 15), qPrintable(cardTexts(sevenA)));
        QCOMPARE(rankA.bestCards().size(), 5);
        const int expected = valueA > valueB ? 1 : valueA < valueB ? -1 : 0;
        QCOMPARE(ShowDown::compareRanks(&rankA, &rankB), expected);
    }
}

// Equal hands share a place and the next hand takes the following number: after two players in
// second place comes third, not fourth.
void ShowdownTest::placesAreDense()
{
    // Four players show; B and C hold the same hand.
    HandFixture f({QVector<qint64>(4, units(100)), 3});
    // Two cards for each player in seat order, then the board: aces for A, kings for B and C, and
    // nothing for D, who plays the nine-high board.
    f.arrangeDeck({"AS", "AD", "KS", "KD", "KH", "KC", "2C", "3D", "9C", "8D", "7S", "5H", "4C"});
    QVERIFY(f.play(QVector<Move>{call(1), call(1), call(0.5)} + QVector<Move>(13, check())));
    QVERIFY(f.playToEnd());
    QString places;
    for (const PlayerRank *rank : f.hand()->showDown()->ranks())
        places += QStringLiteral("%1:%2 ").arg(rank->player()->name()).arg(rank->place());
    QCOMPARE(places.trimmed(), QStringLiteral("A:1 B:2 C:2 D:3"));
}

void ShowdownTest::boardStraightSplitsThePot()
{
    HandFixture f({QVector<qint64>(3, units(100)), 0});
    // The board is the ace-high straight, and no hole card from two to seven can improve it, so
    // the three players tie.
    f.arrangeDeck({"2C", "3D", "4C", "5D", "6C", "7D", "AS", "KD", "QC", "JH", "TS"});
    // After the two calls, ten checks follow: one from the big blind and three on each later
    // street.
    QVERIFY(f.play({call(1), call(0.5), check(), check(), check(), check(), check(), check(), check(), check(), check(),
                    check()}));
    QVERIFY(f.playToEnd());
    for (const PlayerRank *rank : f.hand()->showDown()->ranks()) {
        QCOMPARE(rank->place(), 1);
        QCOMPARE(rank->describe(), QStringLiteral("straight, ten to ace"));
    }
}

QTEST_GUILESS_MAIN(ShowdownTest)
#include "tst_engine_showdown.moc"
