/*
 * Keeps a set of signed-in clients busy against a server and records each answer with its time.
 * addClients() comes first, then start() sends one request per client; from there take() runs the
 * load, as each answer triggers a resend or the next request. stop() clears m_running, which ends
 * that chain, and waits until no client has an answer due. Waiting runs an event loop, without
 * which no answers would be handled.
 */
#include "RequestLoad.h"

#include "Envelope.h"

#include "Poker/Trans/Login.pb.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

RequestLoad::RequestLoad(ServerProcess &server, Request request, AskAgain askAgain, QObject *parent)
    : QObject(parent),
      m_server(server),
      m_request(std::move(request)),
      m_askAgain(std::move(askAgain))
{
}

RequestLoad::~RequestLoad() = default;

bool RequestLoad::addClients(int count, const QStringList &accounts, int timeoutMs)
{
    // Honest clients sign in a few at a time: the server takes many sign-ins at once from one
    // address, or for one account, for guessing and slows them down.
    const int wave = qMin(int(accounts.size()) * MaxSignInsPerAccount, MaxSignInsPerAddress);
    const QDeadlineTimer deadline(timeoutMs);
    // Two accounts allow waves of min(2 * 3, 9) = 6, so ten clients sign in as six and then four.
    // The one deadline covers all waves together.
    for (int signedIn = 0; signedIn < count;) {
        // 1. A wave of connections, each sending its sign-in; the server hashes them in parallel.
        const std::size_t first = m_clients.size();
        for (int i = 0; i < wave && signedIn + i < count; ++i) {
            auto client = std::make_unique<Client>();
            client->connection = std::make_unique<TestClient>(m_server.certificateFile());
            if (!client->connection->connectTo(m_server.evaluationPort(),
                                               int(qMax<qint64>(1, deadline.remainingTime()))))
                return false;
            const QString &account = accounts.at((signedIn + i) % accounts.size());
            client->connection->send(Requests::login(account, Requests::digest(QStringLiteral("secret"))));
            m_clients.push_back(std::move(client));
        }
        // 2. Each signed in, and from then on answered through take().
        for (std::size_t i = first; i < m_clients.size(); ++i) {
            // This pointer stays good as m_clients grows, because the vector moves only the
            // unique_ptrs and not the clients.
            Client *client = m_clients[i].get();
            Brivel::Declaration answer;
            if (!client->connection->receive(&answer, int(qMax<qint64>(1, deadline.remainingTime())))
                || !Envelope::has(answer, KVT::Poker::Trans::Login::Res))
                return false;
            // Connected only once the sign-in answer has been read, so that take() does not count
            // it among the answers of the load.
            connect(client->connection.get(), &TestClient::answered, this, [this, client] { take(*client); });
        }
        signedIn += int(m_clients.size() - first);
    }
    return true;
}

void RequestLoad::start()
{
    m_running = true;
    for (const auto &client : m_clients)
        sendNext(*client);
}

bool RequestLoad::waitForAnswers(int count, int timeoutMs)
{
    return waitForAnswers([count](const std::vector<Answer> &answers) { return int(answers.size()) >= count; },
                          timeoutMs);
}

bool RequestLoad::stop(int timeoutMs)
{
    m_running = false;
    return waitForAnswers(
        [this](const std::vector<Answer> &) {
            return std::none_of(m_clients.begin(), m_clients.end(), [](const auto &client) { return client->waiting; });
        },
        timeoutMs);
}

void RequestLoad::sendNext(Client &client)
{
    // The serial moves on only here; a resend repeats the stored request unchanged.
    client.request = m_request(m_serial++);
    client.resends = 0;
    send(client);
}

void RequestLoad::send(Client &client)
{
    client.connection->send(client.request);
    client.sent.start();
    client.waiting = true;
}

void RequestLoad::take(Client &client)
{
    Brivel::Declaration answer;
    while (client.connection->receive(&answer, 0)) {
        // The time is read before send() restarts the clock, so a resend is timed on its own.
        m_answers.push_back({answer, client.sent.elapsed()});
        client.waiting = false;
        // A request goes out four times at most, once and three resends; if the fourth answer asks
        // again, the client moves on to a new one. After stop() neither branch runs and the client
        // stays idle.
        if (m_running && m_askAgain && m_askAgain(answer) && client.resends < MaxResends) {
            ++client.resends;
            send(client);
        } else if (m_running) {
            sendNext(client);
        }
        emit answered();
    }
}

bool RequestLoad::waitForAnswers(const std::function<bool(const std::vector<Answer> &)> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Each answer ends the inner loop so that the condition is looked at again; the timer ends it
    // when no answer comes.
    while (!done(m_answers) && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(qMax<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        connect(this, &RequestLoad::answered, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done(m_answers);
}
