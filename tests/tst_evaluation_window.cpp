// Judging the user's decisions at a training table: held moves released or stopped on the error
// page by the verdict and the live-advice level, advice before the move, the verdict line, and
// answers that never come. A scripted service gives the verdicts. Set BRIVEL_SCREENSHOTS to a
// folder to keep pictures of the error page.
#include "ClientFixture.h"
#include "DecisionAnswer.h"
#include "Envelope.h"
#include "EvaluationRecord.h"
#include "HandFixture.h"
#include "LoggedUser.h"
#include "Options.h"
#include "PokerButton.h"
#include "PokerButtons.h"
#include "PokerRound.h"
#include "ScriptedPeer.h"
#include "SocketConnection.h"
#include "TripletEvaluationWindow.h"

#include "Papi/Evaluate/Decision.pb.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A verdict: the played move's error, and at the best size (level 2, three quarters of the
// pot) call 25% or raise 75%.
Brivel::Declaration verdict(float error)
{
    // Slots 7 and 8 are the call and raise shares that verdictLine reads back as CALL (25%) and
    // RAISE 0.75 POT (75%). They add up to 1, and the error is the one part a caller can vary.
    DecisionAnswer answer;
    answer.probabilities[7] = 0.25f;
    answer.probabilities[8] = 0.75f;
    answer.error = error;
    return answer.message();
}

// Three players; the user in the big blind faces a raise to 3 and a call.
HandFixture::Table threeHanded()
{
    // The blinds are 0.5 and 1. After a raise to 3 the big blind owes 3 - 1 = 2, which is why the
    // held calls in these tests are for units(2).
    return {{units(100), units(100), units(100)}, 2, units(0.5), units(1), 0, 1};
}

// The table's live-advice settings, in its own settings cache.
void setLiveAdvice(Options &options, bool on, int level, const QString &blunderThreshold = QStringLiteral("2.0"))
{
    // Level 1 gives advice on demand, level 2 stops a move on an error and level 3 on a blunder.
    // The settings are stored as text, so the threshold is passed as a string too.
    options.setValue(QStringLiteral("LiveAdvice"), on ? QStringLiteral("1") : QStringLiteral("0"), true);
    options.setValue(QStringLiteral("LiveAdviceLevel"), QString::number(level), true);
    // The threshold counts at level 3. At level 2 an error of 0.01 stops the move although the
    // threshold is 2.0.
    options.setValue(QStringLiteral("BlunderThreshold"), blunderThreshold, true);
}

} // namespace

class EvaluationWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void heldMoveVerdicts_data();
    void heldMoveVerdicts();
    void raiseIsJudgedByTheChipsItAdds();
    void clickedMovesReachTheServerAsPlayed_data();
    void clickedMovesReachTheServerAsPlayed();
    void liveAdviceOffAsksNothing();
    void onDemandShowsTheButtonsOnceTheAdviceIsIn();
    void answersThatNeverComeReleaseTheMove();
    void verdictLine();
    void askedToMoveOnlyOnHisTurn_data();
    void askedToMoveOnlyOnHisTurn();
    void adviceSwitchedOnDuringADecision_data();
    void adviceSwitchedOnDuringADecision();

private:
    // Counts over all the peer has recorded since it started, so a test takes the number before
    // its move and compares the difference.
    int decisionRequests() const;
    // The user's turn in a fresh hand.
    void reachTheUsersTurn(HandFixture &table);

    QTemporaryDir m_home;
    // Created in initTestCase with the test object as parent, which therefore deletes it.
    ScriptedPeer *m_peer = nullptr;
    // The script reads m_error and m_refuse when a request arrives, not when it is installed. A
    // test has to set them before the call that sends the request.
    float m_error = 0;
    bool m_refuse = false;
};

void EvaluationWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    m_peer = new ScriptedPeer(m_home.path() + QStringLiteral("/peer"), this);
    QVERIFY(m_peer->start());
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());
    m_peer->setScript([this](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &request) {
        if (!Envelope::has(request.declaration, KVT::Papi::Evaluate::Decision::Req)) {
            peer.reply(socket, ScriptedPeer::standardAnswer(request.declaration));
            return;
        }
        if (!m_refuse) {
            peer.reply(socket, verdict(m_error));
            return;
        }
        Brivel::Declaration refusal;
        Envelope::setMessage(refusal, KVT::Papi::Evaluate::Decision::Res)->mutable_error()->set_code(2);
        peer.reply(socket, refusal);
    });
    Requester requester;
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    SocketConnection::instance()->login(QStringLiteral("eve@example.org"),
                                        QStringLiteral("0123456789abcdef0123456789abcdef"), &requester);
    QVERIFY(requester.waitForAnswers(1));
}

void EvaluationWindowTest::init()
{
    // Qt Test runs init before each test function and again before each data row, so a refusal or
    // an error set by one case does not reach the next.
    m_error = 0;
    m_refuse = false;
}

int EvaluationWindowTest::decisionRequests() const
{
    int count = 0;
    for (const ScriptedPeer::Request &request : m_peer->requests())
        count += Envelope::has(request.declaration, KVT::Papi::Evaluate::Decision::Req) ? 1 : 0;
    return count;
}

void EvaluationWindowTest::reachTheUsersTurn(HandFixture &table)
{
    // A raise is given as the total it reaches, a call as the chips it adds: the small blind has
    // 0.5 in, and 0.5 + 2.5 = 3.
    QVERIFY(table.play({{MoveCode::Raise, units(3)}, {MoveCode::Call, units(2.5)}}));
    QCOMPARE(table.hand()->currentPlayer(), table.player(1));
}

void EvaluationWindowTest::heldMoveVerdicts_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<float>("error");
    QTest::addColumn<QString>("stopsWith"); // empty: released at once
    QTest::newRow("errors: 0.01 stops") << 2 << "2.0" << 0.01f << "ERROR DETECTED";
    QTest::newRow("errors: 0 goes on") << 2 << "2.0" << 0.0f << "";
    // This row and the next fix the edge of the threshold: 1.99 is below 2.0 and goes on, while
    // exactly 2.0 already counts as a blunder.
    QTest::newRow("blunders: 1.99 goes on") << 3 << "2.0" << 1.99f << "";
    QTest::newRow("blunders: 2.0 stops") << 3 << "2.0" << 2.0f << "BLUNDER DETECTED";
    // With a threshold of 0 even 0.01 is enough to stop, but the page keeps the blunder title
    // because the level is still 3.
    QTest::newRow("blunders at threshold 0 act as errors") << 3 << "0" << 0.01f << "BLUNDER DETECTED";
}

void EvaluationWindowTest::heldMoveVerdicts()
{
    QFETCH(int, level);
    QFETCH(QString, threshold);
    QFETCH(float, error);
    QFETCH(QString, stopsWith);
    Options options;
    setLiveAdvice(options, true, level, threshold);
    TripletEvaluationWindow window(&options);
    QSignalSpy released(&window, &EvaluationWindow::continueHand);
    QSignalSpy tips(&window, &EvaluationWindow::showTip);
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    m_error = error;

    // Before the move nothing is asked at these levels: the buttons come at once.
    QSignalSpy processed(&window, &EvaluationWindow::decisionProcessed);
    window.updateEvaluation(table.hand());
    QCOMPARE(processed.size(), 1);

    QVERIFY(!window.updateEvaluation(table.hand(), Move{MoveCode::Call, units(2)}));
    if (stopsWith.isEmpty()) {
        QVERIFY(released.wait(5000));
        QCOMPARE(released.first().first().toInt(), 1);
        QCOMPARE(window.currentPage(), int(EvaluationWindow::WaitingPage));
        QVERIFY(tips.isEmpty());
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return window.currentPage() == EvaluationWindow::ErrorPage; }, 5000));
    // BRIVEL_SCREENSHOTS to a folder keeps a picture of the error page.
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (!folder.isEmpty()) {
        window.resize(300, 200);
        window.show();
        window.grab().save(folder + QStringLiteral("/error-page-") + QString::number(level) + QStringLiteral(".png"));
    }
    bool titled = false;
    for (const QLabel *label : window.findChildren<QLabel *>())
        titled = titled || label->text() == stopsWith;
    QVERIFY(titled);
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips.first().first().toInt(), 3);
    QVERIFY(released.isEmpty());
    QTest::qWait(100);
    QVERIFY(released.isEmpty()); // the hand waits for the user
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("CONTINUE"))
            button->click();
    }
    QCOMPARE(released.size(), 1);
    QCOMPARE(window.currentPage(), int(EvaluationWindow::WaitingPage));
}

