#pragma once

#include "PushFold.h"
#include "RangeGroups.h"
#include "ShowdownShares.h"
#include "Spot.h"
#include "StreetSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace strategy {

constexpr int LevelCount = 5; // raise sizes the client shows: four pot fractions, then all-in
constexpr int ChoiceCount = 2 + LevelCount;
enum Choice : int { FoldChoice = 0, CallChoice = 1, FirstRaiseChoice = 2 };

struct RaiseLevel
{
    double potFraction = 0; // the raise beyond a call, as a fraction of the pot after the call
    double raiseTo = 0;     // total on the street, big blinds
    int possible = 0;       // 0 no, 1 yes, 2 all-in
};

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
// range and the field's (StreetSolver; the field is his one opponent or the best hand of
// several), and the actor's values and his mixed strategy come from that solution; before the
// flop the streets to come are valued by position. Elsewhere (the short-stack game before the
// flop, and the moves a solution leaves out) the opponents' answers to each move come from their
// ranges: each continues with the hands whose showdown share against the actor's pays for the
// call (after the flop, at least as many as the minimum defence against that bet size demands);
// all-ins before the flop are answered with the push/fold equilibrium's calling ranges. There a
// move's value is the pot won when everybody folds, plus the share of the final pot against the
// hands that continue (reduced by how much equity a hand realises with streets to come), minus
// the chips it costs, and the policy plays the best moves, mixing those whose values are nearly
// equal. Only public information and the ranges enter: a holding is looked at only when
// advise() is asked about it.
class SpotModel
{
public:
    // ranges: one per seat of the spot, in the same order.
    SpotModel(const Spot &spot, const std::vector<Range> &ranges, std::uint64_t seed);

    const Spot &spot() const { return m_spot; }
    const std::array<RaiseLevel, LevelCount> &levels() const { return m_levels; }
    // With short stacks before the flop a raise is all-in or nothing.
    bool pushOrFold() const { return m_pushOrFold; }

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
    static constexpr double Temperature = 0.004; // fraction of the pot between mixed moves
    static constexpr double Tolerance = 3 * Temperature; // ... and the most a played move may lose

    // How the others answer one of the actor's moves.
    struct Response
    {
        double put = 0;               // chips the actor adds
        double actorTo = 0;           // his street total afterwards
        std::vector<int> deciding;    // seats that must answer, in acting order, and what it costs them
        std::vector<double> facing;
        std::vector<double> carryOn;  // how often each calls
        std::vector<ShowdownShares::Shares> contShares; // the actor's shares against what calls
        std::vector<double> raiseOdds; // how often each raises
        std::vector<double> raiseTo;   // ... to this street total
        std::vector<ShowdownShares::Shares> raiseShares; // the actor's shares against what raises
        std::vector<int> waiting;     // seats already in for this amount (or all-in)
        std::vector<Range> kept;      // what each deciding seat continues with
        std::vector<Range> raising;   // the part of it that raises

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

