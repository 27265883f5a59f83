#pragma once

#include "ShowdownShares.h"

#include <vector>

namespace strategy {

// A range in groups, for solving a street between groups of hands rather than holdings: bands
// of about equal weight by strength (showdown share against the other side), each halved at
// its median share against the other side's stronger half. Hands of equal strength may hold up
// against strong hands (draws) or only beat weak ones (weak made hands), and they play apart.
class RangeGroups
{
public:
    RangeGroups() = default;
    RangeGroups(const Range &range, const ShowdownShares::Shares &strength, int bands,
                const ShowdownShares::Shares &againstStronger);

    // Upper strength bounds that split a range into at most `count` bands of about equal weight:
    // holdings of equal strength stay together, and anything stronger than the range falls in
    // the top band.
    static std::vector<double> bandBounds(const Range &range, const ShowdownShares::Shares &strength, int count);
    // The part of a range above its median strength.
    static Range strongerHalf(const Range &range, const ShowdownShares::Shares &strength);

    std::size_t count() const { return 2 * m_bounds.size(); }
    // The group of a hand of this strength and share against the other side's stronger half;
    // any hand has one, in the range or not.
    int of(double strength, double againstStronger) const;

private:
    std::vector<double> m_bounds;
    std::vector<double> m_splits; // per band: the share against stronger hands that halves it
};

} // namespace strategy
