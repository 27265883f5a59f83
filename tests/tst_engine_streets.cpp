// Betting rules of a street: whose turn it is, what may be called and raised, when the betting
// is over, uncalled bets, button states and move texts.
#include "EngineMetaTypes.h"
#include "HandFixture.h"
#include "Winners.h"

#include <QtTest>

namespace {

// What the call and raise buttons show at one moment: a state from PokerRound's button values and
// the label with its amount.
struct Buttons
{
    int call;
    QString callLabel;
    int raise;
    QString raiseLabel;
};

// The street is asked without naming a player: the tests read the answer as the buttons of whoever
// is next to act.
Buttons buttonsOf(const PokerRound *street)
{
    Buttons b;
    b.call = street->callButtonState(&b.callLabel);
    b.raise = street->raiseButtonState(&b.raiseLabel);
    return b;
}

// With the button on seat 0, A acts first preflop, B posts 0.5 and C posts 1. After the flop the
// order is B, C, A.
const QVector<qint64> threeDeep{units(100), units(100), units(100)};

} // namespace

// Each test plays a short script through HandFixture, stops at the moment of interest and asks the
// PokerRound about turns, limits and buttons. Amounts in raiseTo() are totals for the street,
// while those in call() are the chips added.
class StreetsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerEngineMetaTypes(); }
    // Runs before each test and each data row, so the cards dealt do not depend on which tests ran
    // earlier.
    void init() { PokerDeck::seedRandom(3); }

    void unraisedPreflopLetsTheBigBlindCheck();
    void flopBetRaiseAndCallCloseTheBetting();
    void foldToABetReturnsTheUncalledPart();
    void minimumAndMaximumRaise_data();
    void minimumAndMaximumRaise();
    void incompleteAllInRaiseDoesNotReopenForItsTarget();
    void shortAllInBetLeavesRaisingOpen();
    void loneBigBlindMustAnswerAllIns();
    void loneActivePlayerMustMatchAnAllInBlind_data();
    void loneActivePlayerMustMatchAnAllInBlind();
    void callingAStackIsAnAllInButton();
    void moveTexts();
    void lastAggressor();
    void streetNames();
};

void StreetsTest::unraisedPreflopLetsTheBigBlindCheck()
{
    HandFixture f({threeDeep, 0});
    QVERIFY(f.play({call(1), call(0.5)}));
    PokerRound *preflop = f.hand()->preflop();
    PokerPlayer *b = f.player("B"), *c = f.player("C");
    // All three have put in 1, but the big blind has not yet acted, so the turn passes to C and
    // the betting stays open.
    QCOMPARE(preflop->nextToAct(), c);
    QVERIFY(preflop->canCheck(c));
    // B has already called and it is not his turn, yet he is still reported as able to call and
    // not to check. On an unraised preflop the check belongs to the big blind.
    QVERIFY(!preflop->canCheck(b));
    QVERIFY(!preflop->canCall(c));
    QVERIFY(preflop->canCall(b));
    QVERIFY(!preflop->isBetSituation(c));
    QVERIFY(!preflop->isBettingComplete());
    const Buttons buttons = buttonsOf(preflop);
    QCOMPARE(buttons.call, int(PokerRound::CheckButton));
    QCOMPARE(buttons.callLabel, QStringLiteral("Check"));
    QCOMPARE(buttons.raise, int(PokerRound::RaiseButton));
    QCOMPARE(buttons.raiseLabel, QStringLiteral("Raise\n$2"));

    QVERIFY(f.play({check()}));
    QVERIFY(preflop->isBettingComplete());
    QVERIFY(preflop->isFinished());
    QVERIFY(f.hand()->flop());
    // Blinds are not among the betting actions: the three entries are two calls and a check.
    QCOMPARE(preflop->bettingActions().size(), 3); // no payback
}

void StreetsTest::flopBetRaiseAndCallCloseTheBetting()
{
    HandFixture f({threeDeep, 0});
    // A calls, B folds and C checks. On the flop C bets 2, A raises to 6 and C adds the missing 4.
    QVERIFY(f.play({call(1), fold(), check(), raiseTo(2), raiseTo(6), call(4)}));
    PokerRound *flop = f.hand()->flop();
    const QVector<BettingAction *> &actions = flop->bettingActions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(1)->amount(), units(6));
    // A had nothing in on this street before his raise, so the chips added equal the total he
    // raised to.
    QCOMPARE(actions.at(1)->added(), units(6));
    QVERIFY(flop->isBettingComplete());
    QVERIFY(flop->isFinished());
    QCOMPARE(flop->streetTotal(), units(12));
    QVERIFY(f.hand()->turn());
    QCOMPARE(flop->bettingActions().size(), 3); // finished without a payback
}

