// The seven-card evaluator: exact over all 133,784,560 hands, the same one hand at a time as
// many at once, and in the same order as the engine's showdown.
#include "Card.h"
#include "HandEvaluator.h"
#include "HandFixture.h"
#include "ShowDown.h"
#include "StrategyCards.h"

#include <QtTest>

#include <memory>
#include <numeric>

using strategy::HandEvaluator;
// The engine has a Card class of its own.
using WireCard = strategy::Card;

// The evaluator is checked against itself, against known counts and against the engine, so a fault
// in one way of counting does not hide in the others.
class HandEvaluatorTest : public QObject
{
    Q_OBJECT

private slots:
    void fiveCardValuesAreDense();
    void categoryCountsOverAllSevenCardHands();
    void manyHandsAgreeWithOneByOne();
    void knownHands_data();
    void knownHands();
    void orderAgreesWithTheShowdown();
};

void HandEvaluatorTest::fiveCardValuesAreDense()
{
    // Every five-card hand class has its own value, 1 to 7462; the flush of 7-5-4-3-2 is the
    // weakest flush, one above the best straight.
    const HandEvaluator &evaluator = HandEvaluator::instance();
    QCOMPARE(int(evaluator.evaluate5(strategyCards(QStringLiteral("7h 5d 4c 3s 2s")).data())), 1);
    QCOMPARE(int(evaluator.evaluate5(strategyCards(QStringLiteral("Ts Js Qs Ks As")).data())), 7462);
    // The values stack up by category: 1277 high cards, 2860 pairs, 858 two pairs, 858 trips and
    // 10 straights make 5863, the ace-high straight. The weakest flush is next, at 5864.
    QCOMPARE(int(evaluator.evaluate5(strategyCards(QStringLiteral("7h 5h 4h 3h 2h")).data())), 5864);
    QCOMPARE(int(evaluator.evaluate5(strategyCards(QStringLiteral("Th Jd Qc Ks Ah")).data())), 5863);
}

void HandEvaluatorTest::categoryCountsOverAllSevenCardHands()
{
    // Through the many-hands call, in blocks whose size is no multiple of sixteen, so that its
    // vector rounds and the hands left over both see every kind of hand.
    const HandEvaluator &evaluator = HandEvaluator::instance();
    // 4099 is 256 * 16 + 3, so a full block leaves three hands over after the rounds of sixteen.
    constexpr std::size_t Block = 4099;
    std::vector<WireCard> hands;
    hands.reserve(Block * 7);
    std::vector<strategy::HandValue> values(Block);
    std::array<qint64, 9> counts{};
    // Takes the number of hands from the buffer, so it serves the short last block as well.
    // clear() keeps the reserved memory for the next block.
    const auto flush = [&] {
        const std::size_t count = hands.size() / 7;
        evaluator.evaluateMany(hands.data(), count, values.data());
        for (std::size_t i = 0; i < count; ++i)
            ++counts[int(HandEvaluator::category(values[i]))];
        hands.clear();
    };
    WireCard cards[7];
    // Each card starts one above the card before it, so a set of seven comes up once, in rising
    // order. Where too few cards are left above, the inner loops simply do not run.
    for (cards[0] = 0; cards[0] < 52; ++cards[0])
        for (cards[1] = cards[0] + 1; cards[1] < 52; ++cards[1])
            for (cards[2] = cards[1] + 1; cards[2] < 52; ++cards[2])
                for (cards[3] = cards[2] + 1; cards[3] < 52; ++cards[3])
                    for (cards[4] = cards[3] + 1; cards[4] < 52; ++cards[4])
                        for (cards[5] = cards[4] + 1; cards[5] < 52; ++cards[5])
                            for (cards[6] = cards[5] + 1; cards[6] < 52; ++cards[6]) {
                                // Hands lie one after another without gaps: hand i is at 7 * i to
                                // 7 * i + 6, the layout evaluateMany() reads.
                                hands.insert(hands.end(), cards, cards + 7);
                                if (hands.size() == Block * 7)
                                    flush();
                            }
    // The 133,784,560 hands are 32,638 full blocks and 1,398 hands more. Without this call those
    // would be missing from the counts.
    flush();
    // In rising order of category, from high card to straight flush, with the royal flush counted
    // in the last. The nine add up to 133,784,560.
    const std::array<qint64, 9> known{23294460, 58627800, 31433400, 6461620, 6180020, 4047644, 3473184, 224848, 41584};
    for (int category = 0; category < 9; ++category)
        QCOMPARE(counts[category], known[category]);
}

void HandEvaluatorTest::manyHandsAgreeWithOneByOne()
{
    // Shuffled hands, so that the cards come in every order and position.
    const HandEvaluator &evaluator = HandEvaluator::instance();
    // A fixed seed, so that a difference comes up again in the next run.
    SplitMix random(7);
    // 12,500 rounds of sixteen and three hands left over.
    constexpr std::size_t Count = 200003;
    std::vector<WireCard> hands(Count * 7);
    std::array<WireCard, 52> deck;
    std::iota(deck.begin(), deck.end(), WireCard(0));
    for (std::size_t hand = 0; hand < Count; ++hand) {
        // Shuffles just the first seven places: place i takes one of the 52 - i cards from i on.
        // The deck is not put back in order between hands, which does no harm, as it still holds
        // 52 different cards.
        for (int i = 0; i < 7; ++i) {
            std::swap(deck[std::size_t(i)], deck[std::size_t(i) + random.next() % quint64(52 - i)]);
            hands[hand * 7 + std::size_t(i)] = deck[std::size_t(i)];
        }
    }
    std::vector<strategy::HandValue> values(Count);
    evaluator.evaluateMany(hands.data(), Count, values.data());
    // Counted up and compared once at the end, instead of 200,003 separate checks.
    int differences = 0;
    for (std::size_t hand = 0; hand < Count; ++hand)
        differences += values[hand] != evaluator.evaluate(&hands[hand * 7]);
    QCOMPARE(differences, 0);
}

