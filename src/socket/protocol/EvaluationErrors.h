#pragma once

// Codes of Brivel.Poker.Evaluation.Error, the error an evaluation's response carries instead of
// its result. The client reads no code and goes on in every case: a decision without a result
// is asked for again, three times, and then the table plays on without a verdict; computer
// seats without moves fold (or check).
namespace EvaluationError {

// A request no strategy answers yet.
constexpr int Unavailable = 1;
// A position that cannot be played; the message says why.
constexpr int PositionNotPlayable = 2;
// The server could not have answered in time: the decision asked again, or the table's next
// request, may be. An overload is answered with this rather than with an Online.Error, whose
// codes the client either takes for a lost connection (it reconnects and signs in again, which
// costs the server a password hash, and asks the user whether to quit after three in a row) or
// shows in a box that ends the program.
constexpr int Busy = 3;

} // namespace EvaluationError
