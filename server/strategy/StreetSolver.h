#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace strategy {

// Before the flop, how much of what position on the streets to come is worth with `behind` chips
// left to bet in a pot of `pot` (both positive): all of it with six pots behind or more, with the
// square root of the pots behind below that, nothing all-in.
double positionAtDepth(double behind, double pot);

// One street's betting between two players, as it stands at a decision.
struct StreetGame
{
    double pot = 0;                    // everything in the middle now, this street's bets included
    std::array<double, 2> committed{}; // put in on this street: [0] the player to act, [1] the other
    std::array<double, 2> behind{};    // chips not yet put in
    bool otherActed = false;           // the other has acted on this street, so a check ends it
    std::vector<double> raises;        // street totals the player to act may raise to
    double allInBet = 0;               // this street's highest bet of the players all-in: each of
                                       // the two must match it to play on (or call all-in for
                                       // less), the first to act first
    int streetsAfter = 0;              // streets still to come: 3 before the flop, 0 on the river
    bool firstActsFirstAfter = true;   // whether the player to act now acts first on them
    // Before the flop: whether a call of what the player to act faces ends the betting. A player
    // still to act after him (the big blind's option after a limp, a player behind who has not
    // matched the bet) leaves it open: the other may then raise or end it.
    bool callCloses = true;
    // Whether the player to act may call what he faces (before the flop the first player in
    // raises or folds).
    bool mayCall = true;
    // Before the flop: how far the player to act acts after the other on the streets to come,
    // from 1 (after everybody the other stands for: he is in position) to -1 (before them all).
    double positionEdge = 0;
};

// A part of the pot that players already all-in contest as well, the chips between two levels
// of what a seat has put into the hand: at showdown the best hand takes it, and when one of the
// two folds, the other plays it out against the all-in players alone. It grows by what each of
// the two puts in on this street between two street totals (the levels, less what that player
// put in before this street). Side pots of all-in players with different stakes are parts of
// their own, each contested by the all-in players whose stake reaches its top; a player whose
// stack does not reach it has no share of it (all his shares 0).
struct SharedPot
{
    double amount = 0; // now
    std::array<double, 2> from{}, upTo{};
    std::array<bool, 2> in{true, true};         // whether each of the two has the chips to contest it
    std::vector<double> first, other;           // shares of it at a showdown of everybody contesting it,
                                                // group against group in rows of the first player's groups
    std::vector<double> firstAlone, otherAlone; // ... against the all-in players alone, per group
};

// The rest of a street's betting, solved by counterfactual regret minimisation (regrets floored
// at zero, later rounds weighing more in the average). Each player's hands are grouped by
// strength, and a group is one information set: the solution is a balanced strategy in which
// bets hold value hands and bluffs in proportion and bets meet as much defence as they deserve,
// because each side's answer is a best answer to the other's whole strategy; each pair of groups
// counts as often as their cards let them meet. After the first move the players choose among
// fewer sizes (bets of half the pot and the pot, before the flop of the pot and half as much
// again; raises of the pot; all-in up to a limit) and at most three bets or raises (four before
// the flop). When the street ends the pot goes to showdown, each side winning its share; when
// the turn ends with chips behind, the river adds what solving it gives on average (RiverGain in
// the source): a favourite takes more than his share of the pot, a player of middling strength
// who acts first less; before the flop position on the streets to come moves part of the pot to
// the player who acts last (PositionWorth in the source).
class StreetSolver
{
public:
    // weights: how much of each player's range each of his groups holds; shares: the first
    // player's share of the pot at showdown, group against group, row by row of his groups;
    // meets: in the same rows, how much of each of the other's groups the cards of each of the
    // first player's groups leave possible, as a part of it (empty: all of it). A group holding
    // an ace meets fewer aces: the solution weighs each pair of groups by how often they meet.
    StreetSolver(const StreetGame &game, std::vector<double> firstWeights, std::vector<double> otherWeights,
                 std::vector<double> shares, std::vector<SharedPot> shared = {}, std::vector<double> meets = {});

    void solve(int rounds);

