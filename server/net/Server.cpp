#include "Server.h"

#include "ClientConnection.h"
#include "Envelope.h"
#include "LoginService.h"
#include "OnlineErrors.h"
#include "TlsListener.h"
#include "batch/BatchService.h"
#include "eval/EvaluationService.h"

#include <QDebug>
#include <QSslSocket>

#include <sys/resource.h>

namespace {

// Files the process needs besides one for each connection.
constexpr qint64 FilesKeptAside = 32;

} // namespace

Server::Server(const ServerConfig &config, QObject *parent)
    : QObject(parent),
      m_config(config),
      m_folder(config.dataFolder)
{
}

Server::~Server() = default;

bool Server::start()
{
    // 1. TLS, the data folder (private, and this server's alone), the identity and the store.
    if (!QSslSocket::supportsSsl()) {
        m_error = QStringLiteral("TLS is not available (OpenSSL missing)");
        return false;
    }
    if (!m_folder.prepare() || !m_folder.lock()) {
        m_error = m_folder.errorText();
        return false;
    }
    if (!m_identity.loadOrCreate(m_config.dataFolder)) {
        m_error = m_identity.errorText();
        return false;
    }
    if (!m_store.open(m_folder.storeFile())) {
        m_error = QStringLiteral("cannot open the account store: %1").arg(m_store.errorText());
        return false;
    }
    // 2. The services and their listeners, with as many connections as there are files for.
    m_login = new LoginService(m_store, m_config, this);
    m_evaluation = new EvaluationService(m_store, m_dealer, *m_login, m_config.maxFrameBytes, this);
    m_batch = new BatchService(*m_login, m_config, this);
    if (m_config.batchRole && !m_batch->open(m_folder.jobStoreFile())) {
        m_error = QStringLiteral("cannot open the job store: %1").arg(m_batch->errorText());
        return false;
    }
    keepConnectionsBelowTheFileLimit();
    if (m_config.evaluationRole && !listen(m_evaluationListener, Role::Evaluation, m_config.evaluationPort))
        return false;
    if (m_config.batchRole && !listen(m_batchListener, Role::Batch, m_config.batchPort))
        return false;
    qInfo().noquote() << "certificate:" << m_identity.certificateFile();
    qInfo().noquote() << "sign-up of new accounts is" << (m_config.signupOpen ? "open" : "closed");
    return true;
}

void Server::keepConnectionsBelowTheFileLimit()
{
    // The soft limit is often far below the hard one, which an unprivileged process may take.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    // Each connection holds a file; the rest are kept for the store, the certificate, the
    // listeners and pipes, and for telling surplus clients that there are too many.
    const qint64 room = qint64(qMin<rlim_t>(files.rlim_cur, 1 << 30)) - FilesKeptAside;
    if (m_config.maxConnections > room) {
        m_config.maxConnections = int(qMax<qint64>(1, room));
        qInfo().noquote() << "at most" << m_config.maxConnections << "connections: the open-file limit is"
                          << files.rlim_cur;
    }
}

quint16 Server::evaluationPort() const
{
    // Asks the listener rather than the configuration, since a configured port of 0 lets the
    // system choose one. The result is 0 when the role is switched off.
    return m_evaluationListener ? m_evaluationListener->serverPort() : 0;
}

quint16 Server::batchPort() const
{
    return m_batchListener ? m_batchListener->serverPort() : 0;
}

bool Server::listen(TlsListener *&listener, Role role, quint16 port)
{
    const char *name = role == Role::Evaluation ? "evaluation" : "batch";
    listener = new TlsListener(QLatin1String(name), m_identity.key(), m_identity.certificate(), this);
    if (!listener->listen(m_config.listenAddress, port)) {
        m_error = QStringLiteral("cannot listen for %1 on %2:%3: %4")
                      .arg(QLatin1String(name), m_config.listenAddress.toString())
                      .arg(port)
                      .arg(listener->errorString());
        return false;
    }
    connect(listener, &TlsListener::accepted, this, [this, role](QSslSocket *socket) { accept(socket, role); });
    qInfo().noquote() << name << "listening on"
                      << QStringLiteral("%1:%2").arg(m_config.listenAddress.toString()).arg(listener->serverPort());
    return true;
}

void Server::accept(QSslSocket *socket, Role role)
{
    auto *connection = new ClientConnection(socket, role, m_config.maxFrameBytes, m_config.idleTimeoutMs, this);
    connect(connection, &ClientConnection::requestReceived, this, &Server::serve);
    // A connection counts until its object is gone, however it ends.
    connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
    if (++m_connections > m_config.maxConnections) {
        connection->answerAndClose(Envelope::onlineError(OnlineError::TooManyConnections));
        return;
    }
    qInfo().noquote() << "connection" << connection->peer() << "opened";
}

void Server::serve(ClientConnection *connection, const Brivel::Declaration &request)
{
    if (connection->role() == Role::Evaluation)
        m_evaluation->serve(connection, request);
    else
        m_batch->serve(connection, request);
}
