// The strategy at one decision point: showdown shares against many ranges at once, the moves a
// spot offers, and the policy's promises (a distribution for every holding, ranges that never
// empty, short stacks playing the table's push/fold equilibrium).
#include "Equity.h"
#include "HandEvaluator.h"
#include "HandFixture.h"
#include "PreflopClasses.h"
#include "PreflopEquity.h"
#include "PushFold.h"
#include "ShowdownShares.h"
#include "SpotModel.h"
#include "StrategyCards.h"

#include <QtTest>

#include <numeric>

using namespace strategy;
using SCard = strategy::Card;

namespace {

// The actor's values of `choices` (his raise sizes below all-in where none are given) with the
// small blind still in and with him folded come within `tolerance` of each other, for each of
// `hands`: his answers change nothing there.
void expectSmallBlindChangesNothing(const Spot &spot, const std::vector<Range> &ranges, const QStringList &hands,
                                    double tolerance, std::vector<int> choices = {})
{
    Spot smallBlindOut = spot;
    smallBlindOut.seats[0].folded = true;
    const SpotModel both(spot, ranges, 1);
    const SpotModel alone(smallBlindOut, ranges, 1);
    if (choices.empty()) {
        for (int b = 0; b < LevelCount - 1; ++b) {
            if (both.levels()[std::size_t(b)].possible)
                choices.push_back(FirstRaiseChoice + b);
        }
    }
    for (const QString &hand : hands) {
        const std::vector<SCard> cards = strategyCards(hand);
        const int holding = Holdings::indexOf(cards[0], cards[1]);
        for (int c : choices) {
            const double in = both.advise(holding).value[std::size_t(c)],
                         out = alone.advise(holding).value[std::size_t(c)];
            QVERIFY2(qAbs(in - out) < tolerance,
                     qPrintable(QStringLiteral("%1, choice %2: %3 against %4").arg(hand).arg(c).arg(in).arg(out)));
        }
    }
}

// After the flop, heads-up unless told otherwise: the actor (seat 0) first to act in a pot of
// `pot` big blinds.
Spot headsUp(const QString &board, double behind, double pot, int players = 2)
{
    Spot spot;
    spot.street = board.count(' ') >= 4 ? 3 : board.count(' ') == 3 ? 2 : 1;
    spot.board = strategyCards(board);
    spot.seats.resize(std::size_t(players));
    for (int i = 0; i < players; ++i) {
        spot.seats[std::size_t(i)].slot = i;
        spot.seats[std::size_t(i)].behind = behind;
    }
    spot.pot = pot;
    spot.minRaiseTo = 1;
    spot.maxRaiseTo = behind;
    return spot;
}

// Six players before the flop, the first to act after the big blind to decide.
Spot sixHandedPreflop(double stack)
{
    Spot spot;
    spot.seats.resize(6);
    const int seatSlots[] = {0, 1, 6, 7, 8, 9};
    for (int i = 0; i < 6; ++i) {
        spot.seats[std::size_t(i)].slot = seatSlots[i];
        spot.seats[std::size_t(i)].behind = stack;
    }
    spot.seats[0].committed = 0.5;
    spot.seats[0].behind -= 0.5;
    spot.seats[1].committed = 1;
    spot.seats[1].behind -= 1;
    spot.actor = 2;
    spot.pot = 1.5;
    spot.toCall = 1;
    spot.minRaiseTo = 2;
    spot.maxRaiseTo = stack;
    return spot;
}

// Every holding of one starting-hand class ("AA", "T9o").
Range classRange(const char *label)
{
    Range range;
    for (int h = 0; h < HoldingCount; ++h) {
        if (PreflopClasses::label(PreflopClasses::classOf(Holdings::at(h))) == label)
            range.setWeight(h, 1);
    }
    return range;
}

// Folded to the small blind, who decides.
Spot foldedToTheSmallBlind()
{
    Spot spot = sixHandedPreflop(100);
    for (int i = 2; i < 6; ++i)
        spot.seats[std::size_t(i)].folded = true;
    spot.actor = 0;
    spot.toCall = 0.5;
    spot.minRaiseTo = 2;
    spot.maxRaiseTo = 100;
    return spot;
}

} // namespace

Q_DECLARE_METATYPE(Spot)
Q_DECLARE_METATYPE(std::vector<Range>)

class SpotModelTest : public QObject
{
    Q_OBJECT

private slots:
    void sharesAgreeWithExactEquity_data();
    void sharesAgreeWithExactEquity();
    void preflopSharesComeFromTheClassTable();
    void raiseSizesFollowTheStack_data();
    void raiseSizesFollowTheStack();
    void policyIsADistributionOverOpenMoves();
    void followingAMoveNeverEmptiesARange();
    void unusedMovesAreReadFromTheHandsTheyCostLeast();
    void theBigBlindKeepsHisOptionAfterALimp();
    void aLimpMeetsTheRaisesItsFoldsInvite();
    void aCallThatIsAllInIsNoPush();
    void theFirstToRaiseIsTheFirstToAct();
    void severalOpponentsShareThePotFairly_data();
    void severalOpponentsShareThePotFairly();
    void shortStacksPlayTheTablesEquilibrium();
    void onlyAPushAndACallMakeAnOvercall_data();
    void onlyAPushAndACallMakeAnOvercall();
    void answersToAnOpenKnowPosition_data();
    void answersToAnOpenKnowPosition();
    void positionCostsLessWithLessBehind_data();
    void positionCostsLessWithLessBehind();
    void aShortStackReRaisesAllIn_data();
    void aShortStackReRaisesAllIn();
    void aSizeNeverPlayedIsAnsweredAsTheNearestSizePlayed();
    void aRangeRaisesOneSize_data();
    void aRangeRaisesOneSize();
    void theFirstPlayerInRaisesOrFolds_data();
    void theFirstPlayerInRaisesOrFolds();
    void aRaiseBesideASizeIsValuedAsTheSize_data();
    void aRaiseBesideASizeIsValuedAsTheSize();
    void theOpenerBehindACallerCounts();
    void aSidePotIsPlayedForApart_data();
    void aSidePotIsPlayedForApart();
    void chipsBeyondTheActorsStackAreNotHis_data();
    void chipsBeyondTheActorsStackAreNotHis();
    void aStackWinsWhatItMatches_data();
    void aStackWinsWhatItMatches();
    void flopPlayIsBalanced_data();
    void flopPlayIsBalanced();
    void theTurnKnowsWhoActsLastOnTheRiver();
    void aPlayerBehindWhoFoldsIsNotInTheField_data();
    void aPlayerBehindWhoFoldsIsNotInTheField();
    void allInOverbetsAreAnsweredAsValued_data();
    void allInOverbetsAreAnsweredAsValued();
    void rangesCountByTheirShapeOnly();
};

void SpotModelTest::sharesAgreeWithExactEquity_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("river") << QStringLiteral("Ah 9d 9c 4s 2h") << 1e-9;
    QTest::newRow("turn") << QStringLiteral("Kc Qc 7d 7h") << 1e-9;
    // On the flop every turn card comes with one sampled river.
    QTest::newRow("flop") << QStringLiteral("Ts 8s 3d") << 0.05;
}

void SpotModelTest::sharesAgreeWithExactEquity()
{
    QFETCH(QString, board);
    QFETCH(double, tolerance);
    SplitMix random(3);
    const std::vector<SCard> cards = strategyCards(board);
    Range hero = Range::full();
    for (SCard card : cards)
        hero.removeCard(card);
    const Range villainA = randomRange(random, 60), villainB = randomRange(random, 300);
    const ShowdownShares showdown(cards, 9);
    const std::vector<ShowdownShares::Shares> shares = showdown.against({&villainA, &villainB});
    // Ranges asked about together (and shared between threads) come out as one at a time.
    QVERIFY(showdown.against(villainB) == shares[1]);
    // So do the parts of a range asked about in one pass: some of its hands in no part, one part
    // of hands it does not hold, one part empty.
    std::vector<int> groupOf(HoldingCount);
    std::vector<Range> parts(6);
    std::vector<const Range *> partList;
    for (int h = 0; h < HoldingCount; ++h) {
        int &part = groupOf[std::size_t(h)];
        part = h % 5 - 1;
        if (part < 0 && villainB.weight(h) == 0)
            part = 4;
        if (part >= 0)
            parts[std::size_t(part)][h] = villainB.weight(h);
    }
    for (const Range &part : parts)
        partList.push_back(&part);
    const std::vector<ShowdownShares::Shares> byPart = showdown.against(partList);
    const std::vector<ShowdownShares::Shares> inOnePass = showdown.againstGroups(villainB, groupOf, 6);
    for (std::size_t j = 0; j < parts.size(); ++j) {
        for (std::size_t h = 0; h < std::size_t(HoldingCount); ++h)
            QVERIFY2(qAbs(byPart[j][h] - inOnePass[j][h]) < 1e-12,
                     qPrintable(QStringLiteral("part %1, holding %2").arg(j).arg(h)));
    }
    for (std::size_t h = 0; h < std::size_t(HoldingCount); ++h)
        QVERIFY(inOnePass[5][h] == 0.5 || inOnePass[5][h] == -1.0);
    const Range *villains[] = {&villainA, &villainB};
    double worst = 0, total = 0;
    int counted = 0;
    for (int v = 0; v < 2; ++v) {
        const auto exact = Equity::holdingEquities(hero, *villains[v], cards);
        for (int h = 0; h < HoldingCount; ++h) {
            if (exact[std::size_t(h)] < 0) {
                const Holding &holding = Holdings::at(h);
                const bool onBoard = std::find(cards.begin(), cards.end(), holding.low) != cards.end()
                                     || std::find(cards.begin(), cards.end(), holding.high) != cards.end();
                if (onBoard)
                    QCOMPARE(shares[std::size_t(v)][std::size_t(h)], -1.0);
                continue;
            }
            const double d = qAbs(shares[std::size_t(v)][std::size_t(h)] - exact[std::size_t(h)]);
            worst = qMax(worst, d);
            total += d;
            ++counted;
        }
    }
    // Exact streets agree holding by holding; the sampled flop on average.
    QVERIFY2((tolerance < 1e-6 ? worst : total / counted) <= tolerance, qPrintable(QString::number(worst)));
}

