#include "SpotModel.h"

#include "CombinedShare.h"
#include "PreflopClasses.h"
#include "PushFold.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <tuple>

namespace strategy {

namespace {

constexpr std::array<double, 4> PreflopFractions{0.5, 0.75, 1.0, 1.5};
constexpr std::array<double, 4> PostflopFractions{0.33, 0.5, 0.75, 1.0};
// Up to this effective stack (big blinds) the game before the flop is push or fold.
constexpr double PushFoldStack = 15.0;
// Following a range, a move the policy never makes still leaves up to this much of a holding:
// people make moves a model did not expect, and a range must never become empty.
constexpr double Tremble = 0.01;
// What the others allow for a move the actor would never make with a holding: just enough
// to keep the hands that make a move from being empty.
constexpr double Trace = 1e-4;
// For a move the policy does not consider at all (an all-in overbet; in the short-stack game
// any move but its all-in or call), both are shaped by how close the move comes to the
// holding's best, exp(-loss / (this part of the pot)), never below MinCloseness: it is read as
// coming from the hands it costs least (after the flop, with bluffs added where that reading
// would have the players facing it fold too much, which may take a holding below that floor;
// see answerAsRead). Read as any two cards, an
// all-in for a hundred big blinds first in was called by half of all hands, and aces won 130 big
// blinds by it. Shaping the moves the policy considers but leaves unused as well moved the
// preflop play far (the cutoff limped a sixth of his hands instead of raising), through answers
// that do not weigh how often a raise makes the other fold.
constexpr double ClosenessScale = 0.25;
constexpr double MinCloseness = 1e-3;
// After the flop, the bluffs such an all-in is read with come from this weakest part of the range,
// added in this many steps up to the most a sound range bluffs.
constexpr double BluffPool = 0.25;
constexpr int BluffSteps = 8;
// How much of its showdown share a hand that is not all-in wins on average after the flop, by
// street: later bets take some of it away; on the river there is nothing left to realise.
constexpr std::array<double, 3> PostflopRealisation{0.9, 0.95, 1.0};
// Before the flop where the street is not solved (the short-stack game), with three streets of
// betting to come, position decides most of it: the player who acts last on every later street
// sees his opponents act first and realises all of his share, the one who acts first least. In
// between, by how many opponents act after him; less of it with fewer pots behind, as in a solved
// street (positionAtDepth).
constexpr double LastToActRealisation = 1.0;
constexpr double FirstToActRealisation = 0.78;
constexpr double Epsilon = 1e-9;
// Rounds of fictitious play for the others' answers, before and after the flop. Before the flop,
// when these answers still decided every spot with deep stacks, with 6 rounds the answers to a
// raise had not settled (in self-play players facing one raise re-raised 22% and called 8%; with
// 12 rounds 8% and 17%). After the flop, when they still decided heads-up spots, a player facing
// a half-pot bet raised with most of his range after 3 rounds, and with a fifth to a third after 6.
constexpr std::array<int, 2> FictitiousRounds{10, 6};
// All-in for more than this many pots is offered to the player but never played: with deep
// stacks the values of such overbets rest on answers the model knows least well.
constexpr double MaxOverbet = 2.5;
// Before the flop all-in is played however many pots it is where a raise of the pot would put in
// this part of the stack: a raise that size commits the raiser anyway, and all-in is the raise a
// short stack makes. Left out as an overbet, the big blind with 25 big blinds never re-raised
// all-in over an open: against the first seat's open to 2.88 he 3-bet to 12.25, half his stack,
// with aces and pairs down to nines.
constexpr double CommittingPart = 1.0 / 3;
// Up to this many players answering a move every set of them that may call is valued; with
// more, only none or one of them.
constexpr std::size_t MaxCounted = 5;
// A player answering a move raises with the hands that hold this share against the mover's.
constexpr double RaiseShare = 0.7;
// After the flop: how many bands of hands each range is split into for solving the street,
// and the rounds of the solution.
constexpr int ActorBands = 20; // each halved
constexpr int OpponentBands = 12;
// Before the flop fewer do: the 169 classes leave little to part, and the game has many more
// moves to solve. (With 20 and 12 bands the ranges came out within a point or two of these.)
constexpr int PreflopActorBands = 14;
constexpr int PreflopOpponentBands = 9;
constexpr int StreetRounds = 300;
// The push/fold tables kept: a heads-up one is about 75 kB, and the all-ins of deep stacks ask
// for one per stack and pot.
constexpr std::size_t MaxPushFoldTables = 512;

// The push/fold equilibrium for a table size and an effective stack, solved once per half big
// blind and ante. Requests run side by side: a table is solved outside the cache's lock, so that
// a first ten-handed solve (150 ms) holds up only the requests that wait for that same table.
std::shared_ptr<const PushFold> pushFoldFor(int players, double stack, double ante)
{
    struct Entry
    {
        std::once_flag solving;
        std::unique_ptr<PushFold> solution;
        std::uint64_t used = 0;
    };
    static std::mutex mutex;
    static std::map<std::tuple<int, int, long long>, std::shared_ptr<Entry>> solved;
    static std::uint64_t clock = 0;
    const int halfBlinds = std::max(2, int(std::lround(stack * 2)));
    // An ante of any size a request may bring keys the cache without overflow.
    const long long anteCents = std::llround(ante * 100);
    std::shared_ptr<Entry> entry;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::shared_ptr<Entry> &slot = solved[{players, halfBlinds, anteCents}];
        if (!slot)
            slot = std::make_shared<Entry>();
        slot->used = ++clock;
        entry = slot;
        // The all-ins of deep stacks key it by stack and pot: the least recently used go, and
        // the requests still holding one keep it until they are done.
        if (solved.size() > MaxPushFoldTables) {
            const auto oldest = std::min_element(solved.begin(), solved.end(), [](const auto &a, const auto &b) {
                return a.second->used < b.second->used;
            });
            solved.erase(oldest);
        }
    }
    std::call_once(entry->solving, [&] {
        entry->solution = std::make_unique<PushFold>(PushFold::solve({halfBlinds / 2.0, anteCents / 100.0, players}));
    });
    return std::shared_ptr<const PushFold>(entry, entry->solution.get());
}

// Whether `other` acts after `seat` on the streets to come: seats are in dealing order with the
// button last, so after the flop a higher seat acts later.
int actsAfter(int seat, int other)
{
    return other > seat ? 1 : 0;
}

// How many of a seat's opponents act after him on the streets to come; `other` (-1: none) is
// one more opponent.
int actingAfter(int seat, const std::vector<int> &opponents, int other)
{
    int after = actsAfter(seat, other);
    for (int opponent : opponents)
        after += actsAfter(seat, opponent);
    return after;
}

// Adds the holdings of `range` that `into` lacks, strongest by `strength` first (or weakest
// first), until `into` weighs `wanted`.
void topUp(Range &into, const Range &range, const ShowdownShares::Shares &strength, bool strongestFirst, double wanted)
{
    double have = into.total();
    if (have >= wanted)
        return;
    std::vector<int> order;
    for (int h = 0; h < HoldingCount; ++h) {
        if (range.weight(h) > 0 && into.weight(h) <= 0 && strength[std::size_t(h)] >= 0)
            order.push_back(h);
    }
    std::sort(order.begin(), order.end(), [&strength, strongestFirst](int a, int b) {
        return strongestFirst ? strength[std::size_t(a)] > strength[std::size_t(b)]
                              : strength[std::size_t(a)] < strength[std::size_t(b)];
    });
    for (int h : order) {
        if (have >= wanted)
            break;
        into[h] = range.weight(h);
        have += range.weight(h);
    }
}

// A holding's share in a table of shares, where a negative entry marks one the board rules out.
double shareIn(const ShowdownShares::Shares &shares, int holding)
{
    return std::max(0.0, shares[std::size_t(holding)]);
}

// What a seat has put into the hand.
double inHand(const SeatView &seat)
{
    return seat.invested + seat.committed;
}

// Levels of what a seat has in the hand, in order, those nearly equal counted once.
void sortLevels(std::vector<double> &levels)
{
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end(), [](double a, double b) { return b <= a + Epsilon; }),
                 levels.end());
}

// The chips between two such levels, of what each seat has in the hand.
double chipsBetween(const std::vector<double> &totals, double below, double level)
{
    double chips = 0;
    for (double total : totals)
        chips += std::min(total, level) - std::min(total, below);
    return chips;
}

// What a raise of `fraction` of the pot raises to: the pot as it stands once the raiser has called.
double potRaiseTo(double currentBet, double pot, double toCall, double fraction = 1.0)
{
    return currentBet + fraction * (pot + toCall);
}

bool onBoard(int holding, const std::vector<Card> &board)
{
    const Holding &h = Holdings::at(holding);
    return std::find(board.begin(), board.end(), h.low) != board.end()
           || std::find(board.begin(), board.end(), h.high) != board.end();
}

} // namespace

SpotModel::SpotModel(const Spot &spot, const std::vector<Range> &ranges, std::uint64_t seed)
    : m_spot(spot), m_ranges(ranges), m_showdown(spot.board, seed)
{
    m_ranges.resize(spot.seats.size(), Range::full());
    for (Range &range : m_ranges) {
        for (Card card : spot.board)
            range.removeCard(card);
    }
    m_pushOrFold = spot.street == 0 && effectiveStack() <= PushFoldStack;
    if (m_pushOrFold)
        findPushFoldNode();
    buildLevels();

    std::vector<const Range *> list;
    std::vector<int> seatOf;
    for (int i = 0; i < int(spot.seats.size()); ++i) {
        if (i != spot.actor && !spot.seats[std::size_t(i)].folded) {
            list.push_back(&m_ranges[std::size_t(i)]);
            seatOf.push_back(i);
        }
    }
    list.push_back(&m_ranges[std::size_t(spot.actor)]);
    std::vector<ShowdownShares::Shares> shares = m_showdown.against(list);
    m_vsActor = shares.back();
    m_vsOpponent.resize(spot.seats.size());
    for (std::size_t k = 0; k < seatOf.size(); ++k)
        m_vsOpponent[std::size_t(seatOf[k])] = shares[k];
    if (solveStreet())
        return;

    std::vector<Response *> responses;
    m_call = respond(spot.currentBet());
    responses.push_back(&m_call);
    m_moveChoices.push_back(CallChoice);
    for (int b = 0; b < LevelCount; ++b) {
        if (m_levels[std::size_t(b)].possible) {
            m_raise[std::size_t(b)] = respond(m_levels[std::size_t(b)].raiseTo);
            responses.push_back(&m_raise[std::size_t(b)]);
            m_moveChoices.push_back(FirstRaiseChoice + b);
        }
    }

    // The others' answers are found by fictitious play: first as if any hand of the actor's
    // range could make the move, then, round after round, against the hands that make it when
    // they are answered as on average so far. The average settles where a single best
    // response would swing between calling everything and folding everything.
    for (Response *response : responses)
        chooseContinuations(*response, m_ranges[std::size_t(spot.actor)], m_vsActor, 0);
    std::vector<Policy> average(HoldingCount, Policy{});
    for (int round = 1; round < FictitiousRounds[spot.street > 0 ? 1 : 0]; ++round) {
        measureContinuations(responses);
        const Advices advices = advicesFor(m_ranges[std::size_t(spot.actor)], true);
        std::vector<Policy> closeness;
        const std::vector<Policy> policies = policiesOf(advices, closeness, true);
        for (int h = 0; h < HoldingCount; ++h) {
            for (int c = 0; c < ChoiceCount; ++c)
                average[std::size_t(h)][std::size_t(c)] +=
                    (policies[std::size_t(h)][std::size_t(c)] - average[std::size_t(h)][std::size_t(c)]) / round;
        }
        // Read from the average strategy the answers meet, as following a move reads it from
        // the policy that strategy settles into.
        std::vector<Range> moveRanges(m_moveChoices.size());
        std::vector<const Range *> list2;
        for (std::size_t i = 0; i < m_moveChoices.size(); ++i) {
            const std::size_t c = std::size_t(m_moveChoices[i]);
            for (int h = 0; h < HoldingCount; ++h)
                moveRanges[i][h] = m_ranges[std::size_t(spot.actor)].weight(h)
                                   * std::max(average[std::size_t(h)][c], Trace * closeness[std::size_t(h)][c]);
            list2.push_back(&moveRanges[i]);
        }
        m_vsMove = m_showdown.against(list2);
        for (std::size_t i = 0; i < responses.size(); ++i)
            chooseContinuations(*responses[i], moveRanges[i], m_vsMove[i], round);
    }
    if (m_vsMove.empty())
        m_vsMove.assign(m_moveChoices.size(), m_vsActor);
    measureContinuations(responses);
}

