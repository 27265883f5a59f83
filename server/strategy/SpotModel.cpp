#include "SpotModel.h"

#include "CombinedShare.h"
#include "PreflopClasses.h"
#include "SolvedStreet.h"
#include "Stakes.h"
#include "StreetField.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace strategy {

namespace {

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
// see answerAsRead). The moves the policy considers but leaves unused are not shaped so: the
// answers do not weigh how often a raise makes the other fold.
constexpr double ClosenessScale = 0.25;
constexpr double MinCloseness = 1e-3;
// Rounds of fictitious play for the others' answers, before and after the flop.
constexpr std::array<int, 2> FictitiousRounds{10, 6};
// All-in for more than this many pots is offered to the player but never played: with deep
// stacks the values of such overbets rest on answers the model knows least well.
constexpr double MaxOverbet = 2.5;
// Before the flop all-in is played however many pots it is where a raise of the pot would put in
// this part of the stack: a raise that size commits the raiser anyway, and all-in is the raise a
// short stack makes.
constexpr double CommittingPart = 1.0 / 3;

bool onBoard(int holding, const std::vector<Card> &board)
{
    const Holding &h = Holdings::at(holding);
    return std::find(board.begin(), board.end(), h.low) != board.end()
           || std::find(board.begin(), board.end(), h.high) != board.end();
}

} // namespace

SpotModel::SpotModel(const Spot &spot, const std::vector<Range> &ranges, std::uint64_t seed)
    : m_spot(spot),
      m_ranges(ranges),
      m_showdown(spot.board, seed),
      m_pushFold(spot),
      m_levels(raiseLevelsAt(spot, m_pushFold.pushOrFold())),
      m_answers(m_spot, m_ranges, m_showdown, m_vsOpponent, m_pushFold)
{
    // 1. Every seat's range, without the board's cards.
    m_ranges.resize(spot.seats.size(), Range::full());
    for (Range &range : m_ranges) {
        for (Card card : spot.board)
            range.removeCard(card);
    }
    // 2. Every holding against each of them.
    measureShares();
    // 3. The street solved against the field; where it is not, the others' answers to each move.
    if (!solveStreet())
        answerEveryMove();
}

SpotModel::~SpotModel() = default;

void SpotModel::measureShares()
{
    std::vector<const Range *> list;
    std::vector<int> seatOf;
    for (int i = 0; i < int(m_spot.seats.size()); ++i) {
        if (i != m_spot.actor && !m_spot.seats[std::size_t(i)].folded) {
            list.push_back(&m_ranges[std::size_t(i)]);
            seatOf.push_back(i);
        }
    }
    list.push_back(&m_ranges[std::size_t(m_spot.actor)]);
    std::vector<ShowdownShares::Shares> shares = m_showdown.against(list);
    m_vsActor = shares.back();
    m_vsOpponent = SeatShares(m_spot.seats.size());
    for (std::size_t k = 0; k < seatOf.size(); ++k)
        m_vsOpponent[std::size_t(seatOf[k])] = shares[k];
}

bool SpotModel::solveStreet()
{
    // 1. Not in the short-stack game, and only with an opponent still betting.
    if (m_pushFold.pushOrFold())
        return false;
    const StreetOpponents opponents = streetOpponents(m_spot);
    if (opponents.betting.empty())
        return false;
    // 2. Before the flop the range raises one size below all-in; while nobody has raised, the
    //    players still to act face the actor's open.
    if (raisesOneSize())
        m_rangeSize = usualPreflopSize(m_spot, m_levels);
    const bool opening = m_spot.street == 0 && opponents.highestBet <= 1 + Epsilon && m_rangeSize >= 0;
    const double faced = opening ? m_levels[std::size_t(m_rangeSize)].raiseTo : opponents.highestBet;
    // 3. The field, both ranges in groups and the game between them.
    m_street = std::make_unique<SolvedStreet>(m_spot, m_ranges, m_showdown, m_vsOpponent, m_vsActor, opponents, faced);
    // 4. The moves the policy considers have their place in the solution; a move it never plays
    //    gets none (its answers would shape the others) and is answered apart, when asked for.
    const bool facingBet = m_spot.toCall > Epsilon;
    m_street->solver = m_street->solvedWith(
        m_levels, facingBet, [this](int choice) { return considers(choice); }, m_street->choices);
    // 5. The sizes the range does not play (and the limp of a first player in), as the solution
    //    with every move played by its own hands values them: worked out when they are asked for.
    if (m_rangeSize >= 0)
        m_street->gameWith(m_levels, facingBet, everySize(), m_street->sizeChoices);
    return true;
}

std::function<bool(int)> SpotModel::everySize() const
{
    return [this](int choice) { return considers(choice) || choice < FirstRaiseChoice + LevelCount - 1; };
}

