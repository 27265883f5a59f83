// Plays six-handed hands with every seat following the strategy, then again with every seat
// moving at random, and prints the error-rate figure the analysis screens would show for each:
// per street the mean error rate of the evaluated moves, times 100, weighted 1.5, 1.0, 0.8
// and 0.6 from preflop to river, summed. Usage: calibrate_strategy [hands] [policy|random|both]
// [stack in big blinds, 100 unless given]
#include "HandReplay.h"
#include "PokerActions.h"
#include "TablePlay.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtConcurrent>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace {

constexpr int Players = 6;
constexpr std::array<double, 4> StreetWeights{1.5, 1.0, 0.8, 0.6};

// What one hand adds to the report, or the sum over many. The slots of style are 0-1 first in, 2
// flops, 3-5 nothing to call, 6-8 facing a bet, 9-10 decisions after the flop and heads-up ones;
// then come blocks of four (decisions, folds, calls, raises) from 11 for one raise, 15 for two, 19
// for the small blind and 23 for the big blind.
struct Tally
{
    // Sums of error rates per street, not means: sums can be added across hands, and the division
    // by moves waits until figure() and report().
    std::array<double, 4> rate{};
    std::array<int, 4> moves{};
    // One entry per answered request, which is a whole hand in policyHand but a single decision in
    // randomHand.
    std::vector<double> millis;
    // How the strategy plays: first-in decisions before the flop and how often they raise,
    // flops seen, bets when nothing is to be called after the flop and how often they are
    // all-in, folds and raises when facing a bet after the flop; decisions after the flop and
    // how many of them are heads-up; decisions facing one raise before the flop, and how often
    // they fold, call and raise; the same facing two raises; the same for the small blind first
    // in and for the big blind facing one raise.
    std::array<int, 27> style{};
    // Everything is summed or appended, so hands may be merged in whatever order they finish.
    void add(const Tally &other)
    {
        for (std::size_t i = 0; i < style.size(); ++i)
            style[i] += other.style[i];
        for (int s = 0; s < 4; ++s) {
            rate[std::size_t(s)] += other.rate[std::size_t(s)];
            moves[std::size_t(s)] += other.moves[std::size_t(s)];
        }
        millis.insert(millis.end(), other.millis.begin(), other.millis.end());
    }
    // Each street's mean counts by its weight, however many moves it had, and a street without
    // moves adds nothing. Mean rates of 0.02, 0.03, 0.01 and 0 give 3 + 3 + 0.8 + 0 = 6.8.
    double figure() const
    {
        double sum = 0;
        for (int s = 0; s < 4; ++s) {
            if (moves[std::size_t(s)] > 0)
                sum += StreetWeights[std::size_t(s)] * 100 * rate[std::size_t(s)] / moves[std::size_t(s)];
        }
        return sum;
    }
};

// Every seat follows the strategy: the consecutive answer plays the whole hand, each move
// judged against the values of its own spot.
Tally policyHand(int hand, double stack)
{
    Tally tally;
    const KVT::Papi::PokerSituation2 situation = TablePlay::SeededTable{Players, stack}.deal(quint32(1000 + hand));
    KVT::Papi::ConsecutiveEvalResult result;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!TablePlay::playByStrategy(situation, hand, result, error)) {
        std::fprintf(stderr, "hand %d refused: %s\n", hand, qPrintable(error));
        return tally;
    }
    tally.millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    HandReplay replay(situation, QString::number(hand));
    bool flop = false;
    int raises = 0;
    for (const KVT::Papi::EvalResult &eval : result.evals()) {
        const strategy::Spot spot = replay.spot();
        const int street = spot.street;
        const int move = eval.random().move();
        const auto count = [&](std::size_t at) {
            ++tally.style[at];
            tally.style[at + 1] += move == MoveCode::Fold;
            tally.style[at + 2] += move == MoveCode::Call;
            tally.style[at + 3] += move == MoveCode::Raise;
        };
        const bool firstIn = street == 0 && raises == 0 && spot.toCall <= 1.0 + 1e-9;
        if (firstIn) {
            ++tally.style[0];
            tally.style[1] += move == MoveCode::Raise;
        }
        const auto folded = [](const strategy::SeatView &seat) { return seat.folded; };
        if (firstIn && spot.actor == 0 && std::all_of(spot.seats.begin() + 2, spot.seats.end(), folded))
            count(19);
        if (street == 0 && raises == 1 && spot.actor == 1)
            count(23);
        if (street == 0 && (raises == 1 || raises == 2))
            count(raises == 1 ? 11 : 15);
        raises += street == 0 && move == MoveCode::Raise;
        if (street > 0) {
            ++tally.style[9];
            tally.style[10] += std::count_if(spot.seats.begin(), spot.seats.end(),
                                             [](const strategy::SeatView &seat) { return !seat.folded; })
                               == 2;
        }
        if (street > 0 && !flop) {
            flop = true;
            ++tally.style[2];
        }
        if (street > 0 && spot.toCall <= 0) {
            ++tally.style[3];
            tally.style[4] += move == MoveCode::Raise;
            tally.style[5] += move == MoveCode::Raise && eval.random().amount() >= spot.maxRaiseTo - 0.01;
        }
        if (street > 0 && spot.toCall > 0) {
            ++tally.style[6];
            tally.style[7] += move == MoveCode::Fold;
            tally.style[8] += move == MoveCode::Raise;
        }
        tally.rate[std::size_t(street)] += eval.level().error().rate();
        ++tally.moves[std::size_t(street)];
        if (qEnvironmentVariableIsSet("CALIBRATE_VERBOSE"))
            std::printf("hand %d street %d seat %d: %d %.2f (%.2f %.2f %.2f ...)\n", hand, street, replay.actorSeat(),
                        eval.random().move(), eval.random().amount(), eval.value(0).equity(), eval.value(1).equity(),
                        eval.value(2).equity());
        replay.play(eval.random().move(), eval.random().amount());
    }
    return tally;
}