void SpotModelTest::preflopSharesComeFromTheClassTable()
{
    Range kings;
    for (int h = 0; h < HoldingCount; ++h) {
        if (PreflopClasses::label(PreflopClasses::classOf(Holdings::at(h))) == "KK")
            kings.setWeight(h, 1);
    }
    const ShowdownShares::Shares shares = ShowdownShares({}, 1).against(kings);
    const int aces = Holdings::indexOf(strategyCard("Ah"), strategyCard("As"));
    const int sevenDeuce = Holdings::indexOf(strategyCard("7c"), strategyCard("2d"));
    const auto classOf = [](int h) { return PreflopClasses::classOf(Holdings::at(h)); };
    const int kk = classOf(Holdings::indexOf(strategyCard("Kh"), strategyCard("Ks")));
    QVERIFY(qAbs(shares[std::size_t(aces)] - PreflopEquity::classVsClass(classOf(aces), kk)) < 1e-5);
    QVERIFY(qAbs(shares[std::size_t(sevenDeuce)] - PreflopEquity::classVsClass(classOf(sevenDeuce), kk)) < 1e-5);
}

void SpotModelTest::raiseSizesFollowTheStack_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<QVector<int>>("possible");
    QTest::newRow("deep: four sizes and all-in") << sixHandedPreflop(100) << QVector<int>{1, 1, 1, 1, 2};
    QTest::newRow("push or fold at 12 big blinds") << sixHandedPreflop(12) << QVector<int>{0, 0, 0, 0, 2};
    // 5 behind in a pot of 10: only the third of the pot stays below all-in.
    QTest::newRow("sizes past the stack") << headsUp(QStringLiteral("Jh 8c 2d"), 5, 10) << QVector<int>{1, 0, 0, 0, 2};
}

void SpotModelTest::raiseSizesFollowTheStack()
{
    QFETCH(Spot, spot);
    QFETCH(QVector<int>, possible);
    const SpotModel model(spot, {}, 1);
    for (int b = 0; b < LevelCount; ++b)
        QCOMPARE(model.levels()[std::size_t(b)].possible, possible.at(b));
    QCOMPARE(model.levels()[LevelCount - 1].raiseTo, spot.maxRaiseTo);
}

void SpotModelTest::policyIsADistributionOverOpenMoves()
{
    // Nothing to call: folding is never played, whatever the holding.
    const SpotModel model(headsUp(QStringLiteral("Jh 8c 2d"), 40, 6), {}, 1);
    for (int h = 0; h < HoldingCount; h += 7) {
        const Advice advice = model.advise(h);
        double sum = 0;
        for (double p : advice.probability)
            sum += p;
        if (sum == 0) // a holding with a board card
            continue;
        QVERIFY(qAbs(sum - 1) < 1e-9);
        QCOMPARE(advice.probability[FoldChoice], 0.0);
        QVERIFY(advice.strength >= 0 && advice.strength <= 2);
    }
}

void SpotModelTest::followingAMoveNeverEmptiesARange()
{
    const SpotModel model(sixHandedPreflop(100), {}, 1);
    std::vector<Advice> advice;
    std::array<double, ChoiceCount> share{};
    for (int h = 0; h < HoldingCount; ++h) {
        advice.push_back(model.advise(h));
        for (int c = 0; c < ChoiceCount; ++c)
            share[std::size_t(c)] += advice.back().probability[std::size_t(c)] / HoldingCount;
    }
    // The first in raises one size; a raise size below all-in the policy does not play is read
    // as that one.
    int played = -1;
    for (int c = FirstRaiseChoice; c < FirstRaiseChoice + LevelCount - 1; ++c) {
        if (share[std::size_t(c)] > 0)
            played = c;
    }
    QVERIFY(played >= 0);
    const auto readAs = [&](int choice) {
        return choice >= FirstRaiseChoice && choice < FirstRaiseChoice + LevelCount - 1
                       && model.levels()[std::size_t(choice - FirstRaiseChoice)].possible == 1
                       && !model.considers(choice)
                   ? played
                   : choice;
    };
    int readOtherwise = 0;
    for (int choice = 0; choice < ChoiceCount; ++choice) {
        Range range = Range::full();
        model.follow(range, choice);
        const int read = readAs(choice);
        readOtherwise += read != choice ? 1 : 0;
        // Each holding keeps its chance to make the move, or the tremble: all of it for a move
        // the policy considers, at least a thousandth of it for one it does not.
        for (int h = 0; h < HoldingCount; ++h) {
            const double played = advice[std::size_t(h)].probability[std::size_t(read)];
            const double kept = range.weight(h);
            const QString where = QStringLiteral("choice %1, holding %2").arg(choice).arg(h);
            if (model.considers(read))
                QVERIFY2(qAbs(kept - std::max(played, 0.01)) < 1e-12, qPrintable(where));
            else
                QVERIFY2(kept >= 1e-5 * (1 - 1e-9) && kept <= std::max(played, 0.01) + 1e-12, qPrintable(where));
        }
    }
    QVERIFY(readOtherwise > 0);
    // Strong hands raise more often than weak ones are left after a raise.
    Range raised = Range::full();
    model.follow(raised,
                 FirstRaiseChoice + model.advise(Holdings::indexOf(strategyCard("Ah"), strategyCard("As"))).bestLevel);
    QVERIFY(raised.weight(Holdings::indexOf(strategyCard("Ah"), strategyCard("As")))
            > 10 * raised.weight(Holdings::indexOf(strategyCard("7c"), strategyCard("2d"))));
}

void SpotModelTest::unusedMovesAreReadFromTheHandsTheyCostLeast()
{
    // First in for a hundred big blinds, which the policy never does: read as any two cards,
    // half the table called it, aces won 130 big blinds by it and seven-deuce lost 76.
    const SpotModel model(sixHandedPreflop(100), {}, 1);
    const int aces = Holdings::indexOf(strategyCard("Ah"), strategyCard("As"));
    const int sevenDeuce = Holdings::indexOf(strategyCard("7c"), strategyCard("2d"));
    const std::size_t allIn = std::size_t(FirstRaiseChoice + LevelCount - 1);
    QCOMPARE(model.advise(aces).probability[allIn], 0.0);
    QVERIFY(model.advise(aces).value[allIn] < 20);
    QVERIFY(model.advise(sevenDeuce).value[allIn] > -20);
    QVERIFY(model.advise(sevenDeuce).value[allIn] < model.advise(sevenDeuce).value[FoldChoice]);
    // Who makes the move anyway holds what it costs least.
    Range range = Range::full();
    model.follow(range, int(allIn));
    QVERIFY(range.weight(aces) > 100 * range.weight(sevenDeuce));

    // The same after the flop, where the street is solved without the all-in for sixteen pots:
    // read as any hand of the range, every hand that beat the range's average called it, top
    // set won 45 big blinds by it (four times the best bet) and ace-five of spades, top pair
    // with a weak kicker, 22 (three times).
    const SpotModel flop(headsUp(QStringLiteral("Ah Kd 7c"), 97, 6), {}, 1);
    const auto bestConsidered = [&flop](const Advice &advice) {
        double best = -1e300;
        for (int c = 0; c < ChoiceCount; ++c) {
            if (flop.considers(c))
                best = std::max(best, advice.value[std::size_t(c)]);
        }
        return best;
    };
    QVERIFY(!flop.considers(int(allIn)));
    const Advice set = flop.advise(Holdings::indexOf(strategyCard("7s"), strategyCard("7h")));
    QVERIFY2(set.value[allIn] < 2 * bestConsidered(set), qPrintable(QString::number(set.value[allIn])));
    const Advice topPair = flop.advise(Holdings::indexOf(strategyCard("As"), strategyCard("5s")));
    QVERIFY2(topPair.value[allIn] < bestConsidered(topPair) - 2, qPrintable(QString::number(topPair.value[allIn])));
}

