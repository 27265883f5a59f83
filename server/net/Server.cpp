#include "Server.h"

#include "ClientConnection.h"
#include "Envelope.h"
#include "LoginService.h"
#include "OnlineErrors.h"
#include "TlsListener.h"
#include "batch/BatchService.h"
#include "eval/EvaluationService.h"

#include <QDebug>
#include <QDir>
#include <QSslSocket>

Server::Server(const ServerConfig &config, QObject *parent)
    : QObject(parent),
      m_config(config)
{
}

Server::~Server() = default;

bool Server::start()
{
    if (!QSslSocket::supportsSsl()) {
        m_error = QStringLiteral("TLS is not available (OpenSSL missing)");
        return false;
    }
    if (!m_identity.loadOrCreate(m_config.dataFolder)) {
        m_error = m_identity.errorText();
        return false;
    }
    if (!m_store.open(QDir(m_config.dataFolder).filePath(QStringLiteral("server.sqlite")))) {
        m_error = QStringLiteral("cannot open the account store: %1").arg(m_store.errorText());
        return false;
    }
    m_login = new LoginService(m_store, m_config, this);
    m_evaluation = new EvaluationService(m_store, m_dealer, *m_login, m_config.maxFrameBytes, this);
    m_batch = new BatchService(*m_login, this);
    if (m_config.evaluationRole && !listen(m_evaluationListener, Role::Evaluation, m_config.evaluationPort))
        return false;
    if (m_config.batchRole && !listen(m_batchListener, Role::Batch, m_config.batchPort))
        return false;
    qInfo().noquote() << "certificate:" << m_identity.certificateFile();
    qInfo().noquote() << "sign-up of new accounts is" << (m_config.signupOpen ? "open" : "closed");
    return true;
}

quint16 Server::evaluationPort() const
{
    return m_evaluationListener ? m_evaluationListener->serverPort() : 0;
}

quint16 Server::batchPort() const
{
    return m_batchListener ? m_batchListener->serverPort() : 0;
}

bool Server::listen(TlsListener *&listener, Role role, quint16 port)
{
    listener = new TlsListener(m_identity.key(), m_identity.certificate(), this);
    const char *name = role == Role::Evaluation ? "evaluation" : "batch";
    if (!listener->listen(m_config.listenAddress, port)) {
        m_error = QStringLiteral("cannot listen for %1 on %2:%3: %4")
                      .arg(QLatin1String(name), m_config.listenAddress.toString())
                      .arg(port)
                      .arg(listener->errorString());
        return false;
    }
    connect(listener, &QTcpServer::newConnection, this, [this, listener, role] { accept(listener, role); });
    qInfo().noquote() << name << "listening on"
                      << QStringLiteral("%1:%2").arg(m_config.listenAddress.toString()).arg(listener->serverPort());
    return true;
}

void Server::accept(TlsListener *listener, Role role)
{
    while (QTcpSocket *pending = listener->nextPendingConnection()) {
        auto *connection = new ClientConnection(static_cast<QSslSocket *>(pending), role, m_config.maxFrameBytes,
                                                m_config.idleTimeoutMs, this);
        connect(connection, &ClientConnection::requestReceived, this, &Server::serve);
        // A connection counts until its object is gone, however it ends.
        connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
        if (++m_connections > m_config.maxConnections) {
            connection->answerAndClose(Envelope::onlineError(OnlineError::TooManyConnections));
            continue;
        }
        qInfo().noquote() << "connection" << connection->peer() << "opened";
    }
}

void Server::serve(ClientConnection *connection, const Brivel::Declaration &request)
{
    if (connection->role() == Role::Evaluation)
        m_evaluation->serve(connection, request);
    else
        m_batch->serve(connection, request);
}
