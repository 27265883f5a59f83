// brivel-server's defences of its store, over real TLS on loopback: only the client's usage
// codes counted, unused sessions expiring. Clients speak from addresses of 127.0.0.0/8 other
// than the server's 127.0.0.1: on Linux the whole block is the loopback.
#include "AccountStore.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"

#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace {

const QString Password = QStringLiteral("secret");

// The server's SQLite file, opened beside it (or while it is stopped) to read or age its rows.
class StoreFile
{
public:
    explicit StoreFile(const ServerProcess &server)
        : m_name(QUuid::createUuid().toString())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(server.dataFolder() + QStringLiteral("/server.sqlite"));
        m_db.open();
    }
    ~StoreFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    qint64 sessionCount(qint64 accountId)
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE account_id = ?"));
        query.addBindValue(accountId);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }
    // When each session of the account was last used, the most recent first.
    QList<QDateTime> sessionsUsed(qint64 accountId)
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT used FROM sessions WHERE account_id = ? ORDER BY used DESC"));
        query.addBindValue(accountId);
        QList<QDateTime> used;
        if (query.exec())
            while (query.next())
                used << QDateTime::fromString(query.value(0).toString(), Qt::ISODate);
        return used;
    }
    bool setSessionsUsed(qint64 accountId, const QDateTime &when)
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("UPDATE sessions SET used = ? WHERE account_id = ?"));
        query.addBindValue(when.toUTC().toString(Qt::ISODate));
        query.addBindValue(accountId);
        return query.exec() && query.numRowsAffected() > 0;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

class ServerLoginsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyTheClientsUsageCodesAreCounted_data();
    void onlyTheClientsUsageCodesAreCounted();
    void unusedSessionsExpire_data();
    void unusedSessionsExpire();
    void sessionsOfOneAccountAreBounded();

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

void ServerLoginsTest::unusedSessionsExpire_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("unusedDays");
    QTest::addColumn<bool>("expired");
    QTest::newRow("unused for 31 days") << QStringList() << 31 << true;
    QTest::newRow("unused for 29 days") << QStringList() << 29 << false;
    QTest::newRow("a lifetime of 2 days, unused for 3")
        << QStringList{QStringLiteral("--session-days"), QStringLiteral("2")} << 3 << true;
    QTest::newRow("a lifetime of 2 days, unused for 1")
        << QStringList{QStringLiteral("--session-days"), QStringLiteral("2")} << 1 << false;
}

void ServerLoginsTest::unusedSessionsExpire()
{
    QFETCH(QStringList, options);
    QFETCH(int, unusedDays);
    QFETCH(bool, expired);
    const QString email = QStringLiteral("sam@example.org");
    ServerProcess server;
    QVERIFY2(server.start(options), qPrintable(server.log()));
    QString sid;
    qint64 accountId = -1;
    {
        TestClient client(server.certificateFile());
        QVERIFY(client.connectTo(server.evaluationPort()));
        const Brivel::Declaration answer = login(client, email, Password);
        QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
        sid = QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid());
        accountId = Envelope::get(answer, KVT::Poker::Trans::Login::Res).gid();
    }
    // The session has not been used for some days when the server starts again.
    server.stop();
    QVERIFY(StoreFile(server).setSessionsUsed(accountId, QDateTime::currentDateTimeUtc().addDays(-unusedDays)));
    QVERIFY2(server.start(options), qPrintable(server.log()));
    // An expired session is gone at the start; a live one is still there.
    QCOMPARE(StoreFile(server).sessionCount(accountId), expired ? 0 : 1);
    TestClient client(server.certificateFile());
    QVERIFY(client.connectTo(server.evaluationPort()));
    const Brivel::Declaration answer = login(client, email, Password, sid);
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
    const QString given = QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid());
    QCOMPARE(given == sid, !expired);
    // The session the login went on with counts as used now.
    const QList<QDateTime> used = StoreFile(server).sessionsUsed(accountId);
    QCOMPARE(used.size(), 1);
    QVERIFY(used.first() > QDateTime::currentDateTimeUtc().addSecs(-3600));
}

void ServerLoginsTest::sessionsOfOneAccountAreBounded()
{
    // Each login without a session id makes a new one; the least recently used give way.
    auto client = connectedFrom(m_server, QStringLiteral("127.0.5.1"));
    QVERIFY(client);
    const QString email = QStringLiteral("often@example.org");
    QStringList sids;
    qint64 accountId = -1;
    for (int i = 0; i < AccountStore::MaxSessionsPerAccount + 5; ++i) {
        const Brivel::Declaration answer = login(*client, email, Password);
        QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
        sids << QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid());
        accountId = Envelope::get(answer, KVT::Poker::Trans::Login::Res).gid();
    }
    QCOMPARE(StoreFile(m_server).sessionCount(accountId), qint64(AccountStore::MaxSessionsPerAccount));
    // The newest is kept, the oldest no longer.
    Brivel::Declaration answer = login(*client, email, Password, sids.last());
    QCOMPARE(QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid()), sids.last());
    answer = login(*client, email, Password, sids.first());
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
    QVERIFY(QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid()) != sids.first());
}

QTEST_GUILESS_MAIN(ServerLoginsTest)
#include "tst_server_logins.moc"
