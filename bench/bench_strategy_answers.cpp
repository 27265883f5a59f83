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

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr int Hands = 24;

struct Cut
{
    KVT::Papi::PokerSituation2 situation; // the moves up to a decision
    std::uint32_t actorSlot;
    qint64 handId;
};

TableSketch randomDeal(QRandomGenerator &random)
{
    static const char ranks[] = "23456789TJQKA";
    static const char suits[] = "cdhs";
    QStringList deck;
    for (int r = 0; r < 13; ++r)
        for (int s = 0; s < 4; ++s)
            deck << QString(QChar(ranks[r])) + QChar(suits[s]);
    for (int i = deck.size() - 1; i > 0; --i)
        deck.swapItemsAt(i, int(random.bounded(i + 1)));
    TableSketch table;
    for (int p = 0; p < 6; ++p) {
        table.stacks << 100;
        table.holes << deck.at(2 * p) + ' ' + deck.at(2 * p + 1);
    }
    table.board = QStringList(deck.mid(12, 5)).join(' ');
    return table;
}

// Every decision of hands the strategy plays against itself.
const std::vector<Cut> &cuts()
{
    static const std::vector<Cut> all = [] {
        std::vector<Cut> list;
        QRandomGenerator random(11);
        for (int hand = 0; hand < Hands; ++hand) {
            KVT::Papi::Evaluate::Consecutive::Request request;
            *request.mutable_situation() = situationOf(randomDeal(random));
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
                const double added = move == 2 ? eval.random().amount() - spot.actorSeat().committed
                                     : move == 1 ? spot.toCall : 0.0;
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

void report(benchmark::State &state, std::vector<double> &millis)
{
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[std::size_t(0.95 * double(millis.size() - 1))];
    state.counters["requests"] = double(millis.size());
}

// Advice for the player to act, as the evaluation window asks before a move. Argument 1: the
// ranges of the history are remembered from the request before (a table in play); 0: worked
// out from the start (the first request about a hand).
void DecisionLatency(benchmark::State &state)
{
    const std::vector<Cut> &spots = cuts();
    std::vector<double> millis;
    for (auto _ : state) {
        for (const Cut &cut : spots) {
            if (state.range(0) == 0)
                RangeMemory::instance().clear();
            KVT::Papi::Evaluate::Decision::Request request;
            *request.mutable_situation() = cut.situation;
            request.mutable_played()->set_move(-1);
            request.mutable_played()->set_amount(-0.001f);
            request.set_category(Brivel::Poker::Hand::Session);
            request.mutable_hand()->set_id(cut.handId);
            KVT::Papi::EvalResult result;
            QString error;
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(StrategyAnswers::decision(request, result, error));
            millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    report(state, millis);
}
BENCHMARK(DecisionLatency)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The computer seats played from each spot up to the next turn of the player who acts there
// (argument as above).
void ConsecutiveLatency(benchmark::State &state)
{
    const std::vector<Cut> &spots = cuts();
    std::vector<double> millis;
    for (auto _ : state) {
        for (const Cut &cut : spots) {
            if (state.range(0) == 0)
                RangeMemory::instance().clear();
            KVT::Papi::Evaluate::Consecutive::Request request;
            *request.mutable_situation() = cut.situation;
            // The user has just moved: drop nothing, ask for the others up to his next turn.
            request.set_stop(cut.actorSlot);
            request.mutable_hand()->set_category(Brivel::Poker::Hand::Session);
            request.mutable_hand()->set_id(cut.handId);
            KVT::Papi::ConsecutiveEvalResult result;
            QString error;
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(StrategyAnswers::consecutive(request, result, error));
            millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    report(state, millis);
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
