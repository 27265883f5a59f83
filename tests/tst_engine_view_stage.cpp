// Looking at a finished hand as of an earlier moment: what counts as posted, played and dealt.
#include "HandFixture.h"
#include "Winners.h"

#include <QtTest>

class ViewStageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { hand()->setViewStage(Position{}); }
    void cleanupTestCase() { m_fixture.reset(); }

    void beforeAnything();
    void afterTheSmallBlind();
    void streetDealtButNotPlayed();
    void beforeAGivenMove_data();
    void beforeAGivenMove();
    void showdownSeesEverything();
    void viewedHandDoesNotPlayOn();
    void statusesAsOfTheStage();

private:
    PokerHand *hand() const { return m_fixture->hand(); }
    PokerPlayer *player(const char *name) const { return m_fixture->player(QString::fromLatin1(name)); }
    std::unique_ptr<HandFixture> m_fixture;
};

void ViewStageTest::initTestCase()
{
    // A on the button, B small blind, C big blind; antes of 0.1.
    // Preflop A raises to 3, B and C call. Flop: B bets 4, C folds, A calls.
    // Turn: B checks, A bets 10, B calls. River: both check.
    m_fixture = std::make_unique<HandFixture>(
        HandFixture::Table{{units(100), units(100), units(100)}, 0, units(0.5), units(1), units(0.1)});
    QVERIFY(m_fixture->play({raiseTo(3), call(2.5), call(2), raiseTo(4), fold(), call(4), check(), raiseTo(10),
                             call(10), check(), check()}));
    QVERIFY(m_fixture->playToEnd());
}

void ViewStageTest::beforeAnything()
{
    hand()->setViewStage(Position{Position::BeforeForcedBets, -1, nullptr});
    QCOMPARE(hand()->potTotal(), units(0.3)); // the antes
    QCOMPARE(hand()->preflop()->contributionOf(player("C")), qint64(0));
    QCOMPARE(hand()->preflop()->streetTotal(), qint64(0));
    QVERIFY(!hand()->isStreetVisible(hand()->preflop()));
    QCOMPARE(hand()->bettingActions({MoveCode::Raise}).size(), 0);
    QCOMPARE(hand()->currentPlayer(), nullptr);
}

void ViewStageTest::afterTheSmallBlind()
{
    hand()->setViewStage(Position{Position::AfterBlinds, 1, nullptr});
    QCOMPARE(hand()->preflop()->contributionOf(player("B")), units(0.5));
    QCOMPARE(hand()->preflop()->contributionOf(player("C")), qint64(0));
    QCOMPARE(hand()->blindsOf(player("C")), qint64(0));
    QCOMPARE(hand()->preflop()->streetTotal(), units(0.5));
}

void ViewStageTest::streetDealtButNotPlayed()
{
    hand()->setViewStage(Position{Position::StreetDealt, -1, hand()->turn()});
    QVERIFY(hand()->isStreetVisible(hand()->turn(), true));
    QVERIFY(!hand()->isStreetVisible(hand()->turn()));
    QVERIFY(hand()->isStreetVisible(hand()->flop()));
    QVERIFY(!hand()->isStreetVisible(hand()->river(), true));
    QCOMPARE(hand()->turn()->visibleCount(), 0);
    QCOMPARE(hand()->potTotal(), units(0.3 + 9 + 8));
    QCOMPARE(hand()->currentPlayer(), player("B"));
    QCOMPARE(hand()->nextPlayedAction(), (Move{MoveCode::Call, 0})); // B's check
}

void ViewStageTest::beforeAGivenMove_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("toAct");
    QTest::addColumn<Move>("nextPlayed");
    QTest::addColumn<int>("visibleActions"); // of the whole hand, for the evaluation snapshot
    QTest::addColumn<qint64>("callAmount");
    QTest::newRow("before the first flop move") << 0 << "B" << Move{MoveCode::Raise, units(4)} << 3 << qint64(0);
    QTest::newRow("after the bet") << 1 << "C" << Move{MoveCode::Fold, 0} << 4 << units(4);
    QTest::newRow("after the bet and the fold") << 2 << "A" << Move{MoveCode::Call, units(4)} << 5 << units(4);
}

void ViewStageTest::beforeAGivenMove()
{
    QFETCH(int, index);
    QFETCH(QString, toAct);
    PokerRound *flop = hand()->flop();
    hand()->setViewStage(Position{Position::BeforeMove, index, flop});
    QCOMPARE(flop->visibleCount(), index);
    // Statuses as they stood then: C has not folded yet at index 0 and 1.
    hand()->recomputeStatuses();
    QCOMPARE(hand()->currentPlayer()->name(), toAct);
    QTEST(hand()->nextPlayedAction(), "nextPlayed");
    QTEST(hand()->situation().actions.size(), "visibleActions");
    QTEST(flop->callAmount(hand()->currentPlayer()), "callAmount");
    QVERIFY(!hand()->isStreetVisible(hand()->turn()));
    hand()->setViewStage(Position{});
    hand()->recomputeStatuses();
}

void ViewStageTest::showdownSeesEverything()
{
    const qint64 wholePot = hand()->potTotal();
    hand()->setViewStage(Position{Position::AtShowDown, -1, nullptr});
    for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s)
        QVERIFY(hand()->isStreetVisible(hand()->street(s)));
    QCOMPARE(hand()->potTotal(), wholePot);
    QCOMPARE(hand()->nextPlayedAction(), (Move{MoveCode::NoMove, -1}));
}

void ViewStageTest::viewedHandDoesNotPlayOn()
{
    // A hand under way, looked at as of its first move, with the next move ready: next() must
    // not play it.
    HandFixture f({{units(100), units(100), units(100)}, 0});
    QVERIFY(f.play({call(1)}));
    const int actions = f.hand()->preflop()->bettingActions().size();
    f.hand()->setViewStage(Position{Position::BeforeMove, 0, f.hand()->preflop()});
    f.hand()->moveSource()->takeMove(call(0.5));
    QSignalSpy moves(f.hand(), &PokerHand::movePlayed);
    QSignalSpy turns(f.hand(), &PokerHand::activePlayer);
    f.hand()->next();
    f.hand()->next();
    QCOMPARE(moves.count() + turns.count(), 0);
    QCOMPARE(f.hand()->preflop()->bettingActions().size(), actions);
    f.hand()->setViewStage(Position{});
    f.hand()->next(); // back at the whole hand it plays on
    QCOMPARE(moves.count(), 1);
}

void ViewStageTest::statusesAsOfTheStage()
{
    hand()->setViewStage(Position{Position::BeforeMove, 2, hand()->flop()});
    hand()->recomputeStatuses();
    QCOMPARE(player("C")->status(), PlayerStatus::Folded);
    hand()->setViewStage(Position{Position::BeforeMove, 1, hand()->flop()});
    hand()->recomputeStatuses();
    QCOMPARE(player("C")->status(), PlayerStatus::Active);
    hand()->setViewStage(Position{});
    hand()->recomputeStatuses();
}

QTEST_GUILESS_MAIN(ViewStageTest)
#include "tst_engine_view_stage.moc"
