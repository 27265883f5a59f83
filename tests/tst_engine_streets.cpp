// Betting rules of a street: whose turn it is, what may be called and raised, when the betting
// is over, uncalled bets, button states and move texts.
#include "EngineMetaTypes.h"
#include "HandFixture.h"
#include "Winners.h"

#include <QtTest>

namespace {

// The states are kept as plain ints, so the tests cast the PokerRound button values before
// comparing.
struct Buttons
{
    int call;
    QString callLabel;
    int raise;
    QString raiseLabel;
};

// The state functions return a code and write the label through the pointer. No player is passed
// in; the tests read the result as the buttons of whoever is next to act.
Buttons buttonsOf(const PokerRound *street)
{
    Buttons b;
    b.call = street->callButtonState(&b.callLabel);
    b.raise = street->raiseButtonState(&b.raiseLabel);
    return b;
}

// With the button on seat 0, A is the button, B the small blind and C the big blind. Before the
// flop A opens; later streets start with B.
const QVector<qint64> threeDeep{units(100), units(100), units(100)};

} // namespace

// Most tests follow one pattern: a fixture with chosen stakes, a script of moves that must be
// accepted, then questions to a street about its state at that point. Because the script decides
// who is next to act, changing a single move usually changes which player the later checks are
// about.
class StreetsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerEngineMetaTypes(); }
    // Qt runs this before each test function and each data row, so the cards do not depend on
    // which tests ran earlier.
    void init() { PokerDeck::seedRandom(3); }

    void unraisedPreflopLetsTheBigBlindCheck();
    void flopBetRaiseAndCallCloseTheBetting();
    void foldToABetReturnsTheUncalledPart();
    void aFoldWithNothingToCallIsFittedAsAsked_data();
    void aFoldWithNothingToCallIsFittedAsAsked();
    void minimumAndMaximumRaise_data();
    void minimumAndMaximumRaise();
    void incompleteAllInRaiseDoesNotReopenForItsTarget();
    void preflopAllInReRaiseIsMeasuredByItsIncrement_data();
    void preflopAllInReRaiseIsMeasuredByItsIncrement();
    void shortAllInBetLeavesRaisingOpen();
    void loneBigBlindMustAnswerAllIns();
    void loneActivePlayerDecidesOnlyWhileBehind_data();
    void loneActivePlayerDecidesOnlyWhileBehind();
    void callingAStackIsAnAllInButton();
    void moveTexts();
    void lastAggressor();
    void streetNames();
};

// After A calls and B completes, the three bets are level at 1. Level bets alone must not end the
// street, because C has only posted his blind and not yet acted.
void StreetsTest::unraisedPreflopLetsTheBigBlindCheck()
{
    HandFixture f({threeDeep, 0});
    QVERIFY(f.play({call(1), call(0.5)}));
    PokerRound *preflop = f.hand()->preflop();
    PokerPlayer *b = f.player("B"), *c = f.player("C");
    QCOMPARE(preflop->nextToAct(), c);
    QVERIFY(preflop->canCheck(c));
    QVERIFY(!preflop->canCheck(b));
    QVERIFY(!preflop->canCall(c));
    QVERIFY(preflop->canCall(b));
    // The blind counts as the opening bet, so C's button offers a raise and not a bet, starting at
    // 2: the blind plus one more big blind.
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
    // A's call, B's call and C's check. The blinds are not in this list, and a payback would show
    // up as a fourth entry.
    QCOMPARE(preflop->bettingActions().size(), 3); // no payback
}

// B folds before the flop, so C acts first on it: he bets 2, A raises to 6 and C calls the missing
// 4.
void StreetsTest::flopBetRaiseAndCallCloseTheBetting()
{
    HandFixture f({threeDeep, 0});
    QVERIFY(f.play({call(1), fold(), check(), raiseTo(2), raiseTo(6), call(4)}));
    PokerRound *flop = f.hand()->flop();
    const QVector<BettingAction *> &actions = flop->bettingActions();
    QCOMPARE(actions.size(), 3);
    // The amount is the total raised to, while added is what went in with this move. They agree
    // here because A had nothing in on this street.
    QCOMPARE(actions.at(1)->amount(), units(6));
    QCOMPARE(actions.at(1)->added(), units(6));
    QVERIFY(flop->isBettingComplete());
    QVERIFY(flop->isFinished());
    // Counts this street alone: 6 from each of two players, without the chips from before the
    // flop.
    QCOMPARE(flop->streetTotal(), units(12));
    QVERIFY(f.hand()->turn());
    QCOMPARE(flop->bettingActions().size(), 3); // finished without a payback
}