std::vector<SpotModel::Policy> SpotModel::policyForAll(const Range &range, std::vector<Policy> &closeness,
                                                       bool leftOutValues) const
{
    return policiesOf(advicesFor(range, leftOutValues), closeness, leftOutValues);
}

SpotModel::Advices SpotModel::advicesFor(const Range &range, bool leftOutValues) const
{
    // Before the flop a holding counts only by its class: one look per class does.
    Advices advices;
    advices.index.assign(HoldingCount, -1);
    std::array<int, PreflopClasses::Count> seen;
    seen.fill(-1);
    for (int h = 0; h < HoldingCount; ++h) {
        if (range.weight(h) <= 0 || onBoard(h, m_spot.board))
            continue;
        int *first = m_spot.street == 0 ? &seen[std::size_t(PreflopClasses::classOf(Holdings::at(h)))] : nullptr;
        if (first && *first >= 0) {
            advices.index[std::size_t(h)] = *first;
            continue;
        }
        advices.index[std::size_t(h)] = int(advices.looked.size());
        if (first)
            *first = advices.index[std::size_t(h)];
        advices.looked.push_back(adviseWith(h, leftOutValues));
    }
    return advices;
}

std::vector<SpotModel::Policy> SpotModel::policiesOf(const Advices &advices, std::vector<Policy> &closeness,
                                                     bool leftOutValues) const
{
    std::array<bool, ChoiceCount> considered{};
    for (int c = 0; c < ChoiceCount; ++c)
        considered[std::size_t(c)] = considers(c);
    const double scale = ClosenessScale * std::max(m_spot.pot, 1.0);
    std::vector<Policy> lookedCloseness(advices.looked.size(), Policy{});
    for (std::size_t i = 0; i < advices.looked.size(); ++i) {
        const Advice &advice = advices.looked[i];
        const double best = advice.value[std::size_t(advice.best)];
        for (std::size_t c = 0; c < ChoiceCount; ++c) {
            double &close = lookedCloseness[i][c];
            if (considered[c])
                close = 1.0;
            else if (!m_street || leftOutValues)
                close = std::max(std::exp(-std::max(0.0, best - advice.value[c]) / scale), MinCloseness);
        }
    }
    std::vector<Policy> policies(HoldingCount, Policy{});
    closeness.assign(HoldingCount, Policy{});
    for (int h = 0; h < HoldingCount; ++h) {
        const int i = advices.index[std::size_t(h)];
        if (i >= 0) {
            policies[std::size_t(h)] = advices.looked[std::size_t(i)].probability;
            closeness[std::size_t(h)] = lookedCloseness[std::size_t(i)];
        }
    }
    return policies;
}

int SpotModel::sizeForRange() const
{
    // The sizes players are used to: the first raise three quarters of the pot (2.9 big blinds
    // first in), a re-raise the pot (3.2 to 3.5 times an open), the raises after it three
    // quarters of the pot again (2.6 times a 3-bet). Where every size is sound, a learner is
    // better served by the size he knows than by the one the solution prefers by a trace: in
    // the solution with every size played, the ranges first in and the big blind's against an
    // open made within 0.014 big blinds a hand by each size, and the size that made most changed
    // with the rounds of the solution (3.5 or 4.75 first in from the first seats).
    std::vector<double> raised;
    for (const SeatView &seat : m_spot.seats) {
        if (seat.committed > 1 + Epsilon)
            raised.push_back(seat.committed);
    }
    sortLevels(raised);
    const double fraction = raised.size() == 1 ? 1.0 : 0.75;
    const double wanted = potRaiseTo(m_spot.currentBet(), m_spot.pot, m_spot.toCall, fraction);
    return nearestLevel(wanted, [this](int b) { return b < LevelCount - 1 && m_levels[std::size_t(b)].possible == 1; });
}

double SpotModel::effectiveStack() const
{
    const SeatView &actor = m_spot.actorSeat();
    double others = 0;
    for (int i = 0; i < int(m_spot.seats.size()); ++i) {
        const SeatView &seat = m_spot.seats[std::size_t(i)];
        if (i != m_spot.actor && !seat.folded)
            others = std::max(others, seat.behind + seat.committed);
    }
    return std::min(actor.behind + actor.committed, others);
}

double SpotModel::realisation(int opponents, int later, double behind, double pot) const
{
    if (behind <= Epsilon)
        return 1.0;
    if (m_spot.street > 0)
        return PostflopRealisation[std::size_t(std::min(m_spot.street, 3) - 1)];
    if (opponents <= 0)
        return LastToActRealisation;
    const double depth = pot > Epsilon ? positionAtDepth(behind, pot) : 1.0;
    return LastToActRealisation
           - (LastToActRealisation - FirstToActRealisation) * depth * double(later) / double(opponents);
}

void SpotModel::buildLevels()
{
    if (!m_spot.canRaise())
        return;
    const double base = m_spot.pot + m_spot.toCall;
    const double current = m_spot.currentBet();
    const auto &fractions = m_spot.street == 0 ? PreflopFractions : PostflopFractions;
    double previous = -1;
    for (int b = 0; b < LevelCount - 1; ++b) {
        RaiseLevel &level = m_levels[std::size_t(b)];
        level.potFraction = fractions[std::size_t(b)];
        const double to = std::max(potRaiseTo(current, m_spot.pot, m_spot.toCall, level.potFraction), m_spot.minRaiseTo);
        if (m_pushOrFold || to >= m_spot.maxRaiseTo - Epsilon || std::abs(to - previous) < Epsilon)
            continue;
        level.raiseTo = to;
        level.potFraction = (to - current) / base;
        level.possible = 1;
        previous = to;
    }
    RaiseLevel &allIn = m_levels[LevelCount - 1];
    allIn.raiseTo = m_spot.maxRaiseTo;
    allIn.potFraction = (m_spot.maxRaiseTo - current) / base;
    allIn.possible = 2;
}

SpotModel::Response SpotModel::respond(double actorTo) const
{
    const SeatView &actor = m_spot.actorSeat();
    Response response;
    response.actorTo = actorTo;
    response.put = std::clamp(actorTo - actor.committed, 0.0, actor.behind);
    // Where the actor only checks or calls, the players who hold the option keep it.
    const bool checksOrCalls = actorTo <= m_spot.currentBet() + Epsilon;
    const int n = int(m_spot.seats.size());
    // In the order they act after the actor: the first of them to raise is the one who does.
    const auto turn = [&](int seat) { return m_spot.street == 0 ? m_spot.preflopOrder(seat) : seat; };
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        if (i != m_spot.actor)
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return (turn(a) - turn(m_spot.actor) + n) % n < (turn(b) - turn(m_spot.actor) + n) % n;
    });
    for (int i : order) {
        const SeatView &seat = m_spot.seats[std::size_t(i)];
        if (seat.folded)
            continue;
        const double need = actorTo - seat.committed;
        const bool option = checksOrCalls && holdsOption(i);
        if (seat.allIn || seat.behind <= Epsilon || (need <= Epsilon && !option)) {
            response.waiting.push_back(i);
            continue;
        }
        response.deciding.push_back(i);
        response.facing.push_back(std::clamp(need, 0.0, seat.behind));
    }
    return response;
}

SpotModel::Response SpotModel::answered(double actorTo, const ShowdownShares::Shares &moverShares) const
{
    Response response = respond(actorTo);
    chooseContinuations(response, m_ranges[std::size_t(m_spot.actor)], moverShares, 0);
    measureContinuations({&response});
    return response;
}

