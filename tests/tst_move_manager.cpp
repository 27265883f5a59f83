// The computer players' moves at a training table: asked of the real server up to the user's
// turn, fitted to what is legal when their turn comes, folds when no usable answer comes, and
// the user's own turn (with fast fold).
#include "ClientFixture.h"
#include "Envelope.h"
#include "HandFixture.h"
#include "LoggedUser.h"
#include "MoveManager.h"
#include "PokerRound.h"
#include "ServerFixture.h"
#include "ShowDown.h"
#include "SocketConnection.h"
#include "Winners.h"

#include "Papi/Evaluate/Consecutive.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A consecutive answer with these moves (amounts in currency units, raises as street totals).
Brivel::Declaration consecutiveAnswer(const QVector<QPair<int, double>> &moves)
{
    Brivel::Declaration answer;
    auto *evals = Envelope::setMessage(answer, KVT::Papi::Evaluate::Consecutive::Res)->mutable_evaluation();
    for (const auto &move : moves) {
        auto *random = evals->add_evals()->mutable_random();
        random->set_move(move.first);
        random->set_amount(float(move.second));
        random->set_delay(0);
    }
    return answer;
}

// Three players: seat 0 the small blind, seat 1 the big blind (the user), seat 2 the button,
// who acts first.
HandFixture::Table threeHanded()
{
    return {{units(100), units(100), units(100)}, 2, units(0.5), units(1), 0, 1};
}

// The moves of the latest street as "code amount" texts.
QStringList streetMoves(const PokerHand *hand, int street)
{
    QStringList moves;
    if (const PokerRound *round = hand->street(street)) {
        for (const BettingAction *action : round->bettingActions())
            moves << QStringLiteral("%1 %2").arg(action->move()).arg(double(action->amount()) / 1000);
    }
    return moves;
}

// Steps the hand on as the table does once it has shown dealt cards or a move.
void driveLikeTheTable(PokerHand *hand)
{
    const auto stepLater = [hand] { QTimer::singleShot(0, hand, &PokerHand::next); };
    QObject::connect(hand, &PokerHand::dealHoleCards, hand, stepLater);
    QObject::connect(hand, &PokerHand::dealFlopCards, hand, stepLater);
    QObject::connect(hand, &PokerHand::dealTurnCards, hand, stepLater);
    QObject::connect(hand, &PokerHand::dealRiverCards, hand, stepLater);
    QObject::connect(hand, &PokerHand::movePlayed, hand, stepLater);
    QObject::connect(hand, &PokerHand::finalShowDown, hand, stepLater);
}

} // namespace

class MoveManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverMovesAreFitted_data();
    void serverMovesAreFitted();
    void serverPlaysTheComputerSeatsToTheUsersTurn();
    void movesLeftAtTheUsersTurnAreDropped();
    void unusableAnswersFold_data();
    void unusableAnswersFold();
    void fastFoldAnswersTheUsersTurn();

private:
    // Posts the blinds and lets the hand ask for the first move.
    MoveManager *startWithManager(HandFixture &table);

    QTemporaryDir m_home;
    ServerProcess m_server;
    MessageRecorder m_person;
};

void MoveManagerTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    presentConnectionReports();
    Requester requester;
    SocketConnection::instance()->login(QStringLiteral("bo@example.org"),
                                        QString::fromLatin1(Requests::digest(QStringLiteral("pw"))), &requester);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), KVT::Poker::Trans::Login::Res));
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
}

MoveManager *MoveManagerTest::startWithManager(HandFixture &table)
{
    auto *manager = new MoveManager(table.hand());
    table.hand()->setMoveSource(manager);
    driveLikeTheTable(table.hand());
    table.hand()->next(); // the blinds
    return manager;
}

void MoveManagerTest::serverMovesAreFitted_data()
{
    QTest::addColumn<QVector<Move>>("before");
    QTest::addColumn<Move>("server");
    QTest::addColumn<Move>("played");
    const QVector<Move> none;
    // The button acts first before the flop, facing the big blind of 1.
    QTest::newRow("call costs what it costs")
        << none << Move{MoveCode::Call, units(7)} << Move{MoveCode::Call, units(1)};
    QTest::newRow("raise below the minimum")
        << none << Move{MoveCode::Raise, units(1.5)} << Move{MoveCode::Raise, units(2)};
    QTest::newRow("raise above the stack")
        << none << Move{MoveCode::Raise, units(500)} << Move{MoveCode::Raise, units(100)};
    QTest::newRow("fold facing a bet") << none << Move{MoveCode::Fold, 0} << Move{MoveCode::Fold, 0};
    // The big blind's option after two calls: nothing to call.
    const QVector<Move> limps{{MoveCode::Call, units(1)}, {MoveCode::Call, units(0.5)}};
    QTest::newRow("fold with nothing to call checks") << limps << Move{MoveCode::Fold, 0} << Move{MoveCode::Call, 0};
    // Facing an all-in that covers him, the small blind cannot raise: the raise is a call.
    const QVector<Move> shove{{MoveCode::Raise, units(100)}};
    QTest::newRow("raise that cannot be made")
        << shove << Move{MoveCode::Raise, units(50)} << Move{MoveCode::Call, units(99.5)};
}

