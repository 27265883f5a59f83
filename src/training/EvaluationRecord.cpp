/*
 * Copies a decision answer into the numbered slots of a flat record and reads a raise level back
 * as a usable index. The loops stop at the end of the message or of the slot block, whichever
 * comes first.
 */
#include "EvaluationRecord.h"

#include "Papi/EvalResult.pb.h"

void fillEvaluationRecord(EvalResult &record, const KVT::Papi::EvalResult &answer)
{
    // The three blocks are 15 slots apart, so index 14 fills 14, 29 and 44; an index of 15 would
    // overwrite the start of the next block.
    for (int i = 0; i < answer.value_size() && i < 15; ++i) {
        record.setReal(EvalSlot::Probability + i, answer.value(i).prob());
        record.setReal(EvalSlot::Value + i, answer.value(i).equity());
        record.setReal(EvalSlot::WinChance + i, answer.value(i).pwin());
    }
    const auto &level = answer.level();
    for (int i = 0; i < level.raise_size() && i < EvalSlot::LevelCount; ++i) {
        record.setReal(EvalSlot::PotFraction + i, level.raise(i).potpct());
        record.setInteger(EvalSlot::Possible + i, level.raise(i).possible());
    }
    record.setInteger(EvalSlot::PlayerLevel, level.index().player());
    record.setInteger(EvalSlot::BestLevel, level.index().best());
    record.setReal(EvalSlot::Error, level.error().action());
    record.setReal(EvalSlot::HandStrength, answer.strength().hand());
    for (int i = 0; i < answer.strength().calldown_size() && i < EvalSlot::LevelCount; ++i)
        record.setReal(EvalSlot::Calldown + i, answer.strength().calldown(i));
    record.setInteger(EvalSlot::Description, answer.description());
}

int raiseLevel(const EvalResult &record, int slot)
{
    // For example -1 becomes 0 and 7 becomes 4.
    return qBound(0, record.integer(slot), EvalSlot::LevelCount - 1);
}
