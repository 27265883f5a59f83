// Short-stack play: the computed push/fold strategies are an equilibrium heads-up and with
// more players, and they behave as the game does at different depths and positions.
#include "PreflopEquity.h"
#include "PushFold.h"

#include <QtTest>

using namespace strategy;

namespace {

int classOf(const char *label)
{
    for (int c = 0; c < PreflopClasses::Count; ++c) {
        if (PreflopClasses::label(c) == label)
            return c;
    }
    return -1;
}

} // namespace

class PushFoldTest : public QObject
{
    Q_OBJECT

private slots:
    void equityTableIsConsistent();
    void classSumsCountEveryMeeting_data();
    void classSumsCountEveryMeeting();
    void tenBigBlindsIsAnEquilibrium();
    void moreSeatsAreAnEquilibriumToo_data();
    void moreSeatsAreAnEquilibriumToo();
    void valuesAreTheGame();
    void depthChangesTheRanges();
};

void PushFoldTest::equityTableIsConsistent()
{
    // Every class against every other: the two shares add up to one.
    for (int a = 0; a < PreflopClasses::Count; ++a)
        for (int b = 0; b < PreflopClasses::Count; ++b)
            QVERIFY(qAbs(PreflopEquity::classVsClass(a, b) + PreflopEquity::classVsClass(b, a) - 1.0) < 1e-5);
    QVERIFY(qAbs(PreflopEquity::classVsClass(classOf("AA"), classOf("KK")) - 0.8195) < 0.005);
    QCOMPARE(PreflopEquity::meetings(classOf("AA"), classOf("AA")), 6);
    QCOMPARE(PreflopEquity::meetings(classOf("AKs"), classOf("AKs")), 12);
    QCOMPARE(PreflopEquity::meetings(classOf("72o"), classOf("83s")), 48);
}

void PushFoldTest::classSumsCountEveryMeeting_data()
{
    // The sums run over blocks of densities: none, part of a block, whole blocks, and more.
    QTest::addColumn<int>("count");
    for (int count : {0, 1, 5, 6, 7, 12, 13})
        QTest::newRow(qPrintable(QStringLiteral("%1 densities").arg(count))) << count;
}

void PushFoldTest::classSumsCountEveryMeeting()
{
    QFETCH(int, count);
    // Uneven weights, nothing at all, one class alone, and hands that hold one rank only (where
    // what a holding meets comes down to few combinations), in turn.
    std::vector<PreflopEquity::ClassDensity> densities(static_cast<std::size_t>(count));
    for (std::size_t v = 0; v < densities.size(); ++v) {
        PreflopEquity::ClassDensity &density = densities[v];
        density.fill(0.0f);
        switch (v % 4) {
        case 0:
            for (int c = 0; c < PreflopClasses::Count; ++c)
                density[std::size_t(c)] = float((c * 7 + int(v) * 13) % 11) / 10.0f;
            break;
        case 1: break;
        case 2: density[std::size_t(classOf("AA"))] = 1.0f; break;
        default:
            for (const char *label : {"AA", "AKs", "AKo", "A2o"})
                density[std::size_t(classOf(label))] = 0.5f;
        }
    }
    std::vector<PreflopEquity::ClassTotals> won, met;
    PreflopEquity::sumsAgainst(densities, won, met);
    QCOMPARE(won.size(), densities.size());
    QCOMPARE(met.size(), densities.size());
    for (std::size_t v = 0; v < densities.size(); ++v)
        for (int a = 0; a < PreflopClasses::Count; ++a) {
            double expectWon = 0, expectMet = 0;
            for (int b = 0; b < PreflopClasses::Count; ++b) {
                const double weight = densities[v][std::size_t(b)] * PreflopEquity::meetings(a, b);
                expectWon += weight * PreflopEquity::classVsClass(a, b);
                expectMet += weight;
            }
            const QString where =
                QStringLiteral("density %1, %2").arg(v).arg(QString::fromStdString(PreflopClasses::label(a)));
            // Single-precision sums of 169 terms.
            QVERIFY2(qAbs(won[v][std::size_t(a)] - expectWon) <= 1e-4 * (1 + expectWon), qPrintable(where));
            QVERIFY2(qAbs(met[v][std::size_t(a)] - expectMet) <= 1e-4 * (1 + expectMet), qPrintable(where));
        }
}

void PushFoldTest::tenBigBlindsIsAnEquilibrium()
{
    const PushFold solution = PushFold::solve({10, 0, 2});
    // Neither side gains a hundredth of a big blind per hand by playing its best answer.
    for (int position = 0; position < 2; ++position) {
        const double gain = solution.bestResponseGain(position);
        QVERIFY2(gain < 0.01, qPrintable(QStringLiteral("position %1 gains %2").arg(position).arg(gain)));
    }
    // The known chip-value equilibrium: the small blind pushes about 58% of hands, the big blind
    // calls about 37%.
    QVERIFY(qAbs(PushFold::handsPlayed(solution.push(0)) - 0.58) < 0.02);
    QVERIFY(qAbs(PushFold::handsPlayed(solution.call(0, 1)) - 0.37) < 0.02);
    QCOMPARE(solution.push(0)[std::size_t(classOf("AA"))], 1.0);
    QCOMPARE(solution.call(0, 1)[std::size_t(classOf("AA"))], 1.0);
    QVERIFY(solution.call(0, 1)[std::size_t(classOf("72o"))] < 0.01);
    // The pusher risks the whole stack to win the blinds: he plays more hands than the caller.
    QVERIFY(PushFold::handsPlayed(solution.push(0)) > PushFold::handsPlayed(solution.call(0, 1)));
}