// Every seat moves at random; each move is judged by a decision request.
Tally randomHand(int hand, double stack)
{
    Tally tally;
    const auto judged = [&tally](const strategy::Spot &spot, const KVT::Papi::EvalResult &eval, double millis) {
        tally.millis.push_back(millis);
        tally.rate[std::size_t(spot.street)] += eval.level().error().rate();
        ++tally.moves[std::size_t(spot.street)];
    };
    QString error;
    if (!TablePlay::playAtRandom(TablePlay::SeededTable{Players, stack}.deal(quint32(1000 + hand)), hand,
                                 quint32(5000 + hand), judged, error))
        std::fprintf(stderr, "hand %d decision refused: %s\n", hand, qPrintable(error));
    return tally;
}

void report(const char *name, Tally tally, int hands, qint64 ms)
{
    std::sort(tally.millis.begin(), tally.millis.end());
    const auto at = [&](double q) {
        return tally.millis.empty() ? 0.0 : tally.millis[std::size_t(q * double(tally.millis.size() - 1))];
    };
    std::printf("%s: %d hands in %.1f s; error-rate figure %.2f\n", name, hands, double(ms) / 1000, tally.figure());
    for (int s = 0; s < 4; ++s)
        std::printf("  street %d: %d moves, mean rate %.4f\n", s, tally.moves[std::size_t(s)],
                    tally.moves[std::size_t(s)] ? tally.rate[std::size_t(s)] / tally.moves[std::size_t(s)] : 0.0);
    std::printf("  request time: median %.1f ms, p95 %.1f ms, max %.1f ms\n", at(0.5), at(0.95), at(1.0));
    const auto share = [&](int part, int whole) {
        return tally.style[std::size_t(whole)]
                   ? 100.0 * tally.style[std::size_t(part)] / tally.style[std::size_t(whole)]
                   : 0.0;
    };
    if (tally.style[0])
        std::printf("  first in: raises %.1f%% of %d; flops seen in %.1f%% of hands; checked to: bets %.1f%% of %d "
                    "(all-in %.1f%% of the bets); facing a bet: folds %.1f%%, raises %.1f%% of %d\n",
                    share(1, 0), tally.style[0], 100.0 * tally.style[2] / hands, share(4, 3), tally.style[3],
                    share(5, 4), share(7, 6), share(8, 6), tally.style[6]);
    if (tally.style[11])
        std::printf("  before the flop, facing one raise: folds %.1f%%, calls %.1f%%, raises %.1f%% of %d; "
                    "facing two: folds %.1f%%, calls %.1f%%, raises %.1f%% of %d; "
                    "heads-up: %.1f%% of %d decisions after the flop\n",
                    share(12, 11), share(13, 11), share(14, 11), tally.style[11], share(16, 15), share(17, 15),
                    share(18, 15), tally.style[15], share(10, 9), tally.style[9]);
    if (tally.style[19] || tally.style[23])
        std::printf("  folded to the small blind: folds %.1f%%, completes %.1f%%, raises %.1f%% of %d; "
                    "big blind facing one raise: folds %.1f%%, calls %.1f%%, raises %.1f%% of %d\n",
                    share(20, 19), share(21, 19), share(22, 19), tally.style[19], share(24, 23), share(25, 23),
                    share(26, 23), tally.style[23]);
}

Tally playAll(int hands, double stack, Tally (*play)(int, double))
{
    QVector<int> numbers(hands);
    std::iota(numbers.begin(), numbers.end(), 0);
    const std::function<Tally(int)> playOne = [play, stack](int hand) { return play(hand, stack); };
    return QtConcurrent::blockingMappedReduced<Tally>(numbers, playOne,
                                                      [](Tally &sum, const Tally &one) { sum.add(one); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which becomes one hand here.
    const int hands = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("both");
    const double stack = argc > 3 ? std::max(1.0, atof(argv[3])) : 100.0;
    // Each mode is skipped just when the other is named, so any other word runs both.
    if (mode != QLatin1String("random")) {
        QElapsedTimer timer;
        timer.start();
        const Tally tally = playAll(hands, stack, policyHand);
        report("strategy's own moves", tally, hands, timer.elapsed());
    }
    if (mode != QLatin1String("policy")) {
        QElapsedTimer timer;
        timer.start();
        const Tally tally = playAll(hands, stack, randomHand);
        report("uniformly random moves", tally, hands, timer.elapsed());
    }
    return 0;
}
