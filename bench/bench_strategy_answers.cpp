// How long the server takes to answer a training table: decisions and consecutive computer
// moves on six-handed spots met in play (hands the strategy plays against itself, cut at every
// decision), with the median and the 95th percentile of single requests.
#include "HandReplay.h"
#include "RangeMemory.h"
#include "SituationBuilder.h"
#include "StrategyAnswers.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// With 24 hands the 95th percentile rested on the dozen slowest requests of one or two long
// hands, and moved with the play as much as with the speed.
constexpr int Hands = 48;

struct Cut
{
    KVT::Papi::PokerSituation2 situation; // the moves up to a decision
    std::uint32_t actorSlot;
    qint64 handId;
};

// Every decision of hands the strategy plays against itself.
const std::vector<Cut> &cuts()
{
    static const std::vector<Cut> all = [] {
        std::vector<Cut> list;
        QRandomGenerator random(11);
        for (int hand = 0; hand < Hands; ++hand) {
            KVT::Papi::Evaluate::Consecutive::Request request;
            *request.mutable_situation() = situationOf(randomSketch(6, random, [] { return 100.0; }));
            request.set_stop(0xFFFFFFFFu);
            request.mutable_hand()->set_category(Brivel::Poker::Hand::Session);
            request.mutable_hand()->set_id(hand);
            KVT::Papi::ConsecutiveEvalResult result;
            QString error;
            if (!StrategyAnswers::consecutive(request, result, error))
                continue;
            HandReplay replay(request.situation(), QString::number(hand));
            KVT::Papi::PokerSituation2 situation = request.situation();
            for (const KVT::Papi::EvalResult &eval : result.evals()) {
                const int actor = replay.actorSeat();
                const strategy::Spot spot = replay.spot();
                list.push_back({situation, std::uint32_t(replay.slotOf(actor)), hand});
                const int move = eval.random().move();
                const double added = move == 2   ? eval.random().amount() - spot.actorSeat().committed
                                     : move == 1 ? spot.toCall
                                                 : 0.0;
                auto *action = situation.add_action();
                action->set_move(move);
                action->set_amount(float(added));
                replay.play(move, eval.random().amount());
            }
        }
        return list;
    }();
    return all;
}

// Times one request per spot; argument 1: the ranges of the history are remembered from the
// request before (a table in play); 0: worked out from the start (the first request about a
// hand). Reports the median and the 95th percentile of single requests.
void timeEachSpot(benchmark::State &state, const std::function<bool(const Cut &)> &ask)
{
    std::vector<double> millis;
    for (auto _ : state) {
        for (const Cut &cut : cuts()) {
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
    state.counters["p95_ms"] = millis[std::size_t(0.95 * double(millis.size() - 1))];
    state.counters["requests"] = double(millis.size());
}

// Advice for the player to act, as the evaluation window asks before a move.
void DecisionLatency(benchmark::State &state)
{
    timeEachSpot(state, [](const Cut &cut) {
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
    timeEachSpot(state, [](const Cut &cut) {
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
