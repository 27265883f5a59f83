// The client's connection against a scripted service: what each refusal code does, time-outs,
// garbled and unreadable answers, answers nobody asked for, and the choice offered after
// repeated failures.
#include "ClientFixture.h"
#include "Envelope.h"
#include "LoggedUser.h"
#include "OnlineErrors.h"
#include "ScriptedPeer.h"
#include "SocketConnection.h"

#include "Poker/Hand/Ids.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QSettings>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool isHandIdRequest(const ScriptedPeer::Request &request)
{
    return Envelope::has(request.declaration, Brivel::Poker::Hand::Ids::Req);
}

bool isLoginRequest(const ScriptedPeer::Request &request)
{
    return Envelope::has(request.declaration, KVT::Poker::Trans::Login::Req);
}

} // namespace

class SocketErrorsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void nextRequestWaitsForTheAnswer();
    void signInWaitsForTheRequestOnTheWire();
    void answerWithoutRequestIsDropped();
    void unreadableAnswerIsDelivered();
    void refusals_data();
    void refusals();
    void lostConnectionCodesStartOver_data();
    void lostConnectionCodesStartOver();
    void timeOutStartsOverWithAFreshLogin();
    void garbledLengthStartsOver();
    void repeatedFailuresOfferRetryOrQuit();

private:
    // Asks for a hand number while the service treats the request by the script, and checks
    // that the connection started over: the request was sent again on a new connection, after a
    // sign-in with the session of the first one, and answered exactly once. Returns how long the
    // answer took, -1 when the connection did not start over so.
    qint64 startsOver(const ScriptedPeer::Script &script);

    QTemporaryDir m_home;
    ScriptedPeer *m_peer = nullptr;
    MessageRecorder m_person;
};

void SocketErrorsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    m_peer = new ScriptedPeer(m_home.path() + QStringLiteral("/peer"), this);
    QVERIFY(m_peer->start());
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());

    presentConnectionReports();
    Requester requester;
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    SocketConnection::instance()->login(QStringLiteral("bob@example.org"),
                                        QStringLiteral("0123456789abcdef0123456789abcdef"), &requester);
    QVERIFY(requester.waitForAnswers(1));
    LoggedUser::instance()->setSid(QStringLiteral("peer-sid"));
}

void SocketErrorsTest::init()
{
    m_peer->setScript({});
    m_peer->setRefuseHandshakes(false);
    m_person.clear();
    m_person.setChoice([](const UserMessage &message) { return message.buttons.size() == 2 ? 1 : 0; });
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
    QVERIFY(!SocketConnection::instance()->hasPendingRequests());
}

void SocketErrorsTest::nextRequestWaitsForTheAnswer()
{
    m_peer->setScript([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &request) {
        peer.reply(socket, ScriptedPeer::standardAnswer(request.declaration), 300);
    });
    const int before = m_peer->requests().size();
    Requester first;
    Requester second;
    SocketConnection::instance()->requestHandId(&first);
    SocketConnection::instance()->requestHandId(&second);
    QVERIFY(second.waitForAnswers(1));
    QCOMPARE(first.answers.size(), 1);
    const QVector<ScriptedPeer::Request> &requests = m_peer->requests();
    QCOMPARE(requests.size(), before + 2);
    // The second request left only after the first answer, 300 ms late, had come back.
    QVERIFY2(requests.at(before + 1).receivedAtMs - requests.at(before).receivedAtMs >= 290,
             qPrintable(QString::number(requests.at(before + 1).receivedAtMs - requests.at(before).receivedAtMs)));
    QVERIFY(Envelope::get(first.answers.first(), Brivel::Poker::Hand::Ids::Res).id(0).serial()
            < Envelope::get(second.answers.first(), Brivel::Poker::Hand::Ids::Res).id(0).serial());
}

void SocketErrorsTest::signInWaitsForTheRequestOnTheWire()
{
    // The hand number is answered late; a sign-in asked for meanwhile goes out after it, and
    // each answer reaches its own requester.
    m_peer->setScript([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &request) {
        peer.reply(socket, ScriptedPeer::standardAnswer(request.declaration),
                   Envelope::has(request.declaration, Brivel::Poker::Hand::Ids::Req) ? 300 : 0);
    });
    const int before = m_peer->requests().size();
    Requester asker;
    Requester signer;
    SocketConnection::instance()->requestHandId(&asker);
    QTest::qWait(100);
    SocketConnection::instance()->login(QStringLiteral("bob@example.org"),
                                        QStringLiteral("0123456789abcdef0123456789abcdef"), &signer);
    QVERIFY(signer.waitForAnswers(1));
    QCOMPARE(asker.answers.size(), 1);
    QVERIFY(Envelope::has(asker.answers.first(), Brivel::Poker::Hand::Ids::Res));
    QVERIFY(Envelope::has(signer.answers.first(), KVT::Poker::Trans::Login::Res));
    const QVector<ScriptedPeer::Request> &requests = m_peer->requests();
    QCOMPARE(requests.size(), before + 2);
    QVERIFY(isHandIdRequest(requests.at(before)));
    QVERIFY(isLoginRequest(requests.at(before + 1)));
    QVERIFY(requests.at(before + 1).receivedAtMs - requests.at(before).receivedAtMs >= 290);
}

