// Short-stack play heads-up: the computed push/fold strategies are an equilibrium, and they
// behave as the game does at different depths.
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

// The share of all starting hands played.
double share(const PushFold::Strategy &strategy)
{
    double played = 0;
    for (int c = 0; c < PreflopClasses::Count; ++c)
        played += strategy[std::size_t(c)] * PreflopClasses::comboCount(c);
    return played / HoldingCount;
}

} // namespace

class PushFoldTest : public QObject
{
    Q_OBJECT

private slots:
    void equityTableIsConsistent();
    void tenBigBlindsIsAnEquilibrium();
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

void PushFoldTest::tenBigBlindsIsAnEquilibrium()
{
    const PushFold::Spot spot{10, 0};
    const PushFold solution = PushFold::solve(spot);
    // Neither side gains a hundredth of a big blind per hand by playing its best answer.
    QVERIFY2(PushFold::pusherGain(spot, solution.push(), solution.call()) < 0.01,
             qPrintable(QString::number(PushFold::pusherGain(spot, solution.push(), solution.call()))));
    QVERIFY2(PushFold::callerGain(spot, solution.push(), solution.call()) < 0.01,
             qPrintable(QString::number(PushFold::callerGain(spot, solution.push(), solution.call()))));
    // The known chip-value equilibrium: the small blind pushes about 58% of hands, the big blind
    // calls about 37%.
    QVERIFY(qAbs(share(solution.push()) - 0.58) < 0.02);
    QVERIFY(qAbs(share(solution.call()) - 0.37) < 0.02);
    QCOMPARE(solution.push()[std::size_t(classOf("AA"))], 1.0);
    QCOMPARE(solution.call()[std::size_t(classOf("AA"))], 1.0);
    QVERIFY(solution.call()[std::size_t(classOf("72o"))] < 0.01);
    // The pusher risks the whole stack to win the blinds: he plays more hands than the caller.
    QVERIFY(share(solution.push()) > share(solution.call()));
}

void PushFoldTest::depthChangesTheRanges()
{
    const PushFold shallow = PushFold::solve({3, 0}, 500);
    const PushFold deeper = PushFold::solve({15, 0}, 500);
    QVERIFY2(share(shallow.push()) > 0.75, qPrintable(QString::number(share(shallow.push()))));
    QVERIFY(share(shallow.push()) > share(deeper.push()));
    QVERIFY(share(shallow.call()) > share(deeper.call()));
    // Antes make the pot worth fighting for.
    const PushFold withAntes = PushFold::solve({15, 0.125}, 500);
    QVERIFY(share(withAntes.push()) > share(deeper.push()));
}

QTEST_GUILESS_MAIN(PushFoldTest)
#include "tst_push_fold.moc"
