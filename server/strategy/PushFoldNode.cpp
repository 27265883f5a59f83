#include "PushFoldNode.h"

#include "Choices.h"
#include "PreflopClasses.h"
#include "Stakes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace strategy {

namespace {

// Up to this effective stack (big blinds) the game before the flop is push or fold.
constexpr double PushFoldStack = 15.0;
// The push/fold tables kept: a heads-up one is about 75 kB, and the all-ins of deep stacks ask
// for one per stack and pot.
constexpr std::size_t MaxPushFoldTables = 512;

} // namespace

std::shared_ptr<const PushFold> pushFoldTable(int players, double stack, double ante)
{
    // Requests run side by side: a table is solved outside the cache's lock, so that a slow
    // first solve holds up only the requests that wait for that same table.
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

PushFoldNode::PushFoldNode(const Spot &spot)
{
    m_pushOrFold = spot.street == 0 && effectiveStack(spot) <= PushFoldStack;
    if (m_pushOrFold)
        find(spot);
}

void PushFoldNode::find(const Spot &spot)
{
    const int n = int(spot.seats.size());
    const int actorOrder = spot.preflopOrder(spot.actor);
    const SeatView &actor = spot.actorSeat();
    std::vector<int> in; // the players in before the actor, in the order they acted
    for (int i = 0; i < n; ++i) {
        const SeatView &seat = spot.seats[std::size_t(i)];
        if (i == spot.actor)
            continue;
        if (spot.preflopOrder(i) > actorOrder) {
            // The players behind have not acted yet: only their blinds are in.
            if (seat.folded || seat.committed > 1 + Epsilon)
                return;
        } else if (!seat.folded) {
            in.push_back(i);
        }
    }
    std::sort(in.begin(), in.end(), [&spot](int a, int b) { return spot.preflopOrder(a) < spot.preflopOrder(b); });
    if (actor.committed > 1 + Epsilon || in.size() > 2)
        return; // the actor has acted before, or three players are in already
    double stack = actor.behind + actor.committed;
    if (in.empty()) {
        // A first player in whose call already puts him all-in has no push to make: his call
        // is valued as any other.
        if (actorOrder >= n - 1 || spot.currentBet() > 1 + Epsilon || !spot.canRaise())
            return;
        m_kind = Kind::FirstIn;
        m_pusherOrder = actorOrder;
        stack = effectiveStack(spot);
    } else {
        // Only an all-in raise that puts the actor to the test for his stack is a push, and
        // only a call of all of it a call: a raise before a push, a raise after a short all-in
        // or an all-in for less than the push is a pot the game does not hold.
        const SeatView &pusher = spot.seats[std::size_t(in.front())];
        if (pusher.committed <= 1 + Epsilon || !(pusher.allIn || spot.toCall >= actor.behind - Epsilon))
            return;
        if (in.size() == 2) {
            if (std::abs(spot.seats[std::size_t(in.back())].committed - pusher.committed) > Epsilon)
                return;
            m_callerOrder = spot.preflopOrder(in.back());
        }
        m_kind = in.size() == 2 ? Kind::FacingPushAndCall : Kind::FacingPush;
        m_pusherOrder = spot.preflopOrder(in.front());
        stack = std::min(stack, pusher.behind + pusher.committed);
    }
    m_actorOrder = actorOrder;
    m_table = pushFoldTable(n, stack, spot.ante);
}

bool PushFoldNode::plays(int choice) const
{
    return m_kind == Kind::FirstIn ? choice == FirstRaiseChoice + LevelCount - 1 : choice == CallChoice;
}

bool PushFoldNode::value(int choice, int holding, double &value, double &winChance) const
{
    if (m_kind == Kind::None)
        return false;
    const int handClass = PreflopClasses::classOf(Holdings::at(holding));
    if (choice == FoldChoice) {
        value = 0;
        winChance = 0;
        return true;
    }
    if (m_kind == Kind::FirstIn && choice == FirstRaiseChoice + LevelCount - 1) {
        value = m_table->pushValue(m_pusherOrder, handClass, &winChance);
        return true;
    }
    if (m_kind == Kind::FacingPush && choice == CallChoice) {
        value = m_table->callValue(m_pusherOrder, m_actorOrder, handClass, &winChance);
        return true;
    }
    if (m_kind == Kind::FacingPushAndCall && choice == CallChoice) {
        value = m_table->overcallValue(m_pusherOrder, m_callerOrder, m_actorOrder, handClass, &winChance);
        return true;
    }
    return false;
}

} // namespace strategy