    void buildLevels();
    // Whether nobody has raised yet (before the flop: beyond the big blind) and the seat has still
    // to act for the first time, so that he may raise what the actor only checks or calls:
    // before the flop the big blind, after it everybody after the actor.
    bool holdsOption(int seat) const;
    // Before the flop, whether the actor is the first player in, but for the small blind: he
    // raises or folds. Where the button may limp, he limped aces and ace-king suited (a trap
    // worth 0.2 big blinds more than the open in the solution) and 5% of his hands in all, and
    // an open with aces was judged an error.
    bool opensFirstIn() const;
    Response respond(double actorTo) const;
    // The answers to a move in one round, against the hands the mover's shares come from.
    Response answered(double actorTo, const ShowdownShares::Shares &moverShares) const;
    using Policy = std::array<double, ChoiceCount>;
    // The hands each deciding seat continues with against the mover's hands, averaged into the
    // earlier rounds; then how often they continue and the actor's shares against them.
    void chooseContinuations(Response &response, const Range &moverHands, const ShowdownShares::Shares &moverShares,
                             int round) const;
    // A player alone with the mover and nothing to call raises when the raise, taking the pot
    // as often as the mover folds to it, beats checking.
    Range raisesForFoldEquity(const Response &response, const Range &kept, const Range &moverHands,
                              const ShowdownShares::Shares &moverShares) const;
    void measureContinuations(const std::vector<Response *> &responses) const;
    void prepareOutcomes(Response &response) const;
    // The pots the actor can win at a showdown with the deciding seats in `callers`, each adding
    // `added` (per deciding seat), where the stakes in the hand part them (empty where the whole
    // pot is his to win): the chips of each pot times `weight`.
    std::vector<Response::Part> sidePots(const Response &response, unsigned callers, const std::vector<double> &added,
                                         double actorPut, double weight) const;
    // What a holding takes of such pots on average, each against those in it (his shares against
    // each deciding seat's hands given), and all their chips.
    std::pair<double, double> takenOfParts(const Response &response, const std::vector<Response::Part> &parts,
                                           const std::vector<ShowdownShares::Shares> &deciding,
                                           std::size_t holding) const;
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
    // Before the flop, the one raise size below all-in the range plays (-1: none).
    int sizeForRange() const;
    bool raisesOneSize() const { return m_spot.street == 0 && !m_pushOrFold; }
    // The move whose hands a move is read as: before the flop a raise size below all-in the
    // range does not play is read as the one it plays; every other move as itself.
    int readAs(int choice) const;
    // Whether the solved street holds the move (played, or answered as the size played).
    bool inSolution(int choice) const;
    // The level nearest a raise-to total among those accepted (-1: none).
    int nearestLevel(double raiseTo, const std::function<bool(int)> &accepted) const;
    // advise(), with or without the values of the moves a solved street leaves out.
    Advice adviseWith(int holding, bool leftOutValues) const;
    // The best move and raise size of an advice's values among the moves the policy considers,
    // and its policy: the solved mix (where there is one) or the near-best moves.
    void settle(Advice &advice, const std::array<double, ChoiceCount> &mix) const;
    double evaluate(const Response &response, int holding, double *winChance, double *contEquity) const;
    // How much of its showdown share a player who is not all-in realises against this many
    // opponents, of whom this many act after him on later streets, with `behind` chips left to
    // bet (the most he and they can still bet each other) in a pot of `pot`: all of it with
    // nothing behind; otherwise after the flop it goes by street alone.
    double realisation(int opponents, int later, double behind, double pot) const;
    double effectiveStack() const;
    // The short-stack game's own values where the spot is one of its decisions: the push of
    // the first player in, the call of a player who faces that push alone, or the overcall of a
    // player who faces it and one call. False elsewhere.
    bool pushFoldValue(int choice, int holding, double &value, double &winChance) const;
    void findPushFoldNode();

