#include "SocketConnection.h"

#include "ComputerIdentifier.h"
#include "DebugLog.h"
#include "Envelope.h"
#include "LoggedUser.h"
#include "OnlineErrors.h"
#include "Options.h"
#include "ServerTrust.h"
#include "SituationMessage.h"

#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"
#include "Papi/Evaluate/HandRangeComplete.pb.h"
#include "Papi/Evaluate/HandRangeEvals.pb.h"
#include "Papi/Evaluate/PreflopTableNew.pb.h"
#include "Papi/Evaluate/SmartAdvice.pb.h"
#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSslSocket>
#include <QThread>

namespace {

// The first limit covers the whole way from host lookup to the end of the TLS handshake, the
// second runs from writing a request to the first bytes of its answer. The delay precedes the
// first attempt as well as each later one.
constexpr int ConnectTimeoutMs = 3500;
constexpr int AnswerTimeoutMs = 3000;
constexpr int ReconnectDelayMs = 500;
// Failures in a row after which the user is asked whether to go on.
constexpr int FailuresBeforeAsking = 3;

} // namespace

SocketConnection *SocketConnection::instance()
{
    static QMutex creation;
    static SocketConnection *connection = nullptr;
    // Two threads asking at the same time must not create two connections, so both the check and
    // the creation happen under the lock.
    QMutexLocker lock(&creation);
    if (!connection) {
        connection = new SocketConnection;
        // The connection lives on the user-interface thread, whoever asked first.
        if (QCoreApplication::instance() && connection->thread() != QCoreApplication::instance()->thread())
            connection->moveToThread(QCoreApplication::instance()->thread());
    }
    return connection;
}

SocketConnection::SocketConnection()
    : m_socket(new QSslSocket(this)),
      m_options(new Options(this)),
      m_routes(new AnswerRoutes(this)),
      m_pendingTimer(this),
      m_reconnectTimer(this)
{
    qRegisterMetaType<Brivel::Declaration>();
    qRegisterMetaType<Refusal>();
    connect(m_socket, &QSslSocket::sslErrors, this, &SocketConnection::sslErrorOccured, Qt::DirectConnection);
    connect(m_socket, &QSslSocket::encrypted, this, &SocketConnection::encrypted, Qt::QueuedConnection);
    connect(m_socket, &QSslSocket::readyRead, this, &SocketConnection::readResponse, Qt::QueuedConnection);
    connect(m_socket, &QSslSocket::disconnected, this, &SocketConnection::pendingRequestTimerRaised,
            Qt::QueuedConnection);
    connect(m_socket, &QSslSocket::disconnected, this, &SocketConnection::socketDisconnected);

    m_pendingTimer.setSingleShot(true);
    connect(&m_pendingTimer, &QTimer::timeout, this, &SocketConnection::pendingRequestTimerRaised,
            Qt::QueuedConnection);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &SocketConnection::connectToAIServer, Qt::QueuedConnection);
    m_reconnectTimer.start(ReconnectDelayMs);
}

bool SocketConnection::login(const QString &userName, const QString &passwordDigest, QObject *requester)
{
    Brivel::Declaration declaration;
    KVT::Poker::Trans::Login::Request *request = Envelope::setMessage(declaration, KVT::Poker::Trans::Login::Req);
    request->set_username(userName.toStdString());
    request->set_password(passwordDigest.toStdString());
    request->set_sid(LoggedUser::instance()->sid().toStdString());
    request->set_umi(computerIdentifier().toStdString());
    LoggedUser::instance()->setCredentials(userName, passwordDigest);

    // An earlier sign-in that nobody waits for (one of a connection that died before its
    // answer) is replaced by this one.
    for (auto queued = m_queue.begin(); queued != m_queue.end();) {
        const bool headOnWire = m_headSent && queued == m_queue.begin();
        if (!headOnWire && !(*queued)->requester
            && Envelope::has((*queued)->declaration, KVT::Poker::Trans::Login::Req))
            queued = m_queue.erase(queued);
        else
            ++queued;
    }
    // Frames not yet written belong to requests that now wait behind the sign-in; they are
    // framed again when their turn comes. A request already on the wire keeps the head: its
    // answer comes first.
    m_frames.clear();
    auto position = m_headSent && !m_queue.empty() ? std::next(m_queue.begin()) : m_queue.begin();
    position = m_queue.insert(position, std::make_unique<QueuedRequest>(QueuedRequest{declaration, requester}));
    debugLog(QStringLiteral("trans login"));
    transmit(position->get());
    return m_ready;
}