void StreetsTest::foldToABetReturnsTheUncalledPart()
{
    HandFixture f({{units(100), units(100)}, 0});
    // With two players the button posts the small blind and acts first before the flop, then
    // second. B therefore opens the river with the bet of 5, and A folds.
    QVERIFY(f.play({call(0.5), check(), check(), check(), check(), check(), raiseTo(5), fold()}));
    QVERIFY(f.playToEnd());
    PokerRound *river = f.hand()->river();
    QVERIFY(river->isBettingComplete());
    QVERIFY(river->isFinished());
    // The return of the bet is an action of its own at the end of the list. It carries the 5 as
    // its amount but adds nothing, and it brings B's contribution to the river back to zero.
    const BettingAction *payback = river->bettingActions().last();
    QCOMPARE(payback->move(), MoveCode::Payback);
    QCOMPARE(payback->player(), f.player("B"));
    QCOMPARE(payback->amount(), units(5));
    QCOMPARE(payback->added(), qint64(0));
    QCOMPARE(river->contributionOf(f.player("B")), qint64(0));
    // Only the two blinds of 1 are won. B's own uncalled bet is not part of his winnings.
    QCOMPARE(f.hand()->winners()->winningsOf(f.player("B")), units(2));
}

// Four cases from two questions: is there something to call, and who made the fold. Only a
// computer player's fold with nothing to call turns into a check.
void StreetsTest::aFoldWithNothingToCallIsFittedAsAsked_data()
{
    QTest::addColumn<QVector<Move>>("before");
    QTest::addColumn<bool>("playedByAPlayer"); // else a computer player's fold
    QTest::addColumn<Move>("played");

    // The big blind's option after two limps: nothing to call.
    const QVector<Move> limps{call(1), call(0.5)};
    QTest::newRow("a computer's free fold checks") << limps << false << check();
    QTest::newRow("a played free fold stands") << limps << true << fold();
    QTest::newRow("facing the blind, a computer's fold") << QVector<Move>{} << false << fold();
    QTest::newRow("facing the blind, a played fold") << QVector<Move>{} << true << fold();
}

// First asks what the fold is fitted to, then plays the result, so that the fitted move is also
// shown to be one the hand accepts.
void StreetsTest::aFoldWithNothingToCallIsFittedAsAsked()
{
    QFETCH(QVector<Move>, before);
    QFETCH(bool, playedByAPlayer);
    QFETCH(Move, played);
    HandFixture f({threeDeep, 0});
    QVERIFY(f.play(before));
    PokerRound *preflop = f.hand()->preflop();
    // Taken before the move is played, because the turn passes on with it.
    PokerPlayer *actor = preflop->nextToAct();
    const Move fitted =
        preflop->fitted(fold(), playedByAPlayer ? PokerRound::FreeFold::Stands : PokerRound::FreeFold::Checks);
    QCOMPARE(fitted.move, played.move);
    QCOMPARE(fitted.amount, played.amount);
    // The engine plays it as it comes: a folder is out, his blind left in the pot, and nothing
    // more is his to put in.
    const qint64 in = f.hand()->totalInvested(actor);
    QVERIFY(f.play({fitted}));
    // Others may already have acted, so the loop keeps the latest action that belongs to this
    // player.
    const BettingAction *last = nullptr;
    for (const BettingAction *action : preflop->bettingActions())
        last = action->player() == actor ? action : last;
    QVERIFY(last);
    QCOMPARE(last->move(), played.move);
    QCOMPARE(last->added(), qint64(0));
    // Compares two truths, so it also fails if a player who merely checked is marked as folded.
    QCOMPARE(actor->status() == PlayerStatus::Folded, played.move == MoveCode::Fold);
    QCOMPARE(f.hand()->totalInvested(actor), in);
}

