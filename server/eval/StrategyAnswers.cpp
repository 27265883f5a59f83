#include "StrategyAnswers.h"

#include "Conversions.h"
#include "Descriptions.h"
#include "HandReplay.h"
#include "PokerActions.h"
#include "RangeMemory.h"
#include "SpotModel.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

using namespace strategy;

namespace {

constexpr double Epsilon = 1e-9;
const QString OutOfTime = QStringLiteral("out of time");

std::uint64_t mix(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t x = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 29);
}

// What a decision's model draws the turns and rivers the flop is valued by from: the
// dealt board alone, so that a position gets the same answer in every hand that reaches it, and
// in every request. Drawn from the hand number and the decision, the flop's solutions followed
// the draw closely: a river bluff with nothing was worth -4.3 to +1.9 big blinds by hand.
std::uint64_t modelSeed(const Spot &spot)
{
    std::uint64_t start = 0xB0A2Dull;
    for (const strategy::Card card : spot.board)
        start = mix(start, std::uint64_t(card));
    return start;
}

// The hand, the ranges of its seats, and what each decision's drawn move starts from: the hand
// number and the count of decisions before it (nothing hidden), so that a decision is worked out
// the same way in every request that reaches it, and remembered ranges give the same answers as
// new ones.
class HandReader
{
public:
    HandReader(const KVT::Papi::PokerSituation2 &situation, qint64 handId)
        : replay(situation, QString::number(handId)),
          m_situation(situation),
          m_handId(handId),
          m_handSeed(mix(0x5EEDull, std::uint64_t(handId)))
    {
        if (replay.isValid())
            ranges.assign(std::size_t(replay.seatCount()), Range::full());
    }

    // Follows the recorded moves, from the longest history a recent request left behind; stops
    // at the deadline.
    bool followRecordedMoves(QString &error, const QDeadlineTimer &deadline)
    {
        if (!replay.isValid()) {
            error = replay.error();
            return false;
        }
        // Where each recorded move stands in the public history: a first pass by the rules alone.
        std::vector<quint64> keys;
        HandReplay probe(m_situation, QString::number(m_handId));
        const bool fits =
            probe.replayRecorded([&](const Spot &, int, double) { keys.push_back(probe.publicKey(m_handId)); });
        if (!fits) {
            error = QStringLiteral("the recorded moves do not fit the hand");
            return false;
        }
        keys.push_back(probe.publicKey(m_handId));
        int start = 0;
        for (int k = int(keys.size()) - 1; k > 0 && start == 0; --k) {
            if (RangeMemory::instance().find(keys[std::size_t(k)], ranges))
                start = k;
        }
        int followed = start;
        replay.replayRecorded([&](const Spot &spot, int move, double amount) {
            const int decision = m_decisions++;
            if (decision != followed || deadline.hasExpired())
                return;
            const SpotModel model(spot, ranges, modelSeed(spot));
            const double raiseTo = spot.actorSeat().committed + amount;
            model.follow(ranges[std::size_t(spot.actor)], choiceOf(model, move, raiseTo));
            followed = decision + 1;
        });
        // Only where it got to is kept: the next request about the hand goes on from there (also
        // the same request asked again after running out of time), and a long history kept step
        // by step would push every other hand out of the memory.
        if (followed > start)
            RangeMemory::instance().keep(keys[std::size_t(followed)], ranges);
        if (followed < m_decisions) {
            error = OutOfTime;
            return false;
        }
        return true;
    }

    // The decision about to be made: its index in the hand, and what its drawn move starts from.
    int decision() const { return m_decisions; }
    std::uint64_t drawSeed(int decision) const { return mix(m_handSeed, 2 * std::uint64_t(decision) + 1); }
    // After a computer move has been followed and played.
    void remember()
    {
        ++m_decisions;
        RangeMemory::instance().keep(replay.publicKey(m_handId), ranges);
    }

    static int choiceOf(const SpotModel &model, int move, double raiseTo)
    {
        if (move == MoveCode::Raise && model.spot().canRaise())
            return FirstRaiseChoice + model.levelNearest(raiseTo);
        if (move == MoveCode::Fold && model.spot().toCall > Epsilon)
            return FoldChoice;
        return CallChoice;
    }

    HandReplay replay;
    std::vector<Range> ranges;

private:
    const KVT::Papi::PokerSituation2 &m_situation;
    qint64 m_handId;
    std::uint64_t m_handSeed;
    int m_decisions = 0;
};