void EvaluationWindowTest::raiseIsJudgedByTheChipsItAdds()
{
    Options options;
    setLiveAdvice(options, true, 2);
    TripletEvaluationWindow window(&options);
    QSignalSpy released(&window, &EvaluationWindow::continueHand);
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    const int before = decisionRequests();
    // The big blind (1 in already) raises to 9: he adds 8.
    window.updateEvaluation(table.hand(), Move{MoveCode::Raise, units(9)});
    QVERIFY(released.wait(5000));
    QCOMPARE(decisionRequests(), before + 1);
    const auto &request = Envelope::get(m_peer->requests().last().declaration, KVT::Papi::Evaluate::Decision::Req);
    QCOMPARE(request.played().move(), 2);
    QCOMPARE(request.played().amount(), 8.0f);
    QCOMPARE(request.situation().action_size(), 2); // the position before his move
}

void EvaluationWindowTest::clickedMovesReachTheServerAsPlayed_data()
{
    QTest::addColumn<QVector<Move>>("before"); // the others' moves up to the big blind's turn
    QTest::addColumn<bool>("fold");            // the button clicked: FOLD, or CHECK / CALL
    QTest::addColumn<int>("move");             // as sent
    QTest::addColumn<float>("amount");
    const QVector<Move> option{{MoveCode::Call, units(1)}, {MoveCode::Call, units(0.5)}};
    const QVector<Move> raised{{MoveCode::Raise, units(3)}, {MoveCode::Call, units(2.5)}};
    QTest::newRow("a fold where checking is free") << option << true << 0 << 0.0f;
    QTest::newRow("a check") << option << false << 1 << 0.0f;
    QTest::newRow("a fold facing a raise") << raised << true << 0 << 0.0f;
    QTest::newRow("a call") << raised << false << 1 << 2.0f;
}

void EvaluationWindowTest::clickedMovesReachTheServerAsPlayed()
{
    // The server tells a fold from a check by its code alone: a fold with nothing to call is the
    // user giving up the pot, and judged so, only as long as a check goes out as a call of nothing.
    QFETCH(QVector<Move>, before);
    QFETCH(bool, fold);
    Options options;
    setLiveAdvice(options, true, 2);
    TripletEvaluationWindow window(&options);
    QSignalSpy released(&window, &EvaluationWindow::continueHand);
    HandFixture table(threeHanded());
    QVERIFY(table.play(before));
    QCOMPARE(table.hand()->currentPlayer(), table.player(1));
    PokerButtons buttons;
    connect(&buttons, &PokerButtons::newMove, &window,
            [&](Move move) { QVERIFY(!window.updateEvaluation(table.hand(), move)); });
    buttons.offerMoves(table.hand());
    QTest::mouseClick(fold ? buttons.foldButton() : buttons.callButton(), Qt::LeftButton);
    QVERIFY(released.wait(5000));
    QFETCH(int, move);
    QFETCH(float, amount);
    const auto &request = Envelope::get(m_peer->requests().last().declaration, KVT::Papi::Evaluate::Decision::Req);
    QCOMPARE(request.played().move(), move);
    QCOMPARE(request.played().amount(), amount);
}