void HandEvaluatorTest::knownHands_data()
{
    QTest::addColumn<QString>("better");
    QTest::addColumn<QString>("worse");
    // The ace plays low in the worse hand, which makes it a five-high straight. Taken as ace-high,
    // it would wrongly win.
    QTest::newRow("wheel under six-high straight") << "6c 5d 4h 3s 2c Kd Kh"
                                                   << "Ac 2d 3h 4s 5c Kd Kh";
    QTest::newRow("wheel over trips") << "Ac 2d 3h 4s 5c Ks 9h"
                                      << "Kc Kd Kh 4s 5c 7s 9h";
    // Both hands hold the straight from 3 to 7, but the better one also has five hearts. They are
    // 2, 3, 4, 5 and 9, so no straight flush.
    QTest::newRow("flush in seven beats the straight in it") << "2h 3h 4h 5h 9h 6d 7c"
                                                             << "2c 3d 4s 5c 6h 7d 9s";
    QTest::newRow("straight flush over quads") << "5s 6s 7s 8s 9s 9c 9d"
                                               << "Ac Ad Ah As Ks Qs 2d";
    // The rank of the three decides first: kings full of twos beat queens full of aces.
    QTest::newRow("full house from two trips") << "Kc Kd Kh 2c 2d 2h 7s"
                                               << "Qc Qd Qh Ac Ad 3h 7s";
    // Both play aces and kings, so the fifth card decides, queen against jack. If the third pair
    // counted, the threes would win.
    QTest::newRow("third pair does not play") << "Ac Ad Kc Kd 2h 2d Qs"
                                              << "Ac Ad Kc Kd 3h 3d Js";
    // The first four flush cards are equal, and the fifth decides: 5 against 4.
    QTest::newRow("sixth flush card counts") << "Ah Kh 9h 7h 5h 3h 2c"
                                             << "Ad Kd 9d 7d 4d 3c 2s";
}

void HandEvaluatorTest::knownHands()
{
    QFETCH(QString, better);
    QFETCH(QString, worse);
    const HandEvaluator &evaluator = HandEvaluator::instance();
    QVERIFY(evaluator.evaluate(strategyCards(better).data()) > evaluator.evaluate(strategyCards(worse).data()));
}

void HandEvaluatorTest::orderAgreesWithTheShowdown()
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    SplitMix random(20261213);
    // The engine's cards, in the order of the strategy's.
    std::vector<std::unique_ptr<Card>> deck;
    // Place i of the deck holds the engine's card for the strategy's card i, so one drawn index
    // names the same card on both sides. The deck owns the cards; the lists below just point to
    // them.
    for (int index = 0; index < CardCode::Count; ++index) {
        const CardCode card = CardCode::fromIndex(index);
        deck.push_back(std::make_unique<Card>(card.suitIndex(), card.engineRankIndex()));
    }
    // The evaluator gets the seven cards in one row, the engine gets the same cards as a board of
    // five and two hole cards.
    const auto deal = [&](WireCard *cards, QList<Card *> *board, QList<Card *> *hole) {
        std::array<int, 52> order;
        std::iota(order.begin(), order.end(), 0);
        for (int i = 0; i < 7; ++i)
            std::swap(order[i], order[i + int(random.next() % quint64(52 - i))]);
        for (int i = 0; i < 7; ++i) {
            cards[i] = WireCard(order[i]);
            (i < 5 ? board : hole)->append(deck[order[i]].get());
        }
    };
    int disagreements = 0;
    // The two hands are dealt apart, each with a board of its own, and may share cards. That is no
    // matter, since each is ranked by itself.
    for (int pair = 0; pair < 5000000; ++pair) {
        WireCard a[7], b[7];
        QList<Card *> boardA, holeA, boardB, holeB;
        deal(a, &boardA, &holeA);
        deal(b, &boardB, &holeB);
        const PlayerRank rankA(nullptr, boardA, holeA);
        const PlayerRank rankB(nullptr, boardB, holeB);
        // Brought to 1, -1 or 0, to be compared directly with what compareRanks() returns.
        const int ours = evaluator.evaluate(a) > evaluator.evaluate(b)   ? 1
                         : evaluator.evaluate(a) < evaluator.evaluate(b) ? -1
                                                                         : 0;
        // The counter goes up only where the results differ, and it stops the output after the
        // first few, so a broken evaluator does not write millions of lines.
        if (ours != ShowDown::compareRanks(&rankA, &rankB) && ++disagreements < 5)
            qWarning() << "disagreement at pair" << pair;
        // Two hands can be in the right order and still be of the wrong category, so the category
        // is compared too.
        if (int(HandEvaluator::category(evaluator.evaluate(a))) != rankA.category())
            ++disagreements;
    }
    QCOMPARE(disagreements, 0);
}

QTEST_GUILESS_MAIN(HandEvaluatorTest)
#include "tst_hand_evaluator.moc"
