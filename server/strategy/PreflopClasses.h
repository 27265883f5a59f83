#pragma once

#include "Range.h"

#include <string>

namespace strategy {

// The 169 starting-hand classes as the 13 x 13 grid the client shows: ranks from the ace down,
// pairs on the diagonal, suited hands above it (row: the higher card), offsuit hands below it
// (row: the lower card). A class is row * 13 + column.
namespace PreflopClasses {

constexpr int Count = 169;

inline int classOf(const Holding &holding)
{
    const int high = 12 - rankOf(holding.high);
    const int low = 12 - rankOf(holding.low);
    const int top = high < low ? high : low;    // the higher rank's row
    const int bottom = high < low ? low : high; // the lower rank's row
    if (top == bottom)
        return top * 13 + top;
    return suitOf(holding.low) == suitOf(holding.high) ? top * 13 + bottom : bottom * 13 + top;
}

// "AA", "AKs", "72o".
inline std::string label(int handClass)
{
    const int row = handClass / 13;
    const int column = handClass % 13;
    const auto letterOfRow = [](int r) { return CardCode::rankLetterOf(12 - r); };
    std::string text{letterOfRow(row < column ? row : column), letterOfRow(row < column ? column : row)};
    if (row != column)
        text += row < column ? 's' : 'o';
    return text;
}

// 6 for a pair, 4 suited, 12 offsuit.
inline int comboCount(int handClass)
{
    const int row = handClass / 13;
    const int column = handClass % 13;
    return row == column ? 6 : row < column ? 4 : 12;
}

} // namespace PreflopClasses

} // namespace strategy