int holdingOf(const HandReplay &replay, int seat)
{
    const std::array<strategy::Card, 2> cards = replay.holeCards(seat);
    return Holdings::indexOf(cards[0], cards[1]);
}

// Players still to act after the actor on this street (0: he acts last).
int playersActingAfter(const Spot &spot)
{
    const int n = int(spot.seats.size());
    std::vector<int> order;
    if (spot.street == 0 && n == 2) {
        order = {1, 0};
    } else if (spot.street == 0) {
        for (int s = 2; s < n; ++s)
            order.push_back(s);
        order.push_back(0);
        order.push_back(1);
    } else {
        for (int s = 0; s < n; ++s)
            order.push_back(s);
    }
    int after = 0;
    bool seen = false;
    for (int seat : order) {
        const SeatView &view = spot.seats[std::size_t(seat)];
        if (seen && !view.folded && !view.allIn)
            ++after;
        seen = seen || seat == spot.actor;
    }
    return after;
}

// The move the advice text explains: the kind of move (fold, call or check, a raise of any size)
// the policy plays most, as the advice panel shows them. Within the tolerance a solved mix may
// play mostly a move just below the one of highest value: a text about a semi-bluff stood beside
// an advice to check every time.
int describedChoice(const Advice &advice)
{
    std::array<double, 3> kinds{advice.probability[FoldChoice], advice.probability[CallChoice], 0.0};
    int level = advice.bestLevel;
    for (int b = 0; b < LevelCount; ++b) {
        const double p = advice.probability[std::size_t(FirstRaiseChoice + b)];
        kinds[2] += p;
        if (p > advice.probability[std::size_t(FirstRaiseChoice + level)])
            level = b;
    }
    // Of kinds played as often, the best move's; of sizes raised to as often, the best size.
    int kind = std::min(advice.best, int(FirstRaiseChoice));
    for (int k = 0; k < 3; ++k) {
        if (kinds[std::size_t(k)] > kinds[std::size_t(kind)] + Epsilon)
            kind = k;
    }
    return kind < FirstRaiseChoice ? kind : FirstRaiseChoice + level;
}

int descriptionOf(const SpotModel &model, const Advice &advice)
{
    const Spot &spot = model.spot();
    const int choice = describedChoice(advice);
    if (choice == FoldChoice)
        return DescriptionId::Fold;
    if (choice == CallChoice) {
        if (spot.toCall > Epsilon)
            return DescriptionId::PotOddsCall;
        // A check with a hand that worse hands would call a bet with is made for what the
        // others bet into it.
        return advice.calldown[std::size_t(advice.bestLevel)] > 1.0 ? DescriptionId::Trap : DescriptionId::Check;
    }
    const int level = choice - FirstRaiseChoice;
    if (model.levels()[std::size_t(level)].possible == 2
        && (model.pushOrFold() || model.raiseCommits() || spot.pot >= spot.actorSeat().behind))
        return DescriptionId::ShortStackAllIn;
    const double calldown = advice.calldown[std::size_t(level)];
    if (calldown > 1.0)
        return spot.toCall > Epsilon ? DescriptionId::ValueRaise : DescriptionId::ValueBet;
    if (spot.street < 3 && calldown >= 0.6)
        return DescriptionId::SemiBluff;
    return DescriptionId::Bluff;
}

double cents(double units)
{
    return std::round(units * 100) / 100;
}

// A raise's street total as it goes to the client: a float in currency units, to the cent. The
// client reads it back to the cent in float arithmetic and holds a raise to its bounds, so an
// all-in goes up until it reads back at least the stack: rounded to the nearest cent, where a
// split pot had left the stack an odd thousandth, the client kept that thousandth behind while
// the server had the player all-in, and the client's hand went on without a move. The stack
// came as a float too: where that float cannot hold thousandths, the client's own may lie up
// to half a step of it above.
float wireRaiseTo(const Spot &spot, double raiseTo, double units)
{
    if (raiseTo < spot.maxRaiseTo - Epsilon)
        return float(cents(raiseTo * units));
    const double stack = spot.maxRaiseTo * units;
    const float carried = float(stack);
    const double halfStep = (double(std::nextafter(carried, std::numeric_limits<float>::infinity())) - carried) / 2;
    const double reach = stack + (halfStep >= 0.0005 ? halfStep : 0.0);
    const double target = std::ceil(reach * 1000 - 1e-6); // thousandths
    float wire = float(std::ceil(target / 10) / 100);
    while (double(Conversions::amountFromFloat(wire)) < target)
        wire = std::nextafter(wire, std::numeric_limits<float>::infinity());
    return wire;
}