void EvaluationWindowTest::liveAdviceOffAsksNothing()
{
    Options options;
    setLiveAdvice(options, false, 2);
    TripletEvaluationWindow window(&options);
    QSignalSpy processed(&window, &EvaluationWindow::decisionProcessed);
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    const int before = decisionRequests();
    window.updateEvaluation(table.hand());
    QCOMPARE(processed.size(), 1);
    QVERIFY(window.updateEvaluation(table.hand(), Move{MoveCode::Fold, 0}));
    QTest::qWait(200);
    QCOMPARE(decisionRequests(), before);
}

void EvaluationWindowTest::onDemandShowsTheButtonsOnceTheAdviceIsIn()
{
    Options options;
    setLiveAdvice(options, true, 1);
    TripletEvaluationWindow window(&options);
    QSignalSpy processed(&window, &EvaluationWindow::decisionProcessed);
    QSignalSpy evaluations(&window, &EvaluationWindow::newEvaluation);
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    window.updateEvaluation(table.hand());
    QVERIFY(processed.isEmpty());
    QVERIFY(processed.wait(5000));
    QCOMPARE(evaluations.size(), 1);
    QCOMPARE(window.currentPage(), int(EvaluationWindow::OnDemandPage));
    const auto &request = Envelope::get(m_peer->requests().last().declaration, KVT::Papi::Evaluate::Decision::Req);
    QCOMPARE(request.played().move(), -1);
    QCOMPARE(request.played().amount(), -0.001f);
    // EVALUATE shows the advice.
    window.showEvalOnDemand();
    QCOMPARE(window.currentPage(), int(EvaluationWindow::AdvicePage));
    // A held move at this level goes on at once: the advice was given before it.
    QVERIFY(window.updateEvaluation(table.hand(), Move{MoveCode::Call, units(2)}));
}

void EvaluationWindowTest::answersThatNeverComeReleaseTheMove()
{
    Options options;
    setLiveAdvice(options, true, 2);
    TripletEvaluationWindow window(&options);
    QSignalSpy released(&window, &EvaluationWindow::continueHand);
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    m_refuse = true;
    const int before = decisionRequests();
    window.updateEvaluation(table.hand(), Move{MoveCode::Call, units(2)});
    QVERIFY(released.wait(10000));
    // The request and its resends, then the hand goes on without a verdict.
    QCOMPARE(decisionRequests(), before + 1 + EvaluationWindow::MaxResends);
    QCOMPARE(window.currentPage(), int(EvaluationWindow::WaitingPage));
}

void EvaluationWindowTest::askedToMoveOnlyOnHisTurn_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("on demand") << 1;
    QTest::newRow("errors") << 2;
    QTest::newRow("blunders only") << 3;
}

void EvaluationWindowTest::askedToMoveOnlyOnHisTurn()
{
    QFETCH(int, level);
    Options options;
    setLiveAdvice(options, true, level);
    TripletEvaluationWindow window(&options);
    const QLabel *waiting = window.findChild<QLabel *>(QStringLiteral("waitingLbl"));
    QVERIFY(waiting);
    const auto asksToMove = [&] {
        return window.currentPage() == EvaluationWindow::WaitingPage
               && waiting->text() == QLatin1String("Waiting for you to move...");
    };
    QSignalSpy released(&window, &EvaluationWindow::continueHand);
    HandFixture table(threeHanded());
    QVERIFY(!asksToMove()); // the others act first
    reachTheUsersTurn(table);
    window.updateEvaluation(table.hand());
    QVERIFY(asksToMove());
    if (window.updateEvaluation(table.hand(), Move{MoveCode::Call, units(2)})) {
        QVERIFY(!asksToMove()); // the hand goes on at once
        return;
    }
    QVERIFY(!asksToMove()); // the move waits for its verdict
    QVERIFY(released.wait(5000));
    QVERIFY(!asksToMove());
}