void SpotModelTest::theBigBlindKeepsHisOptionAfterALimp()
{
    // Folded to the small blind; the big blind holds aces only, and raises any limp. A limp
    // with seven-deuce then just loses the half blind it added (to a thousandth: the solution's
    // average strategy keeps a trace of its first rounds). Taken as already in, the big blind
    // only checked, and the limp was worth a showdown share.
    std::vector<Range> ranges(6, Range::full());
    ranges[1] = classRange("AA");
    const SpotModel model(foldedToTheSmallBlind(), ranges, 1);
    const Advice advice = model.advise(Holdings::indexOf(strategyCard("7c"), strategyCard("2d")));
    QVERIFY2(qAbs(advice.value[CallChoice] + 0.5) < 1e-3, qPrintable(QString::number(advice.value[CallChoice])));
    QVERIFY(advice.winChance[CallChoice] < 1e-3);
}

void SpotModelTest::aCallThatIsAllInIsNoPush()
{
    // Folded to the small blind, who has only 0.3 big blinds behind his half blind: his call is
    // all-in and he may not raise. The short-stack game took him as pushing, and the policy put
    // everything on a raise that was not offered.
    Spot spot = foldedToTheSmallBlind();
    spot.seats[0].behind = 0.3;
    spot.toCall = 0.3;
    spot.minRaiseTo = spot.maxRaiseTo = 0;
    const SpotModel model(spot, {}, 1);
    QVERIFY(model.considers(CallChoice));
    const std::pair<const char *, const char *> hands[] = {{"Ac", "Ad"}, {"7c", "2d"}};
    for (const auto &cards : hands) {
        const Advice advice = model.advise(Holdings::indexOf(strategyCard(cards.first), strategyCard(cards.second)));
        QVERIFY(qAbs(advice.probability[FoldChoice] + advice.probability[CallChoice] - 1) < 1e-9);
    }
}

void SpotModelTest::aLimpMeetsTheRaisesItsFoldsInvite()
{
    // The big blind holds ten-nine offsuit only: too little share against a limp to raise it
    // for value, but a limp with three-deuce folds to any raise, so he raises every one, and
    // the limp just loses the half blind it added. By share alone he never raised, and the limp
    // was worth its showdown share. Against a limp with aces, which calls any raise, he checks:
    // the limp wins its share of the two big blinds, less what acting first on the streets to
    // come costs a hand that far ahead: little.
    const Spot spot = foldedToTheSmallBlind();
    std::vector<Range> ranges(6, Range::full());
    ranges[1] = classRange("T9o");
    ranges[0] = classRange("32o");
    const Advice weak = SpotModel(spot, ranges, 1).advise(Holdings::indexOf(strategyCard("3c"), strategyCard("2d")));
    QVERIFY2(qAbs(weak.value[CallChoice] + 0.5) < 1e-3, qPrintable(QString::number(weak.value[CallChoice])));
    QVERIFY(weak.winChance[CallChoice] < 1e-3);

    ranges[0] = classRange("AA");
    const Advice aces = SpotModel(spot, ranges, 1).advise(Holdings::indexOf(strategyCard("Ac"), strategyCard("Ad")));
    const double share = aces.strength / 2;
    QVERIFY(share > 0.8);
    const double limp = aces.value[CallChoice];
    QVERIFY2(limp < 2 * share - 0.5 - 0.005 && limp >= 0.95 * 2 * share - 0.5, qPrintable(QString::number(limp)));
}

void SpotModelTest::severalOpponentsShareThePotFairly_data()
{
    QTest::addColumn<QString>("hand");
    QTest::addColumn<int>("allIns");
    // The product of the shares against each opponent gave seven-deuce 0.12 of a three-way pot
    // where it wins 0.20, and deuces 0.13 of a four-way pot where they win 0.22. A small pair
    // four-way is the furthest the combined share was found off (0.035 over).
    QTest::newRow("seven-deuce, three-way") << QStringLiteral("7c 2d") << 2;
    QTest::newRow("ten-nine suited, three-way") << QStringLiteral("Th 9h") << 2;
    QTest::newRow("deuces, four-way") << QStringLiteral("2s 2h") << 3;
    QTest::newRow("aces, four-way") << QStringLiteral("Ac Ad") << 3;
}

void SpotModelTest::severalOpponentsShareThePotFairly()
{
    // Before the flop the big blind faces all-ins for 100 big blinds from players holding any
    // two cards: the chance his call wins is his share of the pot against all of them, which a
    // deal of many random hands and boards measures.
    QFETCH(QString, hand);
    QFETCH(int, allIns);
    Spot spot = sixHandedPreflop(100);
    spot.seats.resize(std::size_t(allIns + 1));
    for (int i = 0; i < allIns + 1; ++i) {
        if (i == 1)
            continue;
        SeatView &seat = spot.seats[std::size_t(i)];
        seat.committed = 100;
        seat.behind = 0;
        seat.allIn = true;
    }
    spot.actor = 1;
    spot.pot = 100 * allIns + 1;
    spot.toCall = 99;
    spot.minRaiseTo = spot.maxRaiseTo = 0;
    const std::vector<SCard> mine = strategyCards(hand);
    const SpotModel model(spot, std::vector<Range>(spot.seats.size(), Range::full()), 1);
    const double modelled = model.advise(Holdings::indexOf(mine[0], mine[1])).winChance[CallChoice];

    const HandEvaluator &evaluator = HandEvaluator::instance();
    SplitMix random(11);
    double won = 0;
    const int deals = 40000;
    for (int d = 0; d < deals; ++d) {
        std::vector<SCard> deck;
        for (int c = 0; c < 52; ++c) {
            if (c != mine[0] && c != mine[1])
                deck.push_back(SCard(c));
        }
        const auto draw = [&deck, &random] {
            const std::size_t at = std::size_t(random.bounded(deck.size()));
            const SCard card = deck[at];
            deck[at] = deck.back();
            deck.pop_back();
            return card;
        };
        std::vector<SCard> others;
        for (int k = 0; k < 2 * allIns; ++k)
            others.push_back(draw());
        SCard board[5];
        for (SCard &card : board)
            card = draw();
        const auto value = [&](SCard a, SCard b) {
            return evaluator.evaluate(a, b, board[0], board[1], board[2], board[3], board[4]);
        };
        const auto own = value(mine[0], mine[1]);
        int tied = 1;
        bool beaten = false;
        for (int k = 0; k < allIns; ++k) {
            const auto theirs = value(others[std::size_t(2 * k)], others[std::size_t(2 * k + 1)]);
            beaten = beaten || theirs > own;
            tied += theirs == own ? 1 : 0;
        }
        won += beaten ? 0.0 : 1.0 / tied;
    }
    const double dealt = won / deals;
    QVERIFY2(qAbs(modelled - dealt) < 0.04,
             qPrintable(QStringLiteral("modelled %1, dealt %2").arg(modelled).arg(dealt)));
}

void SpotModelTest::theFirstToRaiseIsTheFirstToAct()
{
    // With 14 big blinds the first in limps and the cutoff and the button have folded. The next
    // seat holds aces only and the small blind kings only, and both always raise. The next seat
    // acts first, so his raise is the one the limper meets, whether the small blind is still in
    // or not. Taken in seat order, the small blind's raise came first.
    Spot spot = sixHandedPreflop(14);
    for (int i : {4, 5})
        spot.seats[std::size_t(i)].folded = true;
    std::vector<Range> ranges(6, Range::full());
    ranges[0] = classRange("KK");
    ranges[3] = classRange("AA");
    expectSmallBlindChangesNothing(spot, ranges, {QStringLiteral("Qh Qs")}, 1e-9, {CallChoice});
}

namespace {

// How much of all starting hands the policy plays with a choice, one holding per class.
double playedShare(const SpotModel &model, int choice)
{
    double played = 0;
    for (int c = 0; c < PreflopClasses::Count; ++c) {
        for (int h = 0; h < HoldingCount; ++h) {
            if (PreflopClasses::classOf(Holdings::at(h)) == c) {
                played += model.advise(h).probability[std::size_t(choice)] * PreflopClasses::comboCount(c);
                break;
            }
        }
    }
    return played / HoldingCount;
}

// Seat `pusher` all-in for the whole stack, everybody else before the actor folded.
Spot facingPush(Spot spot, int pusher, int actor)
{
    for (int i = 0; i < int(spot.seats.size()); ++i) {
        if (spot.preflopOrder(i) < spot.preflopOrder(actor) && i != pusher)
            spot.seats[std::size_t(i)].folded = true;
    }
    SeatView &seat = spot.seats[std::size_t(pusher)];
    spot.pot += seat.behind;
    seat.committed += seat.behind;
    seat.behind = 0;
    seat.allIn = true;
    spot.actor = actor;
    const SeatView &me = spot.seats[std::size_t(actor)];
    spot.toCall = std::min(seat.committed - me.committed, me.behind);
    spot.minRaiseTo = spot.maxRaiseTo = 0;
    return spot;
}

} // namespace

