// How long the server takes to answer a training table: decisions and consecutive computer
// moves on six-handed spots met in play (hands the strategy plays against itself, cut at every
// decision), with the median and the 95th percentile of single requests.
#include "Percentile.h"
#include "PlayedSpots.h"
#include "RangeMemory.h"
#include "StrategyAnswers.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// Times one request per spot; argument 1: the ranges of the history are remembered from the
// request before (a table in play); 0: worked out from the start (the first request about a
// hand). Reports the median and the 95th percentile of single requests.
void timeEachSpot(benchmark::State &state, const std::function<bool(const PlayedSpot &)> &ask)
{
    std::vector<double> millis;
    for (auto _ : state) {
        for (const PlayedSpot &cut : playedSpots()) {
            if (state.range(0) == 0)
                RangeMemory::instance().clear();
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(ask(cut));
            millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = percentile(millis, 0.95);
    state.counters["requests"] = double(millis.size());
}

// Advice for the player to act, as the evaluation window asks before a move.
void DecisionLatency(benchmark::State &state)
{
    timeEachSpot(state, [](const PlayedSpot &cut) {
        KVT::Papi::Evaluate::Decision::Request request;
        *request.mutable_situation() = cut.situation;
        request.mutable_played()->set_move(-1);
        request.mutable_played()->set_amount(-0.001f);
        request.set_category(Brivel::Poker::Hand::Session);
        request.mutable_hand()->set_id(cut.handId);
        KVT::Papi::EvalResult result;
        QString error;
        return StrategyAnswers::decision(request, result, error);
    });
}
BENCHMARK(DecisionLatency)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The computer seats played from each spot up to the next turn of the player who acts there.
void ConsecutiveLatency(benchmark::State &state)
{
    timeEachSpot(state, [](const PlayedSpot &cut) {
        KVT::Papi::Evaluate::Consecutive::Request request;
        *request.mutable_situation() = cut.situation;
        request.set_stop(cut.actorSlot);
        request.mutable_hand()->set_category(Brivel::Poker::Hand::Session);
        request.mutable_hand()->set_id(cut.handId);
        KVT::Papi::ConsecutiveEvalResult result;
        QString error;
        return StrategyAnswers::consecutive(request, result, error);
    });
}
BENCHMARK(ConsecutiveLatency)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv); // the rules engine's hands are QObjects with timers
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
