/*
 * Sorts the hands of a weighted range into groups: bands of about equal weight by strength, each
 * cut in two by a second strength. The constructor finds the bounds and splits from the range, and
 * of then applies them to single hands. Hands with no weight or a negative strength have no say in
 * where the cuts fall.
 */
#include "RangeGroups.h"

#include <algorithm>

namespace strategy {

namespace {

constexpr double AboveAnyShare = 2;

int bandOf(const std::vector<double> &bounds, double strength)
{
    // A bound belongs to the band below it: with bounds 0.4, 0.7 and 2, strength 0.4 is in band 0,
    // 0.5 in band 1 and 0.9 in band 2. Leaving the last bound out of the search keeps the result a
    // valid band.
    return int(std::lower_bound(bounds.begin(), bounds.end() - 1, strength) - bounds.begin());
}

} // namespace

std::vector<double> RangeGroups::bandBounds(const Range &range, const ShowdownShares::Shares &strength, int count)
{
    std::vector<std::pair<double, double>> hands;
    for (int h = 0; h < HoldingCount; ++h) {
        if (range.weight(h) > 0 && strength[std::size_t(h)] >= 0)
            hands.push_back({strength[std::size_t(h)], range.weight(h)});
    }
    std::sort(hands.begin(), hands.end());
    // Summed in the order of the walk below, so that the running sum meets its shares of the
    // total exactly; the top band's bound is set, not found.
    double total = 0;
    for (const auto &hand : hands)
        total += hand.second;
    std::vector<double> bounds;
    double cumulative = 0;
    for (const auto &hand : hands) {
        cumulative += hand.second;
        // Bounds must rise strictly, so hands of equal strength stay together and there can be
        // fewer bands than asked for: if all hands tie, one bound is found besides the top one.
        if (int(bounds.size()) < count - 1 && cumulative >= total * double(bounds.size() + 1) / count
            && (bounds.empty() || hand.first > bounds.back()))
            bounds.push_back(hand.first);
    }
    bounds.push_back(AboveAnyShare);
    return bounds;
}

Range RangeGroups::strongerHalf(const Range &range, const ShowdownShares::Shares &strength)
{
    // Hands exactly at the median are left out. A range without hands has just the top bound, so
    // the result is empty.
    const double median = bandBounds(range, strength, 2).front();
    Range stronger;
    for (int h = 0; h < HoldingCount; ++h) {
        if (strength[std::size_t(h)] > median)
            stronger[h] = range.weight(h);
    }
    return stronger;
}

RangeGroups::RangeGroups(const Range &range, const ShowdownShares::Shares &strength, int bands,
                         const ShowdownShares::Shares &againstStronger)
    : m_bounds(bandBounds(range, strength, bands))
{
    std::vector<std::vector<std::pair<double, double>>> members(m_bounds.size());
    for (int h = 0; h < HoldingCount; ++h) {
        if (range.weight(h) > 0 && strength[std::size_t(h)] >= 0)
            members[std::size_t(bandOf(m_bounds, strength[std::size_t(h)]))].push_back(
                {againstStronger[std::size_t(h)], range.weight(h)});
    }
    m_splits.assign(members.size(), 0.0);
    for (std::size_t b = 0; b < members.size(); ++b) {
        std::sort(members[b].begin(), members[b].end());
        double total = 0, seen = 0;
        for (const auto &member : members[b])
            total += member.second;
        for (const auto &member : members[b]) {
            seen += member.second;
            // The weighted median: with weights 1, 1 and 2 the second member reaches half of 4 and
            // sets the split. A band without members keeps 0.
            if (seen >= 0.5 * total) {
                m_splits[b] = member.first;
                break;
            }
        }
    }
}

int RangeGroups::of(double strength, double againstStronger) const
{
    const int band = bandOf(m_bounds, strength);
    // Band 3 gives group 6 up to and including its split, and 7 above it.
    return 2 * band + (againstStronger > m_splits[std::size_t(band)] ? 1 : 0);
}

} // namespace strategy
