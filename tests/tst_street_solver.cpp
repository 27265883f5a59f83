// The betting of one street, solved between two players' groups of hands: the known answers of
// the polarised river game, values where the street ends at once, and small gains from
// deviating in a larger game.
#include "StreetSolver.h"

#include <QtTest>

#include <memory>

using namespace strategy;

namespace {

// A river: the first player holds the nuts or nothing, half and half; the other a hand that
// beats nothing and loses to the nuts. The first player may bet `bet` into a pot of 10.
StreetSolver polarisedRiver(double bet)
{
    StreetGame game;
    game.pot = 10;
    game.behind = {100, 100};
    game.raises = {bet};
    return StreetSolver(game, {1, 1}, {1}, {1, 0});
}

// A holding's shares against the other's groups, and of each pot shared with all-in players at
// a showdown of everybody contesting it (one group a side) and against those players alone.
StreetSolver::HandShares sharesOf(std::vector<double> vsOther, std::vector<double> shared = {},
                                  std::vector<double> sharedAlone = {})
{
    StreetSolver::HandShares shares;
    shares.vsOther = std::move(vsOther);
    for (double share : shared)
        shares.shared.push_back({share});
    shares.sharedAlone = std::move(sharedAlone);
    return shares;
}

// A river on which a third player went all-in for `allInBet`, the first player to answer first.
StreetGame facingAnAllIn(double pot, std::array<double, 2> behind, double allInBet)
{
    StreetGame game;
    game.pot = pot;
    game.behind = behind;
    game.otherActed = true;
    game.allInBet = allInBet;
    return game;
}

// A pot shared with all-in players, between two street totals of each of the two, one group a
// side: the first player's and the other's shares of it at a showdown of everybody, and
// against the all-in players alone.
SharedPot sharedPot(double amount, std::array<double, 2> from, std::array<double, 2> upTo, double first, double other,
                    double firstAlone, double otherAlone)
{
    SharedPot pot;
    pot.amount = amount;
    pot.from = from;
    pot.upTo = upTo;
    pot.first = {first};
    pot.other = {other};
    pot.firstAlone = {firstAlone};
    pot.otherAlone = {otherAlone};
    return pot;
}

// The end of the turn or the river, checked to: a check ends the street.
StreetGame checkedTo(int streetsAfter, double behind, bool actsFirstLater)
{
    StreetGame game;
    game.pot = 8;
    game.behind = {behind, behind};
    game.otherActed = true;
    game.streetsAfter = streetsAfter;
    game.firstActsFirstAfter = actsFirstLater;
    return game;
}

} // namespace

Q_DECLARE_METATYPE(strategy::StreetGame)
Q_DECLARE_METATYPE(std::vector<double>)

class StreetSolverTest : public QObject
{
    Q_OBJECT

private slots:
    void polarisedRiverMeetsTheTheory_data();
    void polarisedRiverMeetsTheTheory();
    void valuesWhereTheStreetEnds();
    void largerGameSettlesNearEquilibrium();
    void aMoveTheGroupNeverMakesIsPlayedOnWell();
    void aSharedPotGrowsUpToTheAllIn();
    void theOtherAnswersAnAllInAfterTheFirst_data();
    void theOtherAnswersAnAllInAfterTheFirst();
    void whatTheFirstCannotCoverIsTheOthersSidePot();
    void theRiverPaysTheTurnsFavourite_data();
    void theRiverPaysTheTurnsFavourite();
    void theRiverCostsNoHandMoreThanItsShare_data();
    void theRiverCostsNoHandMoreThanItsShare();
    void laterDecisionsFollowTheHoldingsOwnPolicy();
    void positionBeforeTheFlopMovesChipsToTheLastToAct_data();
    void positionBeforeTheFlopMovesChipsToTheLastToAct();
    void groupsMeetWhatTheirCardsLeave_data();
    void groupsMeetWhatTheirCardsLeave();
};

void StreetSolverTest::polarisedRiverMeetsTheTheory_data()
{
    QTest::addColumn<double>("bet");
    QTest::newRow("pot") << 10.0;
    QTest::newRow("half pot") << 5.0;
    QTest::newRow("double pot") << 20.0;
}

