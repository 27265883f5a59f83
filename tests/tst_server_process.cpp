// brivel-server as a process: its open-file limit and accept loop, its listen backlog, the modes
// of its data folder's files, one server per data folder, and the signals that stop it.
#include "Envelope.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"

#include "Poker/Hand/Ids.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts the server with a soft and a hard limit on its open files.
QStringList withFileLimit(int soft, int hard)
{
    return {QStringLiteral("prlimit"), QStringLiteral("--nofile=%1:%2").arg(soft).arg(hard), QStringLiteral("--")};
}

// Starts a program with a umask of 000, as a careless service manager might.
const QStringList withOpenUmask{QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("umask 000; exec \"$0\" \"$@\"")};

// The soft limit on open files in force for a process.
qint64 softFileLimit(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("Max open files\\s+(\\d+)"));
    return line.match(QString::fromLatin1(limits.readAll())).captured(1).toLongLong();
}

// The processor time a process has used so far, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which is in parentheses: user time is the 12th, system time the 13th.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// Waits until the server has logged the text; false on the time-out.
bool waitForLog(ServerProcess &server, const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!server.log().contains(text)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50); // the test's own sockets connect meanwhile
    }
    return true;
}

// The connection limit the server says it keeps to, 0 when it says none.
int connectionCap(const QString &log)
{
    const QRegularExpression line(QStringLiteral("at most (\\d+) connections"));
    return line.match(log).captured(1).toInt();
}

int modeOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// What in the data folder has a mode other than its own: the folder and every file in it are
// for the owner only, except the certificate, which all may read. Empty when all is well.
QString wrongModes(const QString &path)
{
    const QDir folder(path);
    QStringList wrong;
    if (modeOf(path) != 0700)
        wrong << QStringLiteral("the folder: %1").arg(modeOf(path), 0, 8);
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const int mode = modeOf(folder.filePath(file));
        if (mode != (file == QLatin1String("server.crt") ? 0644 : 0600))
            wrong << QStringLiteral("%1: %2").arg(file).arg(mode, 0, 8);
    }
    return wrong.join(QStringLiteral(", "));
}

// Connects and signs a new account up; false when that fails.
bool signUp(TestClient &client, quint16 port, const QString &email)
{
    Brivel::Declaration answer;
    return client.connectTo(port)
           && client.roundTrip(Requests::login(email, Requests::digest(QStringLiteral("pw"))), &answer)
           && Envelope::has(answer, KVT::Poker::Trans::Login::Res);
}

constexpr int NoAnswer = -2;

// Connects, asks for something, and returns the first answer's error code (-1 for an answer
// that is no error), or NoAnswer.
int firstAnswerCode(TestClient &client, quint16 port)
{
    Brivel::Declaration answer;
    if (!client.connectTo(port) || !client.roundTrip(Requests::handIds(1), &answer, 10000))
        return NoAnswer;
    return Envelope::onlineErrorCode(answer);
}

} // namespace

class ServerProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void softFileLimitIsRaisedToTheHardOne();
    void connectionsBeyondTheFileLimitAreRefused();
    void acceptFailuresPauseAcceptingAndAreLoggedOnce();
    void listenBacklogHoldsABurst();
    void dataFolderIsPrivateWhoeverMadeIt_data();
    void dataFolderIsPrivateWhoeverMadeIt();
    void secondServerOnAFolderIsRefused();
    void signalsStopTheServerCleanly_data();
    void signalsStopTheServerCleanly();
};

void ServerProcessTest::softFileLimitIsRaisedToTheHardOne()
{
    ServerProcess server;
    server.setLauncher(withFileLimit(64, 4096));
    QVERIFY2(server.start(), qPrintable(server.log()));
    QCOMPARE(softFileLimit(server.processId()), 4096);
}

void ServerProcessTest::connectionsBeyondTheFileLimitAreRefused()
{
    ServerProcess server;
    server.setLauncher(withFileLimit(64, 64));
    QVERIFY2(server.start(), qPrintable(server.log()));

    // More clients than there are files to hold them: each one is served or told why not.
    std::vector<std::unique_ptr<TestClient>> clients;
    int served = 0;
    int refused = 0;
    for (int i = 0; i < 80; ++i) {
        clients.push_back(std::make_unique<TestClient>(server.certificateFile()));
        const int code = firstAnswerCode(*clients.back(), server.evaluationPort());
        QVERIFY2(code != NoAnswer, qPrintable(QStringLiteral("client %1 had no answer").arg(i + 1)));
        ++(code == OnlineError::TooManyConnections ? refused : served);
    }
    // It keeps to a connection limit below its file limit, and says so.
    const int cap = connectionCap(server.log());
    QVERIFY2(cap > 0 && cap < 64, qPrintable(server.log()));
    QCOMPARE(served, cap);
    QCOMPARE(refused, 80 - cap);
}

void ServerProcessTest::acceptFailuresPauseAcceptingAndAreLoggedOnce()
{
    ServerProcess server;
    server.setLauncher(withFileLimit(64, 64));
    QVERIFY2(server.start(), qPrintable(server.log()));
    TestClient honest(server.certificateFile());
    QVERIFY(signUp(honest, server.evaluationPort(), QStringLiteral("ada@example.org")));

    // Connections that never start TLS take every file the server has left.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 120; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QStringLiteral("127.0.0.1"), server.evaluationPort());
    }
    const QString failure = QStringLiteral("cannot accept");
    QVERIFY2(waitForLog(server, failure, 10000), qPrintable(server.log()));

    // The server waits instead of trying again and again, and still serves who is in.
    const double before = cpuSeconds(server.processId());
    QTest::qWait(1000);
    QVERIFY2(cpuSeconds(server.processId()) - before < 0.5, "the accept loop spins");
    Brivel::Declaration answer;
    QVERIFY(honest.roundTrip(Requests::handIds(1), &answer, 5000));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Hand::Ids::Res));
    QCOMPARE(server.log().count(failure), 1);

    // Once files are free again, it accepts again.
    flood.clear();
    TestClient later(server.certificateFile());
    QCOMPARE(firstAnswerCode(later, server.evaluationPort()), OnlineError::NotSignedIn);
}