void SpotModel::solveEverySize() const
{
    std::call_once(m_street->sizing, [this] {
        if (m_rangeSize < 0)
            return;
        std::vector<int> choices;
        m_street->sizes = m_street->solvedWith(m_levels, m_spot.toCall > Epsilon, everySize(), choices);
        assert(choices == m_street->sizeChoices);
    });
}

void SpotModel::answerEveryMove()
{
    // 1. The moves to answer: the call, and each raise size.
    std::vector<Response *> responses;
    m_call = m_answers.respond(m_spot.currentBet());
    responses.push_back(&m_call);
    m_moveChoices.push_back(CallChoice);
    for (int b = 0; b < LevelCount; ++b) {
        if (m_levels[std::size_t(b)].possible) {
            m_raise[std::size_t(b)] = m_answers.respond(m_levels[std::size_t(b)].raiseTo);
            responses.push_back(&m_raise[std::size_t(b)]);
            m_moveChoices.push_back(FirstRaiseChoice + b);
        }
    }
    // 2. Answered first as if any hand of the actor's range could make the move.
    const Range &mine = m_ranges[std::size_t(m_spot.actor)];
    for (Response *response : responses)
        m_answers.chooseContinuations(*response, mine, m_vsActor, 0);
    // 3. Then, round after round, against the hands that make it under the actor's average
    //    strategy so far: the average settles where a single best response would swing between
    //    calling everything and folding everything.
    std::vector<Policy> average(HoldingCount, Policy{});
    for (int round = 1; round < FictitiousRounds[m_spot.street > 0 ? 1 : 0]; ++round) {
        m_answers.measureContinuations(responses);
        const Advices advices = advicesFor(mine, true);
        std::vector<Policy> closeness;
        const std::vector<Policy> policies = policiesOf(advices, closeness, true);
        for (int h = 0; h < HoldingCount; ++h) {
            for (int c = 0; c < ChoiceCount; ++c)
                average[std::size_t(h)][std::size_t(c)] +=
                    (policies[std::size_t(h)][std::size_t(c)] - average[std::size_t(h)][std::size_t(c)]) / round;
        }
        // Read from the average strategy the answers meet, as following a move reads it from
        // the policy that strategy settles into.
        const std::vector<Range> moveRanges = movesMadeBy(average, closeness);
        std::vector<const Range *> list;
        for (const Range &range : moveRanges)
            list.push_back(&range);
        m_vsMove = m_showdown.against(list);
        for (std::size_t i = 0; i < responses.size(); ++i)
            m_answers.chooseContinuations(*responses[i], moveRanges[i], m_vsMove[i], round);
    }
    // 4. The last round's answers measured.
    if (m_vsMove.empty())
        m_vsMove.assign(m_moveChoices.size(), m_vsActor);
    m_answers.measureContinuations(responses);
}

std::vector<Range> SpotModel::movesMadeBy(const std::vector<Policy> &policy, const std::vector<Policy> &closeness) const
{
    const Range &mine = m_ranges[std::size_t(m_spot.actor)];
    std::vector<Range> moveRanges(m_moveChoices.size());
    for (std::size_t i = 0; i < m_moveChoices.size(); ++i) {
        const std::size_t c = std::size_t(m_moveChoices[i]);
        for (int h = 0; h < HoldingCount; ++h)
            moveRanges[i][h] = mine.weight(h)
                               * std::max(policy[std::size_t(h)][c], Trace * closeness[std::size_t(h)][c]);
    }
    return moveRanges;
}

