#pragma once

#include "Spot.h"

#include "Papi/PokerSituation2.pb.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace KVT::Papi {
class ConsecutiveEvalResult;
class EvalResult;
} // namespace KVT::Papi

// Whole hands at a table dealt from a seed, played through the service's own answers: the
// strategy's calibration and its behaviour signature play the same hands.
namespace TablePlay {

// A training table as the client sends it before the first move: equal stacks, blinds of a half
// and one, every seat's hole cards and the five board cards from one shuffled deck. The first
// seat after the button gets the first two cards of the deck.
struct SeededTable
{
    int players = 6;
    double stack = 100; // big blinds
    double ante = 0;

    KVT::Papi::PokerSituation2 deal(quint32 seed) const;
};

// Every seat follows the strategy: one consecutive answer plays the whole hand.
bool playByStrategy(const KVT::Papi::PokerSituation2 &situation, qint64 handId, KVT::Papi::ConsecutiveEvalResult &out,
                    QString &error);

// Every seat picks fold (when facing a bet), check or call, or a raise, with equal chances, and
// a raise size at random among those offered; each move is judged by a decision request and
// reported with the spot it was made in. Stops at the end of the hand, or with a reason when a
// decision is refused. `millis` is the time the decision took.
using Judged = std::function<void(const strategy::Spot &spot, const KVT::Papi::EvalResult &eval, double millis)>;
bool playAtRandom(const KVT::Papi::PokerSituation2 &situation, qint64 handId, quint32 seed, const Judged &judged,
                  QString &error);

} // namespace TablePlay