void ServerProcessTest::listenBacklogHoldsABurst()
{
    constexpr int Burst = 400;
    QFile limit(QStringLiteral("/proc/sys/net/core/somaxconn"));
    if (limit.open(QIODevice::ReadOnly) && limit.readAll().trimmed().toInt() < Burst)
        QSKIP("the system holds fewer connections for any listener");
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    // While the server is frozen, only its listen backlog holds the connections coming in.
    server.suspend();
    const auto resume = qScopeGuard([&server] { ::kill(pid_t(server.processId()), SIGCONT); });
    std::vector<std::unique_ptr<QTcpSocket>> burst;
    for (int i = 0; i < Burst; ++i) {
        burst.push_back(std::make_unique<QTcpSocket>());
        burst.back()->connectToHost(QStringLiteral("127.0.0.1"), server.evaluationPort());
    }
    const auto connected = [&burst] {
        return int(std::count_if(burst.begin(), burst.end(), [](const std::unique_ptr<QTcpSocket> &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(connected(), Burst, 5000);
}

void ServerProcessTest::dataFolderIsPrivateWhoeverMadeIt_data()
{
    QTest::addColumn<QStringList>("launcher");
    QTest::addColumn<bool>("addUserFirst");
    QTest::addColumn<bool>("folderMadeBefore");
    QTest::newRow("the server makes it") << QStringList() << false << false;
    QTest::newRow("adduser makes it") << QStringList() << true << false;
    QTest::newRow("made beforehand") << QStringList() << false << true;
    QTest::newRow("umask 000") << withOpenUmask << false << false;
    QTest::newRow("adduser with umask 000") << withOpenUmask << true << false;
}

void ServerProcessTest::dataFolderIsPrivateWhoeverMadeIt()
{
    QFETCH(QStringList, launcher);
    QFETCH(bool, addUserFirst);
    QFETCH(bool, folderMadeBefore);
    ServerProcess server;
    server.setLauncher(launcher);
    if (folderMadeBefore)
        QVERIFY(QDir().mkpath(server.dataFolder()) && ::chmod(qPrintable(server.dataFolder()), 0755) == 0);
    if (addUserFirst) {
        const QStringList command = launcher
                                    + QStringList{ServerProcess::executable(), QStringLiteral("adduser"),
                                                  QStringLiteral("kim@example.org"), QStringLiteral("--data"),
                                                  server.dataFolder()};
        QProcess adduser;
        adduser.start(command.first(), command.mid(1));
        adduser.write("pass word\n");
        adduser.closeWriteChannel();
        QVERIFY(adduser.waitForFinished(30000));
        QCOMPARE(adduser.exitCode(), 0);
        QVERIFY2(wrongModes(server.dataFolder()).isEmpty(), qPrintable(wrongModes(server.dataFolder())));
    }
    QVERIFY2(server.start(), qPrintable(server.log()));
    // A sign-up writes to the store, which then has its journal files open beside it; the job
    // store has them from the start.
    TestClient client(server.certificateFile());
    QVERIFY(signUp(client, server.evaluationPort(), QStringLiteral("lea@example.org")));

    QVERIFY(QFileInfo::exists(server.dataFolder() + QStringLiteral("/server.sqlite-wal")));
    QVERIFY(QFileInfo::exists(server.dataFolder() + QStringLiteral("/jobs.sqlite-wal")));
    QVERIFY2(wrongModes(server.dataFolder()).isEmpty(), qPrintable(wrongModes(server.dataFolder())));
}

void ServerProcessTest::secondServerOnAFolderIsRefused()
{
    ServerProcess first;
    QVERIFY2(first.start(), qPrintable(first.log()));
    ServerProcess second(first.dataFolder());
    QVERIFY(!second.start());
    QVERIFY(second.waitForExit());
    QVERIFY(second.exitedNormally());
    QCOMPARE(second.exitCode(), 1);
    QVERIFY2(second.log().contains(QStringLiteral("is in use by another brivel-server")), qPrintable(second.log()));
    TestClient client(first.certificateFile());
    QCOMPARE(firstAnswerCode(client, first.evaluationPort()), OnlineError::NotSignedIn);

    // A server that was killed leaves its lock behind; it does not keep the next one out.
    first.kill();
    ServerProcess third(first.dataFolder());
    QVERIFY2(third.start(), qPrintable(third.log()));
    TestClient next(third.certificateFile());
    QCOMPARE(firstAnswerCode(next, third.evaluationPort()), OnlineError::NotSignedIn);
}

void ServerProcessTest::signalsStopTheServerCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void ServerProcessTest::signalsStopTheServerCleanly()
{
    QFETCH(int, signal);
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.log()));
    ::kill(pid_t(server.processId()), signal);
    QVERIFY(server.waitForExit());
    QVERIFY(server.exitedNormally());
    QCOMPARE(server.exitCode(), 0);
    QVERIFY(server.log().contains(QStringLiteral("stopping")));
}

QTEST_GUILESS_MAIN(ServerProcessTest)
#include "tst_server_process.moc"
