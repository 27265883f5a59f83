// brivel-server under heavy work, over real TLS on loopback: long histories answered or refused
// at once, the workers shared between accounts, and an overload answered within the client's
// patience; and a decision stopped at its deadline, which goes on when it is asked again.
#include "DecisionRequests.h"
#include "EvaluationErrors.h"
#include "HandReplay.h"
#include "RangeMemory.h"
#include "RequestLoad.h"
#include "ServerFixture.h"
#include "StrategyAnswers.h"

#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Decision.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QThread>
#include <QtTest>

namespace {

using DecisionResponse = KVT::Papi::Evaluate::Decision::Response;

// Generous beside what an answer takes: the longest hand a history may hold is followed in
// about a second.
constexpr int AnswerWaitMs = 10000;
// How long the client waits for an answer before it takes the connection for lost.
constexpr int ClientPatienceMs = 3000;

// Advice at a hand of ten seats after sixty raises, never asked about before: nothing of it is
// remembered, and following its history keeps a worker busy for about half a second.
Brivel::Declaration heavyDecision(qint64 serial)
{
    return decisionRequest(raisingHand(10, 60), 1000000 + serial);
}

// Enough clients asking for those at once to keep every worker the machine could have busy for
// four seconds and more.
int floodClients()
{
    return 10 * QThread::idealThreadCount();
}

// The client asks again for a decision the server was too busy for.
bool busy(const Brivel::Declaration &answer)
{
    return Envelope::get(answer, KVT::Papi::Evaluate::Decision::Res).error().code() == EvaluationError::Busy;
}

} // namespace

class ServerFairnessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void longHistoriesAreAnsweredOrRefusedAtOnce_data();
    void longHistoriesAreAnsweredOrRefusedAtOnce();
    void oneAccountCannotKeepTheWorkersFromOthers();
    void overloadIsAnsweredWithinTheClientsPatience();
    void decisionStoppedAtItsDeadlineGoesOnWhenAskedAgain();

private:
    std::unique_ptr<TestClient> signedIn(const QString &email);
    ServerProcess m_server;
};

void ServerFairnessTest::initTestCase()
{
    // Every account here signs up from 127.0.0.1.
    QVERIFY2(m_server.start({QStringLiteral("--signup-limit"), QStringLiteral("1000")}), qPrintable(m_server.log()));
}

std::unique_ptr<TestClient> ServerFairnessTest::signedIn(const QString &email)
{
    auto client = std::make_unique<TestClient>(m_server.certificateFile());
    if (!client->connectTo(m_server.evaluationPort()))
        return nullptr;
    Brivel::Declaration answer;
    if (!client->roundTrip(Requests::login(email, Requests::digest(QStringLiteral("secret"))), &answer)
        || !Envelope::has(answer, KVT::Poker::Trans::Login::Res))
        return nullptr;
    return client;
}

void ServerFairnessTest::longHistoriesAreAnsweredOrRefusedAtOnce_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("answered");
    QTest::newRow("the longest hand, ten seats") << 10 << HandReplay::MaxMoves << true;
    QTest::newRow("the longest hand, heads-up") << 2 << HandReplay::MaxMoves << true;
    QTest::newRow("a move more") << 2 << HandReplay::MaxMoves + 1 << false;
    QTest::newRow("thirty thousand moves") << 2 << 30000 << false;
}

void ServerFairnessTest::longHistoriesAreAnsweredOrRefusedAtOnce()
{
    QFETCH(int, players);
    QFETCH(int, moves);
    QFETCH(bool, answered);
    auto client = signedIn(QStringLiteral("long@example.org"));
    QVERIFY(client);
    Brivel::Declaration answer;
    QVERIFY(
        client->roundTrip(decisionRequest(raisingHand(players, moves), 10 * moves + players), &answer, AnswerWaitMs));
    QVERIFY(Envelope::has(answer, KVT::Papi::Evaluate::Decision::Res));
    const DecisionResponse &response = Envelope::get(answer, KVT::Papi::Evaluate::Decision::Res);
    QCOMPARE(response.has_evaluation(), answered);
    QCOMPARE(response.has_error(), !answered);
    if (!answered)
        QCOMPARE(QString::fromStdString(response.error().message()), QStringLiteral("the history is too long"));
}

