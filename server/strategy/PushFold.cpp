#include "PushFold.h"

#include "PreflopEquity.h"

namespace strategy {

namespace {

constexpr int N = PreflopClasses::Count;

// The small blind's result when he pushes `hero` and the big blind holds `villain` and calls
// with probability `call`.
double pushResult(const PushFold::Spot &spot, int hero, int villain, double call)
{
    const double showdown = PreflopEquity::classVsClass(hero, villain) * 2 * spot.stack - spot.stack;
    return call * showdown + (1 - call) * (1 + spot.ante);
}

double foldResult(const PushFold::Spot &spot)
{
    return -(0.5 + spot.ante);
}

// The pusher's average result per class if he pushes, against the caller's strategy.
std::array<double, N> pushValues(const PushFold::Spot &spot, const PushFold::Strategy &call)
{
    std::array<double, N> values{};
    for (int a = 0; a < N; ++a) {
        double sum = 0, weight = 0;
        for (int b = 0; b < N; ++b) {
            const double m = PreflopEquity::meetings(a, b);
            sum += m * pushResult(spot, a, b, call[std::size_t(b)]);
            weight += m;
        }
        values[std::size_t(a)] = sum / weight;
    }
    return values;
}

// The caller's gain from calling rather than folding, per class, against the pusher's range
// (weighted by how often that class meets a push).
std::array<double, N> callGains(const PushFold::Spot &spot, const PushFold::Strategy &push)
{
    std::array<double, N> gains{};
    for (int b = 0; b < N; ++b) {
        double gain = 0;
        for (int a = 0; a < N; ++a) {
            const double m = PreflopEquity::meetings(b, a) * push[std::size_t(a)];
            const double called = PreflopEquity::classVsClass(b, a) * 2 * spot.stack - spot.stack;
            gain += m * (called + (1 + spot.ante));
        }
        gains[std::size_t(b)] = gain;
    }
    return gains;
}

double classWeight(int a)
{
    return PreflopClasses::comboCount(a);
}

} // namespace

PushFold PushFold::solve(const Spot &spot, int iterations)
{
    PushFold result;
    result.m_push.fill(1.0);
    result.m_call.fill(1.0);
    for (int t = 1; t <= iterations; ++t) {
        const double step = 1.0 / (t + 1);
        const std::array<double, N> values = pushValues(spot, result.m_call);
        for (int a = 0; a < N; ++a) {
            const double best = values[std::size_t(a)] > foldResult(spot) ? 1.0 : 0.0;
            result.m_push[std::size_t(a)] += step * (best - result.m_push[std::size_t(a)]);
        }
        const std::array<double, N> gains = callGains(spot, result.m_push);
        for (int b = 0; b < N; ++b) {
            const double best = gains[std::size_t(b)] > 0 ? 1.0 : 0.0;
            result.m_call[std::size_t(b)] += step * (best - result.m_call[std::size_t(b)]);
        }
    }
    return result;
}

double PushFold::smallBlindResult(const Spot &spot, const Strategy &push, const Strategy &call)
{
    const std::array<double, N> values = pushValues(spot, call);
    double sum = 0, weight = 0;
    for (int a = 0; a < N; ++a) {
        const double p = push[std::size_t(a)];
        sum += classWeight(a) * (p * values[std::size_t(a)] + (1 - p) * foldResult(spot));
        weight += classWeight(a);
    }
    return sum / weight;
}

double PushFold::pusherGain(const Spot &spot, const Strategy &push, const Strategy &call)
{
    const std::array<double, N> values = pushValues(spot, call);
    Strategy best{};
    for (int a = 0; a < N; ++a)
        best[std::size_t(a)] = values[std::size_t(a)] > foldResult(spot) ? 1.0 : 0.0;
    return smallBlindResult(spot, best, call) - smallBlindResult(spot, push, call);
}

double PushFold::callerGain(const Spot &spot, const Strategy &push, const Strategy &call)
{
    const std::array<double, N> gains = callGains(spot, push);
    Strategy best{};
    for (int b = 0; b < N; ++b)
        best[std::size_t(b)] = gains[std::size_t(b)] > 0 ? 1.0 : 0.0;
    // The caller's result is the pusher's loss.
    return smallBlindResult(spot, push, call) - smallBlindResult(spot, push, best);
}

} // namespace strategy