void SpotModel::chooseContinuations(Response &response, const Range &moverHands,
                                    const ShowdownShares::Shares &moverShares, int round) const
{
    const SeatView &actor = m_spot.actorSeat();
    const std::size_t n = response.deciding.size();
    const bool actorAllIn = response.put >= actor.behind - Epsilon;
    // A caller plays the pot against the mover and those already in (and those who may still
    // raise with nothing to call): his share is his share against all of them, and he raises
    // when it is at least that of a hand holding 0.7 against each of them (0.7 against one
    // player, 0.54 against two).
    response.kept.resize(n);
    response.raising.resize(n);
    const bool raised = m_spot.street == 0 && m_spot.currentBet() > 1 + Epsilon;
    std::vector<ShowdownShares::Shares> againstFor(n);
    std::vector<Range> keptFor(n);
    std::vector<int> opponentsFor(n);
    for (std::size_t k = 0; k < n; ++k) {
        const int seatIndex = response.deciding[k];
        const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
        const Range &range = m_ranges[std::size_t(seatIndex)];
        const double facing = response.facing[k];
        // Before the flop, a player to answer after him who had matched the bet the move raises
        // (the opener behind a 3-bet over him, or a player who called the opener) is met as if
        // he stays: cold-calling a 3-bet with the opener behind takes a hand that holds up
        // against both. Left out, the small blind was taken to cold-call the button's 3-bet
        // over the cutoff's open with 13-30% of his hands, by size, where his own decision
        // calls 0-2% of them.
        std::vector<int> inToo = response.waiting;
        double inTooAdd = 0; // ... and the chips they put in to stay
        for (std::size_t j = 0; j < n; ++j) {
            const SeatView &other = m_spot.seats[std::size_t(response.deciding[j])];
            if ((j != k && response.facing[j] <= Epsilon)
                || (j > k && raised && other.committed >= m_spot.currentBet() - Epsilon)) {
                inToo.push_back(response.deciding[j]);
                inTooAdd += response.facing[j];
            }
        }
        ShowdownShares::Shares &against = againstFor[k];
        against = moverShares;
        if (!inToo.empty()) {
            for (int h = 0; h < HoldingCount; ++h) {
                double &share = against[std::size_t(h)];
                if (share > 0)
                    share = shareWithOthers(share, inToo, h);
            }
        }
        opponentsFor[k] = int(inToo.size()) + 1;
        const bool callsAllIn = actorAllIn || facing >= seat.behind - Epsilon;
        Range &kept = keptFor[k];
        if (m_spot.street == 0 && callsAllIn) {
            // The first player in pushing: each player behind calls as the table's equilibrium
            // does. Other all-ins are answered as heads-up at the depth of the two stacks, the
            // all-in overbets of deep stacks too: read from the hands they cost least against
            // answers by value, the reading swung between aces alone and half of all hands,
            // and aces were taken to win 37 big blinds by an all-in of forty pots first in.
            std::shared_ptr<const PushFold> table = m_pushFold;
            const PushFold::Strategy *calls = nullptr;
            if (m_pushFoldNode == PushFoldNode::FirstIn) {
                calls = &table->call(m_pusherOrder, m_spot.preflopOrder(seatIndex));
            } else {
                // Heads-up, with the chips in the pot besides the blinds as antes: against the
                // blinds' pot alone the caller called a jam over an open as tightly as one first
                // in, and seven-deuce's all-in for 100 big blinds over the button's open was
                // worth more than folding.
                const double stack = std::min(actor.behind + actor.committed, seat.behind + seat.committed);
                const double dead = std::round(5 * std::max(0.0, m_spot.pot - 1.5)) / 10;
                table = pushFoldFor(2, stack, dead);
                calls = &table->call(0, 1);
            }
            for (int h = 0; h < HoldingCount; ++h)
                kept[h] = range.weight(h) * (*calls)[std::size_t(PreflopClasses::classOf(Holdings::at(h)))];
        } else {
            // He continues when his share against the hands that make this move, and those
            // already in, as much of it as he will realise, pays for the call.
            const double price = callPrice(response, facing);
            const int after = actingAfter(seatIndex, inToo, m_spot.actor);
            const double realised = realisation(opponentsFor[k], after,
                                                std::min(seat.behind - facing, actor.behind - response.put),
                                                m_spot.pot + response.put + facing + inTooAdd);
            for (int h = 0; h < HoldingCount; ++h) {
                if (range.weight(h) > 0 && against[std::size_t(h)] * realised >= price)
                    kept[h] = range.weight(h);
            }
        }
    }
    // After the flop nobody folds so often that any two cards could bet: together the players
    // facing a bet keep at least the minimum defence, topped up with the next best hands any of
    // them holds (draws and floats that play on later streets).
    if (m_spot.street > 0 && response.actorTo > m_spot.currentBet() + Epsilon)
        defendTogether(response, keptFor, againstFor);
    for (std::size_t k = 0; k < n; ++k) {
        const int seatIndex = response.deciding[k];
        const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
        const double facing = response.facing[k];
        const ShowdownShares::Shares &against = againstFor[k];
        const Range &kept = keptFor[k];
        const bool callsAllIn = actorAllIn || facing >= seat.behind - Epsilon;
        const double raiseShare = shareAgainst(opponentsFor[k] * oddsAgainst(RaiseShare));
        // Far ahead of the mover's hands, and with chips to spare, he raises the pot. Alone with
        // the mover and nothing to call, he also raises where the pot the mover folds to him is
        // worth more than the share he gives up: by share alone, the big blind raised a tenth of
        // the small blind's limps, but his own decision raised them all, as the limps fold half
        // of the time. That needs the size of last round's raise.
        Range raising;
        const bool alone = n == 1 && response.waiting.empty() && facing <= Epsilon;
        if (alone && round > 0 && !callsAllIn && !actorAllIn) {
            raising = raisesForFoldEquity(response, kept, moverHands, against);
        } else if (!callsAllIn && !(m_pushOrFold && actorAllIn)) {
            for (int h = 0; h < HoldingCount; ++h) {
                if (kept.weight(h) > 0 && against[std::size_t(h)] >= raiseShare)
                    raising[h] = kept.weight(h);
            }
        }
        // The first round, against every hand of the range, only starts the play: it is replaced.
        const double earlier = round > 1 ? double(round - 1) : 0.0;
        Range &average = response.kept[k];
        Range &averageRaising = response.raising[k];
        for (int h = 0; h < HoldingCount; ++h) {
            average[h] = (average.weight(h) * earlier + kept.weight(h)) / (earlier + 1);
            averageRaising[h] = (averageRaising.weight(h) * earlier + raising.weight(h)) / (earlier + 1);
        }
    }
}

Range SpotModel::raisesForFoldEquity(const Response &response, const Range &kept, const Range &moverHands,
                                     const ShowdownShares::Shares &moverShares) const
{
    const SeatView &actor = m_spot.actorSeat();
    const int seatIndex = response.deciding.front();
    const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
    const double raiseTo = response.raiseTo.front();
    const double pot = m_spot.pot + response.put;
    const double added = raiseTo - seat.committed;
    const double toMatch = raiseTo - response.actorTo;
    const double finalPot = pot + added + toMatch;
    const double effective = std::min(actor.behind + actor.committed, seat.behind + seat.committed);
    // The mover calls when his share against the hands that raised last round (any of the
    // player's hands, where none did) pays for it.
    const ShowdownShares::Shares &moverVsRaise =
        response.raiseOdds.front() > 0 ? response.raiseShares.front() : m_vsOpponent[std::size_t(seatIndex)];
    const double price = toMatch / finalPot;
    const double moverRealises = realisation(1, actsAfter(m_spot.actor, seatIndex), effective - raiseTo, finalPot);
    Range calling;
    double all = 0, called = 0;
    for (int h = 0; h < HoldingCount; ++h) {
        const double w = moverHands.weight(h);
        all += w;
        if (w > 0 && moverVsRaise[std::size_t(h)] * moverRealises >= price) {
            calling[h] = w;
            called += w;
        }
    }
    if (all <= 0)
        return {};
    const double folds = 1 - called / all;
    const ShowdownShares::Shares vsCalling = called > 0 ? m_showdown.against(calling) : ShowdownShares::Shares{};
    const int later = actsAfter(seatIndex, m_spot.actor);
    const double realisesChecked = realisation(1, later, effective - response.actorTo, pot);
    const double realisesRaised = realisation(1, later, effective - raiseTo, finalPot);
    Range raising;
    for (int h = 0; h < HoldingCount; ++h) {
        if (kept.weight(h) <= 0)
            continue;
        const double check = std::max(0.0, moverShares[std::size_t(h)]) * realisesChecked * pot;
        const double share = called > 0 ? std::max(0.0, vsCalling[std::size_t(h)]) : 0.0;
        const double showdown = share * realisesRaised * finalPot;
        if (folds * pot + (1 - folds) * (showdown - added) > check)
            raising[h] = kept.weight(h);
    }
    return raising;
}

void SpotModel::measureContinuations(const std::vector<Response *> &responses) const
{
    const SeatView &actor = m_spot.actorSeat();
    std::vector<Range> callers;
    callers.reserve(responses.size() * m_spot.seats.size());
    std::vector<const Range *> list;
    std::vector<ShowdownShares::Shares *> shares;
    for (Response *response : responses) {
        const std::size_t n = response->deciding.size();
        response->carryOn.assign(n, 1.0);
        response->raiseOdds.assign(n, 0.0);
        response->raiseTo.assign(n, 0.0);
        response->contShares.resize(n);
        response->raiseShares.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const SeatView &seat = m_spot.seats[std::size_t(response->deciding[k])];
            const double total = m_ranges[std::size_t(response->deciding[k])].total();
            callers.push_back(response->kept[k]);
            Range &calling = callers.back();
            double callingTotal = 0, raisingTotal = 0;
            for (int h = 0; h < HoldingCount; ++h) {
                const double raising = response->raising[k].weight(h);
                calling[h] -= raising;
                callingTotal += calling.weight(h);
                raisingTotal += raising;
            }
            response->carryOn[k] = total > 0 ? callingTotal / total : 0;
            response->raiseOdds[k] = total > 0 ? raisingTotal / total : 0;
            const double potRaise = potRaiseTo(response->actorTo, m_spot.pot + response->put, response->facing[k]);
            response->raiseTo[k] = std::min({potRaise, seat.behind + seat.committed, actor.behind + actor.committed});
            list.push_back(&calling);
            list.push_back(&response->raising[k]);
            shares.push_back(&response->contShares[k]);
            shares.push_back(&response->raiseShares[k]);
        }
        prepareOutcomes(*response);
    }
    m_showdown.against(list, shares);
}

