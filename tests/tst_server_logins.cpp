// brivel-server's defences of its store, over real TLS on loopback: only the client's usage
// codes counted. Clients speak from addresses of 127.0.0.0/8 other than the server's
// 127.0.0.1: on Linux the whole block is the loopback.
#include "AccountStore.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"

#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QtTest>

namespace {

const QString Password = QStringLiteral("secret");

} // namespace

class ServerLoginsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyTheClientsUsageCodesAreCounted_data();
    void onlyTheClientsUsageCodesAreCounted();

private:
    // A client connected to `server` from the loopback address `source`.
    static std::unique_ptr<TestClient> connectedFrom(ServerProcess &server, const QString &source);
    // The answer to a login on `client`; an empty declaration when none came.
    static Brivel::Declaration login(TestClient &client, const QString &email, const QString &password,
                                     const QString &sid = QString(), int timeoutMs = 20000);

    ServerProcess m_server;
};

void ServerLoginsTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    // The test's premise: a client can speak from another address of the loopback.
    auto client = connectedFrom(m_server, QStringLiteral("127.0.0.9"));
    QVERIFY(client);
    QVERIFY(
        Envelope::has(login(*client, QStringLiteral("premise@example.org"), Password), KVT::Poker::Trans::Login::Res));
    QVERIFY(m_server.log().contains(QStringLiteral("127.0.0.9")));
}

std::unique_ptr<TestClient> ServerLoginsTest::connectedFrom(ServerProcess &server, const QString &source)
{
    auto client = std::make_unique<TestClient>(server.certificateFile());
    if (!client->socket().bind(QHostAddress(source)) || !client->connectTo(server.evaluationPort()))
        return nullptr;
    return client;
}

Brivel::Declaration ServerLoginsTest::login(TestClient &client, const QString &email, const QString &password,
                                            const QString &sid, int timeoutMs)
{
    Brivel::Declaration answer;
    if (!client.roundTrip(Requests::login(email, Requests::digest(password), sid), &answer, timeoutMs))
        return Brivel::Declaration();
    return answer;
}

void ServerLoginsTest::onlyTheClientsUsageCodesAreCounted_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<bool>("counted");
    QTest::newRow("automated clicking") << 1502u << true;
    QTest::newRow("signed in") << 5001u << true;
    QTest::newRow("scenario screen") << 5201u << true;
    QTest::newRow("freezeout started") << 5220u << true;
    QTest::newRow("cash game started") << 5221u << true;
    QTest::newRow("custom game started") << 5222u << true;
    QTest::newRow("zero") << 0u << false;
    QTest::newRow("small") << 7u << false;
    QTest::newRow("after the game modes") << 5223u << false;
    QTest::newRow("largest") << 0xffffffffu << false;
}

void ServerLoginsTest::onlyTheClientsUsageCodesAreCounted()
{
    QFETCH(quint32, code);
    QFETCH(bool, counted);
    // One account sends every code, from an address of its own.
    auto client = connectedFrom(m_server, QStringLiteral("127.0.6.1"));
    QVERIFY(client);
    const Brivel::Declaration signedIn = login(*client, QStringLiteral("usage@example.org"), Password);
    QVERIFY(Envelope::has(signedIn, KVT::Poker::Trans::Login::Res));
    const qint64 accountId = Envelope::get(signedIn, KVT::Poker::Trans::Login::Res).gid();
    // Every code is answered as one that counts.
    for (int i = 0; i < 2; ++i) {
        Brivel::Declaration answer;
        QVERIFY(client->roundTrip(Requests::serviceMessage(code), &answer));
        QVERIFY(Envelope::has(answer, KVT::Poker::ServiceMessage::Res));
        QCOMPARE(Envelope::get(answer, KVT::Poker::ServiceMessage::Res).result(), 0u);
    }
    // A code the client never sends leaves no row.
    AccountStore store;
    QVERIFY(store.open(m_server.dataFolder() + QStringLiteral("/server.sqlite")));
    QCOMPARE(store.serviceMessageCount(accountId, code), counted ? qint64(2) : qint64(0));
}

QTEST_GUILESS_MAIN(ServerLoginsTest)
#include "tst_server_logins.moc"
