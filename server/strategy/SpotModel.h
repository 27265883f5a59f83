#pragma once

#include "Choices.h"
#include "OpponentAnswers.h"
#include "PushFoldNode.h"
#include "RaiseSizes.h"
#include "Range.h"
#include "SeatShares.h"
#include "ShowdownShares.h"
#include "Spot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace strategy {

struct SolvedStreet;

// What the model says about one holding at the spot.
struct Advice
{
    std::array<double, ChoiceCount> value{};       // result in big blinds, measured against folding now
    std::array<double, ChoiceCount> winChance{};   // chance to take the pot (of a pot shared with an all-in
                                                   // player, the part taken on average)
    std::array<double, ChoiceCount> probability{}; // the policy
    double strength = 0;                           // showdown strength, 0 to 2 (1: a fair share)
    std::array<double, LevelCount> calldown{};     // strength against the hands that call each size
    int best = CallChoice;                         // the choice of highest value
    int bestLevel = 0;                             // the raise size of highest value
};

// The strategy at one decision point. The rest of the street is solved between the actor's
// range and the field's (SolvedStreet; the field is his one opponent or the best hand of
// several), and the actor's values and his mixed strategy come from that solution; before the
// flop the streets to come are valued by position. Elsewhere (the short-stack game before the
// flop, and the moves a solution leaves out) the opponents' answers to each move come from their
// ranges (OpponentAnswers), and the policy plays the best moves, mixing those whose values are
// nearly equal. Only public information and the ranges enter: a holding is looked at only when
// advise() is asked about it.
class SpotModel
{
public:
    // ranges: one per seat of the spot, in the same order.
    SpotModel(const Spot &spot, const std::vector<Range> &ranges, std::uint64_t seed);
    ~SpotModel();
    // Its answer model reads the ranges and shares it holds.
    SpotModel(const SpotModel &) = delete;
    SpotModel &operator=(const SpotModel &) = delete;

    const Spot &spot() const { return m_spot; }
    const RaiseLevels &levels() const { return m_levels; }
    // With short stacks before the flop a raise is all-in or nothing.
    bool pushOrFold() const { return m_pushFold.pushOrFold(); }

    Advice advise(int holding) const;
    // Whether the policy plays this move at all (and the verdicts measure against it): moves
    // that are possible, except all-in overbets with deep stacks (before the flop, where a raise
    // of the pot would put in less than a third of the effective stack) and, before the flop,
    // the raise sizes below all-in other than the one the range raises and the limp of a first
    // player in but from the small blind.
    bool considers(int choice) const;
    // Before the flop, whether a raise of the pot would put in a third of the effective stack or
    // more: then any raise commits the player, and all-in is the raise he makes.
    bool raiseCommits() const;
    // The value of raising to an amount that need not be one of the five sizes: at one of them,
    // that size's value; between two of them, from both, the nearer one counting more.
    double raiseValue(int holding, double raiseTo) const;
    int levelNearest(double raiseTo) const;
    // How far below the best value a move may be and still be played by the policy: a verdict
    // counts no smaller loss as an error.
    double tolerance() const { return Tolerance * std::max(m_spot.pot, 1.0); }
    // Bayes: weighs the actor's range by how often each holding makes this choice. The range
    // is the actor's range the model was built with: an all-in overbet is read against it.
    void follow(Range &actorRange, int choice) const;

private:
    static constexpr double Temperature = 0.004;         // fraction of the pot between mixed moves
    static constexpr double Tolerance = 3 * Temperature; // ... and the most a played move may lose

    using Response = OpponentAnswers::Response;

    // Every holding against each opponent's range and against the actor's.
    void measureShares();
    // Where the street is not solved, the others' answers to each of the actor's moves, by
    // fictitious play.
    void answerEveryMove();
    // The ranges that make each move of m_moveChoices under a policy (with a trace of every
    // holding, by how close the move comes to its best).
    std::vector<Range> movesMadeBy(const std::vector<Policy> &policy, const std::vector<Policy> &closeness) const;

