// A hand from the seating to the payout: forced bets, stepping and its signals, seat queries,
// the situation snapshot, and playing on by itself once the user is out.
#include "EngineMetaTypes.h"
#include "EngineSettings.h"
#include "HandFixture.h"
#include "MoveSource.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QtTest>

namespace {

// Every signal of a hand as one line, in the order they came.
class SignalLog : public QObject
{
public:
    // The log itself is the context object of each connection, so Qt drops the connections when
    // the log is destroyed and no lambda writes into a dead list. Forced bets add no line of their
    // own, which is why blinds and antes are checked through the hand instead.
    explicit SignalLog(PokerHand *hand)
    {
        connect(hand, &PokerHand::newHandSignal, this,
                [this](PokerHand *, bool a, bool b) { lines << QStringLiteral("new hand %1 %2").arg(a).arg(b); });
        connect(hand, &PokerHand::dealHoleCards, this, [this] { lines << QStringLiteral("hole cards"); });
        connect(hand, &PokerHand::dealFlopCards, this, [this] { lines << QStringLiteral("flop"); });
        connect(hand, &PokerHand::dealTurnCards, this, [this] { lines << QStringLiteral("turn"); });
        connect(hand, &PokerHand::dealRiverCards, this, [this] { lines << QStringLiteral("river"); });
        connect(hand, &PokerHand::activePlayer, this,
                [this](PokerHand *, PokerPlayer *p) { lines << QStringLiteral("active %1").arg(p->name()); });
        // The text comes from the street that played the move, not from the action, so it reads as
        // "A calls" or "B checks". A returned bet passes through this signal too and is logged as
        // "C uncalled".
        connect(hand, &PokerHand::movePlayed, this, [this](PokerHand *, PokerRound *street, BettingAction *a) {
            lines << QStringLiteral("%1 %2").arg(a->player()->name(), street->moveText(a, true));
        });
        connect(hand, &PokerHand::finalShowDown, this, [this] { lines << QStringLiteral("showdown"); });
        connect(hand, &PokerHand::finalWinners, this, [this] { lines << QStringLiteral("winners"); });
        connect(hand, &PokerHand::handTerminated, this, [this] { lines << QStringLiteral("terminated"); });
        // Zips are only counted and kept out of the lines, so a test can compare the exact list of
        // lines and look at the zips separately.
        connect(hand, &PokerHand::zipHand, this, [this] { ++zips; });
    }
    QStringList lines;
    int zips = 0;
};

// The names of the showdown's players in the order they showed.
QString showingOrder(const PokerHand *hand)
{
    // The hand must have reached a showdown, because showDown() is null when everybody but one has
    // folded.
    QStringList names;
    for (const PlayerRank *rank : hand->showDown()->ranks())
        names << rank->player()->name();
    return names.join(' ');
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with the ending _data supplies the rows for
// the slot of the same name. The fixture takes the stakes, the button's seat, small blind, big
// blind, ante and the user's seat, in that order. A stake of 0 leaves the seat empty, and players
// are named A, B, C by seat index.
class HandTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, whereas init() runs again before each test and each data
    // row.
    void initTestCase() { registerEngineMetaTypes(); }
    void init()
    {
        // The same seed for each row keeps the hands that do not arrange their deck repeatable.
        PokerDeck::seedRandom(11);
        // The reader is shared by the whole process, so one set by an earlier row would leak into
        // the next. Without a reader the setting is expected to count as on: the six-seat row of
        // tableSizeNotPlayerCountDecidesPlayingOn relies on that.
        EngineSettings::setAutoStartNextHandReader({});
    }

    void forcedBets_data();
    void forcedBets();
    void antesComeFirstAndShortAntesAreAllIn();
    void signalsOfAHandPlayedToTheEnd();
    void amountsFollowTheActions();
    void everyoneFoldsPreflop();
    void lastAggressorShowsFirst();
    void firstInHandShowsFirstWithoutARiverRaise();
    void seatQueries();
    void positionSlots_data();
    void positionSlots();
    void situationSnapshot();
    void analysisSnapshotShowsOnlyThePlayerToAct();
    void userFoldedHandPlaysOnByItself_data();
    void userFoldedHandPlaysOnByItself();
    void tableSizeNotPlayerCountDecidesPlayingOn_data();
    void tableSizeNotPlayerCountDecidesPlayingOn();
    void streetsAnnounceOnTheirOwnSignalsToo();
    void automaticSourcePlaysAWholeHandFromOneCall();
    void recomputedStatusesMatchThePlayedHand();
    void settingUpAgainStartsAfresh();
    void noPlayerToActIsLoggedNotFatal();
    void showdownWaitsForUnknownCards();
};

void HandTest::forcedBets_data()
{
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("small"); // "name amount"
    QTest::addColumn<QString>("big");
    QTest::addColumn<QString>("allIn"); // names of players all-in after the blinds
    QTest::addColumn<bool>("headsUp");

    // Amounts are whole thousandths: units(100) is 100000, and the usual blinds of 0.5 and 1
    // appear below as 500 and 1000.
    const qint64 deep = units(100);
    QTest::newRow("heads-up: the button posts the small blind") << QVector<qint64>{deep, deep} << 0 << "A 500"
                                                                << "B 1000"
                                                                << "" << true;
    QTest::newRow("three players: the two after the button post") << QVector<qint64>{deep, deep, deep} << 0 << "B 500"
                                                                  << "C 1000"
                                                                  << "" << false;
    // The button is seat 2, which is C. D posts the small blind, and the big blind wraps round to
    // seat 0, A.
    QTest::newRow("button in the middle wraps round") << QVector<qint64>{deep, deep, deep, deep} << 2 << "D 500"
                                                      << "A 1000"
                                                      << "" << false;
    // Empty seats still use up their letter, so the players are A, C and E, and the blinds fall to
    // C and E.
    QTest::newRow("empty seats are skipped") << QVector<qint64>{deep, 0, deep, 0, deep} << 0 << "C 500"
                                             << "E 1000"
                                             << "" << false;
    QTest::newRow("short big blind posts what he has and is all-in")
        << QVector<qint64>{deep, deep, units(0.5)} << 0 << "B 500"
        << "C 500"
        << "C" << false;
    // Only the short player's own blind shrinks; the big blind after him stays at the full 1000.
    QTest::newRow("short small blind") << QVector<qint64>{deep, units(0.3), deep} << 0 << "B 300"
                                       << "C 1000"
                                       << "B" << false;
    // The blind is posted in full here, yet C counts as all-in because nothing is left behind it.
    QTest::newRow("stake equal to the big blind is all-in") << QVector<qint64>{deep, deep, units(1)} << 0 << "B 500"
                                                            << "C 1000"
                                                            << "C" << false;
    QTest::newRow("heads-up with a short button") << QVector<qint64>{units(0.2), deep} << 0 << "A 200"
                                                  << "B 1000"
                                                  << "A" << true;
}

void HandTest::forcedBets()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(int, button);
    HandFixture f({stakes, button});
    PokerHand *hand = f.hand();
    // The order of the blinds is settled when the hand is set up, so it can be asked before
    // anything has been posted.
    QTEST(hand->inverseBlinds(), "headsUp");
    hand->next();

