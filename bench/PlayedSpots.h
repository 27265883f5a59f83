#pragma once

#include "Papi/PokerSituation2.pb.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// Every decision of hands the strategy plays against itself at six-handed tables of 100 big
// blinds: the position with the moves up to the decision, the slot of the player to act, and
// the hand's number. A table in play asks about them in this order.
struct PlayedSpot
{
    KVT::Papi::PokerSituation2 situation;
    std::uint32_t actorSlot;
    qint64 handId;
};

const std::vector<PlayedSpot> &playedSpots();
