// Cutting frames out of what a connection receives: many small requests arriving in one large
// read, as from a client that sends far ahead of its answers.
#include "Frame.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

constexpr int PayloadBytes = 64;

// `count` frames of PayloadBytes each, back to back.
QByteArray framesOf(int count)
{
    QByteArray frame(4 + PayloadBytes, 'x');
    qToLittleEndian<qint32>(PayloadBytes, frame.data());
    QByteArray frames;
    frames.reserve(count * frame.size());
    for (int i = 0; i < count; ++i)
        frames += frame;
    return frames;
}

void TakeFramesFromOneRead(benchmark::State &state)
{
    const QByteArray bytes = framesOf(int(state.range(0)));
    for (auto _ : state) {
        FrameReader reader;
        reader.append(bytes);
        QByteArray payload;
        int taken = 0;
        while (reader.takeFrame(&payload) == FrameReader::FrameReady)
            ++taken;
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(TakeFramesFromOneRead)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
