#pragma once

#include "CardCode.h"

#include "Papi/DLLCard.pb.h"
#include "Poker/Card.pb.h"

// A card in the two wire messages that carry one, in the wire values of CardCode. Both fields
// are written, 0 and 0 for the unknown card.
inline void setWireCard(KVT::Papi::DLLCard *wire, CardCode card)
{
    wire->set_rank(card.wireRank());
    wire->set_suit(card.wireSuit());
}

inline void setWireCard(Brivel::Poker::Card *wire, CardCode card)
{
    wire->set_rank(static_cast<Brivel::Poker::Card_Rank>(card.wireRank()));
    wire->set_suit(static_cast<Brivel::Poker::Card_Suit>(card.wireSuit()));
}

// The card a wire message names; the unknown card for values that name none.
template <typename WireMessage>
CardCode cardOfWire(const WireMessage &wire)
{
    return CardCode::fromWire(int(wire.rank()), int(wire.suit()));
}