    // Comes before the two at() calls below: a failed QCOMPARE leaves the function, so they cannot
    // run past the end of the list.
    QCOMPARE(hand->blinds().size(), 2);
    const auto describe = [](const BlindAction *b) {
        return QStringLiteral("%1 %2").arg(b->player()->name()).arg(b->amount());
    };
    QTEST(describe(hand->blinds().at(0)), "small");
    QTEST(describe(hand->blinds().at(1)), "big");
    QCOMPARE(hand->smallBlindPlayer(), hand->blinds().at(0)->player());
    QCOMPARE(hand->bigBlindPlayer(), hand->blinds().at(1)->player());
    QStringList allIn;
    // An empty seat is a null entry in seats(), hence the check before the status is read.
    for (const PokerPlayer *p : hand->seats()) {
        if (p && p->status() == PlayerStatus::AllIn)
            allIn << p->name();
    }
    QTEST(allIn.join(' '), "allIn");
}

void HandTest::antesComeFirstAndShortAntesAreAllIn()
{
    HandFixture f({{units(100), units(0.05), units(100), units(100)}, 0, units(0.5), units(1), units(0.1)});
    PokerHand *hand = f.hand();
    // One step posts both the antes and the blinds.
    hand->next();
    QStringList antes;
    for (const AnteAction *a : hand->antes())
        antes << QStringLiteral("%1 %2").arg(a->player()->name()).arg(a->amount());
    QCOMPARE(antes.join(", "), QStringLiteral("A 100, B 50, C 100, D 100"));
    QCOMPARE(f.player("B")->status(), PlayerStatus::AllIn);
    // B cannot post a blind: the blinds go to the next players who can.
    QCOMPARE(hand->smallBlindPlayer(), f.player("C"));
    QCOMPARE(hand->bigBlindPlayer(), f.player("D"));
    QCOMPARE(hand->remainingStack(f.player("B")), qint64(0));
    // The antes give 100 + 50 + 100 + 100 = 350 and the blinds 500 + 1000, together 1850. B's
    // short ante counts with the 50 he really had.
    QCOMPARE(hand->potTotal(), units(1.85));
}