void StreetSolverTest::polarisedRiverMeetsTheTheory()
{
    // A bet of s pots holds s / (1 + 2s) bluffs and is called 1 / (1 + s) of the time.
    QFETCH(double, bet);
    StreetSolver solver = polarisedRiver(bet);
    solver.solve(1000);
    const double s = bet / 10;
    QCOMPARE(solver.rootMoves(), std::size_t(2)); // check, bet
    QVERIFY(!solver.rootCanFold());
    QVERIFY(solver.rootStrategy(0)[1] > 0.97);
    const double bluffs = solver.rootStrategy(1)[1];
    const double bluffShare = bluffs / (1 + bluffs);
    QVERIFY2(qAbs(bluffShare - s / (1 + 2 * s)) < 0.03, qPrintable(QString::number(bluffShare)));
    // A bluff wins when the other folds.
    const double folds = solver.evaluateHand(sharesOf({0.0}), {1.0}, 1).win[1];
    QVERIFY2(qAbs((1 - folds) - 1 / (1 + s)) < 0.03, qPrintable(QString::number(folds)));
    const std::array<double, 2> gains = solver.gains();
    QVERIFY2(gains[0] < 0.1 && gains[1] < 0.1, qPrintable(QStringLiteral("%1 %2").arg(gains[0]).arg(gains[1])));
}

void StreetSolverTest::valuesWhereTheStreetEnds()
{
    // Facing a bet of 60 with 30 behind: the call is all-in, the 30 nobody matched goes back,
    // and the pot at showdown is 10 + 30 + 30.
    StreetGame game;
    game.pot = 70;
    game.committed = {0, 60};
    game.behind = {30, 40};
    StreetSolver allIn(game, {1}, {1}, {0.5});
    allIn.solve(10);
    QVERIFY(allIn.rootCanFold());
    QCOMPARE(allIn.rootMoves(), std::size_t(2));
    const StreetSolver::HandValues called = allIn.evaluateHand(sharesOf({0.5}), {1.0}, 0);
    QCOMPARE(called.value[0], 0.0);
    QCOMPARE(called.value[1], 0.5 * 70 - 30);

    // Last to act and checked to: a check ends the street, his share of the pot.
    StreetGame checked;
    checked.pot = 8;
    checked.behind = {50, 50};
    checked.otherActed = true;
    StreetSolver last(checked, {1}, {1}, {0.6});
    last.solve(10);
    QCOMPARE(last.rootMoves(), std::size_t(1));
    QCOMPARE(last.evaluateHand(sharesOf({0.6}), {1.0}, 0).value[0], 0.6 * 8);
}

void StreetSolverTest::largerGameSettlesNearEquilibrium()
{
    // Ten groups each side, strength rising with the group; a flop pot of 6 with deep stacks
    // and the five sizes of the first move. Each side's gain from deviating falls below 1% of
    // the pot, far below that of a single round.
    StreetGame game;
    game.pot = 6;
    game.behind = {97, 97};
    game.raises = {2, 3, 4.5, 6, 97};
    const int groups = 10;
    std::vector<double> shares;
    for (int i = 0; i < groups; ++i) {
        for (int j = 0; j < groups; ++j)
            shares.push_back(std::clamp(0.5 + 0.1 * (i - j) + 0.05 * ((i * 7 + j * 3) % 5 - 2) / 2.0, 0.0, 1.0));
    }
    const std::vector<double> weights(groups, 1.0);
    StreetSolver once(game, weights, weights, shares);
    once.solve(1);
    StreetSolver solved(game, weights, weights, shares);
    solved.solve(400);
    const std::array<double, 2> early = once.gains();
    const std::array<double, 2> late = solved.gains();
    QVERIFY2(late[0] < 0.01 * game.pot && late[1] < 0.01 * game.pot,
             qPrintable(QStringLiteral("%1 %2").arg(late[0]).arg(late[1])));
    QVERIFY(early[0] + early[1] > 10 * (late[0] + late[1]));
}

void StreetSolverTest::aMoveTheGroupNeverMakesIsPlayedOnWell()
{
    // A river bluff-catcher against strong hands and air, half and half: it never bets. Had it
    // bet, it would fold to a raise, so the bet costs at most the 10 it puts in; played on as
    // its group's first rounds did (calling and raising at random) it would cost far more.
    StreetGame game;
    game.pot = 10;
    game.behind = {100, 100};
    game.raises = {10};
    StreetSolver solver(game, {1}, {1, 1}, {0, 1});
    solver.solve(1000);
    QVERIFY(solver.rootStrategy(0)[1] < 0.01);
    const double bet = solver.evaluateHand(sharesOf({0, 1}), {1, 1}, 0).value[1];
    QVERIFY2(bet >= -10 - 1e-9, qPrintable(QString::number(bet)));
}

