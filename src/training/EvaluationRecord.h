#pragma once

#include "PokerActions.h"

namespace KVT::Papi {
class EvalResult;
}

// The slots of a move's evaluation record that a live decision answer fills: probabilities,
// values and winning chances of the 15 moves, the raise sizes and whether each is possible,
// the played and the best size, the error, the strengths and the advice text. Every other slot
// keeps what it held.
void fillEvaluationRecord(EvalResult &record, const KVT::Papi::EvalResult &answer);

namespace EvalSlot {
constexpr int LevelCount = 5; // raise levels 0 to 4
constexpr int Probability = 0;
constexpr int Value = 15;
constexpr int WinChance = 30;
constexpr int PotFraction = 45;
constexpr int Possible = 55;
constexpr int PlayerLevel = 61;
constexpr int BestLevel = 62;
constexpr int Error = 63;
constexpr int HandStrength = 66;
constexpr int Calldown = 67;
constexpr int Description = 77;
} // namespace EvalSlot

// The played or the best raise level of a record (slot PlayerLevel or BestLevel), kept within
// the levels, so that it can index the level slots.
int raiseLevel(const EvalResult &record, int slot);
