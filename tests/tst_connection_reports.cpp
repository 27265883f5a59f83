// What the connection to the evaluation service reports, with no widget code in the program: the
// kind of each refusal and what the connection has settled by then, the decision it waits for
// after repeated failures, and a server that cannot prove its identity. Against a scripted service.
#include "ConnectionFixture.h"
#include "Envelope.h"
#include "LoggedUser.h"
#include "OnlineErrors.h"
#include "ScriptedPeer.h"
#include "ServerIdentity.h"
#include "SocketConnection.h"

#include "Poker/Hand/Ids.pb.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the connection had done when it reported a refusal.
struct RefusalReport
{
    Refusal refusal;
    int code;
    LoggedUser::State state;
    bool requestStillWaiting;
    int connectionsWhileReported;
};

bool isHandNumber(const Brivel::Declaration &answer)
{
    return Envelope::has(answer, Brivel::Poker::Hand::Ids::Res);
}

} // namespace

class ConnectionReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noGuiLibraryIsLoaded();
    void onlineErrors_data();
    void onlineErrors();
    void repeatedFailuresWaitForTheDecision_data();
    void repeatedFailuresWaitForTheDecision();
    void untrustedServerIsReportedOnce();

private:
    QTemporaryDir m_home;
    ScriptedPeer *m_peer = nullptr;
};

void ConnectionReportsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    m_peer = new ScriptedPeer(m_home.filePath(QStringLiteral("peer")), this);
    QVERIFY(m_peer->start());
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());

    Requester requester;
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    SocketConnection::instance()->login(QStringLiteral("rae@example.org"),
                                        QStringLiteral("0123456789abcdef0123456789abcdef"), &requester);
    QVERIFY(requester.waitForAnswers(1));
    LoggedUser::instance()->setSid(QStringLiteral("peer-sid"));
}

void ConnectionReportsTest::init()
{
    m_peer->setScript({});
    m_peer->setRefuseHandshakes(false);
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
    QVERIFY(!SocketConnection::instance()->hasPendingRequests());
}

void ConnectionReportsTest::noGuiLibraryIsLoaded()
{
    // The network layer reports and leaves showing to others: it must run without them.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString loaded = QString::fromLocal8Bit(maps.readAll());
    const QRegularExpressionMatch gui = QRegularExpression(QStringLiteral("libQt\\d(Gui|Widgets)\\S*")).match(loaded);
    QVERIFY2(!gui.hasMatch(), qPrintable(gui.captured()));
}

void ConnectionReportsTest::onlineErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("refusal"); // -1: none reported
    QTest::addColumn<int>("stateAtReport");
    // Whether the refusal itself reaches the requester (a sign-in form tells it apart).
    QTest::addColumn<bool>("delivered");
    QTest::newRow("wrong credentials") << OnlineError::WrongCredentials << int(Refusal::WrongCredentials)
                                       << int(LoggedUser::SignedOut) << true;
    QTest::newRow("service failure") << OnlineError::ServiceFailure << int(Refusal::ServiceFailure)
                                     << int(LoggedUser::SignedOut) << false;
    QTest::newRow("login impossible") << OnlineError::LoginImpossible << int(Refusal::LoginImpossible)
                                      << int(LoggedUser::SignedOut) << false;
    QTest::newRow("too many connections")
        << OnlineError::TooManyConnections << int(Refusal::TooManyConnections) << int(LoggedUser::SignedIn) << false;
    QTest::newRow("bad request") << OnlineError::BadRequest << int(Refusal::Other) << int(LoggedUser::SignedIn)
                                 << false;
    QTest::newRow("frame too large") << OnlineError::FrameTooLarge << int(Refusal::Other) << int(LoggedUser::SignedIn)
                                     << false;
    // These only mean the connection was lost: it starts over and the request is served.
    QTest::newRow("connection lost") << OnlineError::ConnectionLost << -1 << -1 << false;
    QTest::newRow("not signed in") << OnlineError::NotSignedIn << -1 << -1 << false;
}