void SocketErrorsTest::answerWithoutRequestIsDropped()
{
    m_peer->setScript(onFirstHandId([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &request) {
        peer.reply(socket, ScriptedPeer::standardAnswer(request.declaration));
        Brivel::Declaration stray;
        Envelope::setMessage(stray, KVT::Poker::ServiceMessage::Res)->set_result(9);
        peer.reply(socket, stray);
    }));
    Requester first;
    SocketConnection::instance()->requestHandId(&first);
    QVERIFY(first.waitForAnswers(1));
    QTest::qWait(200);
    Requester second;
    SocketConnection::instance()->requestHandId(&second);
    QVERIFY(second.waitForAnswers(1));
    // The stray answer went nowhere; each requester got its own.
    QCOMPARE(first.answers.size(), 1);
    QCOMPARE(second.answers.size(), 1);
    QVERIFY(Envelope::has(first.answers.first(), Brivel::Poker::Hand::Ids::Res));
    QVERIFY(Envelope::has(second.answers.first(), Brivel::Poker::Hand::Ids::Res));
}

void SocketErrorsTest::unreadableAnswerIsDelivered()
{
    m_peer->setScript(onFirstHandId([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
        QByteArray frame("\x04\x00\x00\x00\xff\xff\xff\xff", 8);
        peer.sendRaw(socket, frame);
    }));
    Requester requester;
    SocketConnection::instance()->requestHandId(&requester);
    QVERIFY(requester.waitForAnswers(1));
    // The requester finds no result in it and takes its own way.
    QVERIFY(!requester.answers.first().HasExtension(Brivel::Poker::Msg));
    QVERIFY(m_person.messages.isEmpty());
}

void SocketErrorsTest::refusals_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<int>("stateAfter");
    QTest::newRow("wrong credentials")
        << OnlineError::WrongCredentials
        << QStringLiteral("Login attempt failed. Please check your email/password and try again.") << true << false
        << int(LoggedUser::SignedOut);
    QTest::newRow("service failure") << OnlineError::ServiceFailure
                                     << QStringLiteral(
                                            "unable to process your request. We apologise for the inconvenience "
                                            "caused and ask you to try again later or please contact us on "
                                            "support@pokerbrivel.app. We will do our best")
                                     << false << true << int(LoggedUser::SignedOut);
    QTest::newRow("login impossible") << OnlineError::LoginImpossible
                                      << QStringLiteral(
                                             "unable to log you in. We apologise for the inconvenience caused "
                                             "and ask you to please contact us on support@pokerbrivel.app.")
                                      << false << true << int(LoggedUser::SignedOut);
    QTest::newRow("too many connections")
        << OnlineError::TooManyConnections
        << QStringLiteral("Maximum number of simultaneous connections reached.\nPlease try again in a few minutes.")
        << false << true << int(LoggedUser::SignedIn);
    QTest::newRow("any other code") << OnlineError::BadRequest
                                    << QStringLiteral(
                                           "Internal error [code: 196609]. For additional assistance <a "
                                           "href=\"https://www.pokerbrivel.app/contact.html\">please contact "
                                           "customer support</a>.")
                                    << false << true << int(LoggedUser::SignedIn);
}

void SocketErrorsTest::refusals()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, delivered);
    QFETCH(bool, quits);
    QFETCH(int, stateAfter);
    m_peer->setScript(onFirstHandId([code](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
        peer.reply(socket, Envelope::onlineError(code, QStringLiteral("refused")));
    }));
    // The person reads the box for a while, as a real box waits in an event loop of its own:
    // meanwhile the connection must neither time out nor connect again.
    int connectionsWhileReading = -1;
    m_person.setChoice([this, &connectionsWhileReading](const UserMessage &) {
        const int before = m_peer->connections();
        QTest::qWait(800);
        connectionsWhileReading = m_peer->connections() - before;
        return 0;
    });
    Requester requester;
    SocketConnection::instance()->requestHandId(&requester);
    QTRY_COMPARE_WITH_TIMEOUT(m_person.messages.size(), 1, 10000);
    QCOMPARE(connectionsWhileReading, 0);
    QTest::qWait(200);
    QVERIFY2(m_person.messages.first().text.contains(text), qPrintable(m_person.messages.first().text));
    QCOMPARE(m_person.messages.first().title, QStringLiteral("PokerBrivel 4"));
    QCOMPARE(requester.answers.size(), delivered ? 1 : 0);
    if (delivered)
        QCOMPARE(Envelope::onlineErrorCode(requester.answers.first()), code);
    QCOMPARE(m_person.quitRequests, quits ? 1 : 0);
    QCOMPARE(int(LoggedUser::instance()->state()), stateAfter);
    // Nothing is left waiting on the refused request.
    QVERIFY(!SocketConnection::instance()->hasPendingRequests());

    // Had the program not ended, the connection would serve again (after signing in again where
    // it was dropped).
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
    if (code == OnlineError::TooManyConnections)
        SocketConnection::instance()->pendingRequestTimerRaised();
    Requester next;
    SocketConnection::instance()->requestHandId(&next);
    QVERIFY(next.waitForAnswers(1, 20000));
    QVERIFY(Envelope::has(next.answers.first(), Brivel::Poker::Hand::Ids::Res));
}