void HandTest::signalsOfAHandPlayedToTheEnd()
{
    HandFixture f({{units(100), units(100)}, 0});
    f.arrangeDeck({"AS", "AD", "KS", "KD", "2C", "7H", "9D", "3S", "4C"});
    SignalLog log(f.hand());
    // Heads-up the button A acts first preflop and completes his small blind with 0.5, then B
    // checks. The other six checks are two for each later street, where B acts first.
    QVERIFY(f.play({call(0.5), check(), check(), check(), check(), check(), check(), check()}));
    QVERIFY(f.playToEnd());

    // Each move makes three lines: the player is announced when he is asked and again when he
    // acts, then the move follows. Eight moves give 24 lines, and the start, the four deals and
    // the two closing lines make 31.
    const QStringList expected = {"new hand 1 1", "hole cards", "active A", "active A", "A calls",  "active B",
                                  "active B",     "B checks",   "flop",     "active B", "active B", "B checks",
                                  "active A",     "active A",   "A checks", "turn",     "active B", "active B",
                                  "B checks",     "active A",   "active A", "A checks", "river",    "active B",
                                  "active B",     "B checks",   "active A", "active A", "A checks", "showdown",
                                  "winners"};
    QCOMPARE(log.lines, expected);
    QCOMPARE(log.zips, 0);

    // The button was dealt last: B holds the first two cards of the deck.
    QCOMPARE(cardTexts(f.hand()->holeCards(f.player("B"))), QStringLiteral("AS AD"));
    QCOMPARE(cardTexts(f.hand()->holeCards(f.player("A"))), QStringLiteral("KS KD"));
    QCOMPARE(cardTexts(f.hand()->boardCards()), QStringLiteral("2C 7H 9D 3S 4C"));
    QCOMPARE(f.hand()->winners()->winningsOf(f.player("B")), units(2));
    QCOMPARE(f.hand()->winners()->winningsOf(f.player("A")), qint64(0));

    // Once over, further calls change nothing.
    f.hand()->next();
    // The size is enough here, since the content was compared above and a further step could only
    // have appended lines.
    QCOMPARE(log.lines.size(), expected.size());
}