void SpotModelTest::shortStacksPlayTheTablesEquilibrium()
{
    const PushFold equilibrium = PushFold::solve({10, 0, 6});
    const SpotModel firstIn(sixHandedPreflop(10), {}, 1);
    const int allIn = FirstRaiseChoice + LevelCount - 1;
    // First in: push or fold, nothing else, as often as the six-handed equilibrium pushes.
    QVERIFY(firstIn.considers(allIn));
    QVERIFY(!firstIn.considers(CallChoice));
    QVERIFY2(qAbs(playedShare(firstIn, allIn) - PushFold::handsPlayed(equilibrium.push(0))) < 0.01,
             qPrintable(QString::number(playedShare(firstIn, allIn))));

    // The big blind calls the first seat's push with fewer hands than the small blind's.
    const SpotModel againstEarly(facingPush(sixHandedPreflop(10), 2, 1), {}, 1);
    const SpotModel againstBlind(facingPush(sixHandedPreflop(10), 0, 1), {}, 1);
    QVERIFY2(qAbs(playedShare(againstEarly, CallChoice) - PushFold::handsPlayed(equilibrium.call(0, 5))) < 0.01,
             qPrintable(QString::number(playedShare(againstEarly, CallChoice))));
    QVERIFY(playedShare(againstEarly, CallChoice) < playedShare(againstBlind, CallChoice) - 0.1);

    // Facing the first seat's push and the next seat's call, the big blind overcalls as the
    // equilibrium does.
    Spot called = facingPush(sixHandedPreflop(10), 2, 1);
    SeatView &caller = called.seats[3];
    caller.folded = false;
    caller.committed = caller.behind;
    caller.behind = 0;
    caller.allIn = true;
    called.pot += caller.committed;
    const SpotModel overcalling(called, {}, 1);
    QVERIFY(!overcalling.considers(FirstRaiseChoice + LevelCount - 1));
    QVERIFY2(qAbs(playedShare(overcalling, CallChoice) - PushFold::handsPlayed(equilibrium.overcall(0, 1, 5))) < 0.01,
             qPrintable(QString::number(playedShare(overcalling, CallChoice))));

    // Every move the policy plays is within its tolerance of the best value it offers.
    for (const SpotModel *model : {&firstIn, &againstEarly, &againstBlind, &overcalling}) {
        for (int h = 0; h < HoldingCount; h += 5) {
            const Advice advice = model->advise(h);
            double best = -1e300;
            for (int c = 0; c < ChoiceCount; ++c) {
                if (model->considers(c))
                    best = std::max(best, advice.value[std::size_t(c)]);
            }
            for (int c = 0; c < ChoiceCount; ++c) {
                if (advice.probability[std::size_t(c)] > 0)
                    QVERIFY(best - advice.value[std::size_t(c)] <= model->tolerance());
            }
        }
    }
}

namespace {

// `raiser` raises to `to`, and `actor` is the next to act.
void raiseTo(Spot &spot, int raiser, double to, int actor)
{
    double previous = 0;
    for (const SeatView &seat : spot.seats)
        previous = std::max(previous, seat.committed);
    SeatView &seat = spot.seats[std::size_t(raiser)];
    spot.pot += to - seat.committed;
    seat.behind -= to - seat.committed;
    seat.committed = to;
    spot.actor = actor;
    const SeatView &me = spot.actorSeat();
    spot.toCall = to - me.committed;
    spot.minRaiseTo = to + (to - previous);
    spot.maxRaiseTo = me.behind + me.committed;
}

// Six players with `stack` big blinds: `opener` raised first in to `to`, and everybody else folded
// to the big blind, who decides.
Spot openedToTheBigBlind(double stack, int opener, double to)
{
    Spot spot = sixHandedPreflop(stack);
    for (int i : {0, 2, 3, 4, 5}) {
        if (i != opener)
            spot.seats[std::size_t(i)].folded = true;
    }
    raiseTo(spot, opener, to, 1);
    return spot;
}

// Six or two players at 100 big blinds: `opener` raised first in to 2.5 big blinds with the best
// part of all hands, and everybody else who acted before `actor` folded.
SpotModel facingOpen(int players, int opener, double openerPart, int actor)
{
    Spot spot = sixHandedPreflop(100);
    if (players == 2) {
        // Heads-up the big blind is the first seat and the button, who posts the small blind,
        // the second.
        spot.seats.resize(2);
        spot.seats[0].committed = 1;
        spot.seats[0].behind = 99;
        spot.seats[1].committed = 0.5;
        spot.seats[1].behind = 99.5;
    }
    for (int i = 0; i < players; ++i) {
        if (i != opener && spot.preflopOrder(i) < spot.preflopOrder(actor))
            spot.seats[std::size_t(i)].folded = true;
    }
    raiseTo(spot, opener, 2.5, actor);
    std::vector<Range> ranges(std::size_t(players), Range::full());
    ranges[std::size_t(opener)] = PreflopEquity::strongestHands(openerPart);
    return SpotModel(spot, ranges, 1);
}

} // namespace

void SpotModelTest::onlyAPushAndACallMakeAnOvercall_data()
{
    // The first seat and the next put in these amounts, from these stacks; the big blind, with
    // 12 big blinds, is the last to act.
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("firstStack");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("secondStack");
    QTest::addColumn<bool>("overcall");
    QTest::newRow("a push and a call") << 12.0 << 12.0 << 12.0 << 12.0 << true;
    QTest::newRow("a push and a call with chips behind") << 12.0 << 12.0 << 12.0 << 14.0 << true;
    QTest::newRow("an open, then a push") << 2.5 << 12.0 << 12.0 << 12.0 << false;
    QTest::newRow("a short all-in, then a raise") << 3.0 << 3.0 << 8.0 << 12.0 << false;
    QTest::newRow("a push and an all-in for less") << 12.0 << 12.0 << 5.0 << 5.0 << false;
    QTest::newRow("a limp, then a push") << 1.0 << 12.0 << 12.0 << 12.0 << false;
}

void SpotModelTest::onlyAPushAndACallMakeAnOvercall()
{
    // Only a push and a call of all of it are the short-stack game's overcall, valued by its
    // table; other pots are left to the answer model.
    QFETCH(double, first);
    QFETCH(double, firstStack);
    QFETCH(double, second);
    QFETCH(double, secondStack);
    QFETCH(bool, overcall);
    Spot spot = sixHandedPreflop(12);
    for (int i : {0, 4, 5})
        spot.seats[std::size_t(i)].folded = true;
    const double put[] = {first, second}, stacks[] = {firstStack, secondStack};
    for (int k = 0; k < 2; ++k) {
        SeatView &seat = spot.seats[std::size_t(2 + k)];
        seat.committed = put[k];
        seat.behind = stacks[k] - put[k];
        seat.allIn = seat.behind <= 0;
        spot.pot += put[k];
    }
    spot.actor = 1;
    spot.toCall = std::min(std::max(first, second) - 1, spot.seats[1].behind);
    spot.minRaiseTo = spot.maxRaiseTo = 0;
    const SpotModel model(spot, {}, 1);
    const int aces = Holdings::indexOf(strategyCard("Ah"), strategyCard("As"));
    const double table =
        PushFold::solve({12, 0, 6}).overcallValue(0, 1, 5, PreflopClasses::classOf(Holdings::at(aces)));
    QCOMPARE(qAbs(model.advise(aces).value[CallChoice] - table) < 1e-9, overcall);
}

void SpotModelTest::answersToAnOpenKnowPosition_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("opener");
    QTest::addColumn<double>("openerPart");
    QTest::addColumn<int>("actor");
    QTest::addColumn<double>("leastPlayed"); // calls and raises, of all hands
    QTest::addColumn<double>("mostPlayed");
    QTest::addColumn<double>("leastCalled");
    // Out of position for the rest of the hand the big blind realises less of his share than
    // the price alone would say: against a wide button open he defends well under 85%, against
    // a tighter cutoff open less still.
    QTest::newRow("big blind against the button") << 6 << 5 << 0.42 << 1 << 0.5 << 0.75 << 0.4;
    QTest::newRow("big blind against the cutoff") << 6 << 4 << 0.28 << 1 << 0.4 << 0.65 << 0.3;
    // Heads-up the button acts last after the flop although he acts first before it.
    QTest::newRow("heads-up, big blind against the button") << 2 << 1 << 0.8 << 0 << 0.6 << 0.85 << 0.4;
    // In position, with both blinds still to act: a call is worth making with some hands, as
    // the blinds behind join only with hands that stand up against both players already in.
    QTest::newRow("button against the cutoff") << 6 << 4 << 0.28 << 5 << 0.1 << 0.35 << 0.04;
}

void SpotModelTest::answersToAnOpenKnowPosition()
{
    QFETCH(int, players);
    QFETCH(int, opener);
    QFETCH(double, openerPart);
    QFETCH(int, actor);
    QFETCH(double, leastPlayed);
    QFETCH(double, mostPlayed);
    QFETCH(double, leastCalled);
    const SpotModel model = facingOpen(players, opener, openerPart, actor);
    const double played = 1 - playedShare(model, FoldChoice);
    const double called = playedShare(model, CallChoice);
    QVERIFY2(played >= leastPlayed && played <= mostPlayed, qPrintable(QString::number(played)));
    QVERIFY2(called >= leastCalled, qPrintable(QString::number(called)));
}

void SpotModelTest::positionCostsLessWithLessBehind_data()
{
    QTest::addColumn<int>("opener");
    QTest::addColumn<double>("openerPart");
    QTest::addColumn<double>("leastRaised"); // of all hands
    QTest::newRow("big blind against the button") << 5 << 0.42 << 0.05;
    QTest::newRow("big blind against the cutoff") << 4 << 0.28 << 0.03;
}

