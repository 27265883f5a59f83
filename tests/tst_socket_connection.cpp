// The client's connection against the real brivel-server: signing in, requests served one at a
// time to their own requesters, a server that dies with a request on the wire, and a server whose
// certificate is not the trusted one.
#include "ClientFixture.h"
#include "Envelope.h"
#include "HandFixture.h"
#include "LoggedUser.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"
#include "ServerIdentity.h"
#include "SocketConnection.h"

#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"
#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Email = QStringLiteral("ann@example.org");

qint64 serialOf(const Brivel::Declaration &answer)
{
    if (!Envelope::has(answer, Brivel::Poker::Hand::Ids::Res))
        return -1;
    const auto &ids = Envelope::get(answer, Brivel::Poker::Hand::Ids::Res);
    return ids.id_size() == 1 ? ids.id(0).serial() : -1;
}

} // namespace

class SocketConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginBeforeTheHandshake();
    void loginRefused();
    void backToBackRequestsReachTheirOwnRequesters();
    void trainingDealCarriesTheCards();
    void positionsAreEvaluated();
    void answersOfVanishedRequestersAreDropped();
    void serverKilledWithARequestOnTheWire();
    void wrongCertificateIsRefused();

private:
    // Signs in as the login window would, and marks the user signed in.
    void signIn(const QString &password);

    QTemporaryDir m_home;
    ServerProcess m_server;
    MessageRecorder m_person;
};

void SocketConnectionTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    // Whatever goes wrong on the way, the person retries.
    m_person.setChoice([](const UserMessage &message) { return message.buttons.size() == 2 ? 1 : 0; });
    presentConnectionReports();
}

void SocketConnectionTest::signIn(const QString &password)
{
    Requester requester;
    SocketConnection::instance()->login(Email, QString::fromLatin1(Requests::digest(password)), &requester);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), KVT::Poker::Trans::Login::Res));
    LoggedUser::instance()->setSid(
        QString::fromStdString(Envelope::get(requester.answers.first(), KVT::Poker::Trans::Login::Res).sid()));
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
}

void SocketConnectionTest::loginBeforeTheHandshake()
{
    // The first use makes the connection, which connects half a second later: the sign-in
    // waits for the handshake and goes out then.
    Requester requester;
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    QVERIFY(!SocketConnection::instance()->login(Email, QString::fromLatin1(Requests::digest(QStringLiteral("pw"))),
                                                 &requester));
    QVERIFY(SocketConnection::instance()->hasPendingRequests(&requester));
    QVERIFY(requester.waitForAnswers(1));
    QCOMPARE(requester.answers.size(), 1);
    const Brivel::Declaration &answer = requester.answers.first();
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
    QCOMPARE(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid().size(), size_t(32));
    QVERIFY(!SocketConnection::instance()->hasPendingRequests(&requester));
    QCOMPARE(LoggedUser::instance()->userName(), Email);
    QVERIFY(m_person.messages.isEmpty());
    signIn(QStringLiteral("pw"));
}

void SocketConnectionTest::loginRefused()
{
    m_person.clear();
    Requester requester;
    int boxesBeforeDelivery = -1;
    connect(&requester, &Requester::answered, this, [&] { boxesBeforeDelivery = m_person.messages.size(); });
    SocketConnection::instance()->login(Email, QString::fromLatin1(Requests::digest(QStringLiteral("wrong"))),
                                        &requester);
    QVERIFY(requester.waitForAnswers(1));
    QCOMPARE(Envelope::onlineErrorCode(requester.answers.first()), OnlineError::WrongCredentials);
    QCOMPARE(m_person.texts(),
             QStringList{QStringLiteral("Login attempt failed. Please check your email/password and try again.")});
    QCOMPARE(boxesBeforeDelivery, 1); // the box was answered before the form heard of it
    QCOMPARE(LoggedUser::instance()->state(), LoggedUser::SignedOut);
    QCOMPARE(m_person.quitRequests, 0);
    signIn(QStringLiteral("pw"));
}

void SocketConnectionTest::backToBackRequestsReachTheirOwnRequesters()
{
    SocketConnection *connection = SocketConnection::instance();
    Requester first;
    Requester second;
    QVector<QObject *> deliveries;
    QObject listener; // ends the recording with this test
    connect(connection, &SocketConnection::responseReceived, &listener,
            [&deliveries](QObject *obj, const Brivel::Declaration &) { deliveries.append(obj); });
    // Equal requests from two requesters: still one at a time, each answer to its own asker.
    connection->requestHandId(&first);
    connection->requestHandId(&second);
    QVERIFY(connection->hasPendingRequests(&first));
    QVERIFY(connection->hasPendingRequests(&second));
    QVERIFY(second.waitForAnswers(1));
    QVERIFY(first.waitForAnswers(1));
    QCOMPARE(deliveries, (QVector<QObject *>{&first, &second}));
    QVERIFY(serialOf(first.answers.first()) > 0);
    // The server numbers hands in the order it serves them.
    QCOMPARE(serialOf(second.answers.first()), serialOf(first.answers.first()) + 1);
    QVERIFY(!connection->hasPendingRequests());
    QTest::qWait(200);
    QCOMPARE(first.answers.size() + second.answers.size(), 2);
}

