// Showdown equity of ranges: the sweep against plain pair-by-pair counting on every street,
// exact symmetry, and known preflop match-ups within the sampling error.
#include "Equity.h"
#include "HandFixture.h"
#include "StrategyCards.h"

#include <QtTest>

using namespace strategy;
// The engine has a Card class of its own.
using SCard = strategy::Card;

namespace {

// Every hero holding against every villain holding over every runout, one pair at a time.
std::array<double, HoldingCount> bruteForce(const Range &hero, const Range &villain, const std::vector<SCard> &board)
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    // One bit per card, bit c for card c. The 52 cards fit in 64 bits, so testing whether the
    // board holds a card is one shift and mask.
    std::uint64_t used = 0;
    for (SCard c : board)
        used |= 1ull << c;
    // The ways to complete the board to five cards: for a flop, the 49 * 48 / 2 = 1176 unordered
    // pairs of the cards it leaves. Hole cards are not taken out here, so the loop below drops the
    // runouts that clash with them.
    std::vector<std::vector<SCard>> runouts;
    std::vector<SCard> rest;
    for (int c = 0; c < 52; ++c)
        if (!(used >> c & 1))
            rest.push_back(SCard(c));
    // A full board still gets one runout, an empty one, so the loop over runouts runs once; with
    // an empty list no meeting would be counted.
    if (board.size() == 5)
        runouts.push_back({});
    else if (board.size() == 4)
        for (SCard r : rest)
            runouts.push_back({r});
    else
        for (std::size_t t = 0; t < rest.size(); ++t)
            for (std::size_t r = t + 1; r < rest.size(); ++r)
                runouts.push_back({rest[t], rest[r]});
    std::array<double, HoldingCount> equities;
    // -1 marks a holding without an equity: outside hero's range, blocked by the board, or meeting
    // no villain holding. Real equities lie from 0 to 1, so the two can't be confused.
    equities.fill(-1);
    for (int h = 0; h < HoldingCount; ++h) {
        if (hero.weight(h) <= 0)
            continue;
        const Holding hh = Holdings::at(h);
        if ((used >> hh.low & 1) || (used >> hh.high & 1))
            continue;
        double wins = 0, meetings = 0;
        for (int v = 0; v < HoldingCount; ++v) {
            const Holding vh = Holdings::at(v);
            if (villain.weight(v) <= 0 || vh.overlaps(hh) || (used >> vh.low & 1) || (used >> vh.high & 1))
                continue;
            for (const std::vector<SCard> &runout : runouts) {
                bool clash = false;
                for (SCard c : runout)
                    clash = clash || hh.contains(c) || vh.contains(c);
                if (clash)
                    continue;
                SCard a[7], b[7];
                int n = 0;
                for (SCard c : board)
                    a[n] = b[n] = c, ++n;
                for (SCard c : runout)
                    a[n] = b[n] = c, ++n;
                // Slots 0 to 4 hold the board and runout, the same for both players, so n has
                // reached 5 here and the hole cards fill the last two.
                a[5] = hh.low, a[6] = hh.high, b[5] = vh.low, b[6] = vh.high;
                const HandValue va = evaluator.evaluate(a), vb = evaluator.evaluate(b);
                // A higher HandValue wins and a tie counts half. Both sums carry villain's weight,
                // so a holding of weight 0.7 counts 0.7 times as much as one of weight 1.
                wins += villain.weight(v) * (va > vb ? 1.0 : va == vb ? 0.5 : 0.0);
                meetings += villain.weight(v);
            }
        }
        equities[std::size_t(h)] = meetings > 0 ? wins / meetings : -1;
    }
    return equities;
}

} // namespace

class EquityTest : public QObject
{
    Q_OBJECT

private slots:
    void sweepAgreesWithPairByPairCounting_data();
    void sweepAgreesWithPairByPairCounting();
    void rangesShareThePot();
    void knownPreflopMatchUps_data();
    void knownPreflopMatchUps();
    void deadCardsNeverAppear();
};

// The sizes shrink on earlier streets as the counting per pair of holdings grows: 1 runout on the
// river, 44 on the turn and 45 * 44 / 2 = 990 on the flop.
void EquityTest::sweepAgreesWithPairByPairCounting_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("heroSize");
    QTest::addColumn<int>("villainSize");
    QTest::newRow("river") << "Ah Kd 7c 7s 2h" << 300 << 400;
    QTest::newRow("river, paired and suited") << "9h 9d 9c 5h 2h" << 500 << 500;
    QTest::newRow("turn") << "Qs Jd 4c 3s" << 25 << 40;
    QTest::newRow("flop") << "Td 9d 8c" << 6 << 12;
}

