// brivel-server's defences of its logins and its store, over real TLS on loopback: password
// guessing slowed down per address and per account, sign-ups limited per address, only the
// client's usage codes counted, unused sessions expiring. Clients speak from addresses of
// 127.0.0.0/8 other than the server's 127.0.0.1: on Linux the whole block is the loopback.
// The throttle's and the quota's schedules over minutes and hours run on a simulated clock.
#include "AccountStore.h"
#include "Envelope.h"
#include "LoginThrottle.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"
#include "SignupQuota.h"

#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QElapsedTimer>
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
    void throttleSchedule_data();
    void throttleSchedule();
    void addressesAreCountedByHost_data();
    void addressesAreCountedByHost();
    void signupsAreCountedForAnHour();
    void initTestCase();
    void repeatedWrongPasswordsAreSlowedDown_data();
    void repeatedWrongPasswordsAreSlowedDown();
    void signupsFromOneAddressAreLimited();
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

void ServerLoginsTest::throttleSchedule_data()
{
    // Each step: "TIME ADDRESS ACCOUNT OUTCOME" with the time in ms and the outcome the wait
    // in ms before the check, "refused", or "success" (the check of the attempt before, which
    // was admitted, succeeded).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("three free attempts, then waits doubling up to the client's patience")
        << QStringList{"0 a x 0", "0 a x 0", "0 a x 0", "0 a x 0", "0 a x 250", "250 a x 500", "750 a x 1000",
                       "1750 a x 2000", "3750 a x refused",
                       // others are not held back
                       "3750 b y 0", "3750 c y 0",
                       // the wait that fits the client's patience is admitted again
                       "5749 a x refused", "5750 a x 2000"};
    QTest::newRow("a success forgives its account")
        << QStringList{"0 a x 0", "0 a x 0", "0 a x 0", "0 a x 0", "0 a x success",
                       "0 b x 0", "0 b x 0", "0 b x 0", "0 b x 0", "0 b x 250"};
    QStringList sprayed;
    for (int i = 0; i < LoginThrottle::FreeAttemptsPerAddress; ++i)
        sprayed << QStringLiteral("0 a x%1 0").arg(i);
    QTest::newRow("a success does not forgive its address")
        << sprayed + QStringList{"0 a y 0", "0 a y success", "0 a z 250"};
    QTest::newRow("every five minutes forgive one attempt")
        << QStringList{"0 a x 0", "0 a x 0", "0 a x 0", "0 a x 0", "0 a x 250", "600000 a x 0", "600000 a x 250"};
    // An attempt a minute, each admitted at once: long past the free ones, the wait after the
    // last is still a minute, so an attempt two seconds before its end is admitted.
    QStringList steady;
    for (int i = 0; i < 20; ++i)
        steady << QStringLiteral("%1 a x 0").arg(i * 60000);
    QTest::newRow("the wait stops growing at a minute")
        << steady + QStringList{"1197999 a x refused", "1198000 a x 2000"};
}

void ServerLoginsTest::throttleSchedule()
{
    QFETCH(QStringList, steps);
    LoginThrottle throttle;
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 4);
        if (parts[3] == QLatin1String("success")) {
            throttle.succeeded(parts[1], parts[2]);
            continue;
        }
        const LoginThrottle::Admission admission = throttle.admit(parts[1], parts[2], parts[0].toLongLong());
        const QString outcome = admission.refused ? QStringLiteral("refused") : QString::number(admission.waitMs);
        QVERIFY2(outcome == parts[3], qPrintable(QStringLiteral("%1: %2").arg(step, outcome)));
    }
}

void ServerLoginsTest::addressesAreCountedByHost_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("IPv4 addresses apart") << "127.0.0.2"
                                          << "127.0.0.3" << false;
    QTest::newRow("IPv4 and the same mapped into IPv6") << "127.0.0.2"
                                                        << "::ffff:127.0.0.2" << true;
    QTest::newRow("IPv6 in one /64") << "2001:db8:1:2::1"
                                     << "2001:db8:1:2:ffff:ffff:ffff:fffe" << true;
    QTest::newRow("IPv6 in neighbouring /64s") << "2001:db8:1:2::1"
                                               << "2001:db8:1:3::1" << false;
}

void ServerLoginsTest::addressesAreCountedByHost()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QCOMPARE(LoginThrottle::addressKey(QHostAddress(first)) == LoginThrottle::addressKey(QHostAddress(second)), same);
}

void ServerLoginsTest::signupsAreCountedForAnHour()
{
    SignupQuota quota(2);
    QVERIFY(quota.take(QStringLiteral("a"), 0));
    QVERIFY(quota.take(QStringLiteral("a"), 1000));
    QVERIFY(!quota.take(QStringLiteral("a"), 2000));
    QVERIFY(quota.take(QStringLiteral("b"), 2000));
    // An hour after the first sign-up, there is room for one more.
    QVERIFY(!quota.take(QStringLiteral("a"), SignupQuota::WindowMs - 1));
    QVERIFY(quota.take(QStringLiteral("a"), SignupQuota::WindowMs));
    QVERIFY(!quota.take(QStringLiteral("a"), SignupQuota::WindowMs + 999));
    QVERIFY(quota.take(QStringLiteral("a"), SignupQuota::WindowMs + 1000));
}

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

