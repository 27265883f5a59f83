#pragma once

#include "PushFoldNode.h"
#include "Range.h"
#include "SeatShares.h"
#include "ShowdownShares.h"
#include "Spot.h"

#include <utility>
#include <vector>

namespace strategy {

// How the other players answer one of the actor's moves, from their ranges, and what a holding
// makes of it against those answers. Each player who must answer continues with the hands whose
// showdown share against the hands that make the move and the players already in, as much of it
// as he will realise, pays for his call, and raises the pot with the hands far ahead of them all;
// after the flop those facing a bet together keep at least the minimum defence, and before it
// all-ins are called as the push/fold equilibrium calls them. A move's value is then the pot when
// everybody folds, calling a raise where the share against the raising hands pays for it, and
// otherwise the share of the final pot against the hands that call, times what it realises,
// minus the chips it costs; where the stakes in the hand differ, the pots are settled apart.
class OpponentAnswers
{
public:
    // How the others answer one of the actor's moves.
    struct Response
    {
        double put = 0;            // chips the actor adds
        double actorTo = 0;        // his street total afterwards
        std::vector<int> deciding; // seats that must answer, in acting order, and what it costs them
        std::vector<double> facing;
        std::vector<double> carryOn;                     // how often each calls
        std::vector<ShowdownShares::Shares> contShares;  // the actor's shares against what calls
        std::vector<double> raiseOdds;                   // how often each raises
        std::vector<double> raiseTo;                     // ... to this street total
        std::vector<ShowdownShares::Shares> raiseShares; // the actor's shares against what raises
        std::vector<int> waiting;                        // seats already in for this amount (or all-in)
        std::vector<Range> kept;                         // what each deciding seat continues with
        std::vector<Range> raising;                      // the part of it that raises

        // What the answers make of the actor's shares, the same for every holding, worked out
        // once per round. A set of callers (bits of `deciding`) and nobody raising: value
        // perShare * share - cost, chance times share won (the chance is in perShare and cost).
        // Where the stakes in the hand differ, the pots the actor can win are settled apart,
        // each against those in it (bits of the callers and of `waiting`): then perShare is 0.
        struct Part
        {
            double perShare;
            unsigned callers;
            unsigned waiting;
        };
        struct Showdown
        {
            unsigned callers;
            double chance;
            double perShare;
            double cost;
            std::vector<Part> parts;
        };
        std::vector<Showdown> showdowns;
        // A deciding seat raising first, with this chance: the actor calls at a value of
        // perShare * share - cost (with parts, what he takes of them - cost) when that beats
        // giving up what he put in.
        struct Reraise
        {
            double chance;
            double perShare;
            double cost;
            std::vector<Part> parts; // as for a showdown, the raiser the one bit of the callers
        };
        std::vector<Reraise> reraises;
    };

    // Reads the spot, the seats' ranges and the shares against them from the model, which
    // outlives it.
    OpponentAnswers(const Spot &spot, const std::vector<Range> &ranges, const ShowdownShares &showdown,
                    const SeatShares &vsSeat, const PushFoldNode &pushFold);

    // Who must answer a move to this street total, and who is in for it already.
    Response respond(double actorTo) const;
    // The answers to a move in one round, against the hands the mover's shares come from.
    Response answered(double actorTo, const ShowdownShares::Shares &moverShares) const;
    // The hands each deciding seat continues with against the mover's hands, averaged into the
    // earlier rounds (round 0, against every hand of the range, only starts the play).
    void chooseContinuations(Response &response, const Range &moverHands, const ShowdownShares::Shares &moverShares,
                             int round) const;
    // Then how often they continue, the actor's shares against them, and the outcomes.
    void measureContinuations(const std::vector<Response *> &responses) const;
    // A holding's value of the move against the answers, in big blinds against folding now, with
    // its chance to take the pot and its strength against the hands that continue.
    double evaluate(const Response &response, int holding, double *winChance, double *contEquity) const;

    // Whether the players answering an all-in keep their minimum defence with calls that beat
    // folding by more than `tolerance` (a part of the pot), against the hands with these shares.
    bool defendsByValue(const Response &response, const ShowdownShares::Shares &moverShares, double tolerance) const;
    // The most of its range a sound player bluffs with this all-in: what a call against the nuts
    // pays for.
    double mostBluffs(const Response &response) const;

private:
    using Part = Response::Part;