void StreetsTest::foldToABetReturnsTheUncalledPart()
{
    HandFixture f({{units(100), units(100)}, 0});
    // Heads-up the button posts the small blind and acts first preflop, while B acts first on the
    // later streets. So B makes the river bet and A folds.
    QVERIFY(f.play({call(0.5), check(), check(), check(), check(), check(), raiseTo(5), fold()}));
    QVERIFY(f.playToEnd());
    PokerRound *river = f.hand()->river();
    QVERIFY(river->isBettingComplete());
    QVERIFY(river->isFinished());
    const BettingAction *payback = river->bettingActions().last();
    QCOMPARE(payback->move(), MoveCode::Payback);
    QCOMPARE(payback->player(), f.player("B"));
    // The amount is what goes back to B, while added() stays 0 because no new chips went in.
    QCOMPARE(payback->amount(), units(5));
    QCOMPARE(payback->added(), qint64(0));
    QCOMPARE(river->contributionOf(f.player("B")), qint64(0));
    // B wins the two preflop blinds' worth of 2. His own 5 came back as a payback and is not
    // counted as winnings.
    QCOMPARE(f.hand()->winners()->winningsOf(f.player("B")), units(2));
}

// The minimum is the current bet plus the last increase, and the maximum is everything the player
// can have in on this street. When the stack does not reach the minimum, both become the stack and
// the label turns to all-in.
void StreetsTest::minimumAndMaximumRaise_data()
{
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<QVector<Move>>("script");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("raiseLabel");

    // Three players, A on the button: preflop A, B, C; after the flop B, C, A.
    const QVector<Move> toFlop{call(1), call(0.5), check()};
    QTest::newRow("preflop opener") << threeDeep << QVector<Move>{} << units(2) << units(100) << "Raise\n$2";
    // The raise from 1 to 3 was an increase of 2, so the next must reach at least 3 + 2 = 5.
    QTest::newRow("preflop after a raise to 3") << threeDeep << QVector<Move>{raiseTo(3)} << units(5) << units(100)
                                                << "Raise\n$5";
    // C has 99 behind and 1 posted. Raise limits are street totals, so the maximum is 100 and not
    // 99.
    QTest::newRow("big blind facing a raise counts his blind")
        << threeDeep << QVector<Move>{raiseTo(3), call(2.5)} << units(5) << units(100) << "Raise\n$5";
    QTest::newRow("unopened flop: a bet of one big blind") << threeDeep << toFlop << units(1) << units(99)
                                                           << "Bet\n$1";
    QTest::newRow("after a bet of 3: a raise to 6") << threeDeep << toFlop + QVector<Move>{raiseTo(3)} << units(6)
                                                   << units(99) << "Raise\n$6";
    // C has 5 - 1 = 4 left, short of the 6 a full raise would take, so 4 is both minimum and
    // maximum.
    QTest::newRow("capped at all-in") << QVector<qint64>{units(100), units(100), units(5)}
                                      << toFlop + QVector<Move>{raiseTo(3)} << units(4) << units(4) << "All-in\n$4";
    // After the preflop call B has 0.5 left, less than the 1 a bet normally needs. He may still
    // bet it all.
    QTest::newRow("bet below one big blind is all-in") << QVector<qint64>{units(100), units(1.5), units(100)}
                                                       << toFlop << units(0.5) << units(0.5) << "All-in\n$0.5";
}

void StreetsTest::minimumAndMaximumRaise()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(QVector<Move>, script);
    HandFixture f({stakes, 0});
    QVERIFY(f.play(script));
    // The script decides which street is tested: the preflop if its betting is still open,
    // otherwise the flop.
    const PokerRound *street = f.hand()->latestStreet();
    const PokerPlayer *player = street->nextToAct();
    QTEST(street->minRaiseTo(player), "minimum");
    QTEST(street->maxRaiseTo(player), "maximum");
    QTEST(buttonsOf(street).raiseLabel, "raiseLabel");
}

