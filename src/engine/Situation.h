#pragma once

#include "CardCode.h"

#include <QVector>

#include <array>

// The record every evaluation request is built from: the position of a hand with the seats
// numbered by their place relative to the button in a ten-handed frame. Amounts are in
// currency units; a card not dealt or not shown is the unknown card.
struct Situation
{
    static constexpr int Slots = 10;

    // The slot of the seat `place` seats after the button (0 the first, players - 1 the button):
    // the first two take slots 0 and 1, the others the slots just below 9 (the button's, 1 heads-up).
    static constexpr int slotOfPlace(int place, int players) { return place > 1 ? place + Slots - players : place; }

    struct Action
    {
        int move = 0;
        float amount = 0;
    };

    int players = 0;
    QVector<Action> actions;
    int headsUp = 0;
    float smallBlind = 0;
    float bigBlind = 0;
    std::array<float, Slots> stacks{};
    std::array<std::array<CardCode, 2>, Slots> holeCards{};
    std::array<CardCode, 5> board{};
    int rakeInfo = 0;
    float ante = 0;
};
