// What one connection can make brivel-server hold: requests sent far ahead of their answers,
// whether the answers are read or not, and frames announced large before any login.
#include "ClientConnection.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"
#include "SituationBuilder.h"

#include "Papi/Evaluate/Decision.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QtEndian>
#include <QtTest>

namespace {

// How much the server may grow for what a test's clients send, beyond their answers.
constexpr qint64 GrowthBoundKiB = 32 * 1024;
// How long a pipelining client keeps sending: the server answers a few hundred decisions.
constexpr int PipelineMs = 5000;
const QByteArray Password = Requests::digest(QStringLiteral("secret"));
const QString Account = QStringLiteral("bounds@example.org");

QByteArray lengthPrefix(qint32 length)
{
    QByteArray prefix(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(length, prefix.data());
    return prefix;
}

// The request's frame with `bytes` more in a field nobody reads, as a client of a later
// version might send; the server skips it, and the request is served as without it.
QByteArray paddedFrame(const Brivel::Declaration &request, int bytes)
{
    QByteArray payload = Envelope::serialized(request);
    payload += char(9 << 3 | 2); // field 9, length-delimited
    quint32 length = quint32(bytes);
    for (; length >= 0x80; length >>= 7)
        payload += char((length & 0x7f) | 0x80);
    payload += char(length);
    payload += QByteArray(bytes, 'p');
    return lengthPrefix(payload.size()) + payload;
}

// A heads-up decision on the river: tens of milliseconds of the strategy's work.
Brivel::Declaration decisionRequest()
{
    TableSketch table;
    table.stacks = {50, 50};
    table.holes = QStringList{QStringLiteral("Ah Kd"), QStringLiteral("7c 2d")};
    table.board = QStringLiteral("Qs 9h 4c 3d 2s");
    return Requests::decision(situationOf(table));
}

// Writes `head`, then `filler` again and again, as fast as the server takes it, until `total`
// filler bytes are written. The client itself holds only a little at a time: whatever piles
// up, piles up in the server.
class Flood
{
public:
    Flood(QSslSocket &socket, const QByteArray &head, const QByteArray &filler, qint64 total)
        : m_socket(socket),
          m_filler(filler),
          m_left(total)
    {
        m_feeding = QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, [this] { feed(); });
        m_socket.write(head);
        feed();
    }
    ~Flood() { QObject::disconnect(m_feeding); }
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    // Everything written and handed to the system, or the connection closed.
    bool finished() const
    {
        return m_socket.state() != QAbstractSocket::ConnectedState || (m_left == 0 && pending() == 0);
    }

private:
    qint64 pending() const { return m_socket.bytesToWrite() + m_socket.encryptedBytesToWrite(); }
    void feed()
    {
        while (m_left > 0 && pending() < 1024 * 1024 && m_socket.state() == QAbstractSocket::ConnectedState) {
            const QByteArray bytes = m_filler.left(int(qMin<qint64>(m_filler.size(), m_left)));
            m_socket.write(bytes);
            m_left -= bytes.size();
        }
    }

    QSslSocket &m_socket;
    QByteArray m_filler;
    qint64 m_left;
    QMetaObject::Connection m_feeding;
};

// The most the server's resident memory has been while it lives.
class PeakMemory
{
public:
    explicit PeakMemory(const ServerProcess &server)
        : m_server(server),
          m_peak(server.residentKiB())
    {
        m_sampling.setInterval(20);
        QObject::connect(&m_sampling, &QTimer::timeout, [this] { m_peak = qMax(m_peak, m_server.residentKiB()); });
        m_sampling.start();
    }
    qint64 kiB() const { return qMax(m_peak, m_server.residentKiB()); }

private:
    const ServerProcess &m_server;
    QTimer m_sampling;
    qint64 m_peak;
};

} // namespace

class ServerBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pipelinedDecisionsAreHeldBack_data();
    void pipelinedDecisionsAreHeldBack();
    void framesBeforeLoginAreLoginSized_data();
    void framesBeforeLoginAreLoginSized();
    void unfinishedFramesBeforeLoginAreNotKept();

private:
    std::unique_ptr<TestClient> signedIn();
    ServerProcess m_server;
};

void ServerBoundsTest::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    QVERIFY(signedIn()); // the account, made once
}

std::unique_ptr<TestClient> ServerBoundsTest::signedIn()
{
    auto client = std::make_unique<TestClient>(m_server.certificateFile());
    Brivel::Declaration answer;
    if (!client->connectTo(m_server.evaluationPort()) || !client->roundTrip(Requests::login(Account, Password), &answer)
        || !Envelope::has(answer, KVT::Poker::Trans::Login::Res))
        return nullptr;
    return client;
}

void ServerBoundsTest::pipelinedDecisionsAreHeldBack_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("readsAnswers");

    const QByteArray decision = encodeFrame(decisionRequest());
    QTest::newRow("answers read") << decision << true;
    QTest::newRow("answers never read") << decision << false;
    QTest::newRow("requests of 4 MiB, answers read") << paddedFrame(decisionRequest(), 4 * 1024 * 1024) << true;
}