    // The first player's moves now: fold (only when something is to be called), check or call,
    // then the raises in the order the game lists them.
    bool rootCanFold() const { return m_rootCanFold; }
    std::size_t rootMoves() const { return m_nodes.front().children.size(); }
    std::vector<double> rootStrategy(int group) const;

    // One holding of the first player, given its share against each of the other's groups (and
    // of each shared pot, against each of them with its all-in players, and against those alone) and how
    // much of each group its cards leave possible; from its next decision on it plays as its
    // group does, kept to the moves within `tolerance` (a share of the pot at that decision) of
    // its own best one, or, where its group hardly ever comes, its best move.
    struct HandShares
    {
        std::vector<double> vsOther;
        std::vector<std::vector<double>> shared; // per shared pot, in the order the solver has them
        std::vector<double> sharedAlone;
    };
    struct HandValues
    {
        std::vector<double> value;       // per root move, in chips, against folding now
        std::vector<double> win;         // the chance to take the pot (of a pot shared with an all-in
                                         // player, the part taken on average)
        std::vector<double> calledShare; // its share against the hands that do not fold to the move
                                         // (and the all-in players of the first shared pot)
    };
    HandValues evaluateHand(const HandShares &shares, const std::vector<double> &otherWeights, int group,
                            double tolerance = std::numeric_limits<double>::infinity()) const;

    // How much each player would gain per hand, in chips, by answering the other's average
    // strategy as well as possible.
    std::array<double, 2> gains();
    // Under the average strategies, what each group of each player takes from now on against
    // the other's range, in chips, against folding now. Measuring what later streets are worth
    // starts from these.
    std::array<std::vector<double>, 2> groupValues();

private:
    struct Node
    {
        int player = -1;             // who decides; -1 at the end of the street
        int folder = -1;             // the end by a fold: who folded
        std::array<double, 2> put{}; // chips added since now
        // At the end of the street: the pot the two play for alone, each pot shared with all-in
        // players, and the most of them all the first player can take.
        double contested = 0;
        std::vector<double> shared;
        double firstMayTake = 0;
        std::vector<double> foldTaken; // by a fold: what the other takes, per group of his
        // At the turn's showdown with chips behind: how much each row of the river's gain counts
        // (by the chips behind against the whole pot, which river bets are sized by); the gain is
        // on the pot the two play for alone.
        std::array<double, 2> later{};
        bool riverFollows() const { return later[0] + later[1] > 0; }
        // Before the flop, at a showdown with chips behind: how much of what position is worth
        // the chips behind leave (0 all-in, 1 with deep stacks), and the shares it leaves (in
        // m_positionShares, from 1; 0: the plain shares).
        double position = 0;
        std::size_t positionShares = 0;
        std::size_t combined = 0; // at a showdown with shared pots: where its shares start in
                                  // m_combined (the first's, then the other's, group against group)
        std::vector<int> children;
        std::size_t table = 0; // where the node's rows start in its player's tables
    };
    struct State
    {
        int toAct = 0;
        std::array<double, 2> committed{};
        std::array<double, 2> behind{};
        int raises = 0;
        bool closeOnCheck = false;
    };
    enum class Play { Current, Average, Best };

