#pragma once

#include "Choices.h"
#include "OpponentAnswers.h"
#include "RaiseSizes.h"
#include "RangeGroups.h"
#include "SeatShares.h"
#include "ShowdownShares.h"
#include "Spot.h"
#include "StreetField.h"
#include "StreetSolver.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace strategy {

// The actor against the field (his one opponent, or the best hand of several), both ranges
// in groups, and the street's betting solved between them.
struct SolvedStreet
{
    // The field against the opponents still betting (those still to answer a bet facing
    // `faced`), both ranges in groups, their shares and the game between them, not yet solved.
    SolvedStreet(const Spot &spot, const std::vector<Range> &ranges, const ShowdownShares &showdown,
                 const SeatShares &vsSeat, const ShowdownShares::Shares &vsActor, const StreetOpponents &opponents,
                 double faced);

    Range field;                                 // the hands the field holds at its best
    ShowdownShares::Shares actorStrength{};      // every holding against the field
    ShowdownShares::Shares actorAgainstStrong{}; // every holding against the field's stronger half
    RangeGroups actor;
    std::vector<int> fieldGroup;                    // each holding's group in the field's range (-1: none)
    std::vector<double> groupWeight;                // the weight of each of the field's groups
    std::vector<std::array<double, 52>> groupCards; // ... of its holdings holding each card
    std::vector<ShowdownShares::Shares> vsGroup;    // every holding against each of its groups
    std::vector<int> choices;                       // the actor's choice behind each move of the solution
    // Per pot shared with all-in seats, the lowest first: those seats, and whether the actor
    // and the field have the chips to contest it.
    struct Sharing
    {
        std::vector<int> allIns;
        bool actorIn = true;
        bool fieldIn = true;

        // A holding's share of it: against its all-in players, and against the field as well
        // (the share against it given) where it contests the pot too; nothing where the actor
        // does not.
        double shareOf(const SeatShares &vsSeat, int holding, double vsField) const;
    };
    std::vector<Sharing> sharing;
    // What the solutions are worked out from: the game (its raises aside), each side's
    // groups, their shares and how often they meet, the pots shared with all-in players.
    struct Inputs
    {
        StreetGame game;
        std::vector<double> weights, shares, meets;
        std::vector<SharedPot> shared;
    };
    Inputs inputs;
    std::unique_ptr<StreetSolver> solver;
    // Before the flop, where the range raises one size: the street solved with every size
    // played, each by its own hands, which the sizes not played take their values from
    // (worked out when values are asked for), and the actor's choice behind each of its moves.
    std::unique_ptr<StreetSolver> sizes;
    std::vector<int> sizeChoices;
    std::once_flag sizing;
    // The moves it leaves out (all-in overbets), answered only when their values or a
    // reading of a move the policy does not consider are asked for: a model built to follow
    // a move the solution holds never needs them, and they cost a tenth of a decision's time.
    std::once_flag answering;
    std::array<OpponentAnswers::Response, LevelCount> leftOut; // their answers
    std::vector<Policy> readAs;                                // how they are read, per holding

    // The street solved with the moves `plays` accepts of those a spot with these raise levels
    // offers (the fold only facing a bet): its game, and the solution; `choices` gets the
    // actor's choice behind each of its moves.
    StreetGame gameWith(const RaiseLevels &levels, bool facingBet, const std::function<bool(int)> &plays,
                        std::vector<int> &choices) const;
    std::unique_ptr<StreetSolver> solvedWith(const RaiseLevels &levels, bool facingBet,
                                             const std::function<bool(int)> &plays, std::vector<int> &choices) const;
    // The actor's group of a holding.
    int groupOf(int holding) const;
    // How much of each of the field's groups a holding's cards leave possible.
    std::vector<double> groupsPossibleWith(int holding) const;
    // A holding's shares against each of the field's groups, and of each shared pot, as the
    // solution values a hand.
    StreetSolver::HandShares handShares(const SeatShares &vsSeat, int holding) const;
};

} // namespace strategy