void StreetsTest::incompleteAllInRaiseDoesNotReopenForItsTarget()
{
    // B has 6 left on the flop. C bets 4, A calls, B raises all-in to 6: an increment of 2 is
    // less than the 4 it faced, so C, who made that bet, may only call or fold.
    HandFixture f({{units(100), units(7), units(100)}, 0});
    QVERIFY(f.play({call(1), call(0.5), check(), check(), raiseTo(4), call(4), raiseTo(6)}));
    PokerRound *flop = f.hand()->flop();
    PokerPlayer *a = f.player("A"), *c = f.player("C");
    QCOMPARE(f.player("B")->status(), PlayerStatus::AllIn);
    QCOMPARE(flop->nextToAct(), c);
    QVERIFY(!flop->canRaise(c));
    // A minimum of 0 means that no raise is allowed.
    QCOMPARE(flop->minRaiseTo(c), qint64(0));
    Buttons buttons = buttonsOf(flop);
    QCOMPARE(buttons.raise, int(PokerRound::NoButton));
    // C has 4 in and faces 6, so calling costs 2.
    QCOMPARE(buttons.callLabel, QStringLiteral("Call\n$2"));
    QVERIFY(flop->canRaise(a)); // only the player of the raise before is held back

    QVERIFY(f.play({call(2)}));
    // C's call does not end the betting: A still has 4 in against the 6.
    QCOMPARE(flop->nextToAct(), a);
    buttons = buttonsOf(flop);
    QCOMPARE(buttons.raise, int(PokerRound::RaiseButton));
    QCOMPARE(buttons.raiseLabel, QStringLiteral("Raise\n$8"));
}

void StreetsTest::shortAllInBetLeavesRaisingOpen()
{
    // B bets his last half big blind. Nobody has made a full bet yet, so the others may raise.
    HandFixture f({{units(100), units(1.5), units(100)}, 0});
    QVERIFY(f.play({call(1), call(0.5), check(), raiseTo(0.5)}));
    PokerRound *flop = f.hand()->flop();
    PokerPlayer *c = f.player("C");
    QCOMPARE(flop->nextToAct(), c);
    QVERIFY(flop->canRaise(c));
    // A raise has to reach at least one full big blind, although the bet it answers was only half
    // of one.
    QCOMPARE(flop->minRaiseTo(c), units(1));
    QCOMPARE(buttonsOf(flop).callLabel, QStringLiteral("Call\n$0.5"));
}

void StreetsTest::loneBigBlindMustAnswerAllIns()
{
    // A is all-in for 5 and B for 8, which leaves C as the only player with chips behind.
    HandFixture f({{units(5), units(8), units(100)}, 0});
    QVERIFY(f.play({raiseTo(5), raiseTo(8)}));
    PokerRound *preflop = f.hand()->preflop();
    PokerPlayer *c = f.player("C");
    // Nobody can bet any further, but C has 1 in against 8 and must still call or fold. Closing
    // the betting here would let him see the board without paying.
    QVERIFY(!preflop->isBettingComplete());
    QCOMPARE(preflop->nextToAct(), c);
    QVERIFY(!preflop->canRaise(c)); // nobody left to raise against
    const Buttons buttons = buttonsOf(preflop);
    QCOMPARE(buttons.raise, int(PokerRound::NoButton));
    QCOMPARE(buttons.call, int(PokerRound::CallButton));
    QCOMPARE(buttons.callLabel, QStringLiteral("Call\n$7"));

    QVERIFY(f.play({call(7)}));
    QVERIFY(preflop->isFinished());
    QVERIFY(f.playToEnd());
    // With two players all-in there is no more betting, but the board is still dealt in full for
    // the showdown.
    QCOMPARE(f.hand()->boardCards().size(), 5);
}

void StreetsTest::loneActivePlayerMustMatchAnAllInBlind_data()
{
    QTest::addColumn<qint64>("bigBlindStake");
    QTest::addColumn<bool>("buttonActs");
    QTest::addColumn<qint64>("payback");
    // A has posted 0.5 against 0.8 and must act. He calls up to the full big blind of 1, and the
    // 0.2 that B cannot match comes back.
    QTest::newRow("blind all-in above the small blind") << units(0.8) << true << units(0.2);
    // A's small blind of 0.5 already covers the 0.4, so there is nothing to decide and 0.1 is
    // returned at once.
    QTest::newRow("blind all-in below the small blind") << units(0.4) << false << units(0.1);
}

void StreetsTest::loneActivePlayerMustMatchAnAllInBlind()
{
    QFETCH(qint64, bigBlindStake);
    QFETCH(bool, buttonActs);
    HandFixture f({{units(100), bigBlindStake}, 0});
    // The empty script makes no move, so what is checked next results from the blinds alone.
    QVERIFY(f.play({}));
    PokerRound *preflop = f.hand()->preflop();
    QCOMPARE(preflop->isBettingComplete(), !buttonActs);
    if (buttonActs) {
        QCOMPARE(preflop->nextToAct(), f.player("A"));
        // The call is measured against the full big blind, 1 - 0.5, and not against the 0.8 that B
        // could post.
        QCOMPARE(preflop->callAmount(f.player("A")), units(0.5));
        QVERIFY(f.play({call(0.5)}));
    }
    QVERIFY(f.playToEnd());
    // The payback is recorded on the preflop, where the chips were bet, even though later streets
    // have been dealt since.
    const BettingAction *last = preflop->bettingActions().last();
    QCOMPARE(last->move(), MoveCode::Payback);
    QCOMPARE(last->player(), f.player("A"));
    QTEST(last->amount(), "payback");
}