void SpotModelTest::positionCostsLessWithLessBehind()
{
    // A 3-bet pot keeps about 4.5 pots behind, a single-raised one 10 to 20: less betting is left
    // for the player in position to work with. Taxed for position as deeply as a single-raised
    // pot, the big blind's 3-bets paid for his best hands only (1.8% of his hands against the
    // cutoff, 3.5% against the button).
    QFETCH(int, opener);
    QFETCH(double, openerPart);
    QFETCH(double, leastRaised);
    const SpotModel model = facingOpen(6, opener, openerPart, 1);
    const double raised = 1 - playedShare(model, FoldChoice) - playedShare(model, CallChoice);
    QVERIFY2(raised >= leastRaised, qPrintable(QString::number(raised)));
}

void SpotModelTest::aShortStackReRaisesAllIn_data()
{
    QTest::addColumn<double>("stack");
    QTest::addColumn<double>("openerStack");
    QTest::addColumn<bool>("allInPlayed");
    QTest::newRow("22 big blinds") << 22.0 << 22.0 << true;
    QTest::newRow("100 big blinds") << 100.0 << 100.0 << false;
    // Only the chips the two can play for count: the opener's 22 big blinds commit him.
    QTest::newRow("100 big blinds against an opener with 22") << 100.0 << 22.0 << true;
}

void SpotModelTest::aShortStackReRaisesAllIn()
{
    // The big blind against the first seat's open to 2.5 with the best fifth of all hands. Where
    // a raise of the pot would put in a third of his stack, a raise commits him anyway, and
    // all-in is the raise a short stack makes; with 100 big blinds it is an overbet of 18 pots,
    // never played. Left out, with 25 big blinds against an open to 2.88 the big blind 3-bet to
    // 12.25, half his stack, with aces.
    QFETCH(double, stack);
    QFETCH(double, openerStack);
    QFETCH(bool, allInPlayed);
    Spot open = openedToTheBigBlind(stack, 2, 2.5);
    open.seats[2].behind = openerStack - open.seats[2].committed;
    std::vector<Range> ranges(6, Range::full());
    ranges[2] = PreflopEquity::strongestHands(0.2);
    const SpotModel model(open, ranges, 1);
    const int allIn = FirstRaiseChoice + LevelCount - 1;
    QCOMPARE(model.considers(allIn), allInPlayed);
    if (allInPlayed) {
        const double raised = 1 - playedShare(model, FoldChoice) - playedShare(model, CallChoice);
        QVERIFY2(playedShare(model, allIn) > raised / 2,
                 qPrintable(QString("all-in %1 of %2 raised").arg(playedShare(model, allIn)).arg(raised)));
    }
}

namespace {

// How often the actor makes each choice over his range (holdings with a board card left out),
// how much of what he bets or raises is below an even share, and how often he bets or raises
// with weak hands (below a fair share, strength 1) and with strong ones (above 1.5).
struct Played
{
    std::array<double, ChoiceCount> share{};
    double value = 0; // of the policy's moves, in big blinds
    double weakRaises = 0;
    double raisesWhenWeak = 0;
    double raisesWhenStrong = 0;
};

Played playedOver(const SpotModel &model, const Range &range)
{
    Played played;
    double total = 0, raised = 0, weak = 0, strong = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        const Advice advice = model.advise(h);
        double sum = 0;
        for (double p : advice.probability)
            sum += p;
        if (range.weight(h) <= 0 || sum == 0)
            continue;
        for (int c = 0; c < ChoiceCount; ++c) {
            played.share[std::size_t(c)] += range.weight(h) * advice.probability[std::size_t(c)];
            played.value += range.weight(h) * advice.probability[std::size_t(c)] * advice.value[std::size_t(c)];
        }
        const double raise = 1 - advice.probability[FoldChoice] - advice.probability[CallChoice];
        raised += range.weight(h) * raise;
        if (advice.strength < 1) {
            played.weakRaises += range.weight(h) * raise;
            played.raisesWhenWeak += range.weight(h) * raise;
            weak += range.weight(h);
        } else if (advice.strength > 1.5) {
            played.raisesWhenStrong += range.weight(h) * raise;
            strong += range.weight(h);
        }
        total += range.weight(h);
    }
    for (double &p : played.share)
        p /= total;
    played.value /= total;
    played.weakRaises /= raised;
    played.raisesWhenWeak /= weak;
    played.raisesWhenStrong /= strong;
    return played;
}

} // namespace

void SpotModelTest::aSizeNeverPlayedIsAnsweredAsTheNearestSizePlayed()
{
    // The cutoff opens with the best 30% of hands and the button, who never 3-bets to the
    // smallest size, does so anyway. Read as any two cards, that 3-bet met a 4-bet from every
    // hand the cutoff held; it is read as the nearest size the button plays.
    Spot open = sixHandedPreflop(100);
    for (int i : {2, 3})
        open.seats[std::size_t(i)].folded = true;
    raiseTo(open, 4, 2.5, 5);
    std::vector<Range> ranges(6, Range::full());
    ranges[4] = PreflopEquity::strongestHands(0.3);
    const SpotModel button(open, ranges, 1);
    const int smallest = FirstRaiseChoice;
    QCOMPARE(button.levels()[0].possible, 1);
    QVERIFY(playedShare(button, smallest) < 0.01);
    button.follow(ranges[5], smallest);

    Spot threeBet = open;
    for (int i : {0, 1})
        threeBet.seats[std::size_t(i)].folded = true;
    raiseTo(threeBet, 5, button.levels()[0].raiseTo, 4);
    const SpotModel cutoff(threeBet, ranges, 1);
    double held = 0, reraised = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        const double weight = ranges[4].weight(h);
        if (weight <= 0)
            continue;
        const Advice advice = cutoff.advise(h);
        held += weight;
        reraised += weight * (1 - advice.probability[FoldChoice] - advice.probability[CallChoice]);
    }
    QVERIFY2(reraised / held < 0.5, qPrintable(QString::number(reraised / held)));
}

void SpotModelTest::aRangeRaisesOneSize_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<std::vector<Range>>("ranges");
    QTest::addColumn<double>("mostRaised");  // of the actor's range
    QTest::addColumn<double>("potFraction"); // the size raised
    const std::vector<Range> full(6, Range::full());
    QTest::newRow("first in, first seat") << sixHandedPreflop(100) << full << 0.3 << 0.75;
    Spot button = sixHandedPreflop(100);
    for (int i : {2, 3, 4})
        button.seats[std::size_t(i)].folded = true;
    button.actor = 5;
    QTest::newRow("first in, button") << button << full << 0.7 << 0.75;
    const Spot open = openedToTheBigBlind(100, 4, 2.5);
    std::vector<Range> ranges = full;
    ranges[4] = PreflopEquity::strongestHands(0.28);
    QTest::newRow("big blind against the cutoff's open") << open << ranges << 0.2 << 1.0;
    // Facing a 3-bet of the best 3% of hands: with its groups taken to meet the whole 3-bet range
    // whatever cards they held, the first seat 4-bet 44% of his opens, the ace-jacks and
    // ace-fives that block aces and ace-kings among them.
    Spot threeBet = openedToTheBigBlind(100, 2, 2.25);
    raiseTo(threeBet, 1, 9.75, 2);
    ranges = full;
    ranges[2] = PreflopEquity::strongestHands(0.18);
    ranges[1] = PreflopEquity::strongestHands(0.03);
    QTest::newRow("the first seat against the big blind's 3-bet") << threeBet << ranges << 0.15 << 0.75;
}

void SpotModelTest::aRangeRaisesOneSize()
{
    // Each holding choosing its own size told its hand: the first seat opened aces to 4.75 big
    // blinds and his other raises to 2.25. The range raises the size players are used to.
    QFETCH(Spot, spot);
    QFETCH(std::vector<Range>, ranges);
    QFETCH(double, mostRaised);
    QFETCH(double, potFraction);
    const SpotModel model(spot, ranges, 1);
    const Range &range = ranges[std::size_t(spot.actor)];
    std::array<double, LevelCount> played{};
    double total = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        const Advice advice = model.advise(h);
        for (int b = 0; b < LevelCount; ++b)
            played[std::size_t(b)] += range.weight(h) * advice.probability[std::size_t(FirstRaiseChoice + b)];
        total += range.weight(h);
    }
    int sizes = 0;
    for (int b = 0; b < LevelCount - 1; ++b) {
        if (played[std::size_t(b)] > 0) {
            ++sizes;
            QCOMPARE(model.levels()[std::size_t(b)].potFraction, potFraction);
        }
    }
    QCOMPARE(sizes, 1);
    const double raised = std::accumulate(played.begin(), played.end(), 0.0) / total;
    QVERIFY2(raised <= mostRaised, qPrintable(QString::number(raised)));
}

void SpotModelTest::theFirstPlayerInRaisesOrFolds_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<bool>("limps"); // whether the policy may call the big blind
    QTest::newRow("the first seat") << sixHandedPreflop(100) << false;
    Spot button = sixHandedPreflop(100);
    for (int i : {2, 3, 4})
        button.seats[std::size_t(i)].folded = true;
    button.actor = 5;
    QTest::newRow("the button") << button << false;
    QTest::newRow("the small blind") << foldedToTheSmallBlind() << true;
    Spot behindALimp = sixHandedPreflop(100);
    behindALimp.seats[2].committed = 1;
    behindALimp.seats[2].behind = 99;
    behindALimp.pot = 2.5;
    behindALimp.actor = 3;
    QTest::newRow("behind a limper") << behindALimp << true;
}