void MoveManagerTest::serverMovesAreFitted()
{
    QFETCH(QVector<Move>, before);
    QFETCH(Move, server);
    QFETCH(Move, played);
    HandFixture::Table setup = threeHanded();
    setup.userSeat = -1;
    HandFixture table(setup);
    QVERIFY(table.play(before));
    const Move fitted = MoveManager::fitted(table.hand(), server);
    QCOMPARE(fitted.move, played.move);
    QCOMPARE(fitted.amount, played.amount);
}

void MoveManagerTest::serverPlaysTheComputerSeatsToTheUsersTurn()
{
    HandFixture table(threeHanded());
    MoveManager *manager = startWithManager(table);
    QSignalSpy userTurn(manager, &MoveSource::moveRequest);
    // The button and the small blind are played from one answer, 400 ms apart.
    table.hand()->next();
    QVERIFY(QTest::qWaitFor([&] { return !userTurn.isEmpty() || table.hand()->winners(); }, 20000));
    if (table.hand()->winners())
        return; // both folded to the user: nothing more to see
    QCOMPARE(streetMoves(table.hand(), PokerRound::PreflopStreet).size(), 2);
    QCOMPARE(table.hand()->currentPlayer(), table.player(1));
    // The user folds; the hand plays on to its end by itself.
    manager->takeMove(Move{MoveCode::Fold, 0});
    table.hand()->next();
    QVERIFY(QTest::qWaitFor([&] { return table.hand()->winners() != nullptr; }, 30000));
}

void MoveManagerTest::movesLeftAtTheUsersTurnAreDropped()
{
    HandFixture table(threeHanded());
    MoveManager *manager = startWithManager(table);
    QSignalSpy userTurn(manager, &MoveSource::moveRequest);
    // Three moves for the two seats before the user: the third is not his to play later.
    manager->getConsecutiveProto(consecutiveAnswer({{1, 1}, {1, 1}, {2, 77.77}}));
    QVERIFY(QTest::qWaitFor([&] { return !userTurn.isEmpty(); }, 5000));
    QCOMPARE(streetMoves(table.hand(), PokerRound::PreflopStreet), (QStringList{"1 1", "1 0.5"}));
    manager->takeMove(Move{MoveCode::Call, 0});
    table.hand()->next();
    // On the flop the computer seats ask the server again.
    QVERIFY(QTest::qWaitFor([&] { return table.hand()->flop() && !table.hand()->flop()->bettingActions().isEmpty(); },
                            20000));
    QVERIFY(!streetMoves(table.hand(), PokerRound::FlopStreet).contains(QStringLiteral("2 77.77")));
}

void MoveManagerTest::unusableAnswersFold_data()
{
    QTest::addColumn<Brivel::Declaration>("answer");
    QTest::newRow("no moves") << consecutiveAnswer({});
    Brivel::Declaration refused;
    Envelope::setMessage(refused, KVT::Papi::Evaluate::Consecutive::Res)->mutable_error()->set_code(2);
    QTest::newRow("refused") << refused;
    QTest::newRow("another answer") << Envelope::onlineError(3);
}

void MoveManagerTest::unusableAnswersFold()
{
    QFETCH(Brivel::Declaration, answer);
    HandFixture table(threeHanded());
    MoveManager *manager = startWithManager(table);
    manager->getConsecutiveProto(answer);
    QVERIFY(QTest::qWaitFor([&] { return !streetMoves(table.hand(), PokerRound::PreflopStreet).isEmpty(); }, 5000));
    QCOMPARE(streetMoves(table.hand(), PokerRound::PreflopStreet).first(), QStringLiteral("0 0"));
    // An answer for someone else changes nothing.
    QObject other;
    emit SocketConnection::instance()->responseReceived(&other, consecutiveAnswer({{2, 50}}));
    QCOMPARE(streetMoves(table.hand(), PokerRound::PreflopStreet).size(), 1);
}

void MoveManagerTest::fastFoldAnswersTheUsersTurn()
{
    HandFixture table(threeHanded());
    MoveManager *manager = startWithManager(table);
    QSignalSpy userTurn(manager, &MoveSource::moveRequest);
    manager->setFastFold();
    manager->getConsecutiveProto(consecutiveAnswer({{2, 3}, {1, 3}}));
    QVERIFY(QTest::qWaitFor([&] { return streetMoves(table.hand(), PokerRound::PreflopStreet).size() == 3; }, 5000));
    QCOMPARE(streetMoves(table.hand(), PokerRound::PreflopStreet).last(), QStringLiteral("0 0"));
    QVERIFY(userTurn.isEmpty());
}

QTEST_MAIN(MoveManagerTest)
#include "tst_move_manager.moc"
