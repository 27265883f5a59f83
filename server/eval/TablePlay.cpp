/*
 * Deals reproducible hands and plays them to the end through StrategyAnswers, without a client. A
 * seed becomes a complete situation with every seat's cards and the board in it. That situation
 * either goes through one consecutive request in which the strategy moves for all seats, or is
 * walked move by move with random choices, each one judged by a decision request. The random walk
 * keeps its state in the request itself: every move is appended to the recorded actions, and the
 * next turn replays them from the start.
 */
#include "TablePlay.h"

#include "HandReplay.h"
#include "PokerActions.h"
#include "Situation.h"
#include "SpotModel.h"
#include "StrategyAnswers.h"
#include "WireCard.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace TablePlay {

namespace {

} // namespace

KVT::Papi::PokerSituation2 SeededTable::deal(quint32 seed) const
{
    QRandomGenerator random(seed);
    std::array<CardCode, CardCode::Count> deck;
    for (int i = 0; i < CardCode::Count; ++i)
        deck[std::size_t(i)] = CardCode::fromIndex(i);
    // Fisher-Yates: position i swaps with one from 0 to i, itself included, so the order depends
    // on the seed alone.
    for (int i = 51; i > 0; --i)
        std::swap(deck[std::size_t(i)], deck[std::size_t(random.bounded(i + 1))]);
    KVT::Papi::PokerSituation2 situation;
    situation.set_players(players);
    situation.set_headsup(players == 2 ? 1 : 0);
    // With a big blind of 1, currency units and big blinds are the same number, which lets
    // playAtRandom write a spot's amounts into its request unconverted.
    situation.mutable_blind()->set_small(0.5f);
    situation.mutable_blind()->set_large(1.0f);
    situation.set_rakeinfo(1);
    situation.set_ante(float(ante));
    std::array<int, Situation::Slots> seatOfSlot;
    seatOfSlot.fill(-1);
    for (int k = 0; k < players; ++k)
        seatOfSlot[std::size_t(Situation::slotOfPlace(k, players))] = k;
    // Players are added by slot, not by seat, so empty slots need an entry too: no stack and blank
    // cards.
    for (int slot = 0; slot < Situation::Slots; ++slot) {
        const int seat = seatOfSlot[std::size_t(slot)];
        auto *player = situation.add_player();
        player->set_stack(seat >= 0 ? float(stack) : 0.0f);
        player->set_extrablind(0);
        for (int c = 0; c < 4; ++c) {
            const CardCode card = seat >= 0 && c < 2 ? deck[std::size_t(2 * seat + c)] : CardCode();
            setWireCard(player->mutable_card()->add_card(), card);
        }
    }
    // The board follows the last hole card: with 6 players the seats take deck cards 0 to 11 and
    // the board 12 to 16.
    for (int b = 0; b < 5; ++b)
        setWireCard(situation.add_board(), deck[std::size_t(2 * players + b)]);
    return situation;
}

// On false, out may still hold the moves played before the failure.
bool playByStrategy(const KVT::Papi::PokerSituation2 &situation, qint64 handId, KVT::Papi::ConsecutiveEvalResult &out,
                    QString &error)
{
    KVT::Papi::Evaluate::Consecutive::Request request;
    *request.mutable_situation() = situation;
    request.set_stop(0xFFFFFFFFu); // no seat is the user's: play to the end
    request.mutable_hand()->set_category(Brivel::Poker::Hand::Session);
    request.mutable_hand()->set_id(handId);
    return StrategyAnswers::consecutive(request, out, error);
}

bool playAtRandom(const KVT::Papi::PokerSituation2 &situation, qint64 handId, quint32 seed, const Judged &judged,
                  QString &error)
{
    KVT::Papi::Evaluate::Decision::Request request;
    *request.mutable_situation() = situation;
    request.set_category(Brivel::Poker::Hand::Session);
    request.mutable_hand()->set_id(handId);
    QRandomGenerator random(seed);
    for (;;) {
        HandReplay replay(request.situation(), QString::number(handId));
        const bool fits = replay.replayRecorded([](const strategy::Spot &, int, double) {});
        if (!fits || replay.actorSeat() < 0)
            return true;
        const strategy::Spot spot = replay.spot();
        std::vector<int> kinds{MoveCode::Call};
        if (spot.toCall > 0)
            kinds.push_back(MoveCode::Fold);
        if (spot.canRaise())
            kinds.push_back(MoveCode::Raise);
        // The kind is drawn before the size: with three kinds and four sizes, each size comes up
        // about once in twelve.
        const int move = kinds[std::size_t(random.bounded(int(kinds.size())))];
        double added = 0;
        if (move == MoveCode::Call) {
            added = spot.toCall;
        } else if (move == MoveCode::Raise) {
            const strategy::SpotModel menu(spot, {}, 1);
            std::vector<double> sizes;
            for (const strategy::RaiseLevel &level : menu.levels()) {
                if (level.possible)
                    sizes.push_back(level.raiseTo);
            }
            // The request carries the chips added: a raise to 9 with 3 already committed goes in
            // as 6.
            added = sizes[std::size_t(random.bounded(int(sizes.size())))] - spot.actorSeat().committed;
        }
        request.mutable_played()->set_move(move);
        request.mutable_played()->set_amount(float(added));
        KVT::Papi::EvalResult eval;
        QElapsedTimer timer;
        timer.start();
        if (!StrategyAnswers::decision(request, eval, error))
            return false;
        judged(spot, eval, double(timer.nsecsElapsed()) / 1e6);
        // Appended only after the verdict, since a recorded move would already have passed the
        // turn on.
        auto *action = request.mutable_situation()->add_action();
        action->set_move(move);
        action->set_amount(float(added));
    }
}

} // namespace TablePlay