void EvaluationWindowTest::adviceSwitchedOnDuringADecision_data()
{
    QTest::addColumn<bool>("on");         // live advice, at the user's turn
    QTest::addColumn<int>("level");       // at the user's turn
    QTest::addColumn<QString>("key");     // then set
    QTest::addColumn<QString>("value");   // to
    QTest::addColumn<int>("page");        // shown after
    QTest::addColumn<int>("newRequests"); // after the switch
    QTest::newRow("live advice switched on") << false << 0 << "LiveAdvice"
                                             << "1" << int(EvaluationWindow::AdvicePage) << 1;
    QTest::newRow("errors to always on") << true << 2 << "LiveAdviceLevel"
                                         << "0" << int(EvaluationWindow::AdvicePage) << 1;
    QTest::newRow("blunders only to on demand") << true << 3 << "LiveAdviceLevel"
                                                << "1" << int(EvaluationWindow::OnDemandPage) << 1;
    QTest::newRow("always on to on demand, the advice in") << true << 0 << "LiveAdviceLevel"
                                                           << "1" << int(EvaluationWindow::OnDemandPage) << 0;
    QTest::newRow("on demand to always on, the advice in") << true << 1 << "LiveAdviceLevel"
                                                           << "0" << int(EvaluationWindow::AdvicePage) << 0;
}

void EvaluationWindowTest::adviceSwitchedOnDuringADecision()
{
    // The user changes the live advice while it is his turn: the advice for this decision comes
    // at once, and the bet controls he has are not offered again. It came only at his next turn.
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    QFETCH(bool, on);
    QFETCH(int, level);
    Options options;
    setLiveAdvice(options, on, level);
    TripletEvaluationWindow window(&options);
    QSignalSpy processed(&window, &EvaluationWindow::decisionProcessed);
    QSignalSpy evaluations(&window, &EvaluationWindow::newEvaluation);
    window.updateEvaluation(table.hand());
    QTRY_COMPARE(processed.size(), 1);
    const int before = decisionRequests();
    const int answers = evaluations.size();

    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, page);
    QFETCH(int, newRequests);
    window.clear(); // as the training window does before it changes the setting
    options.setValue(key, value, true);
    if (newRequests > 0)
        QTRY_COMPARE(evaluations.size(), answers + 1);
    QCOMPARE(window.currentPage(), page);
    QCOMPARE(decisionRequests(), before + newRequests);
    if (newRequests > 0) {
        const auto &request = Envelope::get(m_peer->requests().last().declaration, KVT::Papi::Evaluate::Decision::Req);
        QCOMPARE(request.played().move(), -1);
    }
    QTest::qWait(50);
    QCOMPARE(processed.size(), 1);
    // His move then goes on at once: the advice was given before it.
    QVERIFY(window.updateEvaluation(table.hand(), Move{MoveCode::Call, units(2)}));
}

void EvaluationWindowTest::verdictLine()
{
    HandFixture table(threeHanded());
    reachTheUsersTurn(table);
    EvalResult record;
    // Goes through the same conversion from message to record that a received evaluation needs, so
    // the text is checked against wire data.
    fillEvaluationRecord(record, Envelope::get(verdict(1.5f), KVT::Papi::Evaluate::Decision::Res).evaluation());
    const PokerRound *preflop = table.hand()->preflop();
    QCOMPARE(TripletEvaluationWindow::errorSummary(preflop, record, MoveCode::Call),
             QStringLiteral("<p style=\"line-height:1.20\">Your move <b>CALL</b> was wrong, best is to "
                            "<b>CALL (25%)</b> or <b>RAISE 0.75 POT (75%)</b></p>"));
    // An error of 0 turns "was wrong" into "was ok", and player level 4 names the raise ALL-IN.
    // The second half of the line stays the same, since the best move does not depend on what was
    // played.
    record.setReal(EvalSlot::Error, 0);
    record.setInteger(EvalSlot::PlayerLevel, 4);
    QCOMPARE(TripletEvaluationWindow::errorSummary(preflop, record, MoveCode::Raise),
             QStringLiteral("<p style=\"line-height:1.20\">Your move <b>RAISE ALL-IN</b> was ok, best is to "
                            "<b>CALL (25%)</b> or <b>RAISE 0.75 POT (75%)</b></p>"));
}

// The class is declared in a .cpp file, so the moc output has to be included here for its slots
// and meta-object to be built.
QTEST_MAIN(EvaluationWindowTest)
#include "tst_evaluation_window.moc"
