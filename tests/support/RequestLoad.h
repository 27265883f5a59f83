#pragma once

#include "ServerFixture.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Signed-in clients that each send requests back to back over a TLS connection of its own, the
// next as soon as the answer to the one before is in, and keep every answer with the time it
// took.
class RequestLoad : public QObject
{
    Q_OBJECT

public:
    // The request to send; `serial` counts the requests of the load.
    using Request = std::function<Brivel::Declaration(qint64 serial)>;

    struct Answer
    {
        Brivel::Declaration declaration;
        qint64 millis;
    };

    RequestLoad(ServerProcess &server, Request request, QObject *parent = nullptr);
    ~RequestLoad() override;

    // Connects `count` more clients and signs them in, in turn with each of the accounts
    // (password "secret"); false when one of them does not get in.
    bool addClients(int count, const QStringList &accounts, int timeoutMs = 60000);
    int clientCount() const { return int(m_clients.size()); }

    void start();
    // Waits until `count` answers have come since the start; false on a time-out.
    bool waitForAnswers(int count, int timeoutMs);
    // No more requests; waits for the answers still due. False on a time-out.
    bool stop(int timeoutMs);

    const std::vector<Answer> &answers() const { return m_answers; }
    void clearAnswers() { m_answers.clear(); }

signals:
    void answered();

private:
    struct Client
    {
        std::unique_ptr<TestClient> connection;
        QElapsedTimer sent;
        bool waiting = false;
    };

    void sendNext(Client &client);
    void take(Client &client);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);

    ServerProcess &m_server;
    Request m_request;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<Answer> m_answers;
    qint64 m_serial = 0;
    bool m_running = false;
};
