#pragma once

#include "ShowdownShares.h"

#include <vector>

namespace strategy {

// Every holding's showdown share against the range of each seat (empty for the actor and the
// seats that folded), and from them its share against several seats at once.
class SeatShares
{
public:
    SeatShares() = default;
    explicit SeatShares(std::size_t seats)
        : m_perSeat(seats)
    {
    }

    ShowdownShares::Shares &operator[](std::size_t seat) { return m_perSeat[seat]; }
    const ShowdownShares::Shares &operator[](std::size_t seat) const { return m_perSeat[seat]; }

    // A holding's share against one player (its share against him given) and these seats.
    double withOthers(double share, const std::vector<int> &seats, int holding) const;

private:
    std::vector<ShowdownShares::Shares> m_perSeat;
};

} // namespace strategy