std::vector<Policy> SpotModel::policyForAll(const Range &range, std::vector<Policy> &closeness,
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

std::vector<Policy> SpotModel::policiesOf(const Advices &advices, std::vector<Policy> &closeness,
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
    // 1. The values of the moves: from the solved street and the answers to the moves it leaves
    //    out, or from the answers to every move; with the solved street's mixed strategy for the
    //    holding's group, where there is one.
    std::array<double, ChoiceCount> mix{};
    if (m_street) {
        streetValues(holding, advice, mix, leftOutValues);
        for (int b = 0; b < LevelCount && leftOutValues; ++b) {
            const std::size_t c = std::size_t(FirstRaiseChoice + b);
            if (m_levels[std::size_t(b)].possible && !inSolution(int(c)))
                advice.value[c] = m_answers.evaluate(m_street->leftOut[std::size_t(b)], holding, &advice.winChance[c],
                                                     &advice.calldown[std::size_t(b)]);
        }
    } else {
        answeredValues(holding, advice);
    }
    // 2. Folding gives up the pot and costs nothing more, also where checking is free (the
    //    policy never folds there; a player who does loses what the check was worth).
    advice.value[FoldChoice] = 0;
    advice.winChance[FoldChoice] = 0;
    // 3. The strength against all opponents' ranges combined.
    double odds = 0;
    int live = 1;
    for (int i = 0; i < int(m_spot.seats.size()); ++i) {
        if (i != m_spot.actor && !m_spot.seats[std::size_t(i)].folded) {
            odds += oddsAgainst(m_vsOpponent[std::size_t(i)][h]);
            ++live;
        }
    }
    advice.strength = std::clamp(live * shareAgainst(odds), 0.0, 2.0);
    // 4. The best move and the policy.
    settle(advice, mix);
    return advice;
}

void SpotModel::streetValues(int holding, Advice &advice, std::array<double, ChoiceCount> &mix,
                             bool leftOutValues) const
{
    const SolvedStreet &street = *m_street;
    const StreetSolver::HandShares shares = street.handShares(m_vsOpponent, holding);
    const std::vector<double> possible = street.groupsPossibleWith(holding);
    const int group = street.groupOf(holding);
    const double players = double(
        std::count_if(m_spot.seats.begin(), m_spot.seats.end(), [](const SeatView &seat) { return !seat.folded; }));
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

void SpotModel::answeredValues(int holding, Advice &advice) const
{
    advice.value[CallChoice] = m_answers.evaluate(m_call, holding, &advice.winChance[CallChoice], nullptr);
    for (int b = 0; b < LevelCount; ++b) {
        const std::size_t c = std::size_t(FirstRaiseChoice + b);
        if (m_levels[std::size_t(b)].possible)
            advice.value[c] = m_answers.evaluate(m_raise[std::size_t(b)], holding, &advice.winChance[c],
                                                 &advice.calldown[std::size_t(b)]);
    }
    for (int c = 0; c < ChoiceCount; ++c)
        m_pushFold.value(c, holding, advice.value[std::size_t(c)], advice.winChance[std::size_t(c)]);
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
    if (m_pushFold.kind() != PushFoldNode::Kind::None)
        return m_pushFold.plays(choice);
    if (choice == CallChoice)
        return !opensFirstIn();
    const int b = choice - FirstRaiseChoice;
    const RaiseLevel &level = m_levels[std::size_t(b)];
    if (!level.possible || (m_rangeSize >= 0 && b != m_rangeSize && b < LevelCount - 1))
        return false;
    return level.possible != 2 || m_pushFold.pushOrFold() || level.potFraction <= MaxOverbet || raiseCommits();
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
           && potRaiseTo(m_spot.currentBet(), m_spot.pot, m_spot.toCall) >= CommittingPart * effectiveStack(m_spot);
}

double SpotModel::raiseValue(int holding, double raiseTo) const
{
    // 1. The sizes around the amount (the nearest one where it lies outside them all), and how
    //    far it lies from the lower one towards the upper one.
    const double to = std::clamp(raiseTo, m_spot.minRaiseTo, m_spot.maxRaiseTo);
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
    // 2. Where no raise is possible, the move can only be a call.
    if (lower < 0)
        return advice.value[CallChoice];
    const double from = m_levels[std::size_t(lower)].raiseTo, until = m_levels[std::size_t(upper)].raiseTo;
    const double t = until > from + Epsilon ? (to - from) / (until - from) : 0.0;
    const auto sizeValue = [&](int b) { return advice.value[std::size_t(FirstRaiseChoice + b)]; };
    // 3. In a solved street, between the two sizes around the amount in proportion.
    if (m_street)
        return (1 - t) * sizeValue(lower) + t * sizeValue(upper);
    // 4. Elsewhere, at a size its value; away from them, from each size around it, the nearer
    //    counting more.
    for (int b : {lower, upper}) {
        if (std::abs(m_levels[std::size_t(b)].raiseTo - to) < 1e-6)
            return sizeValue(b);
    }
    return lower == upper
               ? valueFromSize(advice, holding, lower, to)
               : (1 - t) * valueFromSize(advice, holding, lower, to) + t * valueFromSize(advice, holding, upper, to);
}

double SpotModel::valueFromSize(const Advice &advice, int holding, int b, double to) const
{
    // Away from the sizes the answers come from a single round, against the hands read as
    // making the size, and a single round values a size apart from the averaged answers the
    // size itself is valued by: so the size lends its own value, moved by what a single round
    // gains or loses from the size to the amount.
    const int choice = FirstRaiseChoice + b;
    const ShowdownShares::Shares *moverShares = &m_vsActor;
    for (std::size_t i = 0; i < m_moveChoices.size(); ++i) {
        if (m_moveChoices[i] == choice)
            moverShares = &m_vsMove[i];
    }
    const Response atAmount = m_answers.answered(to, *moverShares);
    const Response atSize = m_answers.answered(m_levels[std::size_t(b)].raiseTo, *moverShares);
    return advice.value[std::size_t(choice)] + m_answers.evaluate(atAmount, holding, nullptr, nullptr)
           - m_answers.evaluate(atSize, holding, nullptr, nullptr);
}

int SpotModel::levelNearest(double raiseTo) const
{
    return std::max(0,
                    nearestLevel(m_levels, raiseTo, [this](int b) { return m_levels[std::size_t(b)].possible != 0; }));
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
                actorRange[h] = onBoard(h, m_spot.board)
                                    ? 0.0
                                    : actorRange[h] * Tremble * readings[std::size_t(h)][std::size_t(choice)];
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