bool SocketConnection::requestHandId(QObject *requester)
{
    Brivel::Declaration declaration;
    Brivel::Poker::Hand::Ids::Request *request = Envelope::setMessage(declaration, Brivel::Poker::Hand::Ids::Req);
    request->set_size(1);
    request->set_category(Brivel::Poker::Hand::Session);
    debugLog(QStringLiteral("trans handid req"));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestConsecutive(QObject *requester, const QString &handId, const Situation &situation,
                                          int stop)
{
    using namespace KVT::Papi::Evaluate;
    Brivel::Declaration declaration;
    Consecutive::Request *request = Envelope::setMessage(declaration, Consecutive::Req);
    *request->mutable_situation() = situationMessage(situation);
    request->set_stop(quint32(stop)); // -1 travels as 4294967295: nobody is the user
    request->mutable_fmrseq()->set_start(0);
    request->mutable_hand()->set_category(Brivel::Poker::Hand::Session);
    request->mutable_hand()->set_id(wireHandId(handId));
    debugLog(QStringLiteral("trans consecutive req"));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestDecision(QObject *requester, const QString &handId, const Situation &situation, int move,
                                       qint64 amount, bool scenario)
{
    using namespace KVT::Papi::Evaluate;
    Brivel::Declaration declaration;
    Decision::Request *request = Envelope::setMessage(declaration, Decision::Req);
    *request->mutable_situation() = situationMessage(situation);
    request->mutable_played()->set_move(move);
    // The amount is divided by 1000 here, so 2500 travels as 2.5, while the amounts inside the
    // situation are sent unscaled. The division is done in double and narrowed to float
    // afterwards.
    request->mutable_played()->set_amount(float(double(amount) / 1000.0));
    request->set_category(scenario ? Brivel::Poker::Hand::Position : Brivel::Poker::Hand::Session);
    request->mutable_hand()->set_id(wireHandId(handId));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestHandRangeEvals(QObject *requester, const QString &handId, const Situation &situation,
                                             bool ignoreHandRange)
{
    using namespace KVT::Papi::Evaluate;
    Brivel::Declaration declaration;
    HandRangeEvals::Request *request = Envelope::setMessage(declaration, HandRangeEvals::Req);
    *request->mutable_situation() = situationMessage(situation);
    request->set_ignorehandrange(ignoreHandRange ? 1 : 0);
    request->mutable_hand()->set_id(wireHandId(handId));
    debugLog(QStringLiteral("handrange %1").arg(ignoreHandRange ? 1 : 0));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestHandRangeComplete(QObject *requester, const QString &handId, const Situation &situation,
                                                int position)
{
    using namespace KVT::Papi::Evaluate;
    Brivel::Declaration declaration;
    HandRangeComplete::Request *request = Envelope::setMessage(declaration, HandRangeComplete::Req);
    *request->mutable_situation() = situationMessage(situation);
    request->set_position(position);
    request->mutable_hand()->set_id(wireHandId(handId));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestPreflopTable(QObject *requester, const QString &handId, const Situation &situation)
{
    using namespace KVT::Papi::Evaluate;
    Brivel::Declaration declaration;
    PreflopTableNew::Request *request = Envelope::setMessage(declaration, PreflopTableNew::Req);
    *request->mutable_situation() = situationMessage(situation);
    request->mutable_hand()->set_id(wireHandId(handId));
    debugLog(QStringLiteral("trans getprefloptable req"));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestSmartAdvice(QObject *requester, const QString &handId, const Situation &situation)
{
    using namespace KVT::Papi::Evaluate;
    Brivel::Declaration declaration;
    SmartAdvice::Request *request = Envelope::setMessage(declaration, SmartAdvice::Req);
    *request->mutable_situation() = situationMessage(situation);
    request->mutable_hand()->set_id(wireHandId(handId));
    debugLog(QStringLiteral("trans smartadvice req"));
    return enqueue(declaration, requester);
}

bool SocketConnection::requestTrainHandId(QObject *requester, int rank1, int suit1, int rank2, int suit2, int position)
{
    Brivel::Declaration declaration;
    Brivel::Poker::Hand::TrainIds::Request *request =
        Envelope::setMessage(declaration, Brivel::Poker::Hand::TrainIds::Req);
    *request->mutable_card1() = getBrivelPokerCard(rank1, suit1);
    *request->mutable_card2() = getBrivelPokerCard(rank2, suit2);
    request->set_position(quint32(position));
    debugLog(QStringLiteral("trans train handid req"));
    return enqueue(declaration, requester);
}

// Without a requester the answer still takes the request off the queue, but no signal is emitted
// for it.
bool SocketConnection::sendServiceMessage(int code)
{
    Brivel::Declaration declaration;
    Envelope::setMessage(declaration, KVT::Poker::ServiceMessage::Req)->set_code(quint32(code));
    return enqueue(declaration, nullptr);
}

// A null requester asks about the whole queue. The request on the wire counts as pending too,
// because it stays at the head until its answer is delivered.
bool SocketConnection::hasPendingRequests(QObject *requester) const
{
    if (!requester)
        return !m_queue.empty();
    for (const auto &request : m_queue) {
        if (request->requester == requester)
            return true;
    }
    return false;
}

Brivel::Poker::Card SocketConnection::getBrivelPokerCard(int rank, int suit)
{
    Brivel::Poker::Card card;
    if (CardCode::isWireRank(rank))
        card.set_rank(static_cast<Brivel::Poker::Card_Rank>(rank));
    if (CardCode::isWireSuit(suit))
        card.set_suit(static_cast<Brivel::Poker::Card_Suit>(suit));
    return card;
}

// A false result means that the connection is not ready, not that the request is lost: it stays
// queued. A request behind others is not even framed until deliver() brings it to the head.
bool SocketConnection::enqueue(const Brivel::Declaration &request, QObject *requester)
{
    m_queue.push_back(std::make_unique<QueuedRequest>(QueuedRequest{request, requester}));
    transmit(m_queue.back().get());
    return m_ready;
}

// Frames the request only if it is the head of the queue, which keeps at most one request on the
// wire and lets answers be matched by order. The pointer must belong to a queue entry; it is
// compared, and read only when it is the head.
void SocketConnection::transmit(const QueuedRequest *request)
{
    // Identity, not equal bytes: two equal requests of two requesters must still go one by one.
    if (m_queue.empty() || m_queue.front().get() != request)
        return;
    m_frames.append(encodeFrame(request->declaration));
    flush();
}

void SocketConnection::flush()
{
    // Before the handshake is done the frame stays in m_frames, and encrypted() calls flush()
    // again.
    if (!m_ready || m_frames.isEmpty() || m_frames.first().isEmpty())
        return;
    m_pendingTimer.start(AnswerTimeoutMs);
    m_socket->write(m_frames.takeFirst());
    m_socket->flush();
    // From here on login() may not insert before the head or erase it, until deliver(), dropHead()
    // or a reconnect clears the flag.
    m_headSent = true;
}

void SocketConnection::connectToAIServer()
{
    // Started before connecting, so an attempt that hangs at any stage ends in
    // pendingRequestTimerRaised; encrypted() stops it.
    m_pendingTimer.start(ConnectTimeoutMs);
    // Read at each attempt, so a changed server or certificate takes effect on the next one.
    const QString host = m_options->value(QStringLiteral("EvalServerHost"));
    const int port = m_options->intValue(QStringLiteral("EvalServerPort"));
    m_certificateFile = ServerTrust::certificateFile(m_options->value(QStringLiteral("ServerCertificate")));
    QString problem;
    // The configuration has to be in place before the connect call, since the handshake uses it. A
    // problem with the certificate file is only logged: the attempt goes on with the system's
    // authorities.
    m_socket->setSslConfiguration(ServerTrust::clientConfiguration(m_certificateFile, &problem));
    if (!problem.isEmpty())
        debugLog(QStringLiteral("trans certificate: ") + problem);
    m_socket->connectToHostEncrypted(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void SocketConnection::encrypted()
{
    debugLog(QStringLiteral("trans socket ready"));
    emit busy(false);
    m_ready = true;
    m_certificateProblemReported = false;
    m_pendingTimer.stop();

    LoggedUser *user = LoggedUser::instance();
    if (user->state() == LoggedUser::SignedIn) {
        // A fresh connection knows no session: sign in first, whatever waits. The sign-in
        // goes to the head of the queue; the rest follows its answer.
        login(user->userName(), user->passwordDigest(), nullptr);
        return;
    }
    if (m_frames.isEmpty() && user->state() == LoggedUser::SigningIn && !m_queue.empty())
        transmit(m_queue.front().get());
    flush();
}

void SocketConnection::readResponse()
{
    // While the user reads of a refusal, the rest waits; it is read once he has.
    if (m_holdingStill || m_socket->bytesAvailable() <= 0)
        return;
    m_failures = 0;
    // Bytes of the answer have come: a slow answer is waited for.
    m_pendingTimer.stop();
    m_reader.append(m_socket->readAll());
    for (;;) {
        QByteArray payload;
        const FrameReader::Status status = m_reader.takeFrame(&payload);
        if (status == FrameReader::NeedMore)
            return;
        if (status == FrameReader::Invalid) {
            // A negative length can never complete: the stream is lost, start over.
            debugLog(QStringLiteral("trans garbled frame"));
            pendingRequestTimerRaised();
            return;
        }
        emit busy(false);
        handleAnswer(payload);
    }
}

void SocketConnection::handleAnswer(const QByteArray &payload)
{
    Brivel::Declaration answer;
    // An answer that does not parse is delivered all the same: its requester finds no result in it.
    Envelope::parse(payload, &answer);
    // A false result from actOnOnlineError means the request is already dealt with: left at the
    // head to be sent again, or dropped because the program is quitting. Delivering it as well
    // would take a request off the queue wrongly.
    if (Envelope::isOnlineError(answer) && !actOnOnlineError(Envelope::onlineErrorCode(answer)))
        return;
    deliver(answer);
}

bool SocketConnection::actOnOnlineError(int code)
{
    if (code == OnlineError::ConnectionLost || code == OnlineError::NotSignedIn) {
        pendingRequestTimerRaised();
        return false;
    }
    const Refusal refusal = refusalOf(code);
    switch (refusal) {
    case Refusal::WrongCredentials:
    case Refusal::ServiceFailure:
    case Refusal::LoginImpossible: LoggedUser::instance()->setState(LoggedUser::SignedOut); break;
    case Refusal::TooManyConnections: m_socket->disconnectFromHost(); break;
    case Refusal::Other: break;
    }
    // The user may read of it in an event loop of his own: a full server would otherwise refuse
    // every new connection with a report of its own.
    holdStill();
    emit refused(refusal, code);
    m_holdingStill = false;
    if (refusal == Refusal::WrongCredentials)
        return true;
    // Only a sign-in form has a use for its refusal; any other is settled, so nothing waits on it
    // while the program ends.
    dropHead();
    return false;
}

void SocketConnection::holdStill()
{
    m_holdingStill = true;
    m_pendingTimer.stop();
    m_reconnectTimer.stop();
}

void SocketConnection::deliver(const Brivel::Declaration &answer)
{
    if (m_queue.empty()) {
        debugLog(QStringLiteral("trans answer without a request dropped"));
        return;
    }
    const std::unique_ptr<QueuedRequest> answered = std::move(m_queue.front());
    m_queue.pop_front();
    m_headSent = false;
    if (!m_queue.empty())
        transmit(m_queue.front().get());
    // A requester destroyed meanwhile gets nothing; nobody else may take its answer.
    if (!answered->requester)
        return;
    emit responseReceived(answered->requester, answer);
    // A listener of the broadcast may have ended the requester.
    if (answered->requester)
        m_routes->deliver(answered->requester, answer);
}

// Unlike deliver(), this neither notifies the requester nor sends the next request.
void SocketConnection::dropHead()
{
    if (!m_queue.empty())
        m_queue.pop_front();
    m_headSent = false;
}

void SocketConnection::pendingRequestTimerRaised()
{
    if (m_holdingStill)
        return;
    ++m_failures;
    if (m_failures > FailuresBeforeAsking) {
        m_failures = 0;
        emit busy(false);
        holdStill();
        emit failingRepeatedly();
        return;
    }
    startOver();
}

void SocketConnection::retryConnection()
{
    if (!m_holdingStill)
        return;
    m_holdingStill = false;
    startOver();
}

void SocketConnection::stopRetrying()
{
    m_holdingStill = false;
}

void SocketConnection::startOver()
{
    emit busy(true);
    debugLog(QStringLiteral("retring trans connection -> %1").arg(m_failures));
    // Counted once more when the queued notice of this disconnection arrives, as every closed
    // connection is.
    m_socket->abort();
    m_frames.clear();
    m_reader.reset();
    m_ready = false;
    m_headSent = false;
    m_reconnectTimer.start(ReconnectDelayMs);
}

// Only logs; the retry comes from the queued connection of the same signal to
// pendingRequestTimerRaised.
void SocketConnection::socketDisconnected()
{
    debugLog(QStringLiteral("disconnected trans"));
}

void SocketConnection::sslErrorOccured(const QList<QSslError> &error)
{
    QStringList texts;
    for (const QSslError &e : error)
        texts.append(e.errorString());
    debugLog(QStringLiteral("trans sslErrorOccured: ") + texts.join(QStringLiteral("; ")));
    // The errors are not ignored: the socket ends the handshake and the connection is never
    // used. It is reported once, after this notification has returned.
    if (!m_certificateProblemReported) {
        m_certificateProblemReported = true;
        QMetaObject::invokeMethod(
            this, [this, texts] { emit certificateRejected(texts, m_certificateFile); }, Qt::QueuedConnection);
    }
}