void EquityTest::sweepAgreesWithPairByPairCounting()
{
    QFETCH(QString, board);
    QFETCH(int, heroSize);
    QFETCH(int, villainSize);
    // Seeding from the board's text gives a row the same ranges on a repeated run, so a failure
    // can be reproduced.
    SplitMix random(quint64(qHash(board)));
    const Range hero = randomRange(random, heroSize);
    Range villain = randomRange(random, villainSize);
    // Holdings in both ranges, and the same holding's own weight, must be handled too.
    for (int h = 0; h < HoldingCount; h += 97)
        if (hero.weight(h) > 0)
            villain.setWeight(h, 0.7);
    const auto expected = bruteForce(hero, villain, strategyCards(board));
    const auto actual = Equity::holdingEquities(hero, villain, strategyCards(board));
    int compared = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        // This checks the -1 marks too: if one side gives an equity where the other gives -1, they
        // differ by at least 1.
        QVERIFY2(qAbs(actual[std::size_t(h)] - expected[std::size_t(h)]) < 1e-9,
                 qPrintable(QStringLiteral("holding %1: %2 vs %3")
                                .arg(h)
                                .arg(actual[std::size_t(h)])
                                .arg(expected[std::size_t(h)])));
        // Counts the holdings with a real equity, since a table of nothing but -1 on both sides
        // would agree as well.
        compared += expected[std::size_t(h)] >= 0;
    }
    QVERIFY(compared > 0);
}

void EquityTest::rangesShareThePot()
{
    SplitMix random(99);
    const Range a = randomRange(random, 200);
    const Range b = randomRange(random, 200);
    for (const QString &board :
         {QStringLiteral("Ks 8h 3d"), QStringLiteral("Ks 8h 3d 3c"), QStringLiteral("Ks 8h 3d 3c As")}) {
        const double ab = Equity::rangeVsRange(a, b, strategyCards(board));
        const double ba = Equity::rangeVsRange(b, a, strategyCards(board));
        // A meeting hands out one point in all, 1 + 0 or 0.5 + 0.5, so the two directions must add
        // up to 1 if they weigh the meetings alike.
        QVERIFY2(qAbs(ab + ba - 1.0) < 1e-9, qPrintable(board));
    }
}

void EquityTest::knownPreflopMatchUps_data()
{
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("villain");
    QTest::addColumn<double>("equity");
    // Exact all-in equities, from every one of the 1,712,304 boards.
    QTest::newRow("aces against kings") << "Ah Ad"
                                        << "Kc Ks" << 0.8126;
    QTest::newRow("pair against two overcards") << "7c 7d"
                                                << "Ah Ks" << 0.5539;
    QTest::newRow("dominated ace") << "Ac Qd"
                                   << "As Kh" << 0.2598;
}

void EquityTest::knownPreflopMatchUps()
{
    QFETCH(QString, hero);
    QFETCH(QString, villain);
    QFETCH(double, equity);
    const std::vector<SCard> h = strategyCards(hero);
    const std::vector<SCard> v = strategyCards(villain);
    Range range;
    // A range of one holding turns hand against range into hand against hand.
    range.setWeight(Holdings::indexOf(v[0], v[1]), 1.0);
    EquityOptions options;
    options.preflopBoards = 20000;
    const double measured = Equity::handVsRange(h[0], h[1], range, {}, {}, options);
    // With 20000 independent boards the standard error is at most sqrt(0.25 / 20000), about
    // 0.0035, so the margin of 0.012 is more than three of them. Fewer boards would need a wider
    // one.
    QVERIFY2(qAbs(measured - equity) < 0.012, qPrintable(QString::number(measured)));
}

void EquityTest::deadCardsNeverAppear()
{
    // With the other ace-king combinations dead, a pair of queens can only meet the one left.
    Range villain;
    // holding + 3 skips the first card and the space, so "Ac Kc" gives Kc as the second card.
    for (const char *holding : {"Ac Kc", "Ad Kd"})
        villain.setWeight(Holdings::indexOf(strategyCard(holding), strategyCard(holding + 3)), 1.0);
    // The dead Kc rules out Ac Kc and leaves Ad Kd alone.
    const double withDead = Equity::handVsRange(strategyCard("Qh"), strategyCard("Qs"), villain,
                                                strategyCards("2c 7d 9h"), strategyCards("Kc"));
    // The reference keeps the same dead card, so both calls draw runouts from the same cards and
    // the results can be compared without a sampling margin.
    const double onlyDiamonds = [&] {
        Range single;
        single.setWeight(Holdings::indexOf(strategyCard("Ad"), strategyCard("Kd")), 1.0);
        return Equity::handVsRange(strategyCard("Qh"), strategyCard("Qs"), single, strategyCards("2c 7d 9h"),
                                   strategyCards("Kc"));
    }();
    QCOMPARE(withDead, onlyDiamonds);
}

QTEST_GUILESS_MAIN(EquityTest)
#include "tst_equity.moc"