void ServerBoundsTest::pipelinedDecisionsAreHeldBack()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, readsAnswers);
    auto client = signedIn();
    QVERIFY(client);
    // The same requests answered first, so that what the server keeps for good (the strategy's
    // tables, the worker threads' heaps) is in the memory before.
    Brivel::Declaration answer;
    for (int i = 0; i < 4; ++i) {
        client->sendRaw(frame);
        QVERIFY(client->receive(&answer));
    }
    PeakMemory memory(m_server);
    const qint64 before = m_server.residentKiB();

    int answers = 0;
    bool wrongAnswer = false;
    connect(client.get(), &TestClient::answered, this, [&] {
        while (client->receive(&answer, 0)) {
            ++answers;
            wrongAnswer = wrongAnswer || !Envelope::has(answer, KVT::Papi::Evaluate::Decision::Res);
        }
    });
    if (!readsAnswers) { // and takes nothing from the system either
        disconnect(&client->socket(), &QSslSocket::readyRead, client.get(), nullptr);
        client->socket().setReadBufferSize(1);
    }
    QByteArray frames;
    while (frames.size() < 64 * 1024)
        frames += frame;
    {
        Flood flood(client->socket(), QByteArray(), frames, 256ll * 1024 * 1024);
        QTest::qWait(PipelineMs);
    }
    const qint64 growth = memory.kiB() - before;
    QVERIFY2(growth < GrowthBoundKiB, qPrintable(QStringLiteral("the server grew by %1 KiB").arg(growth)));
    if (readsAnswers) {
        QVERIFY(answers > 0);
        QVERIFY(!wrongAnswer);
    }
}

void ServerBoundsTest::framesBeforeLoginAreLoginSized_data()
{
    QTest::addColumn<bool>("batch"); // or evaluation
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answers"); // 0: refused as too large, and closed

    // The longest login a client sends: the longest address, in three-byte characters, with a
    // session and its computer's identifier.
    const QString address = QString(254 - 12, QChar(0x4e2d)) + QStringLiteral("@example.org");
    const QString sid(32, QLatin1Char('f'));
    const std::string computer(32, 'e');
    Brivel::Declaration evaluationLogin = Requests::login(address, Password, sid);
    Envelope::setMessage(evaluationLogin, KVT::Poker::Trans::Login::Req)->set_umi(computer);
    Brivel::Declaration batchLogin = Requests::batchLogin(address, Password, sid);
    Envelope::setMessage(batchLogin, KVT::Poker::Batch::Login::Req)->set_umi(computer);
    const int overLogin = ClientConnection::MaxLoginFrameBytes + 1;
    const QByteArray justOver = lengthPrefix(overLogin) + QByteArray(overLogin, 'x');
    const QByteArray mostOfTheLargest = lengthPrefix(16 * 1024 * 1024) + QByteArray(64 * 1024, 'x');
    const QByteArray loginThenLarge = encodeFrame(Requests::login(Account, Password))
                                      + paddedFrame(Requests::handIds(1), 64 * 1024);

    QTest::newRow("evaluation: the longest login") << false << encodeFrame(evaluationLogin) << 1;
    QTest::newRow("batch: the longest login") << true << encodeFrame(batchLogin) << 1;
    QTest::newRow("evaluation: just over a login's size") << false << justOver << 0;
    QTest::newRow("batch: just over a login's size") << true << justOver << 0;
    QTest::newRow("evaluation: most of the largest frame") << false << mostOfTheLargest << 0;
    QTest::newRow("batch: most of the largest frame") << true << mostOfTheLargest << 0;
    // The limit is the one in force once the frame before is answered.
    QTest::newRow("a login and a large request at once") << false << loginThenLarge << 2;
}

void ServerBoundsTest::framesBeforeLoginAreLoginSized()
{
    QFETCH(bool, batch);
    QFETCH(QByteArray, bytes);
    QFETCH(int, answers);
    TestClient client(m_server.certificateFile());
    QVERIFY(client.connectTo(batch ? m_server.batchPort() : m_server.evaluationPort()));
    client.sendRaw(bytes);
    Brivel::Declaration answer;
    if (answers == 0) {
        QVERIFY(client.receive(&answer));
        QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::FrameTooLarge);
        QVERIFY(client.waitForClose());
        return;
    }
    for (int i = 0; i < answers; ++i) {
        QVERIFY(client.receive(&answer));
        QVERIFY(!Envelope::isOnlineError(answer));
    }
    QVERIFY(client.isConnected());
}

void ServerBoundsTest::unfinishedFramesBeforeLoginAreNotKept()
{
    // Connections that never sign in, each announcing the largest frame and sending all of it
    // but one byte.
    constexpr int Connections = 40;
    constexpr qint32 Largest = 16 * 1024 * 1024;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < Connections; ++i) {
        clients.push_back(std::make_unique<TestClient>(m_server.certificateFile()));
        QVERIFY(clients.back()->connectTo(m_server.evaluationPort()));
    }
    PeakMemory memory(m_server);
    const qint64 before = m_server.residentKiB();
    std::vector<std::unique_ptr<Flood>> floods;
    for (auto &client : clients)
        floods.push_back(
            std::make_unique<Flood>(client->socket(), lengthPrefix(Largest), QByteArray(256 * 1024, 'x'), Largest - 1));
    const auto allFinished = [&] {
        return std::all_of(floods.begin(), floods.end(), [](const auto &flood) { return flood->finished(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(), 60000);
    QTest::qWait(500); // for the server to take in the last bytes sent
    const qint64 growth = memory.kiB() - before;
    QVERIFY2(growth < GrowthBoundKiB, qPrintable(QStringLiteral("the server grew by %1 KiB").arg(growth)));
    for (auto &client : clients)
        QVERIFY(client->waitForClose());
}

QTEST_GUILESS_MAIN(ServerBoundsTest)
#include "tst_server_bounds.moc"