void SpotModelTest::theFirstPlayerInRaisesOrFolds()
{
    // Where the button could limp he limped aces, a trap worth a fifth of a big blind more than
    // the open, and an open with aces was judged an error. A limp is still valued (against the
    // solution with every move played by its own hands), and judged by that value.
    QFETCH(Spot, spot);
    QFETCH(bool, limps);
    const SpotModel model(spot, std::vector<Range>(spot.seats.size(), Range::full()), 1);
    QCOMPARE(model.considers(CallChoice), limps);
    const Advice aces = model.advise(Holdings::indexOf(strategyCard("Ac"), strategyCard("Ad")));
    QVERIFY(aces.value[CallChoice] > 1);
    if (!limps) {
        QCOMPARE(playedShare(model, CallChoice), 0.0);
        QVERIFY(aces.best != CallChoice);
    }
}

void SpotModelTest::aRaiseBesideASizeIsValuedAsTheSize_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<std::vector<Range>>("ranges");
    const std::vector<Range> full(6, Range::full());
    QTest::newRow("first in, first seat") << sixHandedPreflop(100) << full;
    std::vector<Range> ranges = full;
    ranges[2] = PreflopEquity::strongestHands(0.18);
    QTest::newRow("big blind against the first seat's open") << openedToTheBigBlind(100, 2, 2.25) << ranges;
}

void SpotModelTest::aRaiseBesideASizeIsValuedAsTheSize()
{
    // Raises of amounts a client or a hand history brings are judged as well as the five sizes.
    // Valued by a single round of answers, ace-king's 3-bet to 10 big blinds against the first
    // seat's open was worth 0.33, and to 9.75, one of the sizes, 0.61.
    QFETCH(Spot, spot);
    QFETCH(std::vector<Range>, ranges);
    const SpotModel model(spot, ranges, 1);
    const char *const hands[][2] = {{"Ah", "As"}, {"Ac", "Kd"}, {"Qs", "Js"}, {"7c", "2d"}};
    for (const auto &hand : hands) {
        const int holding = Holdings::indexOf(strategyCard(hand[0]), strategyCard(hand[1]));
        const Advice advice = model.advise(holding);
        for (int b = 0; b < LevelCount - 1; ++b) {
            const RaiseLevel &level = model.levels()[std::size_t(b)];
            if (level.possible != 1)
                continue;
            const double value = advice.value[std::size_t(FirstRaiseChoice + b)];
            QVERIFY(qAbs(model.raiseValue(holding, level.raiseTo) - value) < 1e-9);
            for (double beside : {level.raiseTo - 0.05, level.raiseTo + 0.05}) {
                const double valued = model.raiseValue(holding, beside);
                QVERIFY2(qAbs(valued - value) < 0.05, qPrintable(QString("%1%2 to %3: %4, %5 at the size")
                                                                     .arg(hand[0], hand[1])
                                                                     .arg(beside)
                                                                     .arg(valued)
                                                                     .arg(value)));
            }
        }
    }
}

void SpotModelTest::theOpenerBehindACallerCounts()
{
    // The cutoff opened with aces only and the button 3-bets. The small blind holds kings only:
    // against the 3-bet alone he would go on, but the aces behind him have not folded, so he
    // folds, and the button's 3-bet is worth what it is with the small blind out of the hand.
    Spot open = sixHandedPreflop(100);
    for (int i : {1, 2, 3})
        open.seats[std::size_t(i)].folded = true;
    raiseTo(open, 4, 2.5, 5);
    std::vector<Range> ranges(6, Range::full());
    ranges[4] = classRange("AA");
    ranges[0] = classRange("KK");
    expectSmallBlindChangesNothing(open, ranges,
                                   {QStringLiteral("7c 2d"), QStringLiteral("Qh Jh"), QStringLiteral("Ks Ah")}, 0.25);
}

void SpotModelTest::aSidePotIsPlayedForApart_data()
{
    QTest::addColumn<QString>("secondAllIn"); // the hand of a second all-in player, for 20
    QTest::addColumn<double>("wonApart");     // what the set takes at least, checking
    QTest::newRow("one all-in") << QString() << 40.0;
    // The set beats him: the pot of the chips between the two stakes (10 from each of the
    // three in it) is the set's as well.
    QTest::newRow("two all-ins, the second beaten") << QStringLiteral("Ac Qd") << 70.0;
    // He holds a flush as well: that pot is lost too.
    QTest::newRow("two all-ins, both with a flush") << QStringLiteral("Th 8h") << 40.0;
}

void SpotModelTest::aSidePotIsPlayedForApart()
{
    // On the river the small blind, all-in for 10 big blinds before the flop, holds a flush.
    // The big blind and the button put in 20 more each than the deepest all-in player, so 40 of
    // the pot are theirs alone. The big blind's set of sevens beats every hand the button holds
    // (an ace with another card, no heart) and loses to the flush: the main pot is lost, the
    // side pot won. Valued by his share of the whole pot against all, it was worth nothing, and
    // betting it worse than checking.
    QFETCH(QString, secondAllIn);
    QFETCH(double, wonApart);
    const bool second = !secondAllIn.isEmpty();
    const int players = second ? 4 : 3;
    const double stake = second ? 20 : 10;
    Spot spot = headsUp(QStringLiteral("Ah Kh 7h 2c 9d"), 70, 10 + (second ? 20 : 0) + 2 * (stake + 20), players);
    const std::size_t button = std::size_t(players - 1);
    spot.seats[0].behind = 0;
    spot.seats[0].allIn = true;
    spot.seats[0].invested = 10;
    for (std::size_t i : {std::size_t(1), button})
        spot.seats[i].invested = stake + 20;
    spot.seats[button].slot = 9;
    std::vector<Range> ranges(std::size_t(players), Range::full());
    ranges[0] = Range();
    ranges[0][Holdings::indexOf(strategyCard("Qh"), strategyCard("Jh"))] = 1;
    if (second) {
        spot.seats[2] = spot.seats[0];
        spot.seats[2].invested = 20;
        spot.seats[2].slot = 7;
        const std::vector<SCard> hand = strategyCards(secondAllIn);
        ranges[2] = Range();
        ranges[2][Holdings::indexOf(hand[0], hand[1])] = 1;
    }
    spot.actor = 1;
    ranges[button] = Range();
    for (int h = 0; h < HoldingCount; ++h) {
        const Holding &holding = Holdings::at(h);
        const bool ace = rankOf(holding.high) == 12 || rankOf(holding.low) == 12;
        const bool heart = suitOf(holding.high) == 2 || suitOf(holding.low) == 2;
        if (ace && !heart && rankOf(holding.high) != rankOf(holding.low))
            ranges[button][h] = 1;
    }
    const SpotModel model(spot, ranges, 1);
    const Advice set = model.advise(Holdings::indexOf(strategyCard("7s"), strategyCard("7d")));
    // Checking, he takes what he wins apart at least: more where the button bets into him.
    QVERIFY2(set.value[CallChoice] > wonApart - 0.5, qPrintable(QString::number(set.value[CallChoice])));
    double bestBet = -1e300;
    for (int b = 0; b < LevelCount; ++b) {
        if (model.considers(FirstRaiseChoice + b))
            bestBet = std::max(bestBet, set.value[std::size_t(FirstRaiseChoice + b)]);
    }
    QVERIFY2(bestBet > set.value[CallChoice] + 0.5, qPrintable(QString::number(bestBet)));
    QVERIFY(set.probability[CallChoice] < 0.5);
    // Called, his hand is still beaten for the pot all three play for: counted against the
    // callers alone, its strength came out at the top of the scale.
    QVERIFY2(set.calldown[std::size_t(set.bestLevel)] < 0.1,
             qPrintable(QString::number(set.calldown[std::size_t(set.bestLevel)])));
    if (second)
        return;

    // The same river with 30 from everybody before it: the small blind goes all-in for his last
    // 5 and the big blind calls. The button's call of 5 goes to the pot the flush takes.
    Spot river = spot;
    river.pot = 100;
    for (SeatView &seat : river.seats) {
        seat.invested = 30;
        seat.committed = 5;
        seat.behind = 65;
    }
    river.seats[0].behind = 0;
    river.seats[2].committed = 0;
    river.seats[2].behind = 70;
    river.actor = 2;
    river.toCall = 5;
    river.minRaiseTo = 10;
    river.maxRaiseTo = 70;
    std::vector<Range> shown = ranges;
    std::swap(shown[1], shown[2]); // the big blind holds the aces now, the button the set
    const SpotModel called(river, shown, 1);
    const Advice calling = called.advise(Holdings::indexOf(strategyCard("7s"), strategyCard("7d")));
    QVERIFY2(qAbs(calling.value[CallChoice] + 5) < 1e-9, qPrintable(QString::number(calling.value[CallChoice])));
}

