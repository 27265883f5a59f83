#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which `fraction` of the values lie (the nearest rank below); 0 for none.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const std::size_t rank = std::size_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
    return values[rank];
}