// Minimum and maximum are totals for the street, not chips to add.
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
    // The raise from 1 to 3 is an increment of 2, so the next raise must reach at least 5.
    QTest::newRow("preflop after a raise to 3")
        << threeDeep << QVector<Move>{raiseTo(3)} << units(5) << units(100) << "Raise\n$5";
    // C has 1 in already and 99 behind. His limit is still 100, since the total includes the
    // blind.
    QTest::newRow("big blind facing a raise counts his blind")
        << threeDeep << QVector<Move>{raiseTo(3), call(2.5)} << units(5) << units(100) << "Raise\n$5";
    // The call before the flop cost each player 1, which leaves 99 as the most to bet.
    QTest::newRow("unopened flop: a bet of one big blind") << threeDeep << toFlop << units(1) << units(99) << "Bet\n$1";
    QTest::newRow("after a bet of 3: a raise to 6")
        << threeDeep << toFlop + QVector<Move>{raiseTo(3)} << units(6) << units(99) << "Raise\n$6";
    // C has 4 left after the first street. A full raise would be to 6, so minimum and maximum both
    // fall to 4 and the label changes to all-in.
    QTest::newRow("capped at all-in") << QVector<qint64>{units(100), units(100), units(5)}
                                      << toFlop + QVector<Move>{raiseTo(3)} << units(4) << units(4) << "All-in\n$4";
    // B has 0.5 left, less than the smallest full bet of 1, so his only possible bet is all of it.
    QTest::newRow("bet below one big blind is all-in")
        << QVector<qint64>{units(100), units(1.5), units(100)} << toFlop << units(0.5) << units(0.5) << "All-in\n$0.5";
}

// Asks the latest street for its next player, so each row's script decides both the street and the
// player being measured.
void StreetsTest::minimumAndMaximumRaise()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(QVector<Move>, script);
    HandFixture f({stakes, 0});
    QVERIFY(f.play(script));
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
    // Zero is the answer for a player who may not raise.
    QCOMPARE(flop->minRaiseTo(c), qint64(0));
    Buttons buttons = buttonsOf(flop);
    QCOMPARE(buttons.raise, int(PokerRound::NoButton));
    // C has 4 in and the all-in is to 6.
    QCOMPARE(buttons.callLabel, QStringLiteral("Call\n$2"));
    QVERIFY(flop->canRaise(a)); // only the player of the raise before is held back

    QVERIFY(f.play({call(2)}));
    QCOMPARE(flop->nextToAct(), a);
    buttons = buttonsOf(flop);
    QCOMPARE(buttons.raise, int(PokerRound::RaiseButton));
    // The incomplete raise does not move the minimum: it stays at the full bet of 4 plus another
    // 4, and not 6 plus 4.
    QCOMPARE(buttons.raiseLabel, QStringLiteral("Raise\n$8"));
}

// The minimum of 8 is the re-raise to 5.5 plus its increment of 2.5. The second row repeats the
// first with deep stacks, to show that being all-in is not what matters.
void StreetsTest::preflopAllInReRaiseIsMeasuredByItsIncrement_data()
{
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<double>("reRaiseTo");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<qint64>("minimum");
    // A raises to 3, a raise of 2 over the big blind; B re-raises, C calls. A re-raise to 5.5
    // adds 2.5, a full raise, whether or not it is all-in; one to 4.5 adds 1.5, which is not.
    QTest::newRow("all-in for a full re-raise")
        << QVector<qint64>{units(100), units(5.5), units(100)} << 5.5 << true << units(8);
    QTest::newRow("the same re-raise with chips behind") << threeDeep << 5.5 << true << units(8);
    QTest::newRow("all-in for less than a full re-raise")
        << QVector<qint64>{units(100), units(4.5), units(100)} << 4.5 << false << qint64(0);
}

void StreetsTest::preflopAllInReRaiseIsMeasuredByItsIncrement()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(double, reRaiseTo);
    QFETCH(bool, reopened);
    HandFixture f({stakes, 0});
    // C's blind of 1 is part of his call, so he adds 4.5 to match 5.5, or 3.5 to match 4.5.
    QVERIFY(f.play({raiseTo(3), raiseTo(reRaiseTo), call(reRaiseTo - 1)}));
    PokerRound *preflop = f.hand()->preflop();
    PokerPlayer *a = f.player("A");
    QCOMPARE(preflop->nextToAct(), a);
    QCOMPARE(preflop->canRaise(a), reopened);
    QTEST(preflop->minRaiseTo(a), "minimum");
    QCOMPARE(buttonsOf(preflop).raise, int(reopened ? PokerRound::RaiseButton : PokerRound::NoButton));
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
    // The smallest raise is to 1, the size of a full opening bet.
    QCOMPARE(flop->minRaiseTo(c), units(1));
    QCOMPARE(buttonsOf(flop).callLabel, QStringLiteral("Call\n$0.5"));
}

