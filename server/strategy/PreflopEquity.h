#pragma once

#include "PreflopClasses.h"

namespace strategy {

// All-in equity between starting-hand classes, exact over every board (a table made by the
// make_preflop_equity tool), and how often two classes can meet.
namespace PreflopEquity {

// The row class's share against the column class.
double classVsClass(int hero, int villain);
// The number of pairs of combinations of the two classes that share no card (AA against AA: 6,
// AKs against AKs: 12, 72o against 83s: 48).
int meetings(int hero, int villain);

} // namespace PreflopEquity

} // namespace strategy