    // The actor against the field (his one opponent, or the best hand of several), both ranges
    // in groups, and the street's betting solved between them.
    struct SolvedStreet
    {
        Range field;                        // the hands the field holds at its best
        ShowdownShares::Shares actorStrength{};      // every holding against the field
        ShowdownShares::Shares actorAgainstStrong{}; // every holding against the field's stronger half
        RangeGroups actor;
        std::vector<int> fieldGroup;        // each holding's group in the field's range (-1: none)
        std::vector<double> groupWeight;    // the weight of each of the field's groups
        std::vector<std::array<double, 52>> groupCards; // ... of its holdings holding each card
        std::vector<ShowdownShares::Shares> vsGroup;    // every holding against each of its groups
        std::vector<int> choices;           // the actor's choice behind each move of the solution
        // Per pot shared with all-in seats, the lowest first: those seats, and whether the actor
        // and the field have the chips to contest it.
        struct Sharing
        {
            std::vector<int> allIns;
            bool actorIn = true;
            bool fieldIn = true;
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
        // (worked out when values are asked for, solveEverySize), and the actor's choice behind
        // each of its moves.
        std::unique_ptr<StreetSolver> sizes;
        std::vector<int> sizeChoices;
        std::once_flag sizing;
        // The moves it leaves out (all-in overbets), answered only when their values or a
        // reading of a move the policy does not consider are asked for (advise(), follow()): a
        // model built to follow a move the solution holds never needs them, and they cost a
        // tenth of a decision's time.
        std::once_flag answering;
        std::array<Response, LevelCount> leftOut; // their answers
        std::vector<Policy> readAs;               // how they are read, per holding
    };
    bool solveStreet();
    // The street solved with the moves `plays` accepts (its game, and the solution); `choices`
    // gets the actor's choice behind each of its moves.
    StreetGame gameWith(const std::function<bool(int)> &plays, std::vector<int> &choices) const;
    std::unique_ptr<StreetSolver> solvedWith(const std::function<bool(int)> &plays, std::vector<int> &choices) const;
    // Before the flop, the moves of the solution with every size: those the policy considers,
    // every size below all-in and the call.
    std::function<bool(int)> everySize() const;
    // Solves it, once.
    void solveEverySize() const;
    // The field: the hands of the opponents still betting, each as likely as it is the best of
    // them; facing a bet (before the flop, the big blind or the actor's open), those still to
    // answer it with the hands that call it. `inField`: the seats with hands in it.
    Range fieldOf(const std::vector<int> &betting, double highestBet, double allInBet, const std::vector<int> &allIns,
                  std::vector<int> &inField) const;
    // The solved street's answers to the moves it leaves out, worked out on first use.
    const SolvedStreet &answeredLeftOut() const;
    // Works them out: first against the actor's whole range, then against the hands they cost least.
    void answerAsRead() const;
    // The weakest quarter of a range, by showdown share against the field.
    Range weakestOf(const Range &range) const;
    // After the flop: whether players answering a move who fold this often (each) keep the
    // minimum defence, 1 / (1 + size), together: the chance that all fold, the product of each
    // one's, is at most what lets the move made with any two cards break even.
    bool keepsDefence(const Response &response, const std::vector<double> &folds) const;
    // Tops up the hands each of them keeps (with his shares against the mover and those in) to
    // that minimum defence.
    void defendTogether(const Response &response, std::vector<Range> &kept,
                        const std::vector<ShowdownShares::Shares> &against) const;
    // Whether the players answering an all-in keep their minimum defence with calls that beat
    // folding by more than their policy's tolerance, against the hands with these shares.
    bool defendsByValue(const Response &response, const ShowdownShares::Shares &moverShares) const;
    // The most of its range a sound player bluffs with this all-in: what a call against the nuts
    // pays for.
    double mostBluffs(const Response &response) const;
    // The share a player answering a move needs against the pot to pay `facing`.
    double callPrice(const Response &response, double facing) const;
    // The chips in the pot between two levels of what a seat has put into the hand (the lowest
    // pot with the chips no seat accounts for): a pot shared with the all-in players whose stake
    // reaches the upper one.
    double potBetween(double below, double level, bool lowest) const;
    // What each seat has in the hand now, and the chips in the pot no seat accounts for (where
    // seats leave what they put in on earlier streets at 0): everybody's to win.
    std::vector<double> inHandNow() const;
    double deadMoney() const;
    // The levels of what a seat has in the hand where the pot parts, the lowest first.
    std::vector<double> potLevels(const std::vector<int> &allIns, double actorCovers, double fieldCovers) const;
    // A holding's share against the mover (its share against his hands given) and these seats.
    double shareWithOthers(double moverShare, const std::vector<int> &others, int holding) const;
    // A holding's share of a pot shared with all-in players: against them, and against the field
    // as well (the share against it given) where it contests the pot too; nothing where the
    // actor does not.
    double shareOfShared(const SolvedStreet::Sharing &pot, int holding, double vsField) const;
    // How much of each of the field's groups a holding's cards leave possible.
    std::vector<double> groupsPossibleWith(int holding) const;
    // The values of the solved street, and the mixed strategy of the holding's group.
    // (The sizes the range does not raise before the flop only with `leftOutValues`.)
    void streetValues(int holding, Advice &advice, std::array<double, ChoiceCount> &mix, bool leftOutValues) const;

    Spot m_spot;
    std::vector<Range> m_ranges;
    ShowdownShares m_showdown;
    std::array<RaiseLevel, LevelCount> m_levels{};
    bool m_pushOrFold = false;
    // The push/fold equilibrium for this table, and the actor's decision in it.
    enum class PushFoldNode { None, FirstIn, FacingPush, FacingPushAndCall };
    std::shared_ptr<const PushFold> m_pushFold;
    PushFoldNode m_pushFoldNode = PushFoldNode::None;
    int m_pusherOrder = -1; // the pusher's place in the order of acting (the actor's when first in)
    int m_callerOrder = -1; // ... and the caller's, facing a push and a call
    std::vector<ShowdownShares::Shares> m_vsOpponent; // per seat (empty for the actor and the folded)
    ShowdownShares::Shares m_vsActor{};               // every holding against the actor's range
    std::vector<ShowdownShares::Shares> m_vsMove;     // ... against the hands that make each move
    std::vector<int> m_moveChoices;
    Response m_call;
    std::array<Response, LevelCount> m_raise;
    std::unique_ptr<SolvedStreet> m_street;
    // Before the flop, the one raise size below all-in the policy plays (-1: every size). Chosen
    // by each hand, the size told the hand: the first seat opened aces to 4.75 and the rest of
    // his raises to 2.25, and the answers to 4.75, still calling as against the whole range,
    // had aces lose 2 big blinds by the smaller size.
    int m_rangeSize = -1;
};

} // namespace strategy