void HandTest::amountsFollowTheActions()
{
    HandFixture f({{units(50), units(100), units(100)}, 0, units(0.5), units(1), units(0.25)});
    PokerHand *hand = f.hand();
    PokerPlayer *a = f.player("A"), *b = f.player("B"), *c = f.player("C");
    // A call is given as the chips added and a raise as the new level for the street. B adds 2.5
    // to his small blind of 0.5 to match 3, and later 6 more to match 9.
    QVERIFY(f.play({raiseTo(3), call(2.5), raiseTo(9), call(6), call(6)}));

    QCOMPARE(hand->totalInvested(a), units(9.25));
    // The total invested is 9 on the street plus the ante of 0.25. The pot of 27.75 holds the
    // antes as well, while the street total of 27 further down leaves them out.
    QCOMPARE(hand->totalInvested(b), units(9.25));
    QCOMPARE(hand->totalInvested(c), units(9.25));
    QCOMPARE(hand->remainingStack(a), units(40.75));
    QCOMPARE(hand->potTotal(), units(27.75));
    QCOMPARE(hand->preflop()->contributionOf(c), units(9)); // his big blind included
    QCOMPARE(hand->preflop()->streetTotal(), units(27));
    // The flop is dealt as soon as the last call closes the preflop betting, and B, first after
    // the button, is already to act.
    QVERIFY(hand->flop() && hand->flop()->dealActions().size() == 1);
    QCOMPARE(hand->currentPlayer(), b);

    const QList<BettingAction *> raises = hand->bettingActions({MoveCode::Raise});
    QCOMPARE(raises.size(), 2);
    QCOMPARE(raises.at(1)->amount(), units(9));
    // The amount of a raise is the level reached and added() is what it cost: C already had his
    // big blind of 1 in, so the raise to 9 took 8 more.
    QCOMPARE(raises.at(1)->added(), units(8));
    QCOMPARE(hand->bettingActions({MoveCode::Fold}).size(), 0);
}

void HandTest::everyoneFoldsPreflop()
{
    HandFixture f({{units(100), units(100), units(100)}, 0});
    SignalLog log(f.hand());
    // A and B fold, which leaves C alone, so neither a flop nor a showdown may be created.
    QVERIFY(f.play({fold(), fold()}));
    QVERIFY(f.playToEnd());
    QCOMPARE(f.hand()->flop(), nullptr);
    QCOMPARE(f.hand()->showDown(), nullptr);
    // The big blind's unmatched half comes back to him first.
    const BettingAction *last = f.hand()->preflop()->bettingActions().last();
    QCOMPARE(last->move(), MoveCode::Payback);
    QCOMPARE(last->player(), f.player("C"));
    // B's small blind matches 500 of C's 1000, so 500 goes back. The pot that is left holds 500
    // from each of them, which is the units(1) C wins.
    QCOMPARE(last->amount(), units(0.5));
    QCOMPARE(f.hand()->winners()->winningsOf(f.player("C")), units(1));
    QCOMPARE(log.lines.mid(log.lines.size() - 2), (QStringList{"C uncalled", "winners"}));
}

void HandTest::lastAggressorShowsFirst()
{
    HandFixture f({{units(100), units(100), units(100), units(100)}, 0});
    // Preflop everyone calls; on the flop C bets, A folds; the turn is checked; on the river
    // C raises and D and B call.
    QVERIFY(f.play({call(1), call(1), call(0.5), check(), check(), raiseTo(2), call(2), fold(), call(2), check(),
                    check(), check(), check(), raiseTo(3), call(3), call(3)}));
    QVERIFY(f.playToEnd());
    // Showing starts with C, the last to raise on the river, and goes on round the table: D, past
    // A who folded, then B. A bet is scripted as a raise from zero, so raiseTo(3) on the river
    // counts as one.
    QCOMPARE(showingOrder(f.hand()), QStringLiteral("C D B"));
}

void HandTest::firstInHandShowsFirstWithoutARiverRaise()
{
    HandFixture f({{units(100), units(100), units(100), units(100)}, 0});
    // D acts first preflop. After the calls and C's check come four checks on the flop and two on
    // the turn, then D bets 2, A folds, and B and C call. The last three checks are the river.
    QVERIFY(f.play({call(1), call(1), call(0.5), check(), check(), check(), check(), check(), check(), check(),
                    raiseTo(2), fold(), call(2), call(2), check(), check(), check()}));
    QVERIFY(f.playToEnd());
    // The river has betting actions but no raise: the first player in the hand after the
    // button shows first, not D who bet the turn.
    QCOMPARE(showingOrder(f.hand()), QStringLiteral("B C D"));
}

