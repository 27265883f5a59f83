#include "ServerFixture.h"

#include "Envelope.h"

#include "Papi/Evaluate/Decision.pb.h"
#include "Papi/PokerSituation2.pb.h"
#include "Poker/AI/Type.pb.h"
#include "Poker/Batch/Cancel.pb.h"
#include "Poker/Batch/Downloaded.pb.h"
#include "Poker/Batch/IdBatch.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Batch/Result.pb.h"
#include "Poker/Batch/States.pb.h"
#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"
#include "Poker/Import.pb.h"
#include "Poker/Import/IdImport.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>

#include <csignal>

quint16 freeLoopbackPort()
{
    // No port is given, so the system picks a free one. The probe closes on return, which frees
    // the port for the caller but reserves nothing.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool loopbackListening(quint16 port, int timeoutMs)
{
    // A refused connection returns before the time-out; on success the socket closes again at
    // once, so the listener sees a short connection without data.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(timeoutMs);
}

// The default folder lies inside m_temporary, which must stay declared before m_dataFolder to
// exist by then. Being declared before m_process as well, it is also deleted after the process
// object is gone.
ServerProcess::ServerProcess(const QString &dataFolder)
    : m_dataFolder(dataFolder.isEmpty() ? m_temporary.path() + QStringLiteral("/server") : dataFolder)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ServerProcess::~ServerProcess()
{
    stop();
}

QString ServerProcess::executable()
{
    return QStringLiteral(BRIVEL_SERVER_EXECUTABLE);
}

QString ServerProcess::certificateFile() const
{
    return QDir(m_dataFolder).filePath(QStringLiteral("server.crt"));
}

bool ServerProcess::start(const QStringList &options)
{
    m_log.clear();
    QStringList command = m_launcher;
    command << executable() << QStringLiteral("--data") << m_dataFolder << QStringLiteral("--eval-port")
            << QStringLiteral("0") << QStringLiteral("--batch-port") << QStringLiteral("0") << options;
    m_process.start(command.takeFirst(), command);
    const QRegularExpression listening(QStringLiteral("(evaluation|batch) listening on [^:]+:(\\d+)"));
    QElapsedTimer clock;
    clock.start();
    m_evaluationPort = m_batchPort = 0;
    while (clock.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        m_log += QString::fromLocal8Bit(m_process.readAll());
        auto matches = listening.globalMatch(m_log);
        while (matches.hasNext()) {
            const auto match = matches.next();
            (match.captured(1) == QLatin1String("evaluation") ? m_evaluationPort : m_batchPort) =
                quint16(match.captured(2).toUInt());
        }
        if (m_log.contains(QStringLiteral("sign-up of new accounts")))
            return true;
    }
    return false;
}

qint64 ServerProcess::residentKiB() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    // Without a VmRSS line the capture is empty and converts to 0, the same result as for a file
    // that cannot be opened.
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

QString ServerProcess::log()
{
    // Gives output still on its way up to 200 ms to arrive, so a call on a silent server takes
    // that long.
    m_process.waitForReadyRead(200);
    m_log += QString::fromLocal8Bit(m_process.readAll());
    return m_log;
}

// Asks for an orderly end first and forces it after 10 seconds. A suspended server cannot act on
// the request while frozen, so stopping it takes the full wait.
void ServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_log += QString::fromLocal8Bit(m_process.readAll());
}

bool ServerProcess::waitForExit(int timeoutMs)
{
    const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    m_log += QString::fromLocal8Bit(m_process.readAll());
    return ended;
}

void ServerProcess::suspend()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void ServerProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits for the end so that a caller can go on to restart or inspect the data folder without
    // the old process running.
    m_process.waitForFinished(10000);
}

TestClient::TestClient(const QString &certificateFile, QObject *parent)
    : QObject(parent)
{
    QSslConfiguration configuration = m_socket.sslConfiguration();
    // Replaces the system's authorities with the server's own certificate. The file is read here,
    // so it must exist before the client is constructed.
    configuration.setCaCertificates(QSslCertificate::fromPath(certificateFile));
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(configuration);
    connect(&m_socket, &QSslSocket::readyRead, this, &TestClient::readFrames);
}

bool TestClient::connectTo(quint16 port, int timeoutMs)
{
    m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return m_socket.waitForEncrypted(timeoutMs);
}

void TestClient::send(const Brivel::Declaration &request)
{
    // The bytes are buffered and leave when the event loop runs, for instance inside receive().
    m_socket.write(encodeFrame(request));
}

void TestClient::sendRaw(const QByteArray &bytes)
{
    // Skips encodeFrame(), so a test can send partial or malformed frames.
    m_socket.write(bytes);
}

void TestClient::readFrames()
{
    m_reader.append(m_socket.readAll());
    QByteArray payload;
    // One read can bring several frames or only part of one, so complete frames are taken until
    // none is left.
    while (m_reader.takeFrame(&payload) == FrameReader::FrameReady) {
        Brivel::Declaration answer;
        Envelope::parse(payload, &answer);
        m_answers.enqueue(answer);
        emit answered();
    }
}

