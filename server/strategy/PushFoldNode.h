#pragma once

#include "PushFold.h"
#include "Spot.h"

#include <memory>

namespace strategy {

// The short-stack game before the flop: up to an effective stack of 15 big blinds a raise is
// all-in or nothing. Where the actor's decision is one of the table's push/fold equilibrium (the
// push of the first player in, the call of a player who faces that push alone, the overcall of a
// player who faces it and one call of all of it), its moves and values are the equilibrium's.
class PushFoldNode
{
public:
    enum class Kind { None, FirstIn, FacingPush, FacingPushAndCall };

    explicit PushFoldNode(const Spot &spot);

    bool pushOrFold() const { return m_pushOrFold; }
    Kind kind() const { return m_kind; }
    // At one of its decisions, whether the equilibrium plays this move besides folding: the
    // push first in, the call facing a push.
    bool plays(int choice) const;
    // At one of its decisions, the equilibrium's value of a move it knows (folding 0) and the
    // chance to take the pot with it; false for the other moves and elsewhere.
    bool value(int choice, int holding, double &value, double &winChance) const;
    // First in: how the player in this place of the order of acting calls the push.
    const PushFold::Strategy &callsOfPush(int callerOrder) const { return m_table->call(m_pusherOrder, callerOrder); }

private:
    void find(const Spot &spot);

    bool m_pushOrFold = false;
    Kind m_kind = Kind::None;
    std::shared_ptr<const PushFold> m_table;
    int m_actorOrder = -1;
    int m_pusherOrder = -1; // the pusher's place in the order of acting (the actor's when first in)
    int m_callerOrder = -1; // ... and the caller's, facing a push and a call
};

// The push/fold equilibrium for a table size, an effective stack and each player's ante,
// solved once per half big blind of stack and cent of ante and shared between requests.
std::shared_ptr<const PushFold> pushFoldTable(int players, double stack, double ante);

} // namespace strategy
