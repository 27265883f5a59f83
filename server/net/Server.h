#pragma once

#include "AccountStore.h"
#include "DataFolder.h"
#include "HandDealer.h"
#include "ServerConfig.h"
#include "ServerIdentity.h"

#include <QObject>

class BatchService;
class ClientConnection;
class EvaluationService;
class LoginService;
class QSslSocket;
class TlsListener;
enum class Role;

namespace Brivel {
class Declaration;
}

// The server process: its TLS listeners for the evaluation and the batch services, the
// account store they share, and every client connection. Everything runs on one event loop;
// only password hashing goes to the thread pool.
class Server : public QObject
{
    Q_OBJECT

public:
    explicit Server(const ServerConfig &config, QObject *parent = nullptr);
    ~Server() override;

    // Takes the data folder, makes or loads the TLS identity, opens the store and listens;
    // false with errorText().
    bool start();
    QString errorText() const { return m_error; }
    quint16 evaluationPort() const;
    quint16 batchPort() const;

private:
    bool listen(TlsListener *&listener, Role role, quint16 port);
    void accept(QSslSocket *socket, Role role);
    void serve(ClientConnection *connection, const Brivel::Declaration &request);

    void keepConnectionsBelowTheFileLimit();

    ServerConfig m_config;
    DataFolder m_folder;
    ServerIdentity m_identity;
    AccountStore m_store;
    HandDealer m_dealer{m_store};
    LoginService *m_login = nullptr;
    EvaluationService *m_evaluation = nullptr;
    BatchService *m_batch = nullptr;
    TlsListener *m_evaluationListener = nullptr;
    TlsListener *m_batchListener = nullptr;
    int m_connections = 0;
    QString m_error;
};
