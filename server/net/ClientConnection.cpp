#include "ClientConnection.h"

#include "Envelope.h"
#include "OnlineErrors.h"

#include <QDebug>
#include <QHostAddress>
#include <QSslSocket>

ClientConnection::ClientConnection(QSslSocket *socket, Role role, qint64 maxFrameBytes, int idleTimeoutMs,
                                   QObject *parent)
    : QObject(parent),
      m_socket(socket),
      m_role(role),
      m_peer(QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort())),
      m_maxFrameBytes(maxFrameBytes)
{
    m_reader.setMaxPayload(frameLimit());
    socket->setParent(this);
    // What the socket may hold that we have not taken: beyond it, the client has to wait.
    socket->setReadBufferSize(256 * 1024);
    connect(socket, &QSslSocket::readyRead, this, &ClientConnection::readFrames);
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] {
        readFrames();
        serveNext();
    });
    connect(socket, &QSslSocket::disconnected, this, [this] {
        close("disconnected");
        deleteLater(); // only now: what was written before closing has been sent
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QAbstractSocket::errorOccurred), this,
            [this](QAbstractSocket::SocketError error) {
                if (error != QAbstractSocket::RemoteHostClosedError)
                    qInfo().noquote() << "connection" << m_peer << "error:" << m_socket->errorString();
            });
    connect(socket, qOverload<const QList<QSslError> &>(&QSslSocket::sslErrors), this,
            [this](const QList<QSslError> &errors) {
                for (const QSslError &error : errors)
                    qInfo().noquote() << "connection" << m_peer << "TLS:" << error.errorString();
            });
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { close("idle too long"); });
    m_idle.start();
    m_handshake.setSingleShot(true);
    connect(&m_handshake, &QTimer::timeout, this, [this] {
        if (!m_socket->isEncrypted()) {
            qInfo().noquote() << "connection" << m_peer << "closed: no TLS handshake";
            m_socket->abort();
        }
    });
    m_handshake.start(qMin(idleTimeoutMs, 10000));
}

QHostAddress ClientConnection::peerAddress() const
{
    return m_socket->peerAddress();
}

qint64 ClientConnection::unsentBytes() const
{
    // Answers wait twice: to be encrypted, and encrypted to be sent.
    return m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite();
}

bool ClientConnection::isBackedUp() const
{
    // Until it has signed in, a client's next frame waits for the answer to the one before: the
    // length it may have depends on whether that one signed it in.
    if (!isSignedIn() && (m_serving || !m_requests.isEmpty()))
        return true;
    return m_requests.size() >= MaxQueuedRequests || m_queuedBytes >= MaxQueuedBytes || unsentBytes() > MaxUnsentBytes;
}

void ClientConnection::setSignedIn(qint64 accountId, const QString &sid)
{
    m_accountId = accountId;
    m_sid = sid;
    m_reader.setMaxPayload(frameLimit());
}

qint64 ClientConnection::frameLimit() const
{
    return isSignedIn() ? m_maxFrameBytes : qMin<qint64>(m_maxFrameBytes, MaxLoginFrameBytes);
}

void ClientConnection::readFrames()
{
    if (m_closing)
        return;
    QByteArray payload;
    // Bytes are taken from the socket only while no whole request waits in the reader: what a
    // client sends ahead stays in the socket's bounded buffer, and beyond it with the client.
    while (!isBackedUp()) {
        const FrameReader::Status status = m_reader.takeFrame(&payload);
        if (status == FrameReader::NeedMore) {
            const qint64 available = m_socket->bytesAvailable();
            if (available <= 0)
                break;
            m_reader.append(m_socket->read(qMin(available, ReadChunkBytes)));
            continue;
        }
        if (status == FrameReader::Invalid) {
            qInfo().noquote() << "connection" << m_peer << "sent a frame of" << m_reader.announcedLength()
                              << "bytes, more than accepted";
            m_requests.clear();
            m_queuedBytes = 0;
            m_serving = true; // nothing further is served
            send(Envelope::onlineError(OnlineError::FrameTooLarge, QStringLiteral("frame too large")));
            close("frame too large");
            return;
        }
        m_requests.enqueue(payload);
        m_queuedBytes += payload.size();
        m_idle.start(); // a whole request, not a trickle of bytes, keeps the connection alive
    }
    serveNext();
}

void ClientConnection::serveNext()
{
    if (m_serving || m_closing || m_requests.isEmpty() || unsentBytes() > MaxUnsentBytes)
        return;
    m_serving = true;
    const QByteArray payload = m_requests.dequeue();
    m_queuedBytes -= payload.size();
    Brivel::Declaration request;
    if (!Envelope::parse(payload, &request)) {
        answer(Envelope::onlineError(OnlineError::BadRequest, QStringLiteral("unreadable request")));
        return;
    }
    emit requestReceived(this, request);
}

void ClientConnection::answer(const Brivel::Declaration &declaration)
{
    if (m_closing)
        return;
    send(declaration);
    m_serving = false;
    m_idle.start();
    // Through the event loop, so a long queue of requests does not nest calls; frames held
    // back while the queue was full are read then too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            readFrames();
            serveNext();
        },
        Qt::QueuedConnection);
}

void ClientConnection::answerAndClose(const Brivel::Declaration &declaration)
{
    if (!m_socket->isEncrypted()) {
        connect(m_socket, &QSslSocket::encrypted, this, [this, declaration] { answerAndClose(declaration); });
        return;
    }
    send(declaration);
    close("refused");
}

void ClientConnection::send(const Brivel::Declaration &declaration)
{
    m_socket->write(encodeFrame(declaration));
}

void ClientConnection::close(const char *reason)
{
    if (m_closing)
        return;
    m_closing = true;
    m_idle.stop();
    qInfo().noquote() << "connection" << m_peer << "closed:" << reason;
    m_socket->disconnectFromHost(); // sends what is still buffered first, then disconnected()
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    // A client that does not take its last answer does not keep the connection.
    QTimer::singleShot(CloseGraceMs, this, [this] { m_socket->abort(); });
}
