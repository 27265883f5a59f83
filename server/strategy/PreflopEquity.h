#pragma once

#include "PreflopClasses.h"
#include "Range.h"

#include <array>
#include <vector>

namespace strategy {

// All-in equity between starting-hand classes, exact over every board (a table made by the
// make_preflop_equity tool), and how often two classes can meet.
namespace PreflopEquity {

// The row class's share against the column class.
double classVsClass(int hero, int villain);
// The number of pairs of combinations of the two classes that share no card (AA against AA: 6,
// AKs against AKs: 12, 72o against 83s: 48).
int meetings(int hero, int villain);

// A weight per class, for each of its combinations; and a sum per class.
using ClassDensity = std::array<float, PreflopClasses::Count>;
using ClassTotals = std::array<double, PreflopClasses::Count>;

// For every density and every row class a: the sums over the column classes b of
// density(b) * meetings(a, b) * classVsClass(a, b) (into `won`) and of density(b) * meetings(a, b)
// (into `met`). Their ratio is a's share against the density's hands, with card removal.
void sumsAgainst(const std::vector<ClassDensity> &densities, std::vector<ClassTotals> &won,
                 std::vector<ClassTotals> &met);

// The strongest starting hands, by their share against all hands, up to a part of all hands
// (whole classes: the last one taken may pass the part).
Range strongestHands(double part);

} // namespace PreflopEquity

} // namespace strategy
