#pragma once

#include "HandRebuilder.h"

#include <QString>

// The judgement of a rebuilt hand: every decision of the file's own player goes to the very
// strategy code that judges live training decisions, as the client asks for it (his position,
// his move), and the answer is kept on his move in the engine's evaluation record. The
// position carries his cards and what was public then: cards other players show later never
// reach the strategy.
namespace HandEvaluation {

// Evaluation-record slots the session document carries besides the strategy's answer.
namespace Slot {
constexpr int RaiseUnit = 60; // 0: raise levels in pot fractions
constexpr int SituationFlag = 65;
constexpr int BalanceCategory = 72;
constexpr int BalanceType = 73;
constexpr int Description = 77;
constexpr int RelativePosition = 78;
} // namespace Slot

// False with the strategy's reason when a decision could not be judged (the hand is then left
// out: a verdict on some of his moves only would misstate his play).
bool evaluate(RebuiltHand &hand, QString &reason);

} // namespace HandEvaluation