bool TestClient::receive(Brivel::Declaration *answer, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The queue is checked first: an answer that has already arrived is returned without waiting,
    // even when the connection has closed since.
    while (m_answers.isEmpty() && !deadline.hasExpired() && m_socket.state() == QAbstractSocket::ConnectedState) {
        QEventLoop loop;
        // The timer and both connections end with this pass's loop. At least 1 ms is asked for, as
        // the deadline may pass between the check and this line.
        QTimer::singleShot(qMax<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        connect(this, &TestClient::answered, &loop, &QEventLoop::quit);
        connect(&m_socket, &QSslSocket::disconnected, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (m_answers.isEmpty())
        return false;
    *answer = m_answers.dequeue();
    return true;
}

// Returns the oldest queued answer, so earlier answers must have been received before, or one of
// them is taken for the reply.
bool TestClient::roundTrip(const Brivel::Declaration &request, Brivel::Declaration *answer, int timeoutMs)
{
    send(request);
    return receive(answer, timeoutMs);
}

bool TestClient::waitForClose(int timeoutMs)
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(&m_socket, &QSslSocket::disconnected, &loop, &QEventLoop::quit);
    loop.exec();
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

namespace Requests {

Brivel::Declaration login(const QString &email, const QByteArray &digest, const QString &sid)
{
    Brivel::Declaration request;
    KVT::Poker::Trans::Login::Request *login = Envelope::setMessage(request, KVT::Poker::Trans::Login::Req);
    login->set_username(email.toStdString());
    login->set_password(digest.toStdString());
    login->set_sid(sid.toStdString());
    login->set_umi("test-machine");
    return request;
}

Brivel::Declaration batchLogin(const QString &email, const QByteArray &digest, const QString &sid)
{
    Brivel::Declaration request;
    KVT::Poker::Batch::Login::Request *login = Envelope::setMessage(request, KVT::Poker::Batch::Login::Req);
    login->set_username(email.toStdString());
    login->set_password(digest.toStdString());
    login->set_sid(sid.toStdString());
    login->set_umi("test-machine");
    return request;
}

Brivel::Declaration handIds(quint32 count)
{
    Brivel::Declaration request;
    Brivel::Poker::Hand::Ids::Request *ids = Envelope::setMessage(request, Brivel::Poker::Hand::Ids::Req);
    ids->set_size(count);
    ids->set_category(Brivel::Poker::Hand::Session);
    return request;
}

Brivel::Declaration trainIds(int rank1, int suit1, int rank2, int suit2, quint32 position)
{
    Brivel::Declaration request;
    Brivel::Poker::Hand::TrainIds::Request *train = Envelope::setMessage(request, Brivel::Poker::Hand::TrainIds::Req);
    // The casts check nothing; callers pass numbers that the card enums define.
    train->mutable_card1()->set_rank(static_cast<Brivel::Poker::Card_Rank>(rank1));
    train->mutable_card1()->set_suit(static_cast<Brivel::Poker::Card_Suit>(suit1));
    train->mutable_card2()->set_rank(static_cast<Brivel::Poker::Card_Rank>(rank2));
    train->mutable_card2()->set_suit(static_cast<Brivel::Poker::Card_Suit>(suit2));
    train->set_position(position);
    return request;
}

Brivel::Declaration serviceMessage(quint32 code)
{
    Brivel::Declaration request;
    Envelope::setMessage(request, KVT::Poker::ServiceMessage::Req)->set_code(code);
    return request;
}

Brivel::Declaration decision(const KVT::Papi::PokerSituation2 &situation)
{
    Brivel::Declaration request;
    KVT::Papi::Evaluate::Decision::Request *decision =
        Envelope::setMessage(request, KVT::Papi::Evaluate::Decision::Req);
    *decision->mutable_situation() = situation;
    decision->mutable_played()->set_move(-1);
    decision->mutable_played()->set_amount(-0.001f);
    decision->set_category(Brivel::Poker::Hand::Session);
    return request;
}

QByteArray digest(const QString &password)
{
    return QCryptographicHash::hash(QByteArrayLiteral("Rq7PmVuTdKbYw") + password.toUtf8(), QCryptographicHash::Md5)
        .toHex();
}

QByteArray importDocument(int importId, const QString &path)
{
    return QStringLiteral("<?xml version=\"1.0\"?><import><name>%1</name><source>%2</source><id>%3</id>"
                          "<encrypted>0</encrypted></import>")
        .arg(QFileInfo(path).baseName(), path)
        .arg(importId)
        .toUtf8();
}

Brivel::Declaration jobId(const QByteArray &document)
{
    Brivel::Declaration request;
    auto *import = Envelope::setMessage(request, Brivel::Poker::Batch::IdBatch::Req)
                       ->MutableExtension(Brivel::Poker::Import::IdImport::Req);
    import->set_data(document.toStdString());
    import->mutable_aitype()->MutableExtension(Brivel::Poker::AI::autostake);
    return request;
}

Brivel::Declaration upload(qint64 job, const QByteArray &compressed)
{
    Brivel::Declaration request;
    auto *import = Envelope::setMessage(request, Brivel::Poker::Import::Req);
    import->set_id(job);
    import->mutable_source()->set_esize(quint32(compressed.size()));
    import->mutable_source()->set_cdata(compressed.toStdString());
    import->set_encrypted(false);
    return request;
}

Brivel::Declaration jobStates()
{
    Brivel::Declaration request;
    Envelope::setMessage(request, Brivel::Poker::Batch::States::Req);
    return request;
}

Brivel::Declaration jobResult(qint64 job)
{
    Brivel::Declaration request;
    Envelope::setMessage(request, Brivel::Poker::Batch::Result::Req)->set_id(job);
    return request;
}

Brivel::Declaration jobDownloaded(qint64 job)
{
    Brivel::Declaration request;
    Envelope::setMessage(request, Brivel::Poker::Batch::Downloaded::Req)->set_id(job);
    return request;
}

Brivel::Declaration jobCancel(qint64 job)
{
    Brivel::Declaration request;
    Envelope::setMessage(request, Brivel::Poker::Batch::Cancel::Req)->set_id(job);
    return request;
}

} // namespace Requests