void SpotModelTest::chipsBeyondTheActorsStackAreNotHis_data()
{
    QTest::addColumn<QVector<double>>("bets");   // the others' bets on the river, in order
    QTest::addColumn<QVector<double>>("behind"); // ... and their chips left (0: all-in)
    QTest::addColumn<double>("called");          // what the nuts' call all-in for less wins
    // Shared as one pot, the call was worth the whole 210 in it.
    QTest::newRow("an all-in covers him") << QVector<double>{50, 50} << QVector<double>{0, 100} << 150.0 - 20;
    // The second player's 60 beyond the button's stack stayed in the pot he was taken to win.
    QTest::newRow("two matched a bet he cannot") << QVector<double>{80, 80} << QVector<double>{100, 100} << 150.0 - 20;
    QTest::newRow("and an all-in for less")
        << QVector<double>{30, 80, 80} << QVector<double>{0, 100, 100} << 200.0 - 20;
}

void SpotModelTest::chipsBeyondTheActorsStackAreNotHis()
{
    // On the river, after 30 from each before it, the others bet and call; the button holds the
    // nuts with 20 left. His call, all-in for less, wins at most 50 from each, and the chips
    // the others put in beyond that are theirs to play for.
    QFETCH(QVector<double>, bets);
    QFETCH(QVector<double>, behind);
    QFETCH(double, called);
    const int players = bets.size() + 1;
    Spot spot = headsUp(QStringLiteral("Ah Kh 7h 2c 9d"), 20, 30 * players, players);
    for (SeatView &seat : spot.seats)
        seat.invested = 30;
    for (int i = 0; i < bets.size(); ++i) {
        SeatView &seat = spot.seats[std::size_t(i)];
        seat.committed = bets[i];
        seat.behind = behind[i];
        seat.allIn = behind[i] <= 0;
        spot.pot += bets[i];
    }
    spot.actor = players - 1;
    spot.seats[std::size_t(spot.actor)].slot = 9;
    spot.toCall = 20;
    spot.minRaiseTo = spot.maxRaiseTo = 0;
    const SpotModel model(spot, std::vector<Range>(std::size_t(players), Range::full()), 1);
    const Advice nuts = model.advise(Holdings::indexOf(strategyCard("Qh"), strategyCard("Jh")));
    QVERIFY2(qAbs(nuts.value[CallChoice] - called) < 1e-6, qPrintable(QString::number(nuts.value[CallChoice])));
    QVERIFY2(qAbs(nuts.winChance[CallChoice] - 1) < 1e-6, qPrintable(QString::number(nuts.winChance[CallChoice])));
}

void SpotModelTest::aStackWinsWhatItMatches_data()
{
    QTest::addColumn<Spot>("spot"); // before the flop, the big blind to decide
    QTest::addColumn<int>("choice");
    QTest::addColumn<double>("chips"); // all he can take: the others' chips his stake matches, and his own
    QTest::addColumn<double>("put");   // what he puts in to play for them
    // The first seat moves all-in for 100 and the others fold to the big blind, who has 20.
    // Counted against the whole pot of 121, seven-deuce called for 22.7 big blinds and aces
    // for 83.7.
    Spot allIn = sixHandedPreflop(100);
    allIn.seats[1].behind = 19;
    allIn.seats[2].committed = 100;
    allIn.seats[2].behind = 0;
    allIn.seats[2].allIn = true;
    for (std::size_t i : {std::size_t(0), std::size_t(3), std::size_t(4), std::size_t(5)})
        allIn.seats[i].folded = true;
    allIn.actor = 1;
    allIn.pot = 101.5;
    allIn.toCall = 19;
    allIn.minRaiseTo = allIn.maxRaiseTo = 0;
    QTest::newRow("a call all-in for less") << allIn << int(CallChoice) << 40.5 << 19.0;
    // The first seat is all-in for 3 and the next raises to 8 with hands that fold to the big
    // blind's 3-bet: the 5 the raiser put in beyond the all-in player's 3 are the big blind's
    // for matching them. Counted only up to what those left in matched, they were lost.
    Spot isolated = sixHandedPreflop(100);
    isolated.seats[2].committed = 3;
    isolated.seats[2].behind = 0;
    isolated.seats[2].allIn = true;
    isolated.seats[3].committed = 8;
    isolated.seats[3].behind = 92;
    for (std::size_t i : {std::size_t(0), std::size_t(4), std::size_t(5)})
        isolated.seats[i].folded = true;
    isolated.actor = 1;
    isolated.pot = 12.5;
    isolated.toCall = 7;
    isolated.minRaiseTo = 13;
    isolated.maxRaiseTo = 100;
    QTest::newRow("a 3-bet the raiser folds to") << isolated << int(FirstRaiseChoice) << 3 * 3 + 0.5 + 2 * 5.0 << 7.0;
}

void SpotModelTest::aStackWinsWhatItMatches()
{
    // Where nobody who goes on can be outplayed later (all-in), a move is worth the chips the
    // player can take times the part he takes on average, less what he puts in.
    QFETCH(Spot, spot);
    QFETCH(int, choice);
    QFETCH(double, chips);
    QFETCH(double, put);
    // The big blind holds aces only, so that the raiser's three-deuce folds to his 3-bet.
    std::vector<Range> ranges(6, Range::full());
    ranges[3] = classRange("32o");
    ranges[1] = classRange("AA");
    const SpotModel model(spot, ranges, 1);
    for (const char *hand : {"As Ad", "7s 2d"}) {
        const std::vector<SCard> cards = strategyCards(QString::fromLatin1(hand));
        const Advice advice = model.advise(Holdings::indexOf(cards[0], cards[1]));
        const double value = advice.value[std::size_t(choice)], win = advice.winChance[std::size_t(choice)];
        // To a few thousandths: a solved street's average strategy keeps a trace of its first
        // rounds.
        QVERIFY2(qAbs(value - (chips * win - put)) < 5e-3,
                 qPrintable(QStringLiteral("%1: %2 %3").arg(hand).arg(value).arg(win)));
    }
}

void SpotModelTest::flopPlayIsBalanced_data()
{
    QTest::addColumn<QString>("board");
    QTest::newRow("dry") << QStringLiteral("Kh 7d 2c");
    QTest::newRow("two-tone") << QStringLiteral("Kh 7h 2c");
    QTest::newRow("connected") << QStringLiteral("9h 8h 6c");
    QTest::newRow("two broadways") << QStringLiteral("As Kd 5s");
    QTest::newRow("paired") << QStringLiteral("Qc Qd 4h");
}

void SpotModelTest::flopPlayIsBalanced()
{
    // Heads-up on the flop: the player who called before the flop holds the best 35% of hands,
    // the raiser the best 20%.
    QFETCH(QString, board);
    const std::vector<Range> ranges{PreflopEquity::strongestHands(0.35), PreflopEquity::strongestHands(0.2)};

    // The caller facing a half-pot bet defends about as often as the bet's size demands,
    // 1 / (1 + 0.5), and calls more often than he raises.
    Spot facing = headsUp(board, 97, 6.5);
    facing.seats[1].committed = 3.25;
    facing.seats[1].behind -= 3.25;
    facing.pot += 3.25;
    facing.toCall = 3.25;
    facing.minRaiseTo = 6.5;
    const Played defence = playedOver(SpotModel(facing, ranges, 1), ranges[0]);
    const double raises = 1 - defence.share[FoldChoice] - defence.share[CallChoice];
    QVERIFY2(defence.share[FoldChoice] < 1 - 1 / 1.5 + 0.05, qPrintable(QString::number(defence.share[FoldChoice])));
    QVERIFY2(defence.share[CallChoice] > raises, qPrintable(QString::number(raises)));

    // The raiser, checked to, bets some hands and checks others, and bluffs with some of the
    // hands he bets.
    Spot checkedTo = headsUp(board, 97, 6.5);
    checkedTo.actor = 1;
    const Played bets = playedOver(SpotModel(checkedTo, ranges, 1), ranges[1]);
    QVERIFY2(bets.share[CallChoice] > 0.25 && bets.share[CallChoice] < 0.75,
             qPrintable(QString::number(bets.share[CallChoice])));
    QVERIFY2(bets.weakRaises > 0.05, qPrintable(QString::number(bets.weakRaises)));

    // Three-way, the last player checked to bets his strong hands far more often than his weak
    // ones, bluffs with some, and checks more than half of his hands.
    Spot threeWay = headsUp(board, 97, 9.75, 3);
    threeWay.actor = 2;
    const Range called = PreflopEquity::strongestHands(0.35);
    const Played field = playedOver(SpotModel(threeWay, {called, called, called}, 1), called);
    QVERIFY2(field.raisesWhenStrong > 2 * field.raisesWhenWeak,
             qPrintable(QStringLiteral("%1 %2").arg(field.raisesWhenStrong).arg(field.raisesWhenWeak)));
    QVERIFY2(field.weakRaises > 0.05, qPrintable(QString::number(field.weakRaises)));
    QVERIFY2(field.share[CallChoice] > 0.5, qPrintable(QString::number(field.share[CallChoice])));

    // Three-way, facing a half-pot bet with a player still to answer it behind him, the middle
    // player calls more often than he raises, and raises bluffs as well as strong hands.
    Spot between = headsUp(board, 97, 9.75, 3);
    between.seats[0].committed = 4.875;
    between.seats[0].behind -= 4.875;
    between.pot += 4.875;
    between.actor = 1;
    between.toCall = 4.875;
    between.minRaiseTo = 9.75;
    const Played middle = playedOver(SpotModel(between, {called, called, called}, 1), called);
    const double middleRaises = 1 - middle.share[FoldChoice] - middle.share[CallChoice];
    QVERIFY2(middle.share[CallChoice] > middleRaises,
             qPrintable(QStringLiteral("%1 %2").arg(middle.share[CallChoice]).arg(middleRaises)));
    QVERIFY2(middle.weakRaises > 0.05, qPrintable(QString::number(middle.weakRaises)));
}