void SpotModel::prepareOutcomes(Response &response) const
{
    const SeatView &actor = m_spot.actorSeat();
    double matchedByWaiting = 0;
    double waitingBehind = 0;
    for (int seatIndex : response.waiting) {
        const SeatView &seat = m_spot.seats[std::size_t(seatIndex)];
        matchedByWaiting = std::max(matchedByWaiting, seat.committed);
        waitingBehind = std::max(waitingBehind, seat.allIn ? 0.0 : seat.behind);
    }
    const int waitingAfter = actingAfter(m_spot.actor, response.waiting, -1);
    const std::size_t n = response.deciding.size();
    // The actor's bet comes back beyond what the others match, but not below the bet of a
    // player who is out: his chips are the actor's to take once matched.
    double highestOther = 0;
    for (std::size_t s = 0; s < m_spot.seats.size(); ++s) {
        if (int(s) != m_spot.actor)
            highestOther = std::max(highestOther, m_spot.seats[s].committed);
    }

    // Someone raises: the first to do so in turn.
    response.reraises.assign(n, Response::Reraise{0.0, 0.0, 0.0, {}});
    double noRaise = 1;
    for (std::size_t k = 0; k < n; ++k) {
        Response::Reraise &reraise = response.reraises[k];
        reraise.chance = noRaise * response.raiseOdds[k];
        noRaise *= 1 - response.raiseOdds[k];
        if (reraise.chance <= 0)
            continue;
        const SeatView &seat = m_spot.seats[std::size_t(response.deciding[k])];
        const double raiseTo = std::min(std::max(response.raiseTo[k], response.actorTo), actor.behind + actor.committed);
        const double finalPot = m_spot.pot + (raiseTo - actor.committed) + (raiseTo - seat.committed);
        const int after = waitingAfter + actsAfter(m_spot.actor, response.deciding[k]);
        const double realised =
            realisation(int(response.waiting.size()) + 1, after,
                        std::min(actor.behind + actor.committed, seat.behind + seat.committed) - raiseTo, finalPot);
        reraise.perShare = realised * finalPot;
        reraise.cost = raiseTo - actor.committed;
        std::vector<double> added(n, 0.0);
        added[k] = raiseTo - seat.committed;
        reraise.parts = sidePots(response, 1u << k, added, reraise.cost, realised);
        if (!reraise.parts.empty())
            reraise.perShare = 0;
    }

    // Nobody raises: each calls or folds, given that he did not raise. A showdown is settled by
    // who is in besides the actor and what it takes.
    struct Table
    {
        double added;   // chips the callers add
        double matched; // the highest total they reach
        int opponents;
        int after; // ... of whom act after the actor on later streets
        double deepest; // the most chips any of them has behind
    };
    const Table nobodyCalls{0.0,
                            response.waiting.empty() ? 0.0 : matchedByWaiting,
                            int(response.waiting.size()),
                            waitingAfter,
                            waitingBehind};
    const auto joinedBy = [&](Table table, std::size_t k) {
        const SeatView &seat = m_spot.seats[std::size_t(response.deciding[k])];
        table.added += response.facing[k];
        table.matched = std::max(table.matched, seat.committed + response.facing[k]);
        ++table.opponents;
        table.after += actsAfter(m_spot.actor, response.deciding[k]);
        table.deepest = std::max(table.deepest, seat.behind - response.facing[k]);
        return table;
    };
    response.showdowns.clear();
    const auto settle = [&](const Table &table, unsigned callers, double chance) {
        if (chance <= 0)
            return;
        if (table.opponents == 0) {
            // Nobody is in: the actor's share is 1 and he takes the pot.
            response.showdowns.push_back({callers, chance, chance * m_spot.pot, 0.0, {}});
            return;
        }
        const double put = std::clamp(std::max(table.matched, highestOther) - actor.committed, 0.0, response.put);
        const double realised = realisation(table.opponents, table.after, std::min(actor.behind - put, table.deepest),
                                            m_spot.pot + put + table.added);
        Response::Showdown showdown{callers, chance, chance * realised * (m_spot.pot + put + table.added), chance * put, {}};
        showdown.parts = sidePots(response, callers, response.facing, put, chance * realised);
        if (!showdown.parts.empty())
            showdown.perShare = 0;
        response.showdowns.push_back(std::move(showdown));
    };
    const auto calls = [&response](std::size_t k) {
        return response.raiseOdds[k] < 1 ? response.carryOn[k] / (1 - response.raiseOdds[k]) : 0.0;
    };
    if (n <= MaxCounted) {
        // Every set of callers, each built from the set without its first member, and its
        // chance built up one player at a time.
        std::array<Table, 1u << MaxCounted> tables;
        std::array<double, 1u << MaxCounted> chance;
        tables[0] = nobodyCalls;
        chance[0] = noRaise;
        for (std::size_t k = 0; k < n; ++k) {
            const double c = calls(k);
            for (unsigned mask = 0; mask < (1u << k); ++mask) {
                chance[mask | 1u << k] = chance[mask] * c;
                chance[mask] *= 1 - c;
            }
        }
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            if (mask != 0)
                tables[mask] = joinedBy(tables[mask & (mask - 1)], std::size_t(__builtin_ctz(mask)));
            settle(tables[mask], mask, chance[mask]);
        }
    } else {
        // Many players to answer: nobody continues, or one of them does (the likely cases).
        double none = 1, any = 0;
        for (std::size_t k = 0; k < n; ++k) {
            none *= 1 - calls(k);
            any += calls(k);
        }
        settle(nobodyCalls, 0, noRaise * none);
        for (std::size_t k = 0; k < n && any > 0; ++k)
            settle(joinedBy(nobodyCalls, k), 1u << k, noRaise * (1 - none) * calls(k) / any);
    }
}

std::vector<SpotModel::Response::Part> SpotModel::sidePots(const Response &response, unsigned callers,
                                                          const std::vector<double> &added, double actorPut,
                                                          double weight) const
{
    // What each seat has in the hand at the showdown: the callers what they call, the others
    // what they have in now.
    std::vector<double> total = inHandNow();
    const double actorTotal = total[std::size_t(m_spot.actor)] + actorPut;
    total[std::size_t(m_spot.actor)] = actorTotal;
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        if (callers & (1u << k))
            total[std::size_t(response.deciding[k])] += added[k];
    }
    // The levels where the pot parts: the stakes below the actor's of the callers and of the
    // waiting players who are all-in, and his own. A waiting player with chips left is in
    // every part, as in the whole pot: facing a raise he would go on or fold.
    const auto allIn = [this](int seat) {
        const SeatView &view = m_spot.seats[std::size_t(seat)];
        return view.allIn || view.behind <= Epsilon;
    };
    std::vector<double> levels{actorTotal};
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        if (callers & (1u << k))
            levels.push_back(total[std::size_t(response.deciding[k])]);
    }
    for (int w : response.waiting) {
        if (allIn(w))
            levels.push_back(total[std::size_t(w)]);
    }
    sortLevels(levels);
    levels.erase(std::upper_bound(levels.begin(), levels.end(), actorTotal + Epsilon), levels.end());
    const bool beyond = std::any_of(total.begin(), total.end(), [actorTotal](double t) { return t > actorTotal + Epsilon; });
    if (levels.size() <= 1 && !beyond)
        return {};
    std::vector<Response::Part> parts;
    double below = 0;
    for (double level : levels) {
        const double amount = chipsBetween(total, below, level) + (parts.empty() ? deadMoney() : 0.0);
        Response::Part part{weight * amount, 0u, 0u};
        // In it: those whose stake reaches its top.
        for (std::size_t k = 0; k < response.deciding.size(); ++k) {
            if ((callers & (1u << k)) && total[std::size_t(response.deciding[k])] >= level - Epsilon)
                part.callers |= 1u << k;
        }
        for (std::size_t w = 0; w < response.waiting.size(); ++w) {
            if (!allIn(response.waiting[w]) || total[std::size_t(response.waiting[w])] >= level - Epsilon)
                part.waiting |= 1u << w;
        }
        parts.push_back(part);
        below = level;
    }
    return parts;
}

std::pair<double, double> SpotModel::takenOfParts(const Response &response, const std::vector<Response::Part> &parts,
                                                   const std::vector<ShowdownShares::Shares> &deciding,
                                                   std::size_t holding) const
{
    double taken = 0, chips = 0;
    for (const Response::Part &part : parts) {
        double against = 0;
        for (std::size_t k = 0; k < response.deciding.size(); ++k) {
            if (part.callers & (1u << k))
                against += oddsAgainst(deciding[k][holding]);
        }
        for (std::size_t w = 0; w < response.waiting.size(); ++w) {
            if (part.waiting & (1u << w))
                against += oddsAgainst(m_vsOpponent[std::size_t(response.waiting[w])][holding]);
        }
        taken += part.perShare * shareAgainst(against);
        chips += part.perShare;
    }
    return {taken, chips};
}

double SpotModel::evaluate(const Response &response, int holding, double *winChance, double *contEquity) const
{
    const std::size_t h = std::size_t(holding);
    double waitingOdds = 0;
    for (int seatIndex : response.waiting)
        waitingOdds += oddsAgainst(m_vsOpponent[std::size_t(seatIndex)][h]);
    const std::size_t n = response.deciding.size();
    if (contEquity) {
        double odds = waitingOdds;
        for (std::size_t k = 0; k < n; ++k)
            odds += oddsAgainst(response.contShares[k][h]);
        *contEquity = std::clamp(double(1 + n + response.waiting.size()) * shareAgainst(odds), 0.0, 2.0);
    }

    // A raise: the actor calls when his share against the raising hands pays for it, and
    // otherwise gives up what he put in.
    double value = 0, win = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Response::Reraise &reraise = response.reraises[k];
        if (reraise.chance <= 0)
            continue;
        double share = shareAgainst(waitingOdds + oddsAgainst(response.raiseShares[k][h]));
        double called = reraise.perShare * share - reraise.cost;
        if (!reraise.parts.empty()) {
            const auto [taken, chips] = takenOfParts(response, reraise.parts, response.raiseShares, h);
            called = taken - reraise.cost;
            share = chips > 0 ? taken / chips : 0.0;
        }
        const bool calls = called > -response.put;
        value += reraise.chance * (calls ? called : -response.put);
        win += reraise.chance * (calls ? share : 0.0);
    }
    // The showdowns: the actor's share against each set of callers, each built from the set
    // without its first member.
    std::array<double, 1u << MaxCounted> odds;
    const bool everySet = n <= MaxCounted;
    if (everySet) {
        odds[0] = waitingOdds;
        for (unsigned mask = 1; mask < (1u << n); ++mask)
            odds[mask] = odds[mask & (mask - 1)]
                         + oddsAgainst(response.contShares[std::size_t(__builtin_ctz(mask))][h]);
    }
    for (const Response::Showdown &showdown : response.showdowns) {
        if (!showdown.parts.empty()) {
            // Each pot against those in it; the chance to take the pot counts its chips.
            const auto [taken, chips] = takenOfParts(response, showdown.parts, response.contShares, h);
            value += taken - showdown.cost;
            win += chips > 0 ? showdown.chance * taken / chips : 0.0;
            continue;
        }
        double against = waitingOdds;
        if (everySet)
            against = odds[showdown.callers];
        else if (showdown.callers)
            against += oddsAgainst(response.contShares[std::size_t(__builtin_ctz(showdown.callers))][h]);
        const double share = shareAgainst(against);
        value += showdown.perShare * share - showdown.cost;
        win += showdown.chance * share;
    }
    if (winChance)
        *winChance = win;
    return value;
}

Advice SpotModel::advise(int holding) const
{
    if (m_street) {
        answeredLeftOut();
        solveEverySize();
    }
    return adviseWith(holding, true);
}