void ServerFairnessTest::oneAccountCannotKeepTheWorkersFromOthers()
{
    auto other = signedIn(QStringLiteral("other@example.org"));
    QVERIFY(other);
    // 1. One account asks for more work than the workers can do, over many connections.
    RequestLoad flood(m_server, heavyDecision, busy);
    QVERIFY(flood.addClients(floodClients(), {QStringLiteral("flood@example.org")}));
    flood.start();
    QVERIFY(flood.waitForAnswers(1, AnswerWaitMs));
    // 2. Another account's decision goes to the next free worker, ahead of the flood's backlog.
    Brivel::Declaration answer;
    QVERIFY(other->roundTrip(decisionRequest(raisingHand(6, 0), 1), &answer, ClientPatienceMs));
    QVERIFY(Envelope::get(answer, KVT::Papi::Evaluate::Decision::Res).has_evaluation());
}

void ServerFairnessTest::overloadIsAnsweredWithinTheClientsPatience()
{
    // 1. Clients of a few accounts ask for more work than the workers can do, again and again.
    RequestLoad load(m_server, heavyDecision, busy);
    QVERIFY(load.addClients(floodClients(), {QStringLiteral("ann@example.org"), QStringLiteral("ben@example.org"),
                                             QStringLiteral("cid@example.org")}));
    load.start();
    QVERIFY(load.waitForAnswers(5 * floodClients(), 3 * AnswerWaitMs));
    QVERIFY(load.stop(AnswerWaitMs));
    {
        qint64 slowest = 0;
        int r = 0;
        for (const auto &a : load.answers()) {
            slowest = qMax(slowest, a.millis);
            r += Envelope::get(a.declaration, KVT::Papi::Evaluate::Decision::Res).has_evaluation();
        }
        qInfo() << "TEMP answers" << load.answers().size() << "results" << r << "slowest" << slowest;
    }
    // 2. Every request has its answer in time: the advice, or the busy error the client asks
    //    again after. The server goes on advising.
    int results = 0;
    for (const RequestLoad::Answer &answer : load.answers()) {
        QVERIFY2(answer.millis < ClientPatienceMs, qPrintable(QStringLiteral("%1 ms").arg(answer.millis)));
        const DecisionResponse &response = Envelope::get(answer.declaration, KVT::Papi::Evaluate::Decision::Res);
        QVERIFY(response.has_evaluation() || response.error().code() == EvaluationError::Busy);
        results += response.has_evaluation() ? 1 : 0;
    }
    QVERIFY(results > 0);
}

void ServerFairnessTest::decisionStoppedAtItsDeadlineGoesOnWhenAskedAgain()
{
    const Brivel::Declaration declaration = decisionRequest(raisingHand(10, HandReplay::MaxMoves), 7);
    const auto &request = Envelope::get(declaration, KVT::Papi::Evaluate::Decision::Req);
    QString error;
    // 1. The answer worked out from the start of the hand.
    RangeMemory::instance().clear();
    KVT::Papi::EvalResult whole;
    QVERIFY(StrategyAnswers::decision(request, whole, error));
    // 2. Stopped early into the history (its whole takes most of a second and more), then asked
    //    again: it goes on from where it stopped, to the same answer.
    RangeMemory::instance().clear();
    KVT::Papi::EvalResult stopped;
    QVERIFY(!StrategyAnswers::decision(request, stopped, error, QDeadlineTimer(200)));
    QCOMPARE(error, QStringLiteral("out of time"));
    KVT::Papi::EvalResult resumed;
    QVERIFY(StrategyAnswers::decision(request, resumed, error));
    QCOMPARE(resumed.SerializeAsString(), whole.SerializeAsString());
}

QTEST_GUILESS_MAIN(ServerFairnessTest)
#include "tst_server_fairness.moc"