void StreetSolverTest::aSharedPotGrowsUpToTheAllIn()
{
    // On the river a third player went all-in for 10 with the best hand and the other called
    // him. The first player beats the other and loses to the all-in player: what he calls goes
    // to the all-in player, and a raise the other folds to wins nothing more.
    StreetGame game;
    game.pot = 30; // 10 from before, the all-in player's 10 and the other's call
    game.committed = {0, 10};
    game.behind = {100, 90};
    game.otherActed = true;
    game.raises = {30};
    StreetSolver solver(game, {1}, {1}, {1}, {sharedPot(30, {0, 0}, {10, 10}, 0, 0, 0, 0)});
    solver.solve(100);
    const StreetSolver::HandValues values = solver.evaluateHand(sharesOf({1}, {0}, {0}), {1}, 0);
    QVERIFY(solver.rootCanFold());
    QVERIFY2(qAbs(values.value[1] + 10) < 1e-9, qPrintable(QString::number(values.value[1])));
    // The other, who beats nobody, hardly ever calls the raise.
    QVERIFY2(qAbs(values.value[2] + 10) < 0.05, qPrintable(QString::number(values.value[2])));
}

void StreetSolverTest::theOtherAnswersAnAllInAfterTheFirst_data()
{
    QTest::addColumn<double>("firstShare"); // against the other, and with him against the all-in
    QTest::addColumn<double>("calledValue");
    // The first player holds the nuts: the other, who only beats the all-in player, folds once
    // he has called, and he takes the 20 in the pot and his own 10 back.
    QTest::newRow("the other folds") << 1.0 << 20.0;
    // The first player beats the other four times in five: the other's call, a fifth of 40 for
    // 10, loses, so he folds once the first player has called. Were the street over with that
    // call, the first player's 10 would come back and he would take four fifths of the 20.
    QTest::newRow("the other folds a fifth") << 0.8 << 20.0;
    // The other holds the nuts: he calls or raises behind, and the call is lost.
    QTest::newRow("the other goes on") << 0.0 << -10.0;
}

void StreetSolverTest::theOtherAnswersAnAllInAfterTheFirst()
{
    // On the river a third player went all-in for 10 into 10 and both players still have to
    // answer him, the first player first. Both beat the all-in player.
    QFETCH(double, firstShare);
    QFETCH(double, calledValue);
    StreetSolver solver(facingAnAllIn(20, {100, 100}, 10), {1}, {1}, {firstShare},
                        {sharedPot(20, {0, 0}, {10, 10}, firstShare, 1 - firstShare, 1, 1)});
    solver.solve(200);
    QVERIFY(solver.rootCanFold());
    const double called = solver.evaluateHand(sharesOf({firstShare}, {firstShare}, {1}), {1}, 0).value[1];
    QVERIFY2(qAbs(called - calledValue) < 0.05, qPrintable(QString::number(called)));
}

void StreetSolverTest::whatTheFirstCannotCoverIsTheOthersSidePot()
{
    // On the river a third player went all-in for 50 into 30. The first player, with the nuts,
    // has 20 left: his call puts him all-in for less, and the other, who beats the all-in player
    // three times in four, must then answer the 50. The first 20 of each stake make a pot the
    // first player takes; the rest of the all-in player's 50 is a side pot between him and the
    // other, who pays 30 more into it. A call of 50 for three quarters of 60 loses 5, so the
    // other folds, and the first player's call wins the 50 in the main pot (the 30 from before
    // and 20 of the all-in player's). Had the other's 30 beyond the first player's stack gone
    // back to him, he would have called for three quarters of the all-in player's last 30, and
    // the first player's call would win his 20 as well.
    const SharedPot main = sharedPot(50, {0, 0}, {20, 20}, 1, 0, 1, 0.75);
    SharedPot side = sharedPot(30, {20, 20}, {20, 50}, 0, 0.75, 0, 0.75);
    side.in = {false, true};
    StreetSolver solver(facingAnAllIn(80, {20, 100}, 50), {1}, {1}, {1}, {main, side});
    solver.solve(200);
    QVERIFY(solver.rootCanFold());
    QCOMPARE(solver.rootMoves(), std::size_t(2));
    const double called = solver.evaluateHand(sharesOf({1}, {1, 0}, {1, 0}), {1}, 0).value[1];
    QVERIFY2(qAbs(called - 50) < 0.05, qPrintable(QString::number(called)));
}

