// Ranges in groups for solving a street: bands of equal weight whatever fractions the weights
// carry, a stronger half with half of the weight, and halves that part each band's hands by
// how they fare against stronger hands.
#include "RangeGroups.h"

#include <QtTest>

#include <cmath>

using namespace strategy;

namespace {

// All holdings with uneven fractional weights, as following moves leaves them, and strengths
// all different, in an order unrelated to the holdings'.
struct UnevenRange
{
    Range range;
    ShowdownShares::Shares strength{};
    ShowdownShares::Shares againstStronger{};
    double largest = 0;
};

UnevenRange unevenRange(int pattern)
{
    UnevenRange uneven;
    for (int h = 0; h < HoldingCount; ++h) {
        const double weight = 0.01 + std::fmod(h * 0.6180339887 * (pattern + 1), 1.0) / 3;
        uneven.range[h] = weight;
        uneven.largest = std::max(uneven.largest, weight);
        uneven.strength[std::size_t(h)] = std::fmod(h * 0.7548776662 + pattern * 0.1, 1.0);
        uneven.againstStronger[std::size_t(h)] = std::fmod(h * 0.5698402910 + pattern * 0.3, 1.0);
    }
    return uneven;
}

} // namespace

class RangeGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void bandsHoldEqualWeight_data();
    void bandsHoldEqualWeight();
    void strongerHalfHoldsHalfTheWeight();
    void everyHandHasAGroup();
};

void RangeGroupsTest::bandsHoldEqualWeight_data()
{
    QTest::addColumn<int>("bands");
    QTest::newRow("halves") << 2;
    QTest::newRow("twelve") << 12;
    QTest::newRow("twenty") << 20;
}

void RangeGroupsTest::bandsHoldEqualWeight()
{
    // Each band holds its share of the weight, give or take one holding, and each band's upper
    // group holds the hands that fare better against stronger hands, about half of its weight.
    QFETCH(int, bands);
    for (int pattern = 0; pattern < 10; ++pattern) {
        const UnevenRange uneven = unevenRange(pattern);
        const RangeGroups groups(uneven.range, uneven.strength, bands, uneven.againstStronger);
        QCOMPARE(groups.count(), std::size_t(2 * bands));
        std::vector<double> weight(groups.count(), 0.0);
        std::vector<double> lowerBest(groups.count(), -1), upperWorst(groups.count(), 2);
        for (int h = 0; h < HoldingCount; ++h) {
            const int group = groups.of(uneven.strength[std::size_t(h)], uneven.againstStronger[std::size_t(h)]);
            weight[std::size_t(group)] += uneven.range.weight(h);
            const double against = uneven.againstStronger[std::size_t(h)];
            if (group % 2 == 0)
                lowerBest[std::size_t(group / 2)] = std::max(lowerBest[std::size_t(group / 2)], against);
            else
                upperWorst[std::size_t(group / 2)] = std::min(upperWorst[std::size_t(group / 2)], against);
        }
        const double total = uneven.range.total();
        for (int b = 0; b < bands; ++b) {
            const double band = weight[std::size_t(2 * b)] + weight[std::size_t(2 * b + 1)];
            QVERIFY2(
                std::abs(band - total / bands) <= uneven.largest,
                qPrintable(QStringLiteral("pattern %1 band %2: %3 of %4").arg(pattern).arg(b).arg(band).arg(total)));
            QVERIFY(std::abs(weight[std::size_t(2 * b + 1)] - band / 2) <= uneven.largest);
            QVERIFY(lowerBest[std::size_t(b)] < upperWorst[std::size_t(b)]);
        }
    }
}

void RangeGroupsTest::strongerHalfHoldsHalfTheWeight()
{
    for (int pattern = 0; pattern < 10; ++pattern) {
        const UnevenRange uneven = unevenRange(pattern);
        const Range stronger = RangeGroups::strongerHalf(uneven.range, uneven.strength);
        QVERIFY2(
            std::abs(stronger.total() - uneven.range.total() / 2) <= uneven.largest,
            qPrintable(
                QStringLiteral("pattern %1: %2 of %3").arg(pattern).arg(stronger.total()).arg(uneven.range.total())));
        double weakestIn = 2, strongestOut = -1;
        for (int h = 0; h < HoldingCount; ++h) {
            if (stronger.weight(h) > 0)
                weakestIn = std::min(weakestIn, uneven.strength[std::size_t(h)]);
            else
                strongestOut = std::max(strongestOut, uneven.strength[std::size_t(h)]);
        }
        QVERIFY(strongestOut < weakestIn);
    }
}

void RangeGroupsTest::everyHandHasAGroup()
{
    // Hands outside the range (the player's own cards may be one) still fall in a group: below
    // all of it in the first band, above all of it in the last.
    UnevenRange uneven = unevenRange(0);
    for (int h = 0; h < HoldingCount; ++h) {
        if (uneven.strength[std::size_t(h)] < 0.1 || uneven.strength[std::size_t(h)] > 0.9)
            uneven.range[h] = 0;
    }
    const RangeGroups groups(uneven.range, uneven.strength, 12, uneven.againstStronger);
    QVERIFY(groups.of(0.0, 0.5) / 2 == 0);
    QVERIFY(groups.of(1.0, 0.5) / 2 == int(groups.count()) / 2 - 1);
}

QTEST_GUILESS_MAIN(RangeGroupsTest)
#include "tst_range_groups.moc"
