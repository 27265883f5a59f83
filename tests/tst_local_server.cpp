// The local server the program starts when the services are configured on this machine and
// nothing answers there.
#include "ClientFixture.h"
#include "Envelope.h"
#include "LocalServer.h"
#include "Options.h"
#include "ServerFixture.h"

#include "Poker/Trans/Login.pb.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks what startIfNeeded() decides in four situations, and that isRunning() holds only when
// this LocalServer launched a child. These tests write host and ports through configure() before
// they make their Options, then hand the Options to a LocalServer. The last test leaves
// LocalServer out and drives the server program through QProcess, to check the closing of its
// input on its own. All share one temporary home folder.
class LocalServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWhenNothingAnswersAndStopsWithUs();
    void usesARunningServer();
    void neverStartsForAnotherMachine();
    void missingServerIsReported();
    void serverStopsWhenItsInputCloses();

private:
    void configure(const QString &host, quint16 evalPort, quint16 batchPort);

    QTemporaryDir m_home;
};

void LocalServerTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The child takes its default data folder under this home.
    useHomeFolder(m_home.path());
}

void LocalServerTest::configure(const QString &host, quint16 evalPort, quint16 batchPort)
{
    // Leaving this function destroys the object, which writes out pending changes, so the values
    // are in place before the caller makes its Options.
    QSettings settings;
    settings.setValue(QStringLiteral("EvalServerHost"), host);
    settings.setValue(QStringLiteral("BatchServerHost"), host);
    settings.setValue(QStringLiteral("EvalServerPort"), QString::number(evalPort));
    settings.setValue(QStringLiteral("BatchServerPort"), QString::number(batchPort));
}

void LocalServerTest::startsWhenNothingAnswersAndStopsWithUs()
{
    const quint16 evalPort = freeLoopbackPort();
    const quint16 batchPort = freeLoopbackPort();
    configure(QStringLiteral("127.0.0.1"), evalPort, batchPort);
    Options options;
    {
        LocalServer server(ServerProcess::executable());
        QCOMPARE(server.startIfNeeded(options), LocalServer::Started);
        QVERIFY(server.isRunning());
        // It made its certificate where the client looks by default, and signs a user up.
        TestClient client(m_home.filePath(QStringLiteral(".local/share/brivel-server/server.crt")));
        QVERIFY(client.connectTo(evalPort));
        Brivel::Declaration answer;
        QVERIFY(client.roundTrip(
            Requests::login(QStringLiteral("eve@example.org"), Requests::digest(QStringLiteral("pw"))), &answer));
        QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
        QVERIFY(loopbackListening(batchPort));
    }
    QVERIFY(!loopbackListening(evalPort));
}

void LocalServerTest::usesARunningServer()
{
    ServerProcess running;
    QVERIFY2(running.start(), qPrintable(running.log()));
    // The host is given by name here and as a number in the other local tests, so both spellings
    // must count as this machine.
    configure(QStringLiteral("localhost"), running.evaluationPort(), running.batchPort());
    Options options;
    LocalServer server(ServerProcess::executable());
    QCOMPARE(server.startIfNeeded(options), LocalServer::AlreadyRunning);
    QVERIFY(!server.isRunning());
}

void LocalServerTest::neverStartsForAnotherMachine()
{
    // A documentation address: nothing is sent there, the decision is made on the name alone.
    configure(QStringLiteral("192.0.2.7"), freeLoopbackPort(), freeLoopbackPort());
    Options options;
    // Both ports are free here, so a decision that looked at the ports without the host would
    // start a server.
    LocalServer server(ServerProcess::executable());
    QCOMPARE(server.startIfNeeded(options), LocalServer::NotLocal);
    QVERIFY(!server.isRunning());
}

void LocalServerTest::missingServerIsReported()
{
    configure(QStringLiteral("127.0.0.1"), freeLoopbackPort(), freeLoopbackPort());
    Options options;
    // Nothing listens on the ports, so the outcome rests on launching a program that does not
    // exist.
    LocalServer server(m_home.filePath(QStringLiteral("no-such-server")));
    QCOMPARE(server.startIfNeeded(options), LocalServer::Failed);
    QVERIFY(!server.isRunning());
}

void LocalServerTest::serverStopsWhenItsInputCloses()
{
    // However the program that started it ends, its end of the pipe closes.
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(ServerProcess::executable(),
                 {QStringLiteral("--data"), m_home.filePath(QStringLiteral("pipe-server")),
                  QStringLiteral("--eval-port"), QStringLiteral("0"), QStringLiteral("--batch-port"),
                  QStringLiteral("0"), QStringLiteral("--stop-with-input")});
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            server.waitForReadyRead(100);
            output += server.readAll();
            return output.contains("sign-up of new accounts");
        },
        20000));
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
}

QTEST_MAIN(LocalServerTest)
#include "tst_local_server.moc"