void StreetSolverTest::theRiverPaysTheTurnsFavourite_data()
{
    QTest::addColumn<StreetGame>("game");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("sharedAmount"); // of the pot, shared with an all-in player
    QTest::addColumn<int>("comparedToShare"); // the value against share times pot: -1 less, 0 equal, 1 more
    QTest::newRow("a favourite, the river to come") << checkedTo(1, 50, true) << 0.95 << 0.0 << 1;
    QTest::newRow("... all-in") << checkedTo(1, 0, true) << 0.95 << 0.0 << 0;
    QTest::newRow("... on the river") << checkedTo(0, 50, true) << 0.95 << 0.0 << 0;
    QTest::newRow("a fair share, acting first on the river") << checkedTo(1, 50, true) << 0.5 << 0.0 << -1;
    QTest::newRow("a favourite beside an all-in player") << checkedTo(1, 50, true) << 0.95 << 6.0 << 1;
    // The ends of the street each side reaches follow the solution.
    StreetGame mayBet = checkedTo(1, 50, true);
    mayBet.otherActed = false;
    mayBet.raises = {4};
    QTest::newRow("a favourite who may bet") << mayBet << 0.95 << 0.0 << 1;
}

void StreetSolverTest::theRiverPaysTheTurnsFavourite()
{
    // When the turn ends with chips behind, the river pays the favourite more than his share of
    // the pot and costs a hand of middling strength that acts first; all-in, or on the river,
    // each takes his share. The first player holds that hand or one with a share of 0.3, half
    // and half. The river moves chips between the two and none out of the pot, and the
    // solution's value of a group and a holding's agree.
    QFETCH(StreetGame, game);
    QFETCH(double, share);
    QFETCH(double, sharedAmount);
    QFETCH(int, comparedToShare);
    std::vector<SharedPot> shared;
    if (sharedAmount > 0) {
        SharedPot pot = sharedPot(sharedAmount, {0, 0}, {0, 0}, 0.7, 0.2, 0.8, 0.6);
        pot.first = {0.7, 0.7};
        pot.other = {0.2, 0.2};
        pot.firstAlone = {0.8, 0.8};
        shared.push_back(pot);
    }
    const auto solved = [&](const StreetGame &played) {
        auto solver = std::make_unique<StreetSolver>(played, std::vector<double>{1, 1}, std::vector<double>{1},
                                                     std::vector<double>{share, 0.3}, shared);
        solver->solve(10);
        return solver;
    };
    const std::unique_ptr<StreetSolver> solver = solved(game);
    const std::vector<double> alsoShared = shared.empty() ? std::vector<double>{} : std::vector<double>{0.7};
    const std::vector<double> alone = shared.empty() ? std::vector<double>{} : std::vector<double>{0.8};
    // The holding plays its group's mix from the first move on.
    const StreetSolver::HandValues values = solver->evaluateHand(sharesOf({share}, alsoShared, alone), {1.0}, 0);
    const std::vector<double> mix = solver->rootStrategy(0);
    double value = 0;
    for (std::size_t k = 0; k < mix.size(); ++k)
        value += mix[k] * values.value[k];
    const std::array<std::vector<double>, 2> groups = solver->groupValues();
    QVERIFY2(qAbs(value - groups[0][0]) < 1e-9,
             qPrintable(QStringLiteral("%1 against %2").arg(value).arg(groups[0][0])));
    const double contested = game.pot - sharedAmount;
    const double byShare = share * contested + 0.7 * sharedAmount;
    const int compared = qAbs(value - byShare) < 1e-9 ? 0 : value > byShare ? 1 : -1;
    QVERIFY2(compared == comparedToShare, qPrintable(QStringLiteral("%1 against %2").arg(value).arg(byShare)));
    const double taken = (groups[0][0] + groups[0][1]) / 2 + groups[1][0];
    QVERIFY2(qAbs(taken - (contested + 0.9 * sharedAmount)) < 1e-9, qPrintable(QString::number(taken)));

    // Acting second on the river, the same hand does better.
    if (game.streetsAfter > 0 && game.behind[0] > 0) {
        StreetGame second = game;
        second.firstActsFirstAfter = false;
        QVERIFY(solved(second)->groupValues()[0][0] > value);
    }
}