void StreetsTest::callingAStackIsAnAllInButton()
{
    HandFixture f({{units(100), units(100), units(4)}, 0});
    QVERIFY(f.play({call(1), call(0.5), check(), raiseTo(10)}));
    PokerRound *flop = f.hand()->flop();
    QCOMPARE(flop->nextToAct(), f.player("C"));
    // C owes 10 but has 4 - 1 = 3 left. The call is capped at his stack, which makes the button an
    // all-in and leaves nothing to raise with.
    QCOMPARE(flop->callAmount(f.player("C")), units(3));
    const Buttons buttons = buttonsOf(flop);
    QCOMPARE(buttons.call, int(PokerRound::AllInButton));
    QCOMPARE(buttons.callLabel, QStringLiteral("All-in\n$3"));
    QCOMPARE(buttons.raise, int(PokerRound::NoButton));
    QString fold;
    QCOMPARE(flop->foldButtonState(&fold), int(PokerRound::FoldButton));
    QCOMPARE(fold, QStringLiteral("Fold"));
}

void StreetsTest::moveTexts()
{
    HandFixture f({threeDeep, 0});
    // The same raiseTo() move reads as a raise preflop, where the blinds count as the first bet,
    // and as a bet when it opens a later street.
    QVERIFY(f.play({raiseTo(3), fold(), call(2), raiseTo(2), raiseTo(6), call(4)}));
    const auto texts = [](const PokerRound *street, bool thirdPerson) {
        QStringList list;
        for (const BettingAction *a : street->bettingActions())
            list << street->moveText(a, thirdPerson);
        return list.join(", ");
    };
    QCOMPARE(texts(f.hand()->preflop(), true), QStringLiteral("raises, folds, calls"));
    QCOMPARE(texts(f.hand()->flop(), true), QStringLiteral("bets, raises, calls"));
    QCOMPARE(texts(f.hand()->flop(), false), QStringLiteral("bet, raise, call"));
    QVERIFY(f.play({check(), raiseTo(5), fold()}));
    // The hand is played out before the turn's texts are read, so that the returned bet, shown as
    // "uncalled", is in the list.
    QVERIFY(f.playToEnd());
    QCOMPARE(texts(f.hand()->turn(), true), QStringLiteral("checks, bets, folds, uncalled"));
    QCOMPARE(texts(f.hand()->turn(), false), QStringLiteral("check, bet, fold, uncalled"));
    // A preflop raise never reads as a bet.
    QCOMPARE(f.hand()->preflop()->moveText(f.hand()->preflop()->bettingActions().first(), false),
             QStringLiteral("raise"));
}

void StreetsTest::lastAggressor()
{
    HandFixture f({threeDeep, 0});
    QVERIFY(f.play({call(1), call(0.5), check()}));
    // Nobody has acted on the flop yet, so there is no aggressor. The preflop answers differently
    // even without a raise.
    QCOMPARE(f.hand()->flop()->lastAggressor(), nullptr);
    QCOMPARE(f.hand()->preflop()->lastAggressor(), f.player("B")); // no raise: first after the button
    QVERIFY(f.play({check(), raiseTo(2)}));
    // B's check does not count: the first bet makes C the aggressor.
    QCOMPARE(f.hand()->flop()->lastAggressor(), f.player("C"));
}

void StreetsTest::streetNames()
{
    HandFixture f({{units(100), units(100)}, 0});
    // The small blind's call and five checks close three streets, which is what it takes for the
    // river to exist. The check on river() guards the calls through it below.
    QVERIFY(f.play({call(0.5), check(), check(), check(), check(), check()}));
    QVERIFY(f.hand()->river());
    QCOMPARE(f.hand()->preflop()->streetName(), QStringLiteral("Preflop"));
    QCOMPARE(f.hand()->flop()->streetName(), QStringLiteral("Flop"));
    QCOMPARE(f.hand()->turn()->streetName(), QStringLiteral("Turn"));
    QCOMPARE(f.hand()->river()->streetName(), QStringLiteral("River"));
    QCOMPARE(f.hand()->gameName(), QStringLiteral("Hold'em No Limit"));
    QCOMPARE(f.hand()->limitName(), QStringLiteral("NoLimit"));
}

QTEST_GUILESS_MAIN(StreetsTest)
#include "tst_engine_streets.moc"
