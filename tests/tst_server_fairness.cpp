// brivel-server under heavy work, over real TLS on loopback: long histories answered or refused
// at once, and the workers shared between accounts.
#include "DecisionRequests.h"
#include "HandReplay.h"
#include "RequestLoad.h"
#include "ServerFixture.h"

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

// Advice at a hand of ten seats after a hundred raises, never asked about before: nothing of it
// is remembered, and following its history keeps a worker busy for most of a second.
Brivel::Declaration heavyDecision(qint64 serial)
{
    return decisionRequest(raisingHand(10, 100), 1000000 + serial);
}

// Enough of those at once to keep every worker the machine could have busy for five seconds
// and more.
int floodClients()
{
    return 8 * QThread::idealThreadCount();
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

private:
    std::unique_ptr<TestClient> signedIn(const QString &email);
    ServerProcess m_server;
};

void ServerFairnessTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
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
    RequestLoad flood(m_server, heavyDecision);
    QVERIFY(flood.addClients(floodClients(), {QStringLiteral("flood@example.org")}));
    flood.start();
    QVERIFY(flood.waitForAnswers(1, AnswerWaitMs));
    // 2. Another account's decision goes to the next free worker, ahead of the flood's backlog.
    Brivel::Declaration answer;
    QVERIFY(other->roundTrip(decisionRequest(raisingHand(6, 0), 1), &answer, ClientPatienceMs));
    QVERIFY(Envelope::get(answer, KVT::Papi::Evaluate::Decision::Res).has_evaluation());
}

QTEST_GUILESS_MAIN(ServerFairnessTest)
#include "tst_server_fairness.moc"