void HandTest::seatQueries()
{
    HandFixture f({{units(100), 0, units(100), units(100), 0}, 3, units(0.5), units(1), 0, 2});
    PokerHand *hand = f.hand();
    PokerPlayer *a = f.player("A"), *c = f.player("C"), *d = f.player("D");
    QCOMPARE(hand->countPlayers(), 3);
    // The search passes the empty seat E and wraps round to A; from A it passes the empty seat B
    // and finds C.
    QCOMPARE(hand->nextPlayer(d), a);
    QCOMPARE(hand->nextPlayer(a), c);
    QCOMPARE(hand->heroPlayer(), c);
    a->setStatus(PlayerStatus::Folded);
    QCOMPARE(hand->nextPlayer(d, StatusSet::inHand()), c);
    // With A folded, C and D are left. Once C folds as well, D has nobody to be followed by and
    // the search gives null.
    QCOMPARE(hand->countPlayers(StatusSet::active()), 2);
    c->setStatus(PlayerStatus::Folded);
    QCOMPARE(hand->nextPlayer(d, StatusSet::active()), nullptr); // never himself
    // This player sits at no seat. Such a player must give null or -1, not a neighbour or a slot
    // that belongs to somebody else.
    PokerPlayer stranger(QStringLiteral("X"), 1, 100);
    QCOMPARE(hand->nextPlayer(&stranger), nullptr);
    QCOMPARE(hand->seatIndexOf(&stranger), -1);
    QCOMPARE(hand->positionSlot(&stranger), -1);
}

void HandTest::positionSlots_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("button");
    QTest::addColumn<QVector<int>>("expectedSlots"); // by seat index
    // The button at seat 2 has slot 9, and the two seats after it have 0 and 1. The others are
    // numbered so that they end just before the button: seat 5 is 6, seat 0 is 7 and seat 1 is 8.
    // A smaller table leaves the gap in the middle.
    QTest::newRow("six seats") << 6 << 2 << QVector<int>{7, 8, 9, 0, 1, 6};
    // Heads-up is different: the button gets slot 1, although he posts the small blind, and the
    // other player gets slot 0. Slot 0 is thus still the one who acts first after the flop.
    QTest::newRow("heads-up") << 2 << 1 << QVector<int>{0, 1};
    QTest::newRow("three seats") << 3 << 0 << QVector<int>{9, 0, 1};
    QTest::newRow("ten seats") << 10 << 0 << QVector<int>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
}

void HandTest::positionSlots()
{
    QFETCH(int, seats);
    QFETCH(int, button);
    QFETCH(QVector<int>, expectedSlots);
    HandFixture f({QVector<qint64>(seats, units(100)), button});
    for (int seat = 0; seat < seats; ++seat)
        QCOMPARE(f.hand()->positionSlot(f.player(seat)), expectedSlots.at(seat));
}