void PushFoldTest::moreSeatsAreAnEquilibriumToo_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<double>("stack");
    QTest::addColumn<double>("ante");
    QTest::newRow("three at 10") << 3 << 10.0 << 0.0;
    QTest::newRow("six at 10") << 6 << 10.0 << 0.0;
    QTest::newRow("six at 6 with antes") << 6 << 6.0 << 0.125;
    QTest::newRow("nine at 15") << 9 << 15.0 << 0.0;
}

void PushFoldTest::moreSeatsAreAnEquilibriumToo()
{
    QFETCH(int, players);
    QFETCH(double, stack);
    QFETCH(double, ante);
    const PushFold solution = PushFold::solve({stack, ante, players});
    const PushFold unsolved = PushFold::solve({stack, ante, players}, 1);
    double unsolvedGain = 0;
    for (int position = 0; position < players; ++position) {
        const double gain = solution.bestResponseGain(position);
        QVERIFY2(gain < 0.01, qPrintable(QStringLiteral("position %1 gains %2").arg(position).arg(gain)));
        unsolvedGain = std::max(unsolvedGain, unsolved.bestResponseGain(position));
    }
    // The measure sees strategies that are not yet an equilibrium.
    QVERIFY2(unsolvedGain > 0.05, qPrintable(QString::number(unsolvedGain)));
    // With more players behind, a push must get through more of them: the first position pushes
    // the fewest hands, the small blind the most.
    for (int position = 1; position + 1 < players; ++position)
        QVERIFY2(PushFold::handsPlayed(solution.push(position)) > PushFold::handsPlayed(solution.push(position - 1)),
                 qPrintable(QString::number(position)));
    // The big blind calls a tight early push with fewer hands than the small blind's push, and
    // overcalls it and a call with fewer hands still.
    if (players > 2) {
        QVERIFY(PushFold::handsPlayed(solution.call(0, players - 1))
                < PushFold::handsPlayed(solution.call(players - 2, players - 1)));
        QVERIFY(PushFold::handsPlayed(solution.overcall(0, 1, players - 1))
                < PushFold::handsPlayed(solution.call(0, players - 1)));
    }
}

void PushFoldTest::valuesAreTheGame()
{
    // The small blind pushing aces into a big blind who never calls wins the big blind; folding
    // loses the small blind: 1.5 big blinds between the two.
    const PushFold solution = PushFold::solve({10, 0, 2});
    double win = 0;
    const double value = solution.pushValue(0, classOf("AA"), &win);
    QVERIFY(value > 1.5);
    QVERIFY(win > 0.85 && win <= 1.0);
    // Calling a push with aces: 85% of a 20 big blind pot, for 9 more big blinds.
    const double call = solution.callValue(0, 1, classOf("AA"), &win);
    QVERIFY(qAbs(call - (win * 20 - 9)) < 1e-9);
    QVERIFY(win > 0.8);

    // Three-handed, the big blind overcalling the button's push and the small blind's call with
    // aces plays for a 30 big blind pot, for 9 more big blinds, and takes the better part of it.
    const PushFold threeHanded = PushFold::solve({10, 0, 3});
    const double overcall = threeHanded.overcallValue(0, 1, 2, classOf("AA"), &win);
    QVERIFY(qAbs(overcall - (win * 30 - 9)) < 1e-9);
    QVERIFY2(win > 0.6 && win < 0.8, qPrintable(QString::number(win)));
}

void PushFoldTest::depthChangesTheRanges()
{
    const PushFold shallow = PushFold::solve({3, 0, 2});
    const PushFold deeper = PushFold::solve({15, 0, 2});
    QVERIFY2(PushFold::handsPlayed(shallow.push(0)) > 0.75,
             qPrintable(QString::number(PushFold::handsPlayed(shallow.push(0)))));
    QVERIFY(PushFold::handsPlayed(shallow.push(0)) > PushFold::handsPlayed(deeper.push(0)));
    QVERIFY(PushFold::handsPlayed(shallow.call(0, 1)) > PushFold::handsPlayed(deeper.call(0, 1)));
    // Antes make the pot worth fighting for.
    const PushFold withAntes = PushFold::solve({15, 0.125, 2});
    QVERIFY(PushFold::handsPlayed(withAntes.push(0)) > PushFold::handsPlayed(deeper.push(0)));
}

QTEST_GUILESS_MAIN(PushFoldTest)
#include "tst_push_fold.moc"