    // The players a deciding seat plays the pot against besides the mover, and the chips they
    // put in to stay.
    std::vector<int> inTooFor(const Response &response, std::size_t k, double &inTooAdd) const;
    // Every holding's share against the mover (its share against his hands given) and these seats.
    ShowdownShares::Shares sharesWithOthers(const ShowdownShares::Shares &moverShares,
                                            const std::vector<int> &inToo) const;
    // What a deciding seat calls with: an all-in before the flop as the push/fold equilibrium
    // calls it, anything else where his share, as much of it as he realises, pays for the call.
    Range pushFoldCalls(const Response &response, std::size_t k) const;
    Range callsByPrice(const Response &response, std::size_t k, const ShowdownShares::Shares &against,
                       const std::vector<int> &inToo, double inTooAdd, int opponents) const;
    // What a deciding seat raises with, of the hands he keeps (with these shares against the
    // mover and those in, this many opponents in all).
    Range raisesOf(const Response &response, std::size_t k, const Range &kept, const ShowdownShares::Shares &against,
                   int opponents, const Range &moverHands, int round) const;
    // A player alone with the mover and nothing to call raises when the raise, taking the pot
    // as often as the mover folds to it, beats checking.
    Range raisesForFoldEquity(const Response &response, const Range &kept, const Range &moverHands,
                              const ShowdownShares::Shares &moverShares) const;

    // After the flop: whether players answering a move who fold this often (each) keep the
    // minimum defence, 1 / (1 + size), together: the chance that all fold, the product of each
    // one's, is at most what lets the move made with any two cards break even.
    bool keepsDefence(const Response &response, const std::vector<double> &folds) const;
    // Tops up the hands each of them keeps (with his shares against the mover and those in) to
    // that minimum defence.
    void defendTogether(const Response &response, std::vector<Range> &kept,
                        const std::vector<ShowdownShares::Shares> &against) const;
    // The share a player answering a move needs against the pot to pay `facing`.
    double callPrice(const Response &response, double facing) const;

    // The outcomes of the answers: a deciding seat raising first, and the showdowns of each set
    // of callers where nobody raises (with many players, none or one of them).
    void prepareOutcomes(Response &response) const;
    // Each deciding seat raising first; returns the chance that nobody raises.
    double prepareReraises(Response &response, int waitingAfter) const;
    // Nobody raising, each set of callers with its chance.
    void prepareShowdowns(Response &response, double noRaise, int waitingAfter) const;
    // Who is in at a showdown besides the actor: the waiting players, and those of a set of
    // callers; and the showdown they make with this chance.
    struct InAtShowdown;
    InAtShowdown waitingIn(const Response &response, int waitingAfter) const;
    InAtShowdown joinedBy(const Response &response, InAtShowdown table, std::size_t k) const;
    void settleShowdown(Response &response, const InAtShowdown &table, unsigned callers, double chance) const;
    // The pots the actor can win at a showdown with the deciding seats in `callers`, each adding
    // `added` (per deciding seat), where the stakes in the hand part them (empty where the whole
    // pot is his to win): the chips of each pot times `weight`.
    std::vector<Part> sidePots(const Response &response, unsigned callers, const std::vector<double> &added,
                               double actorPut, double weight) const;
    // What a holding takes of such pots on average, each against those in it (his shares against
    // each deciding seat's hands given), and all their chips.
    std::pair<double, double> takenOfParts(const Response &response, const std::vector<Part> &parts,
                                           const std::vector<ShowdownShares::Shares> &deciding,
                                           std::size_t holding) const;
    // A holding's value of the raises and of the showdowns, added to `value` and `win`.
    void addReraises(const Response &response, std::size_t holding, double waitingOdds, double &value,
                     double &win) const;
    void addShowdowns(const Response &response, std::size_t holding, double waitingOdds, double &value,
                      double &win) const;

    const Spot &m_spot;
    const std::vector<Range> &m_ranges;
    const ShowdownShares &m_showdown;
    const SeatShares &m_vsSeat;
    const PushFoldNode &m_pushFold;
};

} // namespace strategy
