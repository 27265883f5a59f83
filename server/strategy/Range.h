#pragma once

#include "HandEvaluator.h"

#include <array>
#include <cstdint>

namespace strategy {

constexpr int HoldingCount = 1326;

// Two hole cards, the lower card first.
struct Holding
{
    Card low;
    Card high;

    bool contains(Card card) const { return low == card || high == card; }
    bool overlaps(const Holding &other) const { return contains(other.low) || contains(other.high); }
};

// The 1,326 holdings in a fixed order, and the index of any two cards in it.
class Holdings
{
public:
    static const Holding &at(int index) { return table().holdings[std::size_t(index)]; }
    static int indexOf(Card a, Card b) { return table().index[a][b]; }

private:
    struct Table
    {
        std::array<Holding, HoldingCount> holdings;
        std::array<std::array<std::int16_t, 52>, 52> index;
    };
    static const Table &table();
};

// A weight for every holding: how likely a player holds it, up to a common factor.
class Range
{
public:
    Range() { m_weights.fill(0.0); }
    static Range full();

    double weight(int holding) const { return m_weights[std::size_t(holding)]; }
    void setWeight(int holding, double weight) { m_weights[std::size_t(holding)] = weight; }
    double &operator[](int holding) { return m_weights[std::size_t(holding)]; }
    // Holdings that contain a known card are impossible.
    void removeCard(Card card);
    double total() const;

private:
    std::array<double, HoldingCount> m_weights;
};

} // namespace strategy
