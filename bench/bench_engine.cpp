// Hands played through next() without a window, and showdown ranking.
#include "HandFixture.h"
#include "MoveSource.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

const HandFixture::Table sixHanded{{units(100), units(80), units(150), units(100), units(60), units(120)}, 0};

// A hand that plays itself from one call: the headless way (simulations, the server).
void SixHandedHandsAutomatic(benchmark::State &state)
{
    PokerDeck::seedRandom(1);
    quint64 seed = 1;
    for (auto _ : state) {
        HandFixture f(sixHanded);
        new RandomMover(f.hand(), ++seed);
        f.hand()->moveSource()->setAutomatic(true);
        f.hand()->next();
        f.hand()->next();
        benchmark::DoNotOptimize(f.hand()->winners());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SixHandedHandsAutomatic);

// As a simulation plays: the same six players hand after hand, and a move source that picks
// the moves itself.
void SixHandedHandsSimulated(benchmark::State &state)
{
    PokerDeck::seedRandom(1);
    QObject owner;
    QVector<PokerPlayer *> seats;
    for (int i = 0; i < sixHanded.stakes.size(); ++i)
        seats << new PokerPlayer(QStringLiteral("p%1").arg(i), PokerPlayer::Computer, sixHanded.stakes[i], 0, &owner);
    quint64 seed = 1;
    for (auto _ : state) {
        for (PokerPlayer *p : seats)
            p->setStatus(PlayerStatus::Active);
        PokerHandNL hand;
        hand.startHand(seats, seats[0], QStringLiteral("1"), units(0.5), units(1), 0, false);
        hand.setMoveSource(new RandomMoveSource(&hand, ++seed));
        hand.moveSource()->setAutomatic(true);
        hand.next();
        hand.next();
        benchmark::DoNotOptimize(hand.winners());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SixHandedHandsSimulated);

// The way a table drives a hand: one next() per step, with the street's pacing timers.
void SixHandedHandsStepped(benchmark::State &state)
{
    PokerDeck::seedRandom(1);
    quint64 seed = 1;
    for (auto _ : state) {
        HandFixture f(sixHanded);
        new RandomMover(f.hand(), ++seed);
        f.playToEnd();
        benchmark::DoNotOptimize(f.hand()->winners());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SixHandedHandsStepped);

// Best five of seven cards, as the showdown ranks each player.
void ShowdownRanking(benchmark::State &state)
{
    // One deck per deal, so the cards stay put while they are ranked.
    std::vector<std::unique_ptr<PokerDeck>> decks;
    QVector<QList<Card *>> boards, holes;
    for (int i = 0; i < 1024; ++i) {
        decks.emplace_back(std::make_unique<PokerDeck>());
        decks.back()->shuffle();
        const QVector<Card *> seven = decks.back()->peek(7);
        boards << QList<Card *>(seven.begin(), seven.begin() + 5);
        holes << QList<Card *>(seven.begin() + 5, seven.end());
    }
    int i = 0;
    for (auto _ : state) {
        const int deal = i++ & 1023;
        PlayerRank rank(nullptr, boards.at(deal), holes.at(deal));
        benchmark::DoNotOptimize(rank.category());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShowdownRanking);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the streets' pacing timers need an event dispatcher
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
