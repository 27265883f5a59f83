// Round trips to brivel-server over TLS on loopback: sign-ins with hand numbers, and hand
// numbers alone, from one client and from fifty at once.
#include "Envelope.h"
#include "ServerBenchmarks.h"
#include "ServerFixture.h"

#include "Poker/Hand/Ids.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

ServerProcess *server = nullptr;
int accounts = 0;

// Clients that each send `requests` hand-number requests one after the other (after signing
// in, when `signIn`), all at the same time; returns the round trips made.
qint64 runClients(std::vector<std::unique_ptr<TestClient>> &clients, bool signIn, int requests)
{
    int finished = 0;
    qint64 roundTrips = 0;
    QEventLoop loop;
    std::vector<QMetaObject::Connection> connections;
    for (auto &owned : clients) {
        TestClient *client = owned.get();
        auto left = std::make_shared<int>(requests);
        connections.push_back(QObject::connect(client, &TestClient::answered, &loop, [&, client, left] {
            Brivel::Declaration answer;
            client->receive(&answer, 0);
            ++roundTrips;
            if ((*left)-- == 0) {
                if (++finished == int(clients.size()))
                    loop.quit();
                return;
            }
            client->send(Requests::handIds(1));
        }));
        if (signIn) {
            client->send(
                Requests::login(QStringLiteral("bench%1@example.org").arg(accounts++), Requests::digest("bench")));
        } else {
            client->send(Requests::handIds(1));
            --*left;
        }
    }
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    return roundTrips;
}

std::vector<std::unique_ptr<TestClient>> connectClients(int count)
{
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<TestClient>(server->certificateFile()));
        clients.back()->connectTo(server->evaluationPort());
    }
    return clients;
}

// Each client connects, signs in (a new account) and asks for 20 hand numbers.
void SignInAndHandNumbers(benchmark::State &state)
{
    qint64 roundTrips = 0;
    for (auto _ : state) {
        auto clients = connectClients(int(state.range(0)));
        roundTrips += runClients(clients, true, 20);
    }
    state.SetItemsProcessed(roundTrips);
}
BENCHMARK(SignInAndHandNumbers)->Arg(1)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond);

// Signed-in clients asking for hand numbers, 100 each.
void HandNumbers(benchmark::State &state)
{
    auto clients = connectClients(int(state.range(0)));
    runClients(clients, true, 0);
    qint64 roundTrips = 0;
    for (auto _ : state)
        roundTrips += runClients(clients, false, 100);
    state.SetItemsProcessed(roundTrips);
}
BENCHMARK(HandNumbers)->Arg(1)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Every sign-in makes a new account, all from 127.0.0.1.
    return runServerBenchmarks(argc, argv, server, [](ServerProcess &process) {
        return process.start({QStringLiteral("--signup-limit"), QStringLiteral("1000000")});
    });
}