    int build(const State &state, int depth);
    int terminal(const State &state, int folder);
    // What the two have put in by the end: a bet nobody matched goes back to its owner (at a fold
    // the other's), what the other or the all-in player matched of it staying in.
    std::array<double, 2> putAtEnd(const State &state, int folder) const;
    // The pot at an end of the street in its parts (Node::contested, shared and firstMayTake).
    void splitPot(Node &node) const;
    // At a showdown with chips behind: after the turn how much each row of the river's gain
    // counts, before the flop how much of what position is worth the stacks leave.
    void addStreetsAfter(Node &node);
    // The shares as position at this depth leaves them, made once for each depth of stacks:
    // where they are in m_positionShares, from 1.
    std::size_t positionSharesAt(double position);
    // By a fold, what the player who did not fold takes, per group of his.
    std::vector<double> takenByFold(const Node &node, int taker) const;
    // The value at a showdown is linear in the pots: their shares added up once here make one
    // pass over the groups per player, however many pots there are.
    void combineShares(Node &node);
    std::vector<double> raiseTargets(const State &state) const;
    // What the player to act must reach to stay in: the other's bet or the all-in player's.
    double toMatch(const State &state) const;
    std::array<double, 2> putOf(const State &state) const;
    // A node's rows of weights made into probabilities (uniform where all are zero).
    void normalise(const Node &node, const double *source, double *out) const;
    // The average strategy, as of the last solve.
    const double *policyAt(const Node &node) const;
    void walk(int node, const std::array<const double *, 2> &reach, const std::array<double *, 2> &value,
              const std::array<Play, 2> &play, int updating);
    // Whether a group of the first player's comes to a node often enough for its strategy there.
    bool groupReaches(const Node &node, int group) const;
    void walkHand(int node, const double *reach, const HandShares &shares, int group, double tolerance, double &value,
                  double &win, double *scratch) const;
    // At the turn's showdown with chips behind: what the river adds to a player's take of the pot
    // the two contest alone, per unit of it, by his share against the other's reach there.
    double riverGain(const Node &node, int player, double share) const;
    // ... for each group of both, shifted so that they add up to nothing (into m_riverGains,
    // times the reach of the other's that it meets), from the sums of their shares against it.
    void riverGains(int index, const std::array<const double *, 2> &reach, const double totals[2],
                    const std::array<const double *, 2> &met, const double *won, const double *lost);
    // The shift that makes the gains in m_riverGains (with the shares in m_riverShares) add up to
    // nothing on average, no group giving up more than its share; from the shift without that floor.
    double cancellingShift(const std::array<const double *, 2> &reach, const double totals[2], double shift) const;
    // The shared pots at the end of the street, the two having added `put`.
    std::vector<double> sharedAt(const std::array<double, 2> &put) const;
    // At the end of the street: what each player takes of the pot, against the other's reach
    // (only the players `wanted`).
    void settle(int index, const std::array<const double *, 2> &reach, const std::array<double *, 2> &value,
                const std::array<bool, 2> &wanted);
    // How much of the other's reach each group of each player meets (all of it but what its
    // cards rule out), at the start and at any node (a null output left out).
    std::array<std::vector<double>, 2> metAtRoot() const;
    void metReach(const std::array<const double *, 2> &reach, double *met0, double *met1) const;
    // The first player's shares at a showdown, group against group, times how often they meet.
    const double *sharesAt(const Node &node) const;
    double meetsAt(std::size_t cell) const;

    StreetGame m_game;
    std::array<std::vector<double>, 2> m_weights;
    std::vector<double> m_shares;
    std::vector<double> m_meets;
    // The shares times how often the groups meet, for summing over the other's reach.
    std::vector<double> m_metShares;
    // Before the flop, the first player's shares group against group as position on the streets
    // to come leaves them, one table per depth of stacks at the showdowns.
    std::vector<double> m_positionDepths;
    std::vector<std::vector<double>> m_positionShares;
    std::vector<SharedPot> m_shared;
    // Each showdown's shares of all the pots, in chips, where pots are shared with all-in players.
    std::vector<double> m_combined;
    std::array<std::vector<double>, 2> m_sharedSums;  // working space for those showdowns
    std::array<std::vector<double>, 2> m_metSums;     // ... and for the reach each group meets
    std::array<std::vector<double>, 2> m_riverGains;  // ... and for the river's gains
    std::array<std::vector<double>, 2> m_riverShares; // ... and each group's share behind them
    // Per node, what the river's gains are shifted by under the solution's average strategies.
    std::vector<double> m_riverShifts;
    bool m_keepingShifts = false;
    std::array<int, 2> m_groups{};
    std::vector<Node> m_nodes;
    std::array<std::vector<double>, 2> m_regrets;
    std::array<std::vector<double>, 2> m_average;
    std::array<std::vector<double>, 2> m_policy;
    struct Buffers
    {
        std::vector<double> strategy, values, reach;
        bool strategyCurrent = false; // `strategy` is made from the regrets as they stand
    };
    std::vector<Buffers> m_buffers;
    bool m_rootCanFold = false;
    int m_depth = 0;
    int m_round = 0;
};

} // namespace strategy