// The street total the client plays for a wire amount, in big blinds, before it fits the move.
double clientRaiseTo(float wire, double units)
{
    return double(Conversions::amountFromFloat(wire)) / 1000 / units;
}

// A move drawn from the policy, as the client plays it: codes 0, 1, 2 and a raise as its
// street total in currency units.
int drawChoice(const Advice &advice, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    const double roll = std::uniform_real_distribution<double>(0, 1)(random);
    double sum = 0;
    int last = CallChoice;
    for (int c = 0; c < ChoiceCount; ++c) {
        if (advice.probability[std::size_t(c)] <= 0)
            continue;
        last = c;
        sum += advice.probability[std::size_t(c)];
        if (roll < sum)
            return c;
    }
    return last;
}

struct Played
{
    int choice = -1;    // -1: nothing played, advice only
    double raiseTo = 0; // big blinds, for a raise
};

void fill(const SpotModel &model, const HandReplay &replay, const Advice &advice, int holding, const Played &played,
          int drawn, KVT::Papi::EvalResult &out)
{
    const Spot &spot = model.spot();
    const double units = replay.bigBlindUnits();
    double raiseProbability = 0;
    for (int b = 0; b < LevelCount; ++b)
        raiseProbability += advice.probability[std::size_t(FirstRaiseChoice + b)];
    for (int b = 0; b < LevelCount; ++b) {
        const bool possible = model.levels()[std::size_t(b)].possible > 0;
        for (int k = 0; k < 3; ++k) {
            const std::size_t c = std::size_t(k < 2 ? k : FirstRaiseChoice + b);
            KVT::Papi::EvalResult::Value *value = out.add_value();
            const bool shown = k < 2 || possible;
            value->set_prob(float(!shown ? 0.0 : k < 2 ? advice.probability[c] : raiseProbability));
            value->set_equity(float(shown ? advice.value[c] : 0.0));
            value->set_pwin(float(shown ? advice.winChance[c] : 0.0));
        }
    }
    KVT::Papi::EvalResult::Level *level = out.mutable_level();
    for (const RaiseLevel &raise : model.levels()) {
        KVT::Papi::EvalResult::Level::Raise *entry = level->add_raise();
        entry->set_potpct(float(raise.potFraction));
        entry->set_to(float(cents(raise.raiseTo * units)));
        entry->set_possible(raise.possible);
    }
    level->set_inbb(0);

    double best = -1e300;
    for (int c = 0; c < ChoiceCount; ++c) {
        if (model.considers(c))
            best = std::max(best, advice.value[std::size_t(c)]);
    }
    double error = 0;
    int playerLevel = advice.bestLevel;
    if (played.choice >= FirstRaiseChoice) {
        playerLevel = model.levelNearest(played.raiseTo);
        error = best - model.raiseValue(holding, played.raiseTo);
    } else if (played.choice >= 0) {
        error = best - advice.value[std::size_t(played.choice)];
    }
    // A move the policy itself may play is no error, however slightly below the best it is.
    if (error <= model.tolerance())
        error = 0;
    level->mutable_index()->set_best(advice.bestLevel);
    level->mutable_index()->set_player(playerLevel);
    level->mutable_error()->set_action(float(error));
    level->mutable_error()->set_rate(float(spot.pot > 0 ? error / spot.pot : 0.0));

    out.mutable_situation()->set_t1(spot.toCall > Epsilon ? 1 : 0);
    out.mutable_strength()->set_hand(float(advice.strength));
    for (double calldown : advice.calldown)
        out.mutable_strength()->add_calldown(float(calldown));

    KVT::Papi::EvalResult::Random *random = out.mutable_random();
    random->set_delay(0);
    if (drawn == FoldChoice) {
        random->set_move(MoveCode::Fold);
        random->set_amount(0);
    } else if (drawn == CallChoice) {
        random->set_move(MoveCode::Call);
        random->set_amount(float(cents(spot.toCall * units)));
    } else {
        random->set_move(MoveCode::Raise);
        const double raiseTo = model.levels()[std::size_t(drawn - FirstRaiseChoice)].raiseTo;
        random->set_amount(wireRaiseTo(spot, raiseTo, units));
    }
    out.set_description(descriptionOf(model, advice));
    out.set_rpos(playersActingAfter(spot));
}