// Never reaches advise(), raiseValue() or follow(): answerAsRead() calls it from inside the
// std::call_once that those start.
Advice SpotModel::adviseWith(int holding, bool leftOutValues) const
{
    Advice advice;
    if (onBoard(holding, m_spot.board))
        return advice;
    const std::size_t h = std::size_t(holding);
    // The solved street's mixed strategy for the holding's group, where there is one.
    std::array<double, ChoiceCount> mix{};
    if (m_street) {
        streetValues(holding, advice, mix, leftOutValues);
        for (int b = 0; b < LevelCount && leftOutValues; ++b) {
            const std::size_t c = std::size_t(FirstRaiseChoice + b);
            if (m_levels[std::size_t(b)].possible && !inSolution(int(c)))
                advice.value[c] = evaluate(m_street->leftOut[std::size_t(b)], holding, &advice.winChance[c],
                                           &advice.calldown[std::size_t(b)]);
        }
    } else {
        advice.value[CallChoice] = evaluate(m_call, holding, &advice.winChance[CallChoice], nullptr);
        for (int b = 0; b < LevelCount; ++b) {
            const std::size_t c = std::size_t(FirstRaiseChoice + b);
            if (m_levels[std::size_t(b)].possible)
                advice.value[c] = evaluate(m_raise[std::size_t(b)], holding, &advice.winChance[c], &advice.calldown[std::size_t(b)]);
        }
        for (int c = 0; c < ChoiceCount; ++c)
            pushFoldValue(c, holding, advice.value[std::size_t(c)], advice.winChance[std::size_t(c)]);
    }
    if (m_spot.toCall > Epsilon) {
        advice.value[FoldChoice] = 0;
        advice.winChance[FoldChoice] = 0;
    } else {
        // Folding when nothing is to be called is a check.
        advice.value[FoldChoice] = advice.value[CallChoice];
        advice.winChance[FoldChoice] = advice.winChance[CallChoice];
    }
    double odds = 0;
    int live = 1;
    for (int i = 0; i < int(m_spot.seats.size()); ++i) {
        if (i != m_spot.actor && !m_spot.seats[std::size_t(i)].folded) {
            odds += oddsAgainst(m_vsOpponent[std::size_t(i)][h]);
            ++live;
        }
    }
    advice.strength = std::clamp(live * shareAgainst(odds), 0.0, 2.0);
    settle(advice, mix);
    return advice;
}

void SpotModel::settle(Advice &advice, const std::array<double, ChoiceCount> &mix) const
{
    advice.best = CallChoice;
    advice.bestLevel = 0;
    std::array<bool, ChoiceCount> open{};
    for (int c = 0; c < ChoiceCount; ++c)
        open[std::size_t(c)] = considers(c);
    double bestRaise = -1e300;
    for (int b = 0; b < LevelCount; ++b) {
        const std::size_t c = std::size_t(FirstRaiseChoice + b);
        if (open[c] && advice.value[c] > bestRaise) {
            bestRaise = advice.value[c];
            advice.bestLevel = b;
        }
    }
    double best = -1e300;
    for (int c = 0; c < ChoiceCount; ++c) {
        if (open[std::size_t(c)] && advice.value[std::size_t(c)] > best) {
            best = advice.value[std::size_t(c)];
            advice.best = c;
        }
    }
    // The solved mix, kept to the moves within the tolerance of this holding's best one (its
    // group may hold hands for which a move is worse); otherwise the near-best moves, weighed
    // by how close they come.
    const double scale = Temperature * std::max(m_spot.pot, 1.0);
    for (bool solved : {true, false}) {
        if (solved && !m_street)
            continue;
        double sum = 0;
        for (int c = 0; c < ChoiceCount; ++c) {
            const double loss = best - advice.value[std::size_t(c)];
            double weight = 0;
            if (open[std::size_t(c)] && loss <= tolerance())
                weight = solved ? mix[std::size_t(c)] : std::exp(-loss / scale);
            advice.probability[std::size_t(c)] = weight;
            sum += weight;
        }
        if (sum > Epsilon) {
            for (double &p : advice.probability)
                p /= sum;
            break;
        }
    }
}

bool SpotModel::considers(int choice) const
{
    if (choice == FoldChoice)
        return m_spot.toCall > Epsilon;
    // The short-stack game knows two moves at each of its decisions.
    if (m_pushFoldNode == PushFoldNode::FirstIn)
        return choice == FirstRaiseChoice + LevelCount - 1;
    if (m_pushFoldNode == PushFoldNode::FacingPush || m_pushFoldNode == PushFoldNode::FacingPushAndCall)
        return choice == CallChoice;
    if (choice == CallChoice)
        return !opensFirstIn();
    const int b = choice - FirstRaiseChoice;
    const RaiseLevel &level = m_levels[std::size_t(b)];
    if (!level.possible || (m_rangeSize >= 0 && b != m_rangeSize && b < LevelCount - 1))
        return false;
    return level.possible != 2 || m_pushOrFold || level.potFraction <= MaxOverbet || raiseCommits();
}

bool SpotModel::holdsOption(int seat) const
{
    if (m_spot.currentBet() > (m_spot.street == 0 ? 1.0 : 0.0) + Epsilon)
        return false;
    return m_spot.street == 0 ? m_spot.preflopOrder(seat) == int(m_spot.seats.size()) - 1 : seat > m_spot.actor;
}

bool SpotModel::opensFirstIn() const
{
    if (!raisesOneSize() || m_rangeSize < 0 || m_spot.toCall <= Epsilon || m_spot.currentBet() > 1 + Epsilon)
        return false;
    const int n = int(m_spot.seats.size());
    for (int i = 0; i < n; ++i) {
        if (m_spot.preflopOrder(i) < n - 2 && m_spot.seats[std::size_t(i)].committed > Epsilon)
            return false; // somebody limped before him
    }
    return m_spot.preflopOrder(m_spot.actor) < n - 2;
}

bool SpotModel::raiseCommits() const
{
    return m_spot.street == 0
           && potRaiseTo(m_spot.currentBet(), m_spot.pot, m_spot.toCall) >= CommittingPart * effectiveStack();
}

double SpotModel::raiseValue(int holding, double raiseTo) const
{
    const double to = std::clamp(raiseTo, m_spot.minRaiseTo, m_spot.maxRaiseTo);
    // The sizes around the amount (the nearest one where it lies outside them all), and how far
    // it lies from the lower one towards the upper one.
    int lower = -1, upper = -1;
    for (int b = 0; b < LevelCount; ++b) {
        if (!m_levels[std::size_t(b)].possible)
            continue;
        if (m_levels[std::size_t(b)].raiseTo <= to + Epsilon)
            lower = b;
        if (upper < 0 && m_levels[std::size_t(b)].raiseTo >= to - Epsilon)
            upper = b;
    }
    lower = lower < 0 ? upper : lower;
    upper = upper < 0 ? lower : upper;
    const Advice advice = advise(holding);
    // Where no raise is possible, the move can only be a call.
    if (lower < 0)
        return advice.value[CallChoice];
    const double from = m_levels[std::size_t(lower)].raiseTo, until = m_levels[std::size_t(upper)].raiseTo;
    const double t = until > from + Epsilon ? (to - from) / (until - from) : 0.0;
    const auto sizeValue = [&](int b) { return advice.value[std::size_t(FirstRaiseChoice + b)]; };
    if (m_street) {
        // Between the two sizes around the amount, in proportion.
        return (1 - t) * sizeValue(lower) + t * sizeValue(upper);
    }
    for (int b : {lower, upper}) {
        if (std::abs(m_levels[std::size_t(b)].raiseTo - to) < 1e-6)
            return sizeValue(b);
    }
    // Away from the sizes the answers come from a single round, against the hands read as making
    // a size around the amount, and a single round values a size apart from the averaged answers
    // the size itself is valued by: valued so, ace-king's 3-bet to 10 big blinds against the first
    // seat's open was worth 0.33, where to 9.75, one of the sizes, it is worth 0.61. So each size
    // around the amount lends its own value, moved by what a single round gains or loses from the
    // size to the amount, the nearer size counting more.
    const auto fromSize = [&](int b) {
        const int choice = FirstRaiseChoice + b;
        const ShowdownShares::Shares *moverShares = &m_vsActor;
        for (std::size_t i = 0; i < m_moveChoices.size(); ++i) {
            if (m_moveChoices[i] == choice)
                moverShares = &m_vsMove[i];
        }
        return sizeValue(b) + evaluate(answered(to, *moverShares), holding, nullptr, nullptr)
               - evaluate(answered(m_levels[std::size_t(b)].raiseTo, *moverShares), holding, nullptr, nullptr);
    };
    return lower == upper ? fromSize(lower) : (1 - t) * fromSize(lower) + t * fromSize(upper);
}

void SpotModel::findPushFoldNode()
{
    const int n = int(m_spot.seats.size());
    const int actorOrder = m_spot.preflopOrder(m_spot.actor);
    const SeatView &actor = m_spot.actorSeat();
    std::vector<int> in; // the players in before the actor, in the order they acted
    for (int i = 0; i < n; ++i) {
        const SeatView &seat = m_spot.seats[std::size_t(i)];
        if (i == m_spot.actor)
            continue;
        if (m_spot.preflopOrder(i) > actorOrder) {
            // The players behind have not acted yet: only their blinds are in.
            if (seat.folded || seat.committed > 1 + Epsilon)
                return;
        } else if (!seat.folded) {
            in.push_back(i);
        }
    }
    std::sort(in.begin(), in.end(), [this](int a, int b) { return m_spot.preflopOrder(a) < m_spot.preflopOrder(b); });
    if (actor.committed > 1 + Epsilon || in.size() > 2)
        return; // the actor has acted before, or three players are in already
    double stack = actor.behind + actor.committed;
    if (in.empty()) {
        // A first player in whose call already puts him all-in has no push to make: his call
        // is valued as any other.
        if (actorOrder >= n - 1 || m_spot.currentBet() > 1 + Epsilon || !m_spot.canRaise())
            return;
        m_pushFoldNode = PushFoldNode::FirstIn;
        m_pusherOrder = actorOrder;
        stack = effectiveStack();
    } else {
        // Only an all-in raise that puts the actor to the test for his stack is a push, and
        // only a call of all of it a call: a raise before a push, a raise after a short all-in
        // or an all-in for less than the push is a pot the game does not hold.
        const SeatView &pusher = m_spot.seats[std::size_t(in.front())];
        if (pusher.committed <= 1 + Epsilon || !(pusher.allIn || m_spot.toCall >= actor.behind - Epsilon))
            return;
        if (in.size() == 2) {
            if (std::abs(m_spot.seats[std::size_t(in.back())].committed - pusher.committed) > Epsilon)
                return;
            m_callerOrder = m_spot.preflopOrder(in.back());
        }
        m_pushFoldNode = in.size() == 2 ? PushFoldNode::FacingPushAndCall : PushFoldNode::FacingPush;
        m_pusherOrder = m_spot.preflopOrder(in.front());
        stack = std::min(stack, pusher.behind + pusher.committed);
    }
    m_pushFold = pushFoldFor(n, stack, m_spot.ante);
}

bool SpotModel::pushFoldValue(int choice, int holding, double &value, double &winChance) const
{
    if (m_pushFoldNode == PushFoldNode::None)
        return false;
    const int handClass = PreflopClasses::classOf(Holdings::at(holding));
    if (choice == FoldChoice) {
        value = 0;
        winChance = 0;
        return true;
    }
    if (m_pushFoldNode == PushFoldNode::FirstIn && choice == FirstRaiseChoice + LevelCount - 1) {
        value = m_pushFold->pushValue(m_pusherOrder, handClass, &winChance);
        return true;
    }
    if (m_pushFoldNode == PushFoldNode::FacingPush && choice == CallChoice) {
        value = m_pushFold->callValue(m_pusherOrder, m_spot.preflopOrder(m_spot.actor), handClass, &winChance);
        return true;
    }
    if (m_pushFoldNode == PushFoldNode::FacingPushAndCall && choice == CallChoice) {
        value = m_pushFold->overcallValue(m_pusherOrder, m_callerOrder, m_spot.preflopOrder(m_spot.actor), handClass,
                                          &winChance);
        return true;
    }
    return false;
}