void SpotModelTest::theTurnKnowsWhoActsLastOnTheRiver()
{
    // Facing the same half-pot bet on the turn with the same hands, the player who acts last on
    // the river does better than the one who acts first, who must act before seeing what the
    // other does. Valued by showdown share alone, the two did the same.
    std::array<double, 2> value{};
    for (int actor = 0; actor < 2; ++actor) {
        Spot facing = headsUp(QStringLiteral("Kh 7d 2c 9s"), 40, 10);
        SeatView &bettor = facing.seats[std::size_t(1 - actor)];
        bettor.committed = 5;
        bettor.behind -= 5;
        facing.pot += 5;
        facing.actor = actor;
        facing.toCall = 5;
        facing.minRaiseTo = 10;
        const std::vector<Range> ranges(2, Range::full());
        value[std::size_t(actor)] = playedOver(SpotModel(facing, ranges, 1), ranges[std::size_t(actor)]).value;
    }
    QVERIFY2(value[1] > value[0] + 0.4, qPrintable(QStringLiteral("%1 %2").arg(value[0]).arg(value[1])));
}

void SpotModelTest::aPlayerBehindWhoFoldsIsNotInTheField_data()
{
    QTest::addColumn<double>("bettorBehind"); // the bettor's chips left after his bet
    QTest::newRow("deep stacks") << 92.5;
    // The field has the stack of those in it: with the player behind's, it could raise the
    // actor's bets beyond the bettor's last 10.
    QTest::newRow("a short bettor") << 10.0;
}

void SpotModelTest::aPlayerBehindWhoFoldsIsNotInTheField()
{
    // Three-way on K-7-2, facing a half-pot bet with a player still to answer it behind him who
    // holds only low cards that missed the board: he folds them all, and the actor's values are
    // those of the pot without him. Met as if he had called, his hands took some pots from the
    // bettor's weak ones: jack-ten, folded 58% of the time heads-up, called at -0.05 and raised
    // at 1.1 big blinds, where both lose against the bettor alone. Answering an all-in overbet,
    // he kept as much of his range as the bettor, both topping up to the minimum defence: ace-
    // king's all-in was worth 30 big blinds, queen-jack's -17 (12 and -0.2 without him).
    QFETCH(double, bettorBehind);
    Spot spot = headsUp(QStringLiteral("Kh 7d 2c"), 97, 13.5, 3);
    spot.seats[0].committed = 4.5;
    spot.seats[0].behind = bettorBehind;
    spot.actor = 1;
    spot.toCall = 4.5;
    spot.minRaiseTo = 9;
    std::vector<Range> ranges{PreflopEquity::strongestHands(0.25), PreflopEquity::strongestHands(0.2), Range()};
    for (int h = 0; h < HoldingCount; ++h) {
        const Holding &holding = Holdings::at(h);
        const int low = rankOf(holding.low), high = rankOf(holding.high);
        const auto missed = [](int rank) {
            return rank != 0 && rank != 5 && rank < 9;
        }; // no deuce, seven or court card
        if (low != high && missed(low) && missed(high))
            ranges[2][h] = 1;
    }
    for (Range &range : ranges) {
        for (SCard card : spot.board)
            range.removeCard(card);
    }
    Spot folded = spot;
    folded.seats[2].folded = true;
    const SpotModel behind(spot, ranges, 1), alone(folded, ranges, 1);
    for (int h = 0; h < HoldingCount; ++h) {
        if (ranges[1].weight(h) <= 0)
            continue;
        const Advice withHim = behind.advise(h), without = alone.advise(h);
        for (int c = 0; c < ChoiceCount; ++c) {
            QVERIFY2(qAbs(withHim.value[std::size_t(c)] - without.value[std::size_t(c)]) < 1e-6,
                     qPrintable(QStringLiteral("holding %1, move %2: %3 against %4")
                                    .arg(h)
                                    .arg(c)
                                    .arg(withHim.value[std::size_t(c)])
                                    .arg(without.value[std::size_t(c)])));
        }
    }
}

void SpotModelTest::allInOverbetsAreAnsweredAsValued_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<double>("behind");
    QTest::addColumn<double>("shoverPart");
    // Read by the values of the answers it ends with, the all-in swung between strong hands and
    // any hands: on K-7-2 for 15 pots the defender called 2% and the all-in won with any two
    // cards, for 6 pots he called half of his range, on Q-Q-4 four fifths. Read as value alone,
    // on K-9-7 and 8-5-2 he folded enough for any two cards to win a third of the pot by it.
    QTest::newRow("dry, 15 pots") << QStringLiteral("Kh 7d 2c") << 97.0 << 0.35;
    QTest::newRow("dry, 6 pots") << QStringLiteral("Kh 7d 2c") << 40.0 << 0.35;
    QTest::newRow("paired, 6 pots") << QStringLiteral("Qc Qd 4h") << 40.0 << 0.35;
    QTest::newRow("connected, 3 pots") << QStringLiteral("9h 8h 6c") << 20.0 << 0.35;
    QTest::newRow("two-tone, 4 pots") << QStringLiteral("Kc 7h 9h") << 25.0 << 0.2;
    QTest::newRow("low, 3 pots") << QStringLiteral("5s 2c 8h") << 18.0 << 0.2;
    // Bluffs just enough for the answers left the hands that only beat bluffs indifferent, and
    // the player's own decision called a fifth less than the answers did: a bluff won 0.16 pots.
    QTest::newRow("turn, 3 pots") << QStringLiteral("5h Jd 4s Kd") << 18.0 << 0.2;
}

void SpotModelTest::allInOverbetsAreAnsweredAsValued()
{
    // Heads-up after the flop, the first to act goes all-in for more than the policy ever bets: the
    // other's own decision facing it, against the range the all-in is read as, must defend as the
    // answers the all-in was valued by do: enough that a bluff gains nothing to speak of, not so
    // much that any value all-in is paid off.
    QFETCH(QString, board);
    QFETCH(double, behind);
    QFETCH(double, shoverPart);
    const double pot = 6.5;
    const Spot first = headsUp(board, behind, pot);
    std::vector<Range> ranges{PreflopEquity::strongestHands(shoverPart),
                              PreflopEquity::strongestHands(0.55 - shoverPart)};
    const std::size_t allIn = std::size_t(FirstRaiseChoice + LevelCount - 1);
    const SpotModel shover(first, ranges, 1);
    QVERIFY(shover.levels()[LevelCount - 1].possible == 2 && !shover.considers(int(allIn)));
    shover.follow(ranges[0], int(allIn));

    Spot facing = first;
    facing.actor = 1;
    facing.seats[0].committed = behind;
    facing.seats[0].behind = 0;
    facing.seats[0].allIn = true;
    facing.pot += behind;
    facing.toCall = behind;
    facing.minRaiseTo = facing.maxRaiseTo = 0;
    const Played defence = playedOver(SpotModel(facing, ranges, 1), ranges[1]);
    const double calls = defence.share[CallChoice];
    const double minimumDefence = pot / (pot + behind);
    const double bluffGain = ((1 - calls) * pot - calls * behind) / pot;
    QVERIFY2(bluffGain < 0.1, qPrintable(QStringLiteral("calls %1, a bluff wins %2 pots").arg(calls).arg(bluffGain)));
    QVERIFY2(calls < minimumDefence + 0.25, qPrintable(QStringLiteral("calls %1 of his range").arg(calls)));
}

void SpotModelTest::rangesCountByTheirShapeOnly()
{
    // A range's weights mean something only relative to one another: one player's range a
    // thousand times heavier (he made fewer or likelier moves) changes no advice, three-way or
    // heads-up.
    for (int players : {2, 3}) {
        Spot spot = headsUp(QStringLiteral("Kh 7d 2c"), 97, 9.75, players);
        spot.actor = players - 1;
        std::vector<Range> ranges(std::size_t(players), PreflopEquity::strongestHands(0.35));
        ranges[0] = PreflopEquity::strongestHands(0.2);
        const SpotModel plain(spot, ranges, 1);
        for (int h = 0; h < HoldingCount; ++h)
            ranges[0][h] *= 1000;
        const SpotModel heavier(spot, ranges, 1);
        for (int h = 0; h < HoldingCount; h += 11) {
            const Advice a = plain.advise(h), b = heavier.advise(h);
            for (int c = 0; c < ChoiceCount; ++c) {
                QVERIFY2(std::abs(a.value[std::size_t(c)] - b.value[std::size_t(c)]) < 1e-6,
                         qPrintable(QStringLiteral("%1 players, holding %2, choice %3: %4 against %5")
                                        .arg(players)
                                        .arg(h)
                                        .arg(c)
                                        .arg(a.value[std::size_t(c)])
                                        .arg(b.value[std::size_t(c)])));
                QVERIFY(std::abs(a.probability[std::size_t(c)] - b.probability[std::size_t(c)]) < 1e-6);
            }
        }
    }
}

QTEST_GUILESS_MAIN(SpotModelTest)
#include "tst_spot_model.moc"
