/*
 * Sends each recorded decision of a rebuilt hand to the strategy and stores the answer on the
 * betting action it judges. The hand must already be played through, because a decision finds its
 * move by street and index. recordOf flattens an answer into numbered slots, taking the balance
 * category and type from the decision instead. The first failure ends the loop, and records set on
 * earlier moves stay there, so a hand that returned false may be partly judged.
 */
#include "HandEvaluation.h"

#include "SituationMessage.h"
#include "StrategyAnswers.h"

#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Decision.pb.h"
#include "Poker/Hand/Category.pb.h"

namespace {

// The record's layout (the session document's): per value 3b + k, the raise levels at 45, 50
// and 55, the verdict from 61.
EvalResult recordOf(const KVT::Papi::EvalResult &answer, const RebuiltHand::Decision &decision)
{
    EvalResult record;
    // Three blocks of 15 slots: entry 4 fills 4, 19 and 34. The cap keeps a longer answer from
    // running into the next block.
    for (int i = 0; i < answer.value_size() && i < 15; ++i) {
        record.setReal(i, answer.value(i).prob());
        record.setReal(15 + i, answer.value(i).equity());
        record.setReal(30 + i, answer.value(i).pwin());
    }
    const KVT::Papi::EvalResult::Level &level = answer.level();
    for (int b = 0; b < level.raise_size() && b < 5; ++b) {
        record.setReal(45 + b, level.raise(b).potpct());
        record.setReal(50 + b, level.raise(b).to());
        record.setInteger(55 + b, level.raise(b).possible());
    }
    record.setInteger(HandEvaluation::Slot::RaiseUnit, level.inbb() != 0 ? 1 : 0);
    // Clamped to 0..4, so an index of -1 is stored as 0 and 7 as 4.
    record.setInteger(61, qBound(0, level.index().player(), 4));
    record.setInteger(62, qBound(0, level.index().best(), 4));
    record.setReal(63, level.error().action());
    record.setReal(64, level.error().rate());
    record.setInteger(HandEvaluation::Slot::SituationFlag, answer.situation().t1());
    record.setReal(66, answer.strength().hand());
    // Five slots at most, 67 to 71: a sixth would land on BalanceCategory at 72.
    for (int c = 0; c < answer.strength().calldown_size() && c < 5; ++c)
        record.setReal(67 + c, answer.strength().calldown(c));
    record.setInteger(HandEvaluation::Slot::BalanceCategory, decision.balanceCategory);
    record.setInteger(HandEvaluation::Slot::BalanceType, decision.balanceType);
    record.setInteger(HandEvaluation::Slot::Description, answer.description());
    record.setInteger(HandEvaluation::Slot::RelativePosition, answer.rpos());
    return record;
}

} // namespace

namespace HandEvaluation {

bool evaluate(RebuiltHand &hand, QString &reason)
{
    for (const RebuiltHand::Decision &decision : hand.decisions) {
        // 1. The request as the client sends it: the position, the move he played (a raise as
        //    the chips it adds on the street), the hand's number.
        KVT::Papi::Evaluate::Decision::Request request;
        *request.mutable_situation() = situationMessage(decision.situation);
        request.mutable_played()->set_move(decision.move);
        // The request takes the amount divided by 1000, so 2500 goes out as 2.5.
        request.mutable_played()->set_amount(float(double(decision.amount) / 1000.0));
        request.set_category(Brivel::Poker::Hand::Session);
        request.mutable_hand()->set_id(wireHandId(hand.hand->handId()));
        // 2. The strategy's answer, kept on his move.
        KVT::Papi::EvalResult answer;
        QString error;
        if (!StrategyAnswers::decision(request, answer, error)) {
            reason = QStringLiteral("the strategy cannot judge %1's decision %2: %3")
                         .arg(hand.hero->name(), ImportedHand::streetText(decision.street), error);
            return false;
        }
        const PokerRound *street = hand.hand->street(decision.street);
        // actionIndex is the street's action count just before the move was played, hence the
        // move's own index. value() gives null when it is out of range.
        BettingAction *action = street ? street->bettingActions().value(decision.actionIndex) : nullptr;
        if (!action || action->player() != hand.hero) {
            reason = QStringLiteral("a judged decision is not the file's own player's move");
            return false;
        }
        action->setEvaluation(recordOf(answer, decision));
    }
    return true;
}

} // namespace HandEvaluation