void moveOf(const SpotModel &model, int choice, int &move, double &raiseTo)
{
    move = choice == FoldChoice ? MoveCode::Fold : choice == CallChoice ? MoveCode::Call : MoveCode::Raise;
    raiseTo = choice >= FirstRaiseChoice ? model.levels()[std::size_t(choice - FirstRaiseChoice)].raiseTo : 0;
}

} // namespace

namespace StrategyAnswers {

bool consecutive(const KVT::Papi::Evaluate::Consecutive::Request &request, KVT::Papi::ConsecutiveEvalResult &out,
                 QString &error, const QDeadlineTimer &deadline)
{
    HandReader reader(request.situation(), request.has_hand() ? request.hand().id() : 0);
    if (!reader.followRecordedMoves(error, deadline))
        return false;
    const std::uint32_t stop = request.has_stop() ? request.stop() : 0xFFFFFFFFu;
    const int stopSeat = stop < 10 ? reader.replay.seatOfSlot(int(stop)) : -1;
    for (;;) {
        const int actor = reader.replay.actorSeat();
        if (actor < 0 || actor == stopSeat)
            return true;
        if (reader.decision() >= HandReplay::MaxMoves) { // more than a hand holds: the position is broken
            error = QStringLiteral("the hand does not end");
            return false;
        }
        if (deadline.hasExpired()) {
            // The moves played so far stand: the client plays them and asks again for the rest.
            if (out.evals_size() > 0)
                return true;
            error = OutOfTime;
            return false;
        }
        const Spot spot = reader.replay.spot();
        const SpotModel model(spot, reader.ranges, modelSeed(spot));
        const int holding = holdingOf(reader.replay, actor);
        const Advice advice = model.advise(holding);
        const int choice = drawChoice(advice, reader.drawSeed(reader.decision()));
        Played played;
        int move;
        moveOf(model, choice, move, played.raiseTo);
        played.choice = choice;
        KVT::Papi::EvalResult &eval = *out.add_evals();
        fill(model, reader.replay, advice, holding, played, choice, eval);
        model.follow(reader.ranges[std::size_t(actor)], choice);
        // The move as the client will play it (the replay fits it as the client does).
        const double playedTo =
            move == MoveCode::Raise ? clientRaiseTo(eval.random().amount(), reader.replay.bigBlindUnits()) : 0.0;
        if (!reader.replay.play(move, playedTo)) {
            error = QStringLiteral("the engine refused a computer move");
            return false;
        }
        reader.remember();
    }
}

bool decision(const KVT::Papi::Evaluate::Decision::Request &request, KVT::Papi::EvalResult &out, QString &error,
              const QDeadlineTimer &deadline)
{
    HandReader reader(request.situation(), request.has_hand() ? request.hand().id() : 0);
    if (!reader.followRecordedMoves(error, deadline))
        return false;
    const int actor = reader.replay.actorSeat();
    if (actor < 0) {
        error = QStringLiteral("nobody is to act in this position");
        return false;
    }
    if (!reader.replay.holeCardsKnown(actor)) {
        error = QStringLiteral("the cards of the player to act are not known");
        return false;
    }
    const Spot spot = reader.replay.spot();
    const SpotModel model(spot, reader.ranges, modelSeed(spot));
    const int holding = holdingOf(reader.replay, actor);
    const Advice advice = model.advise(holding);
    Played played;
    const int move = request.played().move() < 0 ? -1 : normalizeMove(request.played().move());
    if (move == MoveCode::Raise) {
        if (!std::isfinite(request.played().amount())) {
            error = QStringLiteral("the played amount is not valid");
            return false;
        }
        // The played raise carries the chips it adds on this street; the rules hold it to the
        // raise bounds (far beyond the stack, it was nearest to every size alike).
        if (spot.canRaise()) {
            const double added = double(request.played().amount()) / reader.replay.bigBlindUnits();
            played.raiseTo = std::clamp(spot.actorSeat().committed + added, spot.minRaiseTo, spot.maxRaiseTo);
            played.choice = FirstRaiseChoice + model.levelNearest(played.raiseTo);
        } else {
            played.choice = CallChoice;
        }
    } else if (move == MoveCode::Fold) {
        // A check comes as a call of nothing: a fold is one, also where checking is free.
        played.choice = FoldChoice;
    } else if (move == MoveCode::Call) {
        played.choice = CallChoice;
    }
    fill(model, reader.replay, advice, holding, played, drawChoice(advice, reader.drawSeed(reader.decision())), out);
    return true;
}

} // namespace StrategyAnswers