void SocketConnectionTest::trainingDealCarriesTheCards()
{
    Requester requester;
    // Ace and king of spades for the third player dealt: deck positions 4 and 5.
    SocketConnection::instance()->requestTrainHandId(&requester, 14, 4, 13, 4, 2);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), Brivel::Poker::Hand::TrainIds::Res));
    const auto &deck = Envelope::get(requester.answers.first(), Brivel::Poker::Hand::TrainIds::Res).id().deck();
    QCOMPARE(deck.card_size(), 52);
    QCOMPARE(int(deck.card(4).rank()), 14);
    QCOMPARE(int(deck.card(4).suit()), 4);
    QCOMPARE(int(deck.card(5).rank()), 13);
    QCOMPARE(int(deck.card(5).suit()), 4);
}

void SocketConnectionTest::positionsAreEvaluated()
{
    // Four players; the user in the big blind, the computer seats to play up to his turn.
    HandFixture table({{units(100), units(100), units(100), units(100)}, 3, units(0.5), units(1), 0, 1});
    QVERIFY(table.play({}));
    int hero = -1;
    const Situation situation = table.hand()->situation(&hero);
    QCOMPARE(hero, 1);
    Requester requester;
    SocketConnection::instance()->requestConsecutive(&requester, QStringLiteral("77"), situation, hero);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), KVT::Papi::Evaluate::Consecutive::Res));
    const auto &moves = Envelope::get(requester.answers.first(), KVT::Papi::Evaluate::Consecutive::Res);
    // Seat 2, the button and the small blind act before the user.
    QCOMPARE(moves.evaluation().evals_size(), 3);

    SocketConnection::instance()->requestDecision(&requester, QStringLiteral("77"), situation, -1, -1, false);
    QVERIFY(requester.waitForAnswers(2));
    QVERIFY(Envelope::has(requester.answers.last(), KVT::Papi::Evaluate::Decision::Res));
    const auto &advice = Envelope::get(requester.answers.last(), KVT::Papi::Evaluate::Decision::Res);
    QCOMPARE(advice.evaluation().value_size(), 15);
}

void SocketConnectionTest::answersOfVanishedRequestersAreDropped()
{
    SocketConnection *connection = SocketConnection::instance();
    int deliveries = 0;
    QObject listener;
    connect(connection, &SocketConnection::responseReceived, &listener,
            [&deliveries](QObject *, const Brivel::Declaration &) { ++deliveries; });
    auto *vanishing = new Requester;
    connection->requestHandId(vanishing);
    connection->sendServiceMessage(5001); // nobody reads this one
    delete vanishing;
    Requester survivor;
    connection->requestHandId(&survivor);
    QVERIFY(survivor.waitForAnswers(1));
    QCOMPARE(deliveries, 1);
    QVERIFY(serialOf(survivor.answers.first()) > 0);
}

void SocketConnectionTest::serverKilledWithARequestOnTheWire()
{
    m_person.clear();
    const quint16 port = m_server.evaluationPort();
    Requester requester;
    // A frozen server takes the request and never answers; then it dies.
    m_server.suspend();
    SocketConnection::instance()->requestHandId(&requester);
    QTest::qWait(300);
    QVERIFY(requester.answers.isEmpty());
    m_server.kill();
    QVERIFY2(m_server.start({QStringLiteral("--eval-port"), QString::number(port)}), qPrintable(m_server.log()));
    QCOMPARE(m_server.evaluationPort(), port);

    // The restarted server knows no session on the new connection: the answer proves the
    // connection signed in again before it sent the request again.
    QVERIFY(requester.waitForAnswers(1, 30000));
    QVERIFY(serialOf(requester.answers.first()) > 0);
    QTest::qWait(500);
    QCOMPARE(requester.answers.size(), 1);
    QCOMPARE(LoggedUser::instance()->state(), LoggedUser::SignedIn);
    QCOMPARE(m_person.quitRequests, 0);
}

void SocketConnectionTest::wrongCertificateIsRefused()
{
    m_person.clear();
    QTemporaryDir otherFolder;
    ServerIdentity other;
    QVERIFY(other.loadOrCreate(otherFolder.path()));
    useEvaluationService(m_server.evaluationPort(), other.certificateFile());

    // The next connection trusts a certificate that is not the server's.
    const quint16 port = m_server.evaluationPort();
    m_server.stop();
    QVERIFY2(m_server.start({QStringLiteral("--eval-port"), QString::number(port)}), qPrintable(m_server.log()));
    Requester requester;
    SocketConnection::instance()->requestHandId(&requester);
    QVERIFY(!requester.waitForAnswers(1, 5000));

    // Told once, naming the file to check, however often the connection tries again.
    QStringList certificateBoxes;
    for (const QString &text : m_person.texts()) {
        if (text.contains(QStringLiteral("certificate")))
            certificateBoxes.append(text);
    }
    QCOMPARE(certificateBoxes.size(), 1);
    QVERIFY(certificateBoxes.first().contains(other.certificateFile()));
    QCOMPARE(m_person.quitRequests, 0);

    // With the right certificate the waiting request goes through.
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    QVERIFY(requester.waitForAnswers(1, 30000));
    QVERIFY(serialOf(requester.answers.first()) > 0);
}

QTEST_MAIN(SocketConnectionTest)
#include "tst_socket_connection.moc"