void ServerLoginsTest::repeatedWrongPasswordsAreSlowedDown_data()
{
    // Wrong passwords, one after the other as soon as each is answered, from the sources for
    // the accounts; then the right password for the probe account, which the throttle refuses.
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QString>("probeSource");
    QTest::addColumn<QString>("probeAccount");
    QTest::addColumn<QString>("net"); // of the row's own addresses

    const auto repeated = [](const QString &text, int times) {
        QStringList list;
        for (int i = 0; i < times; ++i)
            list << text;
        return list;
    };
    QTest::newRow("one account from one address")
        << repeated(QStringLiteral("127.0.1.10"), 8) << repeated(QStringLiteral("ada@example.org"), 8)
        << QStringLiteral("127.0.1.10") << QStringLiteral("ada@example.org") << QStringLiteral("127.0.1.");
    // Three guesses at each of five accounts: none of them is throttled, their address is.
    QStringList sprayed;
    for (int i = 0; i < 15; ++i)
        sprayed << QStringLiteral("spray%1@example.org").arg(i % 5);
    QTest::newRow("many accounts from one address")
        << repeated(QStringLiteral("127.0.2.10"), 15) << sprayed << QStringLiteral("127.0.2.10")
        << QStringLiteral("spray5@example.org") << QStringLiteral("127.0.2.");
    // One guess from each of eight addresses: none of them is throttled, the account is.
    QStringList addresses;
    for (int i = 0; i < 8; ++i)
        addresses << QStringLiteral("127.0.3.%1").arg(10 + i);
    QTest::newRow("one account from many addresses")
        << addresses << repeated(QStringLiteral("dot@example.org"), 8) << QStringLiteral("127.0.3.18")
        << QStringLiteral("dot@example.org") << QStringLiteral("127.0.3.");
}

void ServerLoginsTest::repeatedWrongPasswordsAreSlowedDown()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, accounts);
    QFETCH(QString, probeSource);
    QFETCH(QString, probeAccount);
    QFETCH(QString, net);

    // 1. Every account signs up with the right password, each from an address of its own.
    QStringList owned = accounts;
    owned << probeAccount;
    owned.removeDuplicates();
    for (int i = 0; i < owned.size(); ++i) {
        auto owner = connectedFrom(m_server, net + QString::number(50 + i));
        QVERIFY(owner);
        QVERIFY(Envelope::has(login(*owner, owned.at(i), Password), KVT::Poker::Trans::Login::Res));
    }
    // 2. The guesses, each answered as a wrong password, take long in all.
    std::map<QString, std::unique_ptr<TestClient>> clients;
    const auto clientAt = [&](const QString &source) -> TestClient * {
        auto &client = clients[source];
        if (!client)
            client = connectedFrom(m_server, source);
        return client.get();
    };
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < sources.size(); ++i) {
        TestClient *client = clientAt(sources.at(i));
        QVERIFY(client);
        QCOMPARE(Envelope::onlineErrorCode(login(*client, accounts.at(i), QStringLiteral("guess%1").arg(i))),
                 OnlineError::WrongCredentials);
    }
    // The throttle holds the later guesses back for 0.25 + 0.5 + 1 + 2 s; unthrottled they
    // take a few tens of milliseconds each.
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    // 3. The next attempt is refused without a check, even with the right password.
    TestClient *probe = clientAt(probeSource);
    QVERIFY(probe);
    QCOMPARE(Envelope::onlineErrorCode(login(*probe, probeAccount, Password)), OnlineError::WrongCredentials);
    // 4. Someone else, from another address, signs in within the client's patience (3 s).
    auto bystander = connectedFrom(m_server, net + QStringLiteral("200"));
    QVERIFY(bystander);
    QVERIFY(Envelope::has(login(*bystander, QStringLiteral("by%1@example.org").arg(net.section(QLatin1Char('.'), 2, 2)),
                                Password, QString(), 3000),
                          KVT::Poker::Trans::Login::Res));
    // 5. The log tells of the throttling, never of a password.
    const QString log = m_server.log();
    QVERIFY(log.contains(QStringLiteral("login throttled: an attempt from")));
    QVERIFY(log.contains(
        QStringLiteral("login throttled: attempts from %1 for %2 refused").arg(probeSource, probeAccount)));
    QVERIFY(!log.contains(QString::fromLatin1(Requests::digest(Password))));
    QVERIFY(!log.contains(QString::fromLatin1(Requests::digest(QStringLiteral("guess1")))));
}

void ServerLoginsTest::signupsFromOneAddressAreLimited()
{
    // The default: five new accounts per address and hour.
    auto client = connectedFrom(m_server, QStringLiteral("127.0.4.1"));
    QVERIFY(client);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(Envelope::has(login(*client, QStringLiteral("new%1@example.org").arg(i), Password),
                              KVT::Poker::Trans::Login::Res));
    // The sixth reads as a closed sign-up does: a wrong password.
    QCOMPARE(Envelope::onlineErrorCode(login(*client, QStringLiteral("new6@example.org"), Password)),
             OnlineError::WrongCredentials);
    // The address still signs in to its accounts, and another address signs up.
    QVERIFY(Envelope::has(login(*client, QStringLiteral("new1@example.org"), Password), KVT::Poker::Trans::Login::Res));
    auto other = connectedFrom(m_server, QStringLiteral("127.0.4.2"));
    QVERIFY(other);
    QVERIFY(Envelope::has(login(*other, QStringLiteral("new6@example.org"), Password), KVT::Poker::Trans::Login::Res));
    QVERIFY(m_server.log().contains(QStringLiteral("sign-up limit reached for 127.0.4.1")));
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