// A is all-in for 5 and B for 8, which leaves C as the only player with chips. The betting must
// wait for him, because he has only 1 in and owes 7.
void StreetsTest::loneBigBlindMustAnswerAllIns()
{
    HandFixture f({{units(5), units(8), units(100)}, 0});
    QVERIFY(f.play({raiseTo(5), raiseTo(8)}));
    PokerRound *preflop = f.hand()->preflop();
    PokerPlayer *c = f.player("C");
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
    // No more decisions are possible after the call, yet the board must still be dealt to the end.
    QCOMPARE(f.hand()->boardCards().size(), 5);
}

// Covers the case of one player with chips against opponents who are all-in. He is asked only if
// his bet is short of what he must match, and whatever he puts in beyond the largest opposing bet
// comes back.
void StreetsTest::loneActivePlayerDecidesOnlyWhileBehind_data()
{
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<int>("button");
    QTest::addColumn<QVector<qint64>>("forcedBets"); // small, big, ante
    QTest::addColumn<QVector<Move>>("before");
    QTest::addColumn<QString>("actor"); // who must still decide; empty when the betting is over
    QTest::addColumn<qint64>("toCall");
    QTest::addColumn<Move>("answer");
    QTest::addColumn<QString>("paybackTo"); // empty: nothing comes back
    QTest::addColumn<qint64>("payback");

    const QVector<qint64> normal{units(0.5), units(1), 0};
    // B's blind is all-in for 0.8, but A still calls up to the full big blind: 0.5 on top of his
    // 0.5. Of his total of 1, only 0.8 is matched, so 0.2 is returned.
    QTest::newRow("heads-up: blind all-in above the small blind")
        << QVector<qint64>{units(100), units(0.8)} << 0 << normal << QVector<Move>{} << "A" << units(0.5) << call(0.5)
        << "A" << units(0.2);
    // A's small blind of 0.5 already covers B's 0.4. There is nothing to ask, and the 0.1 above it
    // goes back without a move.
    QTest::newRow("heads-up: blind all-in below the small blind")
        << QVector<qint64>{units(100), units(0.4)} << 0 << normal << QVector<Move>{} << "" << qint64(0) << Move{} << "A"
        << units(0.1);
    // The button folds to the small blind, who faces a big blind all-in for 0.8.
    QTest::newRow("short big blind: the small blind is asked")
        << QVector<qint64>{units(100), units(100), units(0.8)} << 0 << normal << QVector<Move>{fold()} << "B"
        << units(0.5) << call(0.5) << "B" << units(0.2);
    // Rooms write the call of the difference only; nothing is then left to return.
    QTest::newRow("short big blind: the difference called")
        << QVector<qint64>{units(100), units(100), units(0.8)} << 0 << normal << QVector<Move>{fold()} << "B"
        << units(0.5) << call(0.3) << "" << qint64(0);
    // After an ante of 0.5 the big blind has 0.8 left for his blind: the ante is no part of it.
    QTest::newRow("heads-up with antes: the ante does not complete the blind")
        << QVector<qint64>{units(100), units(1.3)} << 0 << QVector<qint64>{units(0.5), units(1), units(0.5)}
        << QVector<Move>{} << "A" << units(0.5) << call(0.5) << "A" << units(0.2);
    // C on the button calls all-in for 0.001 behind the big blind, all-in for as much: the small
    // blind already matches both, so no decision is left to him.
    QTest::newRow("every all-in opponent covered: nothing to decide")
        << QVector<qint64>{83, 2, 2} << 2 << QVector<qint64>{1, 3, 1} << QVector<Move>{call(0.001)} << "" << qint64(0)
        << Move{} << "" << qint64(0);
}

