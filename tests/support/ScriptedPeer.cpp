/*
 * Plays the server's side of the TLS connection, for tests that decide what the client gets to
 * hear. Each accepted socket has a number and a FrameReader of its own; readFrames() cuts its
 * bytes into requests, records them, and hands each to the script or, without one, sends
 * standardAnswer(). Answers leave through reply(), which can delay them, or sendRaw(), which
 * writes bytes as they are. onFirstHandId() builds a script that steps in once and otherwise
 * answers as standard.
 */
#include "ScriptedPeer.h"

#include "Envelope.h"
#include "ServerIdentity.h"

#include "Poker/Hand/Ids.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

ScriptedPeer::ScriptedPeer(const QString &identityFolder, QObject *parent)
    : QTcpServer(parent)
{
    ServerIdentity identity;
    // When this fails the key stays null, and start() then returns false.
    if (identity.loadOrCreate(identityFolder)) {
        m_key = identity.key();
        m_certificate = identity.certificate();
        m_certificateFile = identity.certificateFile();
    }
    m_clock.start();
}

bool ScriptedPeer::start()
{
    // Port 0 lets the system pick a free one.
    return !m_key.isNull() && listen(QHostAddress::LocalHost, 0);
}

void ScriptedPeer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    // Refused connections are counted too, so after one refusal the next connection is number 2.
    const int number = ++m_connections;
    if (m_refuseHandshakes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_connectionNumbers.insert(socket, number);
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrames(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        m_readers.remove(socket);
        m_connectionNumbers.remove(socket);
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void ScriptedPeer::readFrames(QSslSocket *socket)
{
    // Kept per socket between calls, since a frame may arrive in pieces and its start has to wait
    // for the rest.
    FrameReader &reader = m_readers[socket];
    reader.append(socket->readAll());
    QByteArray payload;
    while (reader.takeFrame(&payload) == FrameReader::FrameReady) {
        Request request{Brivel::Declaration(), m_connectionNumbers.value(socket), m_clock.elapsed()};
        Envelope::parse(payload, &request.declaration);
        m_requests.append(request);
        if (m_script)
            m_script(*this, socket, request);
        else
            reply(socket, standardAnswer(request.declaration));
        // Closing the socket removed its entry from m_readers, so the reference above must not be
        // used again.
        if (!m_connectionNumbers.contains(socket))
            return; // the script closed it
    }
}

void ScriptedPeer::reply(QSslSocket *socket, const Brivel::Declaration &answer, int delayMs)
{
    // standardAnswer() leaves its answer empty for requests it does not know, and those end here
    // without a reply.
    if (!answer.HasExtension(Brivel::Poker::Msg) && !Envelope::isOnlineError(answer))
        return; // nothing to say
    const QByteArray frame = encodeFrame(answer);
    if (delayMs <= 0) {
        sendRaw(socket, frame);
        return;
    }
    // Turns null if the socket is deleted during the delay, so the late answer is dropped.
    QPointer<QSslSocket> target(socket);
    QTimer::singleShot(delayMs, this, [this, target, frame] {
        if (target)
            sendRaw(target, frame);
    });
}

void ScriptedPeer::sendRaw(QSslSocket *socket, const QByteArray &bytes)
{
    m_lastAnswerAtMs = m_clock.elapsed();
    socket->write(bytes);
    socket->flush();
}

Brivel::Declaration ScriptedPeer::standardAnswer(const Brivel::Declaration &request)
{
    Brivel::Declaration answer;
    if (Envelope::has(request, KVT::Poker::Trans::Login::Req)) {
        KVT::Poker::Trans::Login::Response *login = Envelope::setMessage(answer, KVT::Poker::Trans::Login::Res);
        login->set_sid("peer-sid");
        login->set_gid(7);
        login->set_queued_label("qtwin01=4.4.10");
    } else if (Envelope::has(request, Brivel::Poker::Hand::Ids::Req)) {
        // Shared by all peers of the process, so a second peer carries on the numbers; the first
        // given out is 1001.
        static qint64 serial = 1000;
        Envelope::setMessage(answer, Brivel::Poker::Hand::Ids::Res)->add_id()->set_serial(++serial);
    } else if (Envelope::has(request, KVT::Poker::ServiceMessage::Req)) {
        Envelope::setMessage(answer, KVT::Poker::ServiceMessage::Res)->set_result(0);
    }
    return answer;
}

ScriptedPeer::Script onFirstHandId(const ScriptedPeer::Script &act)
{
    // Held by pointer so that copies of the script share one flag; a later request for ids, even
    // on a new connection, gets the standard answer.
    auto done = std::make_shared<bool>(false);
    return [act, done](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &request) {
        if (Envelope::has(request.declaration, Brivel::Poker::Hand::Ids::Req) && !*done) {
            *done = true;
            act(peer, socket, request);
            return;
        }
        peer.reply(socket, ScriptedPeer::standardAnswer(request.declaration));
    };
}
