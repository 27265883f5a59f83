#pragma once

#include "ServerFixture.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Signed-in clients that each send requests back to back over a TLS connection of its own, the
// next as soon as the answer to the one before is in, and keep every answer with the time it
// took. An answer that asks for it has its request sent again at once, three times at most in
// a row, as the client asks again for a decision it got no result for.
class RequestLoad : public QObject
{
    Q_OBJECT

public:
    // The request to send; `serial` counts the requests of the load.
    using Request = std::function<Brivel::Declaration(qint64 serial)>;
    // Whether an answer asks for its request again.
    using AskAgain = std::function<bool(const Brivel::Declaration &answer)>;
    static constexpr int MaxResends = 3;

    struct Answer
    {
        Brivel::Declaration declaration;
        qint64 millis;
    };

    // Sign-ins at once within the free attempts of the server's LoginThrottle, per account and per
    // address: more at once are slowed down as guessing.
    static constexpr int MaxSignInsPerAccount = 3;
    static constexpr int MaxSignInsPerAddress = 9;

    RequestLoad(ServerProcess &server, Request request, AskAgain askAgain = nullptr, QObject *parent = nullptr);
    ~RequestLoad() override;

    // Connects `count` more clients and signs them in, in turn with each of the accounts
    // (password "secret"), a few at a time; false when one of them does not get in.
    bool addClients(int count, const QStringList &accounts, int timeoutMs = 60000);
    int clientCount() const { return int(m_clients.size()); }

    void start();
    // Waits until `count` answers have come since the start, or until the answers are `done`;
    // false on a time-out.
    bool waitForAnswers(int count, int timeoutMs);
    bool waitForAnswers(const std::function<bool(const std::vector<Answer> &answers)> &done, int timeoutMs);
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
        Brivel::Declaration request;
        int resends = 0;
        QElapsedTimer sent;
        bool waiting = false;
    };

    void sendNext(Client &client);
    void send(Client &client);
    void take(Client &client);

    ServerProcess &m_server;
    Request m_request;
    AskAgain m_askAgain;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<Answer> m_answers;
    qint64 m_serial = 0;
    bool m_running = false;
};