bool SpotModel::solveStreet()
{
    if (m_pushOrFold)
        return false;
    std::vector<int> opponents;
    for (int i = 0; i < int(m_spot.seats.size()); ++i) {
        if (i != m_spot.actor && !m_spot.seats[std::size_t(i)].folded)
            opponents.push_back(i);
    }
    if (opponents.empty())
        return false;
    // Among several opponents, the field stands for those still betting. Facing a bet with
    // players still to answer it, the actor meets their calls in the field (fieldOf): after the
    // flop a call of his then ends the street (before it they may still raise: game.callCloses).
    // The one answer model this replaces there had
    // every player behind defend as much as the bet size demands, so that any hand could raise
    // at a profit; on some boards the actor raised with three fifths of his range and never
    // called. A player all-in contests the pot up to his stake, with no say in the bets; a bet
    // of his on this street the actor and the field must each match to play on, the field after
    // the actor where it has not yet (met as if it had called it, the actor's call was played
    // for the pot three ways without the field's chips, worth less than whether it folds or
    // calls). Several all-in players make a pot for each stake, the side pots apart, each
    // contested by those whose stake reaches it; chips beyond the actor's or the field's stack
    // are a pot of the others (potLevels).
    double highestBet = 0, allInBet = 0;
    std::vector<int> allIns, betting;
    for (int i : opponents) {
        const SeatView &seat = m_spot.seats[std::size_t(i)];
        if (opponents.size() > 1 && (seat.allIn || seat.behind <= Epsilon)) {
            allIns.push_back(i);
            allInBet = std::max(allInBet, seat.committed);
        } else {
            betting.push_back(i);
            highestBet = std::max(highestBet, seat.committed);
        }
    }
    if (betting.empty())
        return false;
    // Before the flop the range raises one size below all-in; the players still to act are in
    // the field with the hands that answer it.
    if (raisesOneSize())
        m_rangeSize = sizeForRange();
    auto street = std::make_unique<SolvedStreet>();
    std::vector<int> inField;
    street->field = fieldOf(betting, highestBet, allInBet, allIns, inField);
    double fieldCovers = 0, fieldInvested = 0, fieldStack = 0;
    for (int i : inField) {
        const SeatView &seat = m_spot.seats[std::size_t(i)];
        fieldCovers = std::max(fieldCovers, inHand(seat) + seat.behind);
        fieldInvested = std::max(fieldInvested, seat.invested);
        fieldStack = std::max(fieldStack, seat.committed + seat.behind);
    }
    const SeatView &actor = m_spot.actorSeat();
    const double actorCovers = inHand(actor) + actor.behind;
    // A shared pot for each level, the lowest first: the chips each seat put in between the
    // level below and this one, contested by the all-in players whose stake reaches it, and by
    // the actor and the field where their stacks do.
    const std::vector<double> levels = potLevels(allIns, actorCovers, fieldCovers);
    for (double level : levels) {
        SolvedStreet::Sharing pot;
        for (int k : allIns) {
            if (inHand(m_spot.seats[std::size_t(k)]) >= level - Epsilon)
                pot.allIns.push_back(k);
        }
        pot.actorIn = actorCovers >= level - Epsilon;
        pot.fieldIn = fieldCovers >= level - Epsilon;
        street->sharing.push_back(std::move(pot));
    }
    const Range &mine = m_ranges[std::size_t(m_spot.actor)];
    street->actorStrength = betting.size() == 1 ? m_vsOpponent[std::size_t(betting.front())]
                                                : m_showdown.against(street->field);
    const Range &theirs = street->field;
    const ShowdownShares::Shares &myStrength = street->actorStrength;

    // Each side's stronger half, for telling apart hands of equal strength.
    const Range stronger[2] = {RangeGroups::strongerHalf(mine, myStrength), RangeGroups::strongerHalf(theirs, m_vsActor)};
    const std::vector<ShowdownShares::Shares> againstStronger = m_showdown.against({&stronger[0], &stronger[1]});
    const bool preflop = m_spot.street == 0;
    street->actor = RangeGroups(mine, myStrength, preflop ? PreflopActorBands : ActorBands, againstStronger[1]);
    street->actorAgainstStrong = againstStronger[1];
    const RangeGroups theirGroups(theirs, m_vsActor, preflop ? PreflopOpponentBands : OpponentBands, againstStronger[0]);

    const std::size_t g0 = street->actor.count(), g1 = theirGroups.count();
    std::vector<SharedPot> shared(levels.size());
    for (SharedPot &pot : shared) {
        pot.first.assign(g0 * g1, 0.0);
        pot.firstAlone.assign(g0, 0.0);
        pot.otherAlone.assign(g1, 0.0);
    }
    street->fieldGroup.assign(HoldingCount, -1);
    street->groupWeight.assign(g1, 0.0);
    street->groupCards.assign(g1, {});
    for (int h = 0; h < HoldingCount; ++h) {
        const double w = theirs.weight(h);
        if (w <= 0 || m_vsActor[std::size_t(h)] < 0)
            continue;
        const int j = theirGroups.of(m_vsActor[std::size_t(h)], againstStronger[0][std::size_t(h)]);
        const Holding &holding = Holdings::at(h);
        street->fieldGroup[std::size_t(h)] = j;
        street->groupWeight[std::size_t(j)] += w;
        street->groupCards[std::size_t(j)][std::size_t(holding.low)] += w;
        street->groupCards[std::size_t(j)][std::size_t(holding.high)] += w;
        for (std::size_t k = 0; k < shared.size(); ++k) {
            if (street->sharing[k].fieldIn)
                shared[k].otherAlone[std::size_t(j)] += w * shareWithOthers(1.0, street->sharing[k].allIns, h);
        }
    }
    street->vsGroup = m_showdown.againstGroups(theirs, street->fieldGroup, int(g1));
    m_street = std::move(street);

    // Group against group: each holding's shares, weighed by what its cards leave possible.
    std::vector<double> won(g0 * g1, 0.0), met(g0 * g1, 0.0), weights(g0, 0.0);
    for (int h = 0; h < HoldingCount; ++h) {
        const double w = mine.weight(h);
        if (w <= 0 || myStrength[std::size_t(h)] < 0)
            continue;
        const std::vector<double> possible = groupsPossibleWith(h);
        const std::size_t i = std::size_t(m_street->actor.of(myStrength[std::size_t(h)], m_street->actorAgainstStrong[std::size_t(h)]));
        weights[i] += w;
        for (std::size_t j = 0; j < g1; ++j) {
            const double share = shareIn(m_street->vsGroup[j], h);
            won[i * g1 + j] += w * possible[j] * share;
            met[i * g1 + j] += w * possible[j];
            for (std::size_t k = 0; k < shared.size(); ++k)
                shared[k].first[i * g1 + j] += w * possible[j] * shareOfShared(m_street->sharing[k], h, share);
        }
        for (std::size_t k = 0; k < shared.size(); ++k)
            shared[k].firstAlone[i] += w * shareOfShared(m_street->sharing[k], h, 1.0);
    }
    // Before the flop, how much of each of the field's groups each of the actor's meets, for its
    // cards. (After the flop the ranges are wider, and it would cost half as much time again:
    // card removal enters a holding's values only.)
    std::vector<double> shares(g0 * g1), meets(preflop ? g0 * g1 : 0, 1.0);
    for (std::size_t k = 0; k < shares.size(); ++k) {
        shares[k] = met[k] > 0 ? won[k] / met[k] : 0.5;
        const double both = weights[k / g1] * m_street->groupWeight[k % g1];
        if (preflop && both > 0)
            meets[k] = std::min(1.0, met[k] / both);
    }
    for (std::size_t k = 0; k < shared.size(); ++k) {
        // The field's share of a shared pot, group against group, from its shares against the
        // actor and against the all-in players as for any holding against several.
        SharedPot &pot = shared[k];
        const SolvedStreet::Sharing &seats = m_street->sharing[k];
        const double below = k > 0 ? levels[k - 1] : 0.0;
        pot.amount = potBetween(below, levels[k], k == 0);
        pot.in = {seats.actorIn, seats.fieldIn};
        pot.from = {below - actor.invested, below - fieldInvested};
        pot.upTo = {levels[k] - actor.invested, levels[k] - fieldInvested};
        pot.other.assign(g0 * g1, 0.0);
        for (std::size_t j = 0; j < g1; ++j) {
            const double weight = m_street->groupWeight[j];
            pot.otherAlone[j] = weight > 0 ? pot.otherAlone[j] / weight : 0.0;
        }
        for (std::size_t i = 0; i < g0; ++i) {
            pot.firstAlone[i] = weights[i] > 0 ? pot.firstAlone[i] / weights[i] : 0.0;
            for (std::size_t j = 0; j < g1; ++j) {
                // Where the groups' cards never meet, both sides take the even share used for
                // the pot the two play for alone. A side out of this pot has no share of it.
                const std::size_t at = i * g1 + j;
                pot.first[at] = met[at] > 0 ? pot.first[at] / met[at]
                                            : shareAgainstBoth(seats.fieldIn ? shares[at] : 1.0, pot.firstAlone[i]);
                pot.other[at] = shareAgainstBoth(seats.actorIn ? 1 - shares[at] : 1.0, pot.otherAlone[j]);
            }
        }
    }

    // The field bets as the highest bet among the opponents still betting and has the deepest
    // stack of those in it. After the flop the seats nearer the button act later: facing no bet,
    // the actor ends the street by checking when every opponent, ahead of him, has checked.
    StreetGame game;
    game.pot = m_spot.pot;
    bool othersActed = true;
    for (int i : betting)
        othersActed = othersActed && (m_spot.street == 0 || i < m_spot.actor);
    game.committed = {actor.committed, highestBet};
    game.behind = {actor.behind, std::max(0.0, fieldStack - highestBet)};
    game.otherActed = m_spot.toCall > Epsilon || othersActed;
    game.allInBet = allInBet;
    // On the streets to come he acts first against the field when no more of the players it
    // holds hands of act before him than after him.
    game.streetsAfter = 3 - m_spot.street;
    const auto before = std::count_if(inField.begin(), inField.end(), [this](int i) { return i < m_spot.actor; });
    game.firstActsFirstAfter = 2 * before <= std::ptrdiff_t(inField.size());
    if (m_spot.street == 0) {
        // Before the flop the field stands for every opponent still in, those still to act
        // included: a call leaves the betting open to a player who has not matched it yet, and
        // to the big blind while nobody has raised him.
        game.positionEdge = inField.empty() ? 0.0 : double(2 * before - std::ptrdiff_t(inField.size())) / double(inField.size());
        for (int i : betting) {
            if (m_spot.seats[std::size_t(i)].committed < m_spot.currentBet() - Epsilon || holdsOption(i))
                game.callCloses = false;
        }
    }
    m_street->inputs = {game, std::move(weights), std::move(shares), std::move(meets), std::move(shared)};
    // The moves the policy considers have their place in the solution; a move it never plays
    // gets none (its answers would shape the others) and is answered apart, when asked for.
    m_street->solver = solvedWith([this](int choice) { return considers(choice); }, m_street->choices);
    // The sizes the range does not play (and the limp of a first player in), as the solution
    // with every move played by its own hands values them: worked out when they are asked for.
    if (m_rangeSize >= 0)
        gameWith(everySize(), m_street->sizeChoices);
    return true;
}