    // Before the flop, whether the actor is the first player in, but for the small blind: he
    // raises or folds.
    bool opensFirstIn() const;
    // Each holding's policy, and how close each move it does not consider comes to its best (1
    // for the moves it considers; in a solved street without `leftOutValues`, 0 for the others,
    // which the policy does not need).
    std::vector<Policy> policyForAll(const Range &range, std::vector<Policy> &closeness, bool leftOutValues) const;
    // Its two steps: the advice of each holding of the range (before the flop, the holdings of a
    // class share one), and the policies and closeness of those advices.
    struct Advices
    {
        std::vector<Advice> looked;
        std::vector<int> index; // per holding, its advice in `looked` (-1: not in the range)
    };
    Advices advicesFor(const Range &range, bool leftOutValues) const;
    std::vector<Policy> policiesOf(const Advices &advices, std::vector<Policy> &closeness, bool leftOutValues) const;
    bool raisesOneSize() const { return m_spot.street == 0 && !m_pushFold.pushOrFold(); }
    // The move whose hands a move is read as: before the flop a raise size below all-in the
    // range does not play is read as the one it plays; every other move as itself.
    int readAs(int choice) const;
    // Whether the solved street holds the move (played, or answered as the size played).
    bool inSolution(int choice) const;
    // advise(), with or without the values of the moves a solved street leaves out.
    Advice adviseWith(int holding, bool leftOutValues) const;
    // The values of the moves where the street is not solved, from the others' answers (and the
    // push/fold equilibrium at its decisions).
    void answeredValues(int holding, Advice &advice) const;
    // The best move and raise size of an advice's values among the moves the policy considers,
    // and its policy: the solved mix (where there is one) or the near-best moves.
    void settle(Advice &advice, const std::array<double, ChoiceCount> &mix) const;
    // Away from the sizes, the value of a raise to `to` from that of size `b`, moved by what a
    // single round of answers gains or loses from the size to the amount.
    double valueFromSize(const Advice &advice, int holding, int b, double to) const;

    // The street solved against the field; false where it is not.
    bool solveStreet();
    // Before the flop, the moves of the solution with every size: those the policy considers,
    // every size below all-in and the call.
    std::function<bool(int)> everySize() const;
    // Solves it, once.
    void solveEverySize() const;
    // The values of the solved street, and the mixed strategy of the holding's group.
    // (The sizes the range does not raise before the flop only with `leftOutValues`.)
    void streetValues(int holding, Advice &advice, std::array<double, ChoiceCount> &mix, bool leftOutValues) const;

    // The solved street's answers to the moves it leaves out, worked out on first use
    // (LeftOutMoves.cpp).
    const SolvedStreet &answeredLeftOut() const;
    // Works them out: first against the actor's whole range, then against the hands they cost least.
    void answerAsRead() const;
    // Per move left out, the ranges it may be read as: its hands by value alone, then with more
    // and more of the weakest hands as bluffs.
    struct Readings;
    Readings readingsOf(const std::vector<int> &left, const std::vector<Policy> &closeness) const;
    // The weakest quarter of a range, by showdown share against the field.
    Range weakestOf(const Range &range) const;

    Spot m_spot;
    std::vector<Range> m_ranges;
    ShowdownShares m_showdown;
    PushFoldNode m_pushFold;
    RaiseLevels m_levels{};
    SeatShares m_vsOpponent;            // per seat (empty for the actor and the folded)
    ShowdownShares::Shares m_vsActor{}; // every holding against the actor's range
    OpponentAnswers m_answers;
    std::vector<ShowdownShares::Shares> m_vsMove; // ... against the hands that make each move
    std::vector<int> m_moveChoices;
    Response m_call;
    std::array<Response, LevelCount> m_raise;
    std::unique_ptr<SolvedStreet> m_street;
    // Before the flop, the one raise size below all-in the policy plays (-1: every size).
    int m_rangeSize = -1;
};

} // namespace strategy
