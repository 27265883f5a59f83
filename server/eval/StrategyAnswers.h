#pragma once

#include <QDeadlineTimer>
#include <QString>

namespace KVT::Papi {
class EvalResult;
class ConsecutiveEvalResult;
namespace Evaluate::Consecutive {
class Request;
}
namespace Evaluate::Decision {
class Request;
}
} // namespace KVT::Papi

// The strategy engine's answers to the two requests of a training table. Every seat decides
// from its own cards and what the table has seen; ranges follow each move by Bayes through
// the same policy. Answers depend only on the request: the random draws are seeded from the
// hand number and the moves so far.
namespace StrategyAnswers {

// Both stop once the deadline has passed, between two moves they follow or play: false, unless
// computer moves were played by then (those are the answer). The ranges followed so far are
// remembered, so that the request asked again goes on from where this one stopped.

// Plays the computer seats from the position up to the turn of the `stop` slot or the end of
// the hand, one evaluation per move in playing order. False (with a reason) when the position
// cannot be played.
bool consecutive(const KVT::Papi::Evaluate::Consecutive::Request &request, KVT::Papi::ConsecutiveEvalResult &out,
                 QString &error, const QDeadlineTimer &deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// Advice for the player to act, and the verdict on his move when the request carries one.
bool decision(const KVT::Papi::Evaluate::Decision::Request &request, KVT::Papi::EvalResult &out, QString &error,
              const QDeadlineTimer &deadline = QDeadlineTimer(QDeadlineTimer::Forever));

} // namespace StrategyAnswers
