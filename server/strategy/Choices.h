#pragma once

#include <array>

namespace strategy {

constexpr int LevelCount = 5; // raise sizes the client shows: four pot fractions, then all-in
constexpr int ChoiceCount = 2 + LevelCount;
enum Choice : int { FoldChoice = 0, CallChoice = 1, FirstRaiseChoice = 2 };

// Something per choice of one holding: the policy's probabilities, or how close each move comes
// to its best.
using Policy = std::array<double, ChoiceCount>;

} // namespace strategy