void HandTest::situationSnapshot()
{
    HandFixture f({{units(50), units(100), units(120)}, 0, units(0.5), units(1), units(0.1), 2});
    // B, C, A are dealt in turn; the flop follows; position 9 repeats B's first card.
    f.arrangeDeck({"AS", "KS", "QH", "QD", "7C", "2C", "TD", "9D", "8C", "AS", "2D", "3D"});
    // A raises to 3, B calls, C raises to 9, A folds and B calls 6, which brings the flop with B
    // and C left.
    QVERIFY(f.play({raiseTo(3), call(2.5), raiseTo(9), fold(), call(6)}));
    QVERIFY(f.hand()->flop());

    // A start value that no slot and no "not found" answer uses, so the check below proves that
    // the call has written it.
    int heroSlot = -5;
    const Situation s = f.hand()->situation(&heroSlot);
    QCOMPARE(heroSlot, 1); // C, the big blind
    QCOMPARE(s.players, 3);
    QCOMPARE(s.headsUp, 0);
    QCOMPARE(s.smallBlind, 0.5f);
    QCOMPARE(s.bigBlind, 1.0f);
    QCOMPARE(s.ante, 0.1f);
    QCOMPARE(s.rakeInfo, 0);
    // The codes are 0 for a fold, 1 for a call and 2 for a raise. The amounts are chips added, so
    // C's raise to 9 on top of his big blind stands as 8. The forced bets are not in the list.
    const QVector<QPair<int, float>> expectedActions = {{2, 3.0f}, {1, 2.5f}, {2, 8.0f}, {0, 0.0f}, {1, 6.0f}};
    QCOMPARE(s.actions.size(), expectedActions.size());
    for (int i = 0; i < s.actions.size(); ++i) {
        QCOMPARE(s.actions.at(i).move, expectedActions.at(i).first);
        QCOMPARE(s.actions.at(i).amount, expectedActions.at(i).second);
    }
    // Stakes, not what is left; slots: B 0, C 1, A (button) 9.
    QCOMPARE(s.stacks[0], 100.0f);
    // C has already put in 9.1, but his entry stays at the 120 he began with.
    QCOMPARE(s.stacks[1], 120.0f);
    QCOMPARE(s.stacks[9], 50.0f);
    QCOMPARE(s.stacks[5], 0.0f);
    // The first number is the rank, with 14 for the ace, and the second is the suit: 1 clubs, 2
    // diamonds, 3 hearts, 4 spades.
    const auto wire = CardCode::fromWire;
    QCOMPARE(s.holeCards[0][0], wire(14, 4));
    QCOMPARE(s.holeCards[0][1], wire(13, 4));
    QCOMPARE(s.holeCards[1][0], wire(12, 3));
    // A has folded, yet his cards are still part of this snapshot.
    QCOMPARE(s.holeCards[9][1], wire(2, 1));
    // The dealt flop, then the next cards of the deck that are not already out.
    QCOMPARE(s.board[0], wire(10, 2));
    QCOMPARE(s.board[2], wire(8, 1));
    // The next card in the deck is the ace of spades that B already holds. It is passed over, and
    // the two of diamonds takes the place of the turn.
    QCOMPARE(s.board[3], wire(2, 2));
    QCOMPARE(s.board[4], wire(3, 2));

    // A payback is sent as "no move".
    QVERIFY(f.play({raiseTo(5), fold()}));
    f.hand()->next();
    const Situation after = f.hand()->situation();
    QCOMPARE(after.actions.last().move, -1);
    QCOMPARE(after.actions.last().amount, 0.0f);
}

void HandTest::analysisSnapshotShowsOnlyThePlayerToAct()
{
    HandFixture f({{units(100), units(100), units(100)}, 0});
    f.arrangeDeck({"AS", "KS", "QH", "QD", "7C", "2C", "TD", "9D", "8C"});
    // All three see the flop for 1 each, and B is first to act there.
    QVERIFY(f.play({call(1), call(0.5), check()}));
    QCOMPARE(f.hand()->currentPlayer(), f.player("B"));
    const Situation s = f.hand()->analysisSituation();
    QCOMPARE(s.holeCards[0][0], CardCode::fromWire(14, 4)); // B, slot 0
    // Everybody but the player to act has the default code, which stands for a card not shown.
    QCOMPARE(s.holeCards[1][0], CardCode());
    QCOMPARE(s.holeCards[9][0], CardCode());
    QCOMPARE(s.board[2], CardCode::fromWire(8, 1));
    // The turn is not dealt yet and stays empty. situation() would fill this place from the deck
    // instead.
    QCOMPARE(s.board[3], CardCode());
}

void HandTest::userFoldedHandPlaysOnByItself_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("userFolds");
    QTest::newRow("setting on, user folds") << true << true;
    QTest::newRow("setting off, user folds") << false << true;
    QTest::newRow("setting on, user stays in") << true << false;
}

