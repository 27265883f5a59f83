/*
 * Builds the list of two-card holdings with its lookup by cards, and the range operations that
 * pass over all holdings. The list is made once, on first use, and shared from then on.
 */
#include "Range.h"

#include <numeric>

namespace strategy {

const Holdings::Table &Holdings::table()
{
    static const Table t = [] {
        Table table{};
        int n = 0;
        for (int high = 1; high < 52; ++high)
            for (int low = 0; low < high; ++low) {
                // Ordered by the high card, then the low one: cards 0 and 1 get index 0, 0 and 2
                // get 1, 1 and 2 get 2.
                table.holdings[std::size_t(n)] = {Card(low), Card(high)};
                table.index[std::size_t(low)][std::size_t(high)] = std::int16_t(n);
                table.index[std::size_t(high)][std::size_t(low)] = std::int16_t(n);
                ++n;
            }
        // removeCard relies on the -1 to skip the card paired with itself.
        for (int card = 0; card < 52; ++card)
            table.index[std::size_t(card)][std::size_t(card)] = -1;
        return table;
    }();
    return t;
}

Range Range::full()
{
    Range range;
    range.m_weights.fill(1.0);
    return range;
}

void Range::removeCard(Card card)
{
    for (int other = 0; other < 52; ++other) {
        const int holding = Holdings::indexOf(card, Card(other));
        if (holding >= 0)
            m_weights[std::size_t(holding)] = 0.0;
    }
}

double Range::total() const
{
    return std::accumulate(m_weights.begin(), m_weights.end(), 0.0);
}

} // namespace strategy