qint64 SocketErrorsTest::startsOver(const ScriptedPeer::Script &script)
{
    m_peer->setScript(script);
    const int firstRequest = m_peer->requests().size();
    const int connectionBefore = m_peer->connections();
    Requester requester;
    QElapsedTimer clock;
    clock.start();
    SocketConnection::instance()->requestHandId(&requester);
    if (!requester.waitForAnswers(1, 20000))
        return -1;
    const qint64 elapsed = clock.elapsed();
    QTest::qWait(300);
    if (requester.answers.size() != 1 || !Envelope::has(requester.answers.first(), Brivel::Poker::Hand::Ids::Res))
        return -1;

    // On the connection that finally served it: a login carrying the session, then the request.
    const QVector<ScriptedPeer::Request> &requests = m_peer->requests();
    int served = -1;
    for (int i = firstRequest + 1; i < requests.size(); ++i) {
        if (isHandIdRequest(requests.at(i)) && requests.at(i).connection > connectionBefore)
            served = i;
    }
    if (served <= firstRequest + 1)
        return -1;
    const ScriptedPeer::Request &login = requests.at(served - 1);
    const bool signedInFirst = isLoginRequest(login) && login.connection == requests.at(served).connection
                               && Envelope::get(login.declaration, KVT::Poker::Trans::Login::Req).sid() == "peer-sid";
    return signedInFirst ? elapsed : -1;
}

void SocketErrorsTest::lostConnectionCodesStartOver_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("connection lost") << OnlineError::ConnectionLost;
    QTest::newRow("not signed in") << OnlineError::NotSignedIn;
}

void SocketErrorsTest::lostConnectionCodesStartOver()
{
    QFETCH(int, code);
    QVERIFY(startsOver(onFirstHandId([code](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
                peer.reply(socket, Envelope::onlineError(code));
            }))
            >= 0);
    QVERIFY(m_person.messages.isEmpty());
}

void SocketErrorsTest::timeOutStartsOverWithAFreshLogin()
{
    // Silence: after 3 s without an answer the connection is given up and made again.
    QVERIFY(startsOver(onFirstHandId([](ScriptedPeer &, QSslSocket *, const ScriptedPeer::Request &) {})) >= 3000);
}

void SocketErrorsTest::garbledLengthStartsOver()
{
    // A negative length can never be completed.
    QVERIFY(startsOver(onFirstHandId([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
                peer.sendRaw(socket, QByteArray("\xfb\xff\xff\xff\x08\x01", 6));
            }))
            >= 0);
}

void SocketErrorsTest::repeatedFailuresOfferRetryOrQuit()
{
    // The service drops the connection and then refuses every new one.
    m_peer->setScript(onFirstHandId([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
        peer.setRefuseHandshakes(true);
        socket->abort();
    }));
    int asked = 0;
    m_person.setChoice([&asked](const UserMessage &) { return ++asked == 1 ? 1 : 0; }); // RETRY, then CLOSE APP
    Requester requester;
    SocketConnection::instance()->requestHandId(&requester);
    QTRY_COMPARE_WITH_TIMEOUT(m_person.messages.size(), 1, 20000);
    const UserMessage &problem = m_person.messages.first();
    QCOMPARE(problem.text, QStringLiteral("A connection problem occurred"));
    QCOMPARE(problem.buttons.size(), 2);
    QCOMPARE(problem.buttons.at(0).text, QStringLiteral("CLOSE APP"));
    QCOMPARE(problem.buttons.at(0).role, QMessageBox::YesRole);
    QCOMPARE(problem.buttons.at(1).text, QStringLiteral("RETRY"));
    QCOMPARE(problem.buttons.at(1).role, QMessageBox::NoRole);
    QCOMPARE(m_person.quitRequests, 0);

    // RETRY starts a fresh count: four more failures before the next question.
    const int connectionsAtRetry = m_peer->connections();
    QTRY_COMPARE_WITH_TIMEOUT(m_person.messages.size(), 2, 20000);
    QVERIFY(m_peer->connections() - connectionsAtRetry >= 2);
    QCOMPARE(m_person.quitRequests, 1);
    // After "CLOSE APP" no further attempt is made.
    const int connectionsAtQuit = m_peer->connections();
    QTest::qWait(1500);
    QCOMPARE(m_peer->connections(), connectionsAtQuit);
    QVERIFY(requester.answers.isEmpty());

    // Had the program not ended, the waiting request would go through once the service is back.
    m_peer->setRefuseHandshakes(false);
    SocketConnection::instance()->pendingRequestTimerRaised();
    QVERIFY(requester.waitForAnswers(1, 20000));
    QVERIFY(Envelope::has(requester.answers.first(), Brivel::Poker::Hand::Ids::Res));
}

QTEST_MAIN(SocketErrorsTest)
#include "tst_socket_errors.moc"