void HandTest::userFoldedHandPlaysOnByItself()
{
    QFETCH(bool, setting);
    QFETCH(bool, userFolds);
    const bool playsOn = setting && userFolds;
    // The setting is captured by value, since the reader stays installed after this function
    // returns and is only replaced by the next init().
    EngineSettings::setAutoStartNextHandReader([setting] { return setting; });
    // The user sits on the button of three seats and acts first.
    HandFixture f({QVector<qint64>(3, units(100)), 0, units(0.5), units(1), 0, 0});
    SignalLog log(f.hand());
    auto *mover = new ScriptedMover(f.hand());
    // The three steps post the forced bets, deal the hole cards and ask the first player, with the
    // mover still empty. The hand therefore waits, and A has not folded yet, so it may not go on
    // by itself.
    f.hand()->next();
    f.hand()->next();
    f.hand()->next();
    QCOMPARE(log.lines.last(), QStringLiteral("active A"));
    QVERIFY(mover->isWaiting());
    QVERIFY(!f.hand()->autoContinues());

    QVector<Move> script{userFolds ? fold() : call(1), call(0.5), check()};
    // Three streets of checks remain: 2 players times 3 when the user has folded, 3 times 3 when
    // he called.
    script += QVector<Move>(userFolds ? 6 : 9, check());
    mover->feed(script); // the user's move is ready now
    f.hand()->next();    // plays it; with the setting on, the rest follows at once
    QCOMPARE(f.hand()->autoContinues(), playsOn);
    QCOMPARE(f.hand()->winners() != nullptr, playsOn);
    QCOMPARE(log.zips > 0, playsOn);
    // This signal marks a hand that ran on by itself; a hand stepped to its end does not send it.
    QCOMPARE(log.lines.contains("terminated"), playsOn);
    if (!playsOn)
        QVERIFY(f.playToEnd());
    // Nothing left over shows that both ways of playing took the same moves and that none was
    // skipped.
    QCOMPARE(mover->remaining(), 0);
}

void HandTest::tableSizeNotPlayerCountDecidesPlayingOn_data()
{
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<bool>("playsOn");
    const qint64 s = units(100);
    // The empty seats count: the table has six, so the hand plays on even though only two players
    // take part.
    QTest::newRow("two players at six seats") << QVector<qint64>{s, s, 0, 0, 0, 0} << true;
    QTest::newRow("two seats") << QVector<qint64>{s, s} << false;
}

void HandTest::tableSizeNotPlayerCountDecidesPlayingOn()
{
    // Heads-up the user on the button acts first; he folds and the hand is over.
    QFETCH(QVector<qint64>, stakes);
    QFETCH(bool, playsOn);
    HandFixture f({stakes, 0, units(0.5), units(1), 0, 0});
    SignalLog log(f.hand());
    QVERIFY(f.play({fold()}));
    QVERIFY(f.playToEnd());
    QCOMPARE(f.hand()->autoContinues(), playsOn);
    QCOMPARE(log.lines.contains("terminated"), playsOn);
}

void HandTest::streetsAnnounceOnTheirOwnSignalsToo()
{
    HandFixture f({{units(100), units(100)}, 0});
    // The street object has to exist before anything can listen to it. This step posts the blinds
    // and creates it, while the hole cards are still to come, so the spy on the deal misses
    // nothing.
    f.hand()->next();
    auto *preflop = qobject_cast<PreFlop *>(f.hand()->preflop());
    QVERIFY(preflop);
    QSignalSpy deals(preflop, &PreFlop::dealHoleCards);
    QSignalSpy moves(preflop, &PokerRound::movePlayed);
    QSignalSpy turns(preflop, &PokerRound::activePlayer);
    QVERIFY(f.play({call(0.5), check()}));
    QCOMPARE(deals.count(), 1);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(turns.count(), 4); // asked and acting, for each of the two moves
}

void HandTest::automaticSourcePlaysAWholeHandFromOneCall()
{
    HandFixture f({QVector<qint64>(6, units(100)), 0});
    new RandomMover(f.hand(), 5);
    // With an automatic source the hand steps itself from then on. The forced bets still take a
    // call of their own, and the second call has to return with the winners set, since no event
    // loop runs here.
    f.hand()->moveSource()->setAutomatic(true);
    f.hand()->next(); // forced bets
    f.hand()->next();
    QVERIFY(f.hand()->winners());
}

void HandTest::recomputedStatusesMatchThePlayedHand()
{
    HandFixture f({{units(100), units(5), units(100), units(100)}, 0});
    // D folds, A raises, B calls all-in, C calls; A and C check it down.
    QVERIFY(f.play({fold(), raiseTo(5), call(4.5), call(4), check(), check(), check(), check(), check(), check()}));
    QVERIFY(f.playToEnd());
    QVector<int> played;
    for (PokerPlayer *p : f.hand()->seats()) {
        played << p->status();
        // Wiped after being noted, so the statuses found later can only come from the recorded
        // actions.
        p->setStatus(PlayerStatus::Active);
    }
    // In seat order: A still active (0), B all-in (1), C active (0) and D folded (2).
    QCOMPARE(played, (QVector<int>{0, 1, 0, 2}));
    f.hand()->recomputeStatuses();
    QVector<int> recomputed;
    for (const PokerPlayer *p : f.hand()->seats())
        recomputed << p->status();
    QCOMPARE(recomputed, played);
}