void StreetsTest::loneActivePlayerDecidesOnlyWhileBehind()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(int, button);
    QFETCH(QVector<qint64>, forcedBets);
    QFETCH(QVector<Move>, before);
    QFETCH(QString, actor);
    QFETCH(QString, paybackTo);
    HandFixture f({stakes, button, forcedBets[0], forcedBets[1], forcedBets[2]});
    QVERIFY(f.play(before));
    PokerRound *preflop = f.hand()->preflop();
    // An empty actor in the row means that the betting must already be over at this point.
    QCOMPARE(preflop->isBettingComplete(), actor.isEmpty());
    if (!actor.isEmpty()) {
        PokerPlayer *player = f.player(actor);
        QCOMPARE(preflop->nextToAct(), player);
        QVERIFY(!preflop->canRaise(player)); // nobody left to answer a raise
        QTEST(preflop->callAmount(player), "toCall");
        // Fetched only in this branch, since rows without an actor carry just an empty move that
        // must not be played.
        QFETCH(Move, answer);
        QVERIFY(f.play({answer}));
    }
    // The hand is finished first, so that a payback, if there is one, is in the list before it is
    // looked for.
    QVERIFY(f.playToEnd());
    const QVector<BettingAction *> &actions = preflop->bettingActions();
    // The list must not be empty when its last entry is read. A payback is expected only in that
    // last place.
    const bool paidBack = !actions.isEmpty() && actions.last()->move() == MoveCode::Payback;
    QCOMPARE(paidBack, !paybackTo.isEmpty());
    if (paidBack) {
        QCOMPARE(actions.last()->player(), f.player(paybackTo));
        QTEST(actions.last()->amount(), "payback");
    }
}

// C has 3 behind and faces a bet of 10. The amount to call is cut to his stack, the button turns
// into all-in, and no raise is offered because he has nothing left to raise with.
void StreetsTest::callingAStackIsAnAllInButton()
{
    HandFixture f({{units(100), units(100), units(4)}, 0});
    QVERIFY(f.play({call(1), call(0.5), check(), raiseTo(10)}));
    PokerRound *flop = f.hand()->flop();
    QCOMPARE(flop->nextToAct(), f.player("C"));
    QCOMPARE(flop->callAmount(f.player("C")), units(3));
    const Buttons buttons = buttonsOf(flop);
    QCOMPARE(buttons.call, int(PokerRound::AllInButton));
    QCOMPARE(buttons.callLabel, QStringLiteral("All-in\n$3"));
    QCOMPARE(buttons.raise, int(PokerRound::NoButton));
    QString fold;
    QCOMPARE(flop->foldButtonState(&fold), int(PokerRound::FoldButton));
    QCOMPARE(fold, QStringLiteral("Fold"));
}

// The same move code reads differently by street: the first raise on the flop is a bet, and the
// next one a raise.
void StreetsTest::moveTexts()
{
    HandFixture f({threeDeep, 0});
    QVERIFY(f.play({raiseTo(3), fold(), call(2), raiseTo(2), raiseTo(6), call(4)}));
    // Joins the texts of a street's actions in order, so one comparison checks both the wording
    // and the sequence.
    const auto texts = [](const PokerRound *street, bool thirdPerson) {
        QStringList list;
        for (const BettingAction *a : street->bettingActions())
            list << street->moveText(a, thirdPerson);
        return list.join(", ");
    };
    QCOMPARE(texts(f.hand()->preflop(), true), QStringLiteral("raises, folds, calls"));
    QCOMPARE(texts(f.hand()->flop(), true), QStringLiteral("bets, raises, calls"));
    QCOMPARE(texts(f.hand()->flop(), false), QStringLiteral("bet, raise, call"));
    // On the turn C checks, A bets 5 and C folds. The unmatched bet adds a fourth entry, whose
    // text is the same in both persons.
    QVERIFY(f.play({check(), raiseTo(5), fold()}));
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
    // Nobody has acted on the flop yet, and without a bet there is no aggressor to name, unlike on
    // the street before the flop.
    QCOMPARE(f.hand()->flop()->lastAggressor(), nullptr);
    QCOMPARE(f.hand()->preflop()->lastAggressor(), f.player("B")); // no raise: first after the button
    // B checks and C bets, which replaces the null with the player who bet.
    QVERIFY(f.play({check(), raiseTo(2)}));
    QCOMPARE(f.hand()->flop()->lastAggressor(), f.player("C"));
}

// One call and five checks bring two players to the river: one check closes the first street and
// two each close the flop and the turn. The four streets then exist and can be asked for their
// names.
void StreetsTest::streetNames()
{
    HandFixture f({{units(100), units(100)}, 0});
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