void ConnectionReportsTest::onlineErrors()
{
    QFETCH(int, code);
    QFETCH(int, refusal);
    QFETCH(int, stateAtReport);
    QFETCH(bool, delivered);
    SocketConnection *connection = SocketConnection::instance();
    m_peer->setScript(onFirstHandId([code](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
        peer.reply(socket, Envelope::onlineError(code, QStringLiteral("refused")));
    }));
    Requester requester;
    QVector<RefusalReport> reports;
    QObject listener; // ends the recording with this test
    connect(connection, &SocketConnection::refused, &listener, [&](Refusal kind, int reportedCode) {
        // The user reads of it for a while, in an event loop of his own: meanwhile the
        // connection must neither time out nor connect again.
        const int before = m_peer->connections();
        const bool waiting = connection->hasPendingRequests(&requester);
        QTest::qWait(800);
        reports.append({kind, reportedCode, LoggedUser::instance()->state(), waiting, m_peer->connections() - before});
    });
    connection->requestHandId(&requester);

    if (refusal < 0) {
        QVERIFY(requester.waitForAnswers(1, 20000));
        QVERIFY(isHandNumber(requester.answers.first()));
        QVERIFY(reports.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 10000);
    QTest::qWait(200);
    QCOMPARE(reports.size(), 1);
    const RefusalReport &report = reports.first();
    QCOMPARE(int(report.refusal), refusal);
    QCOMPARE(report.code, code);
    QCOMPARE(int(report.state), stateAtReport);
    QVERIFY(report.requestStillWaiting);
    QCOMPARE(report.connectionsWhileReported, 0);
    QCOMPARE(requester.answers.size(), delivered ? 1 : 0);
    if (delivered)
        QCOMPARE(Envelope::onlineErrorCode(requester.answers.first()), code);
    QVERIFY(!connection->hasPendingRequests());

    // The connection serves again (after signing in again where it was dropped).
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
    if (code == OnlineError::TooManyConnections)
        connection->pendingRequestTimerRaised();
    Requester next;
    connection->requestHandId(&next);
    QVERIFY(next.waitForAnswers(1, 20000));
    QVERIFY(isHandNumber(next.answers.first()));
}

void ConnectionReportsTest::repeatedFailuresWaitForTheDecision_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("retry") << true;
    QTest::newRow("stop retrying") << false;
}

void ConnectionReportsTest::repeatedFailuresWaitForTheDecision()
{
    QFETCH(bool, retry);
    SocketConnection *connection = SocketConnection::instance();
    // The service drops the connection and then refuses every new one.
    m_peer->setScript(onFirstHandId([](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &) {
        peer.setRefuseHandshakes(true);
        socket->abort();
    }));
    int questions = 0;
    // Once the decision below has been seen to wait, later questions are answered at once.
    bool retryAtOnce = false;
    QVector<bool> busy;
    QObject listener;
    connect(connection, &SocketConnection::failingRepeatedly, &listener, [&] {
        ++questions;
        if (retryAtOnce)
            connection->retryConnection();
    });
    connect(connection, &SocketConnection::busy, &listener, [&busy](bool on) { busy.append(on); });
    Requester requester;
    connection->requestHandId(&requester);
    QTRY_COMPARE_WITH_TIMEOUT(questions, 1, 20000);
    // Busy while it reconnected; no longer while the user is asked.
    QVERIFY(busy.contains(true));
    QCOMPARE(busy.last(), false);

    // Undecided, it keeps still however long the user takes.
    const int connectionsAsked = m_peer->connections();
    QTest::qWait(1500);
    QCOMPARE(m_peer->connections(), connectionsAsked);
    QCOMPARE(questions, 1);

    busy.clear();
    retryAtOnce = true;
    if (retry) {
        connection->retryConnection();
        QCOMPARE(busy, QVector<bool>{true});
        QTRY_VERIFY_WITH_TIMEOUT(m_peer->connections() > connectionsAsked, 10000);
    } else {
        connection->stopRetrying();
        QTest::qWait(1500);
        QCOMPARE(m_peer->connections(), connectionsAsked);
        QVERIFY(busy.isEmpty());
    }
    QVERIFY(requester.answers.isEmpty());

    // Once the service is back, the waiting request goes through.
    m_peer->setRefuseHandshakes(false);
    if (!retry)
        connection->pendingRequestTimerRaised();
    QVERIFY(requester.waitForAnswers(1, 20000));
    QVERIFY(isHandNumber(requester.answers.first()));
}

void ConnectionReportsTest::untrustedServerIsReportedOnce()
{
    SocketConnection *connection = SocketConnection::instance();
    QTemporaryDir otherFolder;
    ServerIdentity other;
    QVERIFY(other.loadOrCreate(otherFolder.path()));
    useEvaluationService(m_peer->serverPort(), other.certificateFile());
    QVector<QPair<QStringList, QString>> reports;
    QObject listener;
    connect(connection, &SocketConnection::certificateRejected, &listener,
            [&reports](const QStringList &errors, const QString &file) {
                reports.append({errors, file});
            });
    // Whatever goes wrong on the way, the user retries.
    connect(connection, &SocketConnection::failingRepeatedly, &listener,
            [connection] { connection->retryConnection(); });

    // The next connection trusts a certificate that is not the service's.
    connection->pendingRequestTimerRaised();
    Requester requester;
    connection->requestHandId(&requester);
    QVERIFY(!requester.waitForAnswers(1, 5000));
    QCOMPARE(reports.size(), 1);
    QVERIFY(!reports.first().first.isEmpty());
    QCOMPARE(reports.first().second, other.certificateFile());

    // With the right certificate the waiting request goes through.
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());
    QVERIFY(requester.waitForAnswers(1, 30000));
    QVERIFY(isHandNumber(requester.answers.first()));
}

QTEST_GUILESS_MAIN(ConnectionReportsTest)
#include "tst_connection_reports.moc"
