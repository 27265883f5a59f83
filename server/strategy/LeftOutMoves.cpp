#include "SolvedStreet.h"
#include "SpotModel.h"

#include <algorithm>

namespace strategy {

namespace {

// After the flop, the bluffs an all-in the solution leaves out is read with come from this
// weakest part of the range, added in this many steps up to the most a sound range bluffs.
constexpr double BluffPool = 0.25;
constexpr int BluffSteps = 8;

// Adds the holdings of `range` that `into` lacks, strongest by `strength` first (or weakest
// first), until `into` weighs `wanted`.
void topUp(Range &into, const Range &range, const ShowdownShares::Shares &strength, bool strongestFirst, double wanted)
{
    double have = into.total();
    if (have >= wanted)
        return;
    std::vector<int> order;
    for (int h = 0; h < HoldingCount; ++h) {
        if (range.weight(h) > 0 && into.weight(h) <= 0 && strength[std::size_t(h)] >= 0)
            order.push_back(h);
    }
    std::sort(order.begin(), order.end(), [&strength, strongestFirst](int a, int b) {
        return strongestFirst ? strength[std::size_t(a)] > strength[std::size_t(b)]
                              : strength[std::size_t(a)] < strength[std::size_t(b)];
    });
    for (int h : order) {
        if (have >= wanted)
            break;
        into[h] = range.weight(h);
        have += range.weight(h);
    }
}

} // namespace

// Per move left out, the ranges it may be read as: by value alone first, then with more and
// more bluffs; with the answers each is measured against.
struct SpotModel::Readings
{
    std::vector<OpponentAnswers::Response> responses;
    std::vector<Range> candidates;
    std::vector<std::size_t> firsts; // where each move's candidates start, and their end
};

const SolvedStreet &SpotModel::answeredLeftOut() const
{
    std::call_once(m_street->answering, [this] { answerAsRead(); });
    return *m_street;
}

void SpotModel::answerAsRead() const
{
    // 1. The moves the solution leaves out.
    std::vector<int> left;
    for (int b = 0; b < LevelCount; ++b) {
        if (m_levels[std::size_t(b)].possible && !inSolution(FirstRaiseChoice + b))
            left.push_back(b);
    }
    if (left.empty())
        return;
    // 2. Answered as if any hand of the range made them, and read as made by the hands they
    //    cost least under those answers.
    for (int b : left)
        m_street->leftOut[std::size_t(b)] = m_answers.answered(m_levels[std::size_t(b)].raiseTo, m_vsActor);
    const Range &mine = m_ranges[std::size_t(m_spot.actor)];
    std::vector<Policy> &closeness = m_street->readAs;
    policyForAll(mine, closeness, true);
    // 3. Read so, each with as many of the weakest hands as bluffs as it takes for the players
    //    facing it to keep their minimum defence by the value of their calls alone, which is how
    //    their own decisions play it; every mix measured exactly, all in one pass over the runouts.
    const Readings readings = readingsOf(left, closeness);
    std::vector<const Range *> list;
    for (const Range &candidate : readings.candidates)
        list.push_back(&candidate);
    const std::vector<ShowdownShares::Shares> shares = m_showdown.against(list);
    // 4. Each answered again as made by the hands of its reading; following it reads it so.
    for (std::size_t k = 0; k < left.size(); ++k) {
        std::size_t chosen = readings.firsts[k];
        while (chosen + 1 < readings.firsts[k + 1]
               && !m_answers.defendsByValue(readings.responses[k], shares[chosen], Tolerance))
            ++chosen;
        const Range &made = readings.candidates[chosen];
        double highest = 0;
        for (int h = 0; h < HoldingCount; ++h)
            highest = std::max(highest, mine.weight(h) > 0 ? made.weight(h) / mine.weight(h) : 0.0);
        const std::size_t c = std::size_t(FirstRaiseChoice + left[k]);
        for (int h = 0; h < HoldingCount; ++h)
            closeness[std::size_t(h)][c] = mine.weight(h) > 0 && highest > 0 ? made.weight(h) / mine.weight(h) / highest
                                                                             : 0.0;
        m_street->leftOut[std::size_t(left[k])] =
            m_answers.answered(m_levels[std::size_t(left[k])].raiseTo, shares[chosen]);
    }
}

SpotModel::Readings SpotModel::readingsOf(const std::vector<int> &left, const std::vector<Policy> &closeness) const
{
    const Range &mine = m_ranges[std::size_t(m_spot.actor)];
    const Range bluffs = weakestOf(mine);
    const double bluffTotal = bluffs.total();
    Readings readings;
    for (std::size_t k = 0; k < left.size(); ++k) {
        readings.firsts.push_back(readings.candidates.size());
        const std::size_t c = std::size_t(FirstRaiseChoice + left[k]);
        readings.responses.push_back(m_answers.respond(m_levels[std::size_t(left[k])].raiseTo));
        Range value;
        for (int h = 0; h < HoldingCount; ++h)
            value[h] = mine.weight(h) * closeness[std::size_t(h)][c];
        const double valueTotal = value.total();
        // (Before the flop the players facing it call as the push/fold equilibrium does.)
        const double most = m_spot.street > 0 && bluffTotal > 0 && valueTotal > 0
                                ? m_answers.mostBluffs(readings.responses.back())
                                : 0.0;
        for (int step = 0; step <= (most > 0 ? BluffSteps : 0); ++step) {
            const double part = most * step / BluffSteps;
            Range mixed;
            for (int h = 0; h < HoldingCount; ++h)
                mixed[h] = step == 0 ? value.weight(h)
                                     : (1 - part) * value.weight(h) / valueTotal + part * bluffs.weight(h) / bluffTotal;
            readings.candidates.push_back(mixed);
        }
    }
    readings.firsts.push_back(readings.candidates.size());
    return readings;
}

Range SpotModel::weakestOf(const Range &range) const
{
    Range weakest;
    topUp(weakest, range, m_street->actorStrength, false, BluffPool * range.total());
    return weakest;
}

} // namespace strategy
