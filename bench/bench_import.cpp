// How fast the import reads and rebuilds hands: a file of a thousand hands decoded, read by its
// room's reader and every hand replayed with the rules engine (the judging is the strategy's
// time, measured by bench_strategy_answers).
#include "HandRebuilder.h"
#include "ImportPipeline.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The fixture's hands again and again, each with a number of its own.
QByteArray fileOfHands(const QString &fixture, int copies)
{
    QFile file(QStringLiteral(BENCH_DATA_DIR "/hands/") + fixture);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray hands = file.readAll();
    QByteArray out;
    for (int copy = 0; copy < copies; ++copy) {
        QByteArray numbered = hands;
        numbered.replace("Hand #2000000000", "Hand #" + QByteArray::number(100000 + copy));
        numbered.replace("GameId:500", "GameId:" + QByteArray::number(100000 + copy));
        out += numbered + "\n\n";
    }
    return out;
}

void readAndRebuild(benchmark::State &state, const QString &fixture)
{
    const QByteArray file = fileOfHands(fixture, 500);
    int hands = 0;
    for (auto _ : state) {
        const RoomReading reading = ImportPipeline::readFile(file);
        for (const ImportedHand &hand : reading.hands) {
            RebuiltHand rebuilt;
            QString reason;
            benchmark::DoNotOptimize(HandRebuilder::rebuild(hand, rebuilt, reason));
        }
        hands += reading.hands.size();
    }
    state.SetItemsProcessed(hands);
}

void BM_ImportPokerStarsFile(benchmark::State &state)
{
    readAndRebuild(state, QStringLiteral("pokerstars/cash.txt"));
}
BENCHMARK(BM_ImportPokerStarsFile)->Unit(benchmark::kMillisecond);

void BM_ImportOwnExportFile(benchmark::State &state)
{
    readAndRebuild(state, QStringLiteral("pokerbrivel/training.txt"));
}
BENCHMARK(BM_ImportOwnExportFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