void StreetSolverTest::theRiverCostsNoHandMoreThanItsShare_data()
{
    // The first player's groups, the other's, and the first's shares against the other's
    // groups (row by row of the first's groups); each group as likely as any other of its side.
    QTest::addColumn<int>("firstGroups");
    QTest::addColumn<int>("otherGroups");
    QTest::addColumn<std::vector<double>>("shares");
    QTest::newRow("the first holds a winner or nothing") << 2 << 1 << std::vector<double>{0.98, 0.02};
    QTest::newRow("the other holds a winner or nothing") << 1 << 2 << std::vector<double>{0.02, 0.98};
    QTest::newRow("several hands near nothing") << 4 << 1 << std::vector<double>{0.98, 0.05, 0.02, 0.6};
}

void StreetSolverTest::theRiverCostsNoHandMoreThanItsShare()
{
    // The turn is checked through with six pots behind. The favourite's gain on the river is
    // paid by the other's middling hands: a hand that can only lose gives up on the river,
    // losing at most its share, however much the favourite gains. The river still moves chips
    // between the two and none out of the pot.
    QFETCH(int, firstGroups);
    QFETCH(int, otherGroups);
    QFETCH(std::vector<double>, shares);
    const double pot = 8;
    StreetSolver solver(checkedTo(1, 50, true), std::vector<double>(std::size_t(firstGroups), 1.0),
                        std::vector<double>(std::size_t(otherGroups), 1.0), shares, {});
    solver.solve(10);
    const std::array<std::vector<double>, 2> groups = solver.groupValues();
    double taken = 0, favourite = 0;
    for (int p = 0; p < 2; ++p) {
        for (double value : groups[std::size_t(p)]) {
            QVERIFY2(value >= -1e-9, qPrintable(QString::number(value)));
            taken += value / double(groups[std::size_t(p)].size());
            favourite = std::max(favourite, value);
        }
    }
    QVERIFY(favourite > 0.98 * pot);
    QVERIFY2(qAbs(taken - pot) < 1e-9, qPrintable(QString::number(taken)));
    // A holding of the first player's that can only lose, as its group does.
    for (int g = 0; g < firstGroups; ++g) {
        std::vector<double> row(shares.begin() + g * otherGroups, shares.begin() + (g + 1) * otherGroups);
        if (*std::max_element(row.begin(), row.end()) > 0.05)
            continue;
        const StreetSolver::HandValues values =
            solver.evaluateHand(sharesOf(row), std::vector<double>(std::size_t(otherGroups), 1.0), g);
        for (double value : values.value)
            QVERIFY2(value >= -1e-9, qPrintable(QString::number(value)));
    }
}

void StreetSolverTest::laterDecisionsFollowTheHoldingsOwnPolicy()
{
    // On the river the first player checks to a range of the nuts and air, half and half, with
    // bluff-catchers that call a bet part of the time. A holding of that group that loses even to
    // the air folds to the bet, as its own policy plays (the moves within the tolerance of its
    // best): checking costs it nothing. Played on with its group's calls it lost chips.
    StreetGame game;
    game.pot = 10;
    game.behind = {10, 10};
    StreetSolver solver(game, {1}, {1, 1}, {0, 1});
    solver.solve(1000);
    const StreetSolver::HandShares beaten = sharesOf({0, 0});
    QVERIFY(solver.evaluateHand(beaten, {1, 1}, 0).value[0] < -1);
    // The tolerance is a share of the pot at each decision: at most 30 after a bet and a call.
    const double tolerance = 0.01;
    const double check = solver.evaluateHand(beaten, {1, 1}, 0, tolerance).value[0];
    QVERIFY2(check >= -1e-9, qPrintable(QString::number(check)));
    // A holding like the rest of its group is valued as its group plays, within the tolerance.
    const double asGroup = solver.evaluateHand(sharesOf({0, 1}), {1, 1}, 0).value[0];
    QVERIFY(qAbs(solver.evaluateHand(sharesOf({0, 1}), {1, 1}, 0, tolerance).value[0] - asGroup) < tolerance * 30);
}

