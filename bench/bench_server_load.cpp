// brivel-server under load over TLS on loopback: decisions per second and the 95th percentile of
// the time an answer takes, from 1, 10 and 100 clients at once, each signed in and asking for
// decisions back to back over a connection of its own. The decisions are the spots met in play
// (six-handed hands the strategy plays against itself, cut at every decision), each asked about
// after the one before it in its hand, as tables in play ask.
//
// BRIVEL_SERVER_CPUS=0,1 starts the server held to those cores (as taskset -c would), and the
// clients on the others: the figures of a small machine.
#include "DecisionRequests.h"
#include "EvaluationErrors.h"
#include "Percentile.h"
#include "PlayedSpots.h"
#include "RequestLoad.h"
#include "ServerBenchmarks.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {

ServerProcess *server = nullptr;
int accounts = 0;

// Decisions each client asks for in a run: enough for a percentile of a single client.
constexpr int DecisionsPerClient = 40;

Brivel::Declaration playedDecision(qint64 serial)
{
    const std::vector<PlayedSpot> &spots = playedSpots();
    const PlayedSpot &spot = spots[std::size_t(serial) % spots.size()];
    return decisionRequest(spot.situation, spot.handId);
}

void Decisions(benchmark::State &state)
{
    // 1. The clients, each signed in to an account of its own; the spots worked out first.
    const int clients = int(state.range(0));
    playedSpots();
    RequestLoad load(*server, playedDecision);
    QStringList emails;
    for (int i = 0; i < clients; ++i)
        emails << QStringLiteral("load%1@example.org").arg(accounts++);
    if (!load.addClients(clients, emails)) {
        state.SkipWithError("a client could not sign in");
        return;
    }
    // 2. Runs of decisions back to back, each until every client has had its share answered.
    qint64 results = 0;
    qint64 busy = 0;
    double seconds = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        load.clearAnswers();
        QElapsedTimer timer;
        timer.start();
        load.start();
        load.waitForAnswers(DecisionsPerClient * clients, 600000);
        load.stop(60000);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        for (const RequestLoad::Answer &answer : load.answers()) {
            const auto &response = Envelope::get(answer.declaration, KVT::Papi::Evaluate::Decision::Res);
            results += response.has_evaluation() ? 1 : 0;
            busy += response.error().code() == EvaluationError::Busy ? 1 : 0;
            millis.push_back(double(answer.millis));
        }
    }
    // 3. The figures: what was answered with advice, per second of the runs, and of every
    //    answer, how long it took and whether it was the busy error.
    state.SetItemsProcessed(results);
    state.counters["decisions_per_s"] = double(results) / seconds;
    state.counters["p95_ms"] = percentile(millis, 0.95);
    state.counters["busy_share"] = double(busy) / double(millis.size());
}
BENCHMARK(Decisions)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Every client's account signs up from 127.0.0.1.
    return runServerBenchmarks(argc, argv, server, [](ServerProcess &process) {
        return startHeldToCores(process, {QStringLiteral("--signup-limit"), QStringLiteral("1000000")},
                                qEnvironmentVariable("BRIVEL_SERVER_CPUS"));
    });
}