std::function<bool(int)> SpotModel::everySize() const
{
    return [this](int choice) { return considers(choice) || choice < FirstRaiseChoice + LevelCount - 1; };
}

StreetGame SpotModel::gameWith(const std::function<bool(int)> &plays, std::vector<int> &choices) const
{
    StreetGame game = m_street->inputs.game;
    choices.clear();
    if (m_spot.toCall > Epsilon)
        choices.push_back(FoldChoice);
    game.mayCall = m_spot.toCall <= Epsilon || plays(CallChoice);
    if (game.mayCall)
        choices.push_back(CallChoice);
    for (int b = 0; b < LevelCount; ++b) {
        if (m_levels[std::size_t(b)].possible && plays(FirstRaiseChoice + b)) {
            game.raises.push_back(m_levels[std::size_t(b)].raiseTo);
            choices.push_back(FirstRaiseChoice + b);
        }
    }
    return game;
}

std::unique_ptr<StreetSolver> SpotModel::solvedWith(const std::function<bool(int)> &plays,
                                                    std::vector<int> &choices) const
{
    const SolvedStreet::Inputs &in = m_street->inputs;
    auto solver = std::make_unique<StreetSolver>(gameWith(plays, choices), in.weights, m_street->groupWeight,
                                                 in.shares, in.shared, in.meets);
    solver->solve(StreetRounds);
    return solver;
}

Range SpotModel::fieldOf(const std::vector<int> &betting, double highestBet, double allInBet,
                         const std::vector<int> &allIns, std::vector<int> &inField) const
{
    // Facing a bet, a player still to answer it is in with the hands that call it: those whose
    // share against the players in for it (the actor with them), as much of it as he realises,
    // pays for the call. Met with all his hands, as if he had called, a player holding only cards
    // that missed the board took pots from the bettor's weak hands, and made the actor's calls
    // and raises with them worth more than they are.
    struct Member
    {
        int seat;
        Range range;
        ShowdownShares::Shares against; // every holding against that range
        double present = 1;             // how often he is in
    };
    std::vector<Member> members;
    std::vector<int> answering;
    // Where an all-in player's bet is the highest, the field answers it in the solution itself.
    const bool answeredInSolution = allInBet > highestBet + Epsilon;
    for (int k : betting) {
        const SeatView &seat = m_spot.seats[std::size_t(k)];
        if (m_spot.toCall > Epsilon && seat.committed < highestBet - Epsilon && !answeredInSolution)
            answering.push_back(k);
        else
            members.push_back({k, m_ranges[std::size_t(k)], m_vsOpponent[std::size_t(k)]});
    }
    std::vector<int> in = allIns;
    for (const Member &member : members)
        in.push_back(member.seat);
    std::vector<Member> callers;
    // Before the flop, while nobody has raised, those still to act face the actor's open.
    const bool opening = m_spot.street == 0 && highestBet <= 1 + Epsilon && m_rangeSize >= 0;
    const double faced = opening ? m_levels[std::size_t(m_rangeSize)].raiseTo : highestBet;
    const double actorPuts = faced - m_spot.actorSeat().committed;
    for (int k : answering) {
        const SeatView &seat = m_spot.seats[std::size_t(k)];
        const double facing = faced - seat.committed;
        const double price = facing / (m_spot.pot + actorPuts + facing);
        // After the flop realisation goes by street; a call of all his chips realises all of it.
        const double realises = realisation(0, 0, seat.behind - facing, m_spot.pot + actorPuts + facing);
        const Range &range = m_ranges[std::size_t(k)];
        Range calls;
        for (int h = 0; h < HoldingCount; ++h) {
            if (range.weight(h) > 0 && m_vsActor[std::size_t(h)] >= 0
                && shareWithOthers(m_vsActor[std::size_t(h)], in, h) * realises >= price)
                calls[h] = range.weight(h);
        }
        if (calls.total() > 0)
            callers.push_back({k, calls, {}, calls.total() / range.total()});
    }
    std::vector<const Range *> calling;
    for (const Member &caller : callers)
        calling.push_back(&caller.range);
    std::vector<ShowdownShares::Shares> againstCalling = m_showdown.against(calling);
    for (std::size_t c = 0; c < callers.size(); ++c) {
        callers[c].against = againstCalling[c];
        members.push_back(std::move(callers[c]));
    }
    inField.clear();
    for (const Member &member : members)
        inField.push_back(member.seat);
    // The field holds each member's hands, each as likely as it is the best of those in (the
    // opponents' hands taken as independent; those who may fold in with their chance of calling).
    // A range's weights count only relative to its own total.
    Range field;
    std::vector<std::pair<double, double>> outcomes; // odds, chance
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Member &member = members[k];
        const double total = member.range.total();
        if (total <= 0)
            continue;
        for (int h = 0; h < HoldingCount; ++h) {
            if (member.range.weight(h) <= 0)
                continue;
            // The share against the others in, averaged over who of those who may fold is in.
            outcomes.assign(1, {0.0, 1.0});
            for (std::size_t l = 0; l < members.size(); ++l) {
                if (l == k)
                    continue;
                const double odds = oddsAgainst(members[l].against[std::size_t(h)]);
                const double present = members[l].present;
                const std::size_t count = outcomes.size();
                for (std::size_t o = 0; o < count; ++o) {
                    if (present < 1) {
                        outcomes.push_back({outcomes[o].first, outcomes[o].second * (1 - present)});
                        outcomes[o].second *= present;
                    }
                    outcomes[o].first += odds;
                }
            }
            double share = 0;
            for (const auto &outcome : outcomes)
                share += outcome.second * shareAgainst(outcome.first);
            field[h] += member.present * member.range.weight(h) / total * share;
        }
    }
    return field;
}

const SpotModel::SolvedStreet &SpotModel::answeredLeftOut() const
{
    std::call_once(m_street->answering, [this] { answerAsRead(); });
    return *m_street;
}

void SpotModel::solveEverySize() const
{
    std::call_once(m_street->sizing, [this] {
        if (m_rangeSize < 0)
            return;
        std::vector<int> choices;
        m_street->sizes = solvedWith(everySize(), choices);
        assert(choices == m_street->sizeChoices);
    });
}

void SpotModel::answerAsRead() const
{
    // A move the solution leaves out, answered as if any hand of the range made it, had every
    // hand that beat the range's average call: a flop all-in of sixteen pots with top set was
    // worth 45 big blinds, four times the best bet (now 17). It is answered again as made by
    // the hands it costs least, by their values under those first answers, and following it
    // reads it the same way. Read by the values under the answers it ends with instead, the
    // reading swung from strong hands to any hands: the players facing such an all-in called it
    // with 2% to 81% of their ranges, where the answers it was valued by called 11% to 30%.
    std::vector<int> left;
    for (int b = 0; b < LevelCount; ++b) {
        if (m_levels[std::size_t(b)].possible && !inSolution(FirstRaiseChoice + b))
            left.push_back(b);
    }
    if (left.empty())
        return;
    for (int b : left)
        m_street->leftOut[std::size_t(b)] = answered(m_levels[std::size_t(b)].raiseTo, m_vsActor);
    const Range &mine = m_ranges[std::size_t(m_spot.actor)];
    std::vector<Policy> &closeness = m_street->readAs;
    policyForAll(mine, closeness, true);
    // Read as value alone, such an all-in can make the players facing it fold more than any two
    // cards may profit from. The weakest hands come in as bluffs, as few as it takes for the
    // players facing it to keep their minimum defence by the value of their calls alone, which
    // is how their own decisions play it. Each candidate mix is measured exactly, all of them in
    // one pass over the runouts.
    const Range bluffs = weakestOf(mine);
    const double bluffTotal = bluffs.total();
    std::vector<Response> responses;
    std::vector<Range> candidates;
    std::vector<std::size_t> firsts; // where each move's candidates start
    for (std::size_t k = 0; k < left.size(); ++k) {
        firsts.push_back(candidates.size());
        const std::size_t c = std::size_t(FirstRaiseChoice + left[k]);
        responses.push_back(respond(m_levels[std::size_t(left[k])].raiseTo));
        Range value;
        for (int h = 0; h < HoldingCount; ++h)
            value[h] = mine.weight(h) * closeness[std::size_t(h)][c];
        const double valueTotal = value.total();
        // (Before the flop the players facing it call as the push/fold equilibrium does.)
        const double most = m_spot.street > 0 && bluffTotal > 0 && valueTotal > 0 ? mostBluffs(responses.back()) : 0.0;
        for (int step = 0; step <= (most > 0 ? BluffSteps : 0); ++step) {
            const double part = most * step / BluffSteps;
            Range mixed;
            for (int h = 0; h < HoldingCount; ++h)
                mixed[h] = step == 0 ? value.weight(h)
                                     : (1 - part) * value.weight(h) / valueTotal + part * bluffs.weight(h) / bluffTotal;
            candidates.push_back(mixed);
        }
    }
    firsts.push_back(candidates.size());
    std::vector<const Range *> list;
    for (const Range &candidate : candidates)
        list.push_back(&candidate);
    const std::vector<ShowdownShares::Shares> shares = m_showdown.against(list);
    for (std::size_t k = 0; k < left.size(); ++k) {
        std::size_t chosen = firsts[k];
        while (chosen + 1 < firsts[k + 1] && !defendsByValue(responses[k], shares[chosen]))
            ++chosen;
        const Range &made = candidates[chosen];
        double highest = 0;
        for (int h = 0; h < HoldingCount; ++h)
            highest = std::max(highest, mine.weight(h) > 0 ? made.weight(h) / mine.weight(h) : 0.0);
        const std::size_t c = std::size_t(FirstRaiseChoice + left[k]);
        for (int h = 0; h < HoldingCount; ++h)
            closeness[std::size_t(h)][c] = mine.weight(h) > 0 && highest > 0 ? made.weight(h) / mine.weight(h) / highest : 0.0;
        m_street->leftOut[std::size_t(left[k])] = answered(m_levels[std::size_t(left[k])].raiseTo, shares[chosen]);
    }
}