void HandTest::settingUpAgainStartsAfresh()
{
    HandFixture f({{units(100), units(100), units(100)}, 0});
    QVERIFY(f.play({fold(), fold()}));
    QVERIFY(f.playToEnd());
    PokerHand *hand = f.hand();
    PokerRound *oldPreflop = hand->preflop();
    // The status belongs to the player and outlives the hand. A and B folded in the first one and
    // would otherwise enter the second as folded.
    for (PokerPlayer *p : hand->seats())
        p->setStatus(PlayerStatus::Active);
    hand->startHand(hand->seats(), f.player("B"), QStringLiteral("1002"), units(0.5), units(1), 0, false);
    QCOMPARE(hand->preflop(), nullptr);
    QCOMPARE(hand->winners(), nullptr);
    hand->next();
    QCOMPARE(hand->blinds().size(), 2);
    // The button has moved to B, so C posts the small blind and A the big one. The pot holds just
    // these 1.5, with nothing carried over from the first hand.
    QCOMPARE(hand->smallBlindPlayer(), f.player("C"));
    QCOMPARE(hand->potTotal(), units(1.5));
    QCOMPARE(oldPreflop->parent(), hand); // still alive for anyone holding it
}

void HandTest::noPlayerToActIsLoggedNotFatal()
{
    // Without a button nobody posts a blind, so nobody can be found to act first.
    PokerHandNL hand;
    auto *a = new PokerPlayer(QStringLiteral("A"), 1, units(100), 0, &hand);
    auto *b = new PokerPlayer(QStringLiteral("B"), 1, units(100), 0, &hand);
    hand.startHand({a, b}, nullptr, QStringLiteral("7"), units(0.5), units(1), 0, false);
    hand.moveSource()->setAutomatic(true); // and a hand that cannot go on must not spin
    // Attached before the first step, so that no request for a move can slip by unseen.
    QSignalSpy requests(hand.moveSource(), &MoveSource::computerMoveRequest);
    hand.next();
    // Each of these lines takes one message, and the test fails if it does not come. Two are
    // expected over the next two steps.
    QTest::ignoreMessage(QtDebugMsg, "player is null");
    QTest::ignoreMessage(QtDebugMsg, "player is null");
    hand.next(); // deals, then tries to go on at once
    hand.next();
    // The deal itself needs no button, so the cards are out even though the betting cannot start.
    QCOMPARE(hand.holeCards(a).size(), 2);
    QCOMPARE(requests.count(), 0);
    QCOMPARE(hand.winners(), nullptr);
}

void HandTest::showdownWaitsForUnknownCards()
{
    HandFixture f({{units(100), units(100)}, 0});
    // This is the first card dealt, so it becomes B's first hole card. It has to be marked before
    // the play begins.
    f.hand()->deck().drawPile().at(0)->setKnown(false);
    f.hand()->moveSource()->setAutomatic(true); // must not spin on a hand that cannot end
    // The same eight moves finish the betting in signalsOfAHandPlayedToTheEnd. Here play() reports
    // false, because the hand stops short of the showdown.
    QVERIFY(!f.play({call(0.5), check(), check(), check(), check(), check(), check(), check()}));
    QVERIFY(f.hand()->river() && f.hand()->river()->isFinished());
    QCOMPARE(f.hand()->showDown(), nullptr);
    QCOMPARE(f.hand()->winners(), nullptr);

    // The card has been dealt by now, so it is reached through the full order of the deck and not
    // through the draw pile.
    f.hand()->deck().fullOrder().at(0)->setKnown(true);
    // Learning the card is enough: the same hand goes on from the finished river without being set
    // up again.
    QVERIFY(f.playToEnd());
    QVERIFY(f.hand()->showDown());
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(HandTest)
#include "tst_engine_hand.moc"