void StreetSolverTest::positionBeforeTheFlopMovesChipsToTheLastToAct_data()
{
    QTest::addColumn<double>("edge");   // how far the first player acts after the other later
    QTest::addColumn<double>("behind"); // chips behind, in a pot of 8
    QTest::addColumn<double>("share");  // the first player's share
    QTest::addColumn<double>("least");  // the least and the most of the pot he takes
    QTest::addColumn<double>("most");
    // Deep stacks: a flip in position realises 1.13 of its share, out of position 0.88.
    QTest::newRow("in position, a flip") << 1.0 << 100.0 << 0.5 << 0.55 << 0.58;
    QTest::newRow("out of position, a flip") << -1.0 << 100.0 << 0.5 << 0.42 << 0.45;
    // Ahead out of position he keeps nearly all of it; a hand that never wins has nothing to give.
    QTest::newRow("out of position, far ahead") << -1.0 << 100.0 << 0.8 << 0.77 << 0.8;
    QTest::newRow("in position, never winning") << 1.0 << 100.0 << 0.0 << 0.0 << 1e-9;
    // Less is left to play for with less behind, nothing all-in.
    QTest::newRow("in position, two pots behind") << 1.0 << 16.0 << 0.5 << 0.52 << 0.55;
    QTest::newRow("in position, all-in") << 1.0 << 0.0 << 0.5 << 0.5 - 1e-9 << 0.5 + 1e-9;
}

void StreetSolverTest::positionBeforeTheFlopMovesChipsToTheLastToAct()
{
    // Before the flop, checked to with the betting closed: what each player takes at showdown is
    // his share of the pot, moved by position on the three streets to come, and the chips only
    // change hands.
    QFETCH(double, edge);
    QFETCH(double, behind);
    QFETCH(double, share);
    QFETCH(double, least);
    QFETCH(double, most);
    StreetGame game = checkedTo(3, behind, edge < 0);
    game.positionEdge = edge;
    StreetSolver solver(game, {1}, {1}, {share});
    solver.solve(10);
    const std::array<std::vector<double>, 2> values = solver.groupValues();
    const double first = values[0][0] / game.pot, other = values[1][0] / game.pot;
    QVERIFY2(first >= least && first <= most, qPrintable(QString::number(first)));
    QVERIFY(qAbs(first + other - 1) < 1e-9);
    // A holding valued on its own takes the same as its group.
    const double held = solver.evaluateHand(sharesOf({share}), {1}, 0).value[0] / game.pot;
    QVERIFY2(qAbs(held - first) < 1e-9, qPrintable(QString::number(held)));
}

void StreetSolverTest::groupsMeetWhatTheirCardsLeave_data()
{
    QTest::addColumn<double>("unmet"); // the share of his first group against the nuts, where they never meet
    QTest::addColumn<double>("first"); // what his two groups take, per hand met
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("nuts"); // ... and what the other's nuts and nothing take
    QTest::addColumn<double>("nothing");
    // Checked down in a pot of 8: the first group takes all of it, the second half; the nuts
    // take the pot from the second group only, the nothing gives it to both.
    QTest::newRow("checked down") << 0.0 << 8.0 << 4.0 << 8.0 << 0.0;
    // Whatever share the pairing that never happens would have, it counts for nothing.
    QTest::newRow("checked down, an unmet share") << 1.0 << 8.0 << 4.0 << 8.0 << 0.0;
}

void StreetSolverTest::groupsMeetWhatTheirCardsLeave()
{
    // The other holds the nuts or nothing, half and half; the first player's first group holds
    // the cards the nuts need and meets only the nothing, his second group meets both. Taken as
    // meeting the whole range, the first group took half of what it meets.
    QFETCH(double, unmet);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(double, nuts);
    QFETCH(double, nothing);
    StreetGame game = checkedTo(0, 0, true);
    StreetSolver solver(game, {1, 1}, {1, 1}, {unmet, 1, 0, 1}, {}, {0, 1, 1, 1});
    solver.solve(10);
    const std::array<std::vector<double>, 2> values = solver.groupValues();
    const double expected[4] = {first, second, nuts, nothing};
    const double found[4] = {values[0][0], values[0][1], values[1][0], values[1][1]};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(qAbs(found[k] - expected[k]) < 1e-9, qPrintable(QStringLiteral("%1: %2").arg(k).arg(found[k])));
}

QTEST_GUILESS_MAIN(StreetSolverTest)
#include "tst_street_solver.moc"