Range SpotModel::weakestOf(const Range &range) const
{
    Range weakest;
    topUp(weakest, range, m_street->actorStrength, false, BluffPool * range.total());
    return weakest;
}

bool SpotModel::keepsDefence(const Response &response, const std::vector<double> &folds) const
{
    const double allFold = std::accumulate(folds.begin(), folds.end(), 1.0, std::multiplies<>());
    return allFold <= response.put / (m_spot.pot + response.put) + Epsilon;
}

void SpotModel::defendTogether(const Response &response, std::vector<Range> &kept,
                               const std::vector<ShowdownShares::Shares> &against) const
{
    // The strongest of the hands they would fold come in first, whoever holds them: with the
    // defence shared out equally, a player holding only cards that missed the board called an
    // all-in with them, and the reading of the all-in took on bluffs until he did.
    struct Candidate
    {
        double share;
        std::size_t player;
        int holding;
    };
    const std::size_t n = response.deciding.size();
    std::vector<double> folds(n, 1.0), totals(n, 0.0);
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < n; ++k) {
        const Range &range = m_ranges[std::size_t(response.deciding[k])];
        totals[k] = range.total();
        if (totals[k] <= 0)
            continue;
        folds[k] = 1 - kept[k].total() / totals[k];
        for (int h = 0; h < HoldingCount; ++h) {
            if (range.weight(h) > 0 && kept[k].weight(h) <= 0 && against[k][std::size_t(h)] >= 0)
                candidates.push_back({against[k][std::size_t(h)], k, h});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.share > b.share; });
    for (const Candidate &candidate : candidates) {
        if (keepsDefence(response, folds))
            break;
        const double weight = m_ranges[std::size_t(response.deciding[candidate.player])].weight(candidate.holding);
        kept[candidate.player][candidate.holding] = weight;
        folds[candidate.player] -= weight / totals[candidate.player];
    }
}

bool SpotModel::defendsByValue(const Response &response, const ShowdownShares::Shares &moverShares) const
{
    // The move is an all-in: a call is played to the end. A call that beats folding by less
    // than the tolerance is as good as a fold to the player's own policy, which plays the mix
    // its group plays there: against bluffs just enough for the minimum defence, the hands that
    // only beat bluffs are exactly such calls, and on one turn the player facing the all-in
    // called a fifth less than its answers did.
    std::vector<double> folds;
    for (std::size_t k = 0; k < response.deciding.size(); ++k) {
        const Range &range = m_ranges[std::size_t(response.deciding[k])];
        const double facing = response.facing[k];
        const double price = callPrice(response, facing)
                             + Tolerance * (m_spot.pot + response.put) / (m_spot.pot + response.put + facing);
        double kept = 0;
        for (int h = 0; h < HoldingCount; ++h) {
            if (range.weight(h) > 0 && moverShares[std::size_t(h)] >= 0
                && shareWithOthers(moverShares[std::size_t(h)], response.waiting, h) >= price)
                kept += range.weight(h);
        }
        if (range.total() > 0)
            folds.push_back(1 - kept / range.total());
    }
    // With no range at all to defend, there is nothing to bluff against.
    return folds.empty() || keepsDefence(response, folds);
}

double SpotModel::mostBluffs(const Response &response) const
{
    // No sound range bluffs more than a call against the nuts can pay for.
    if (response.deciding.empty())
        return 0;
    return callPrice(response, *std::max_element(response.facing.begin(), response.facing.end()));
}

double SpotModel::callPrice(const Response &response, double facing) const
{
    return facing / (m_spot.pot + response.put + facing);
}

double SpotModel::potBetween(double below, double level, bool lowest) const
{
    return std::min(chipsBetween(inHandNow(), below, level) + (lowest ? deadMoney() : 0.0), m_spot.pot);
}

std::vector<double> SpotModel::inHandNow() const
{
    std::vector<double> totals;
    for (const SeatView &seat : m_spot.seats)
        totals.push_back(inHand(seat));
    return totals;
}

double SpotModel::deadMoney() const
{
    const std::vector<double> totals = inHandNow();
    return std::max(0.0, m_spot.pot - std::accumulate(totals.begin(), totals.end(), 0.0));
}

std::vector<double> SpotModel::potLevels(const std::vector<int> &allIns, double actorCovers, double fieldCovers) const
{
    // Each all-in stake. Where some seat has more in the hand than the actor's or the field's
    // stack (an all-in player, a player of the field who matched a bet the actor cannot, or one
    // who folded), the pot parts at that stack too, and the deeper one closes the last part:
    // the chips above the shallower stack are not his to win. Above the levels the pot is the
    // two bettors' own.
    std::vector<double> levels;
    for (int k : allIns)
        levels.push_back(inHand(m_spot.seats[std::size_t(k)]));
    double most = 0;
    for (const SeatView &seat : m_spot.seats)
        most = std::max(most, inHand(seat));
    const double shallower = std::min(actorCovers, fieldCovers);
    if (most > shallower + Epsilon) {
        levels.push_back(shallower);
        levels.push_back(std::max(actorCovers, fieldCovers));
    }
    sortLevels(levels);
    return levels;
}

double SpotModel::shareWithOthers(double moverShare, const std::vector<int> &others, int holding) const
{
    double odds = oddsAgainst(moverShare);
    for (int other : others)
        odds += oddsAgainst(m_vsOpponent[std::size_t(other)][std::size_t(holding)]);
    return shareAgainst(odds);
}

double SpotModel::shareOfShared(const SolvedStreet::Sharing &pot, int holding, double vsField) const
{
    return pot.actorIn ? shareWithOthers(pot.fieldIn ? vsField : 1.0, pot.allIns, holding) : 0.0;
}

std::vector<double> SpotModel::groupsPossibleWith(int holding) const
{
    const Holding &cards = Holdings::at(holding);
    const Range &theirs = m_street->field;
    std::vector<double> possible(m_street->groupWeight);
    for (std::size_t j = 0; j < possible.size(); ++j) {
        // The holding itself has both cards and was taken away twice.
        const double same = m_street->fieldGroup[std::size_t(holding)] == int(j) ? theirs.weight(holding) : 0.0;
        possible[j] = std::max(0.0, possible[j] - m_street->groupCards[j][std::size_t(cards.low)]
                                        - m_street->groupCards[j][std::size_t(cards.high)] + same);
    }
    return possible;
}

void SpotModel::streetValues(int holding, Advice &advice, std::array<double, ChoiceCount> &mix,
                             bool leftOutValues) const
{
    const SolvedStreet &street = *m_street;
    StreetSolver::HandShares shares;
    shares.vsOther.resize(street.vsGroup.size());
    for (std::size_t j = 0; j < shares.vsOther.size(); ++j)
        shares.vsOther[j] = shareIn(street.vsGroup[j], holding);
    for (const SolvedStreet::Sharing &pot : street.sharing) {
        shares.sharedAlone.push_back(shareOfShared(pot, holding, 1.0));
        std::vector<double> withThem;
        for (double share : shares.vsOther)
            withThem.push_back(shareOfShared(pot, holding, share));
        shares.shared.push_back(std::move(withThem));
    }
    const std::vector<double> possible = groupsPossibleWith(holding);
    const int group = street.actor.of(street.actorStrength[std::size_t(holding)], street.actorAgainstStrong[std::size_t(holding)]);
    const double players = double(std::count_if(m_spot.seats.begin(), m_spot.seats.end(),
                                                 [](const SeatView &seat) { return !seat.folded; }));
    const auto take = [&](const StreetSolver &solver, const std::vector<int> &choices, bool played) {
        const StreetSolver::HandValues values = solver.evaluateHand(shares, possible, group, Tolerance);
        assert(values.value.size() == choices.size());
        const std::vector<double> strategy = solver.rootStrategy(group);
        for (std::size_t k = 0; k < choices.size(); ++k) {
            const std::size_t c = std::size_t(choices[k]);
            if (!played && considers(int(c)))
                continue;
            advice.value[c] = values.value[k];
            advice.winChance[c] = values.win[k];
            mix[c] = played ? strategy[k] : 0.0;
            // The strength measure: the players in the hand times the share, 1 a fair share.
            if (c >= FirstRaiseChoice)
                advice.calldown[c - FirstRaiseChoice] = std::clamp(players * values.calledShare[k], 0.0, 2.0);
        }
    };
    take(*street.solver, street.choices, true);
    // Built in advise() before any holding is asked about.
    if (leftOutValues && street.sizes)
        take(*street.sizes, street.sizeChoices, false);
}

int SpotModel::levelNearest(double raiseTo) const
{
    return std::max(0, nearestLevel(raiseTo, [this](int b) { return m_levels[std::size_t(b)].possible != 0; }));
}

int SpotModel::nearestLevel(double raiseTo, const std::function<bool(int)> &accepted) const
{
    int nearest = -1;
    double distance = std::numeric_limits<double>::infinity();
    for (int b = 0; b < LevelCount; ++b) {
        const double d = std::abs(m_levels[std::size_t(b)].raiseTo - raiseTo);
        if (accepted(b) && d < distance) {
            distance = d;
            nearest = b;
        }
    }
    return nearest;
}

int SpotModel::readAs(int choice) const
{
    const int b = choice - FirstRaiseChoice;
    return b >= 0 && b < LevelCount - 1 && m_rangeSize >= 0 && m_levels[std::size_t(b)].possible == 1
                   && !considers(choice)
               ? FirstRaiseChoice + m_rangeSize
               : choice;
}

bool SpotModel::inSolution(int choice) const
{
    const auto holds = [choice](const std::vector<int> &choices) {
        return std::find(choices.begin(), choices.end(), choice) != choices.end();
    };
    return m_street && (holds(m_street->choices) || holds(m_street->sizeChoices));
}

void SpotModel::follow(Range &actorRange, int choice) const
{
    if (m_street && !inSolution(choice)) {
        // A move the solution leaves out is never played: read as it was answered.
        const std::vector<Policy> &readings = answeredLeftOut().readAs;
        if (!readings.empty()) {
            for (int h = 0; h < HoldingCount; ++h)
                actorRange[h] = onBoard(h, m_spot.board) ? 0.0 : actorRange[h] * Tremble * readings[std::size_t(h)][std::size_t(choice)];
            return;
        }
    }
    std::vector<Policy> closeness;
    const std::size_t c = std::size_t(readAs(choice));
    const std::vector<Policy> policies = policyForAll(actorRange, closeness, !considers(int(c)));
    for (int h = 0; h < HoldingCount; ++h) {
        if (onBoard(h, m_spot.board))
            actorRange[h] = 0;
        else
            actorRange[h] *= std::max(policies[std::size_t(h)][c], Tremble * closeness[std::size_t(h)][c]);
    }
}

} // namespace strategy
