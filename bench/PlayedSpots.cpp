/*
 * Gathers decision positions from hands the strategy plays out, one consecutive request per hand.
 * The evals of each answer are walked with a replay and a growing copy of the situation side by
 * side. Both must take a move before the next eval is read, or slot and position would drift
 * apart.
 */
#include "PlayedSpots.h"

#include "HandReplay.h"
#include "SituationBuilder.h"
#include "StrategyAnswers.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"

#include <QRandomGenerator>

namespace {

// With 24 hands the 95th percentile rested on the dozen slowest requests of one or two long
// hands, and moved with the play as much as with the speed.
constexpr int Hands = 48;

} // namespace

// The list is built on the first call and shared afterwards. A hand whose request fails is left
// out, so hand numbers may have gaps.
const std::vector<PlayedSpot> &playedSpots()
{
    static const std::vector<PlayedSpot> all = [] {
        std::vector<PlayedSpot> list;
        QRandomGenerator random(11);
        for (int hand = 0; hand < Hands; ++hand) {
            KVT::Papi::Evaluate::Consecutive::Request request;
            *request.mutable_situation() = situationOf(randomSketch(6, random, [] { return 100.0; }));
            request.set_stop(0xFFFFFFFFu);
            request.mutable_hand()->set_category(Brivel::Poker::Hand::Session);
            request.mutable_hand()->set_id(hand);
            KVT::Papi::ConsecutiveEvalResult result;
            QString error;
            if (!StrategyAnswers::consecutive(request, result, error))
                continue;
            HandReplay replay(request.situation(), QString::number(hand));
            KVT::Papi::PokerSituation2 situation = request.situation();
            for (const KVT::Papi::EvalResult &eval : result.evals()) {
                const int actor = replay.actorSeat();
                const strategy::Spot spot = replay.spot();
                list.push_back({situation, std::uint32_t(replay.slotOf(actor)), hand});
                const int move = eval.random().move();
                // A raise's amount includes what the player has already committed: raising to 6
                // with 2 committed adds 4.
                const double added = move == 2   ? eval.random().amount() - spot.actorSeat().committed
                                     : move == 1 ? spot.toCall
                                                 : 0.0;
                // Appended after the spot is stored, so each spot holds only the moves before its
                // decision.
                auto *action = situation.add_action();
                action->set_move(move);
                action->set_amount(float(added));
                replay.play(move, eval.random().amount());
            }
        }
        return list;
    }();
    return all;
}
